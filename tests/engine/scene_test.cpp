/*
 * Checks when a scene change happens and what it leaves behind. Scenes registers three builders in
 * one world; their log entries, and the steps counted by the routine and the repeating call of
 * First, show what has run. loadSceneNow builds at once, while loadScene records a request that is
 * carried out as the last step of a tick, so the tests step the world before they look at the
 * result. References are taken before a load, because plain pointers to the old objects are
 * invalid after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::contains;
using enginetest::Log;
using enginetest::Recorder;
using enginetest::tickLog;

class Looper : public eng::ComponentT<Looper> {
public:
    int* steps = nullptr;
    explicit Looper(int* s) : steps(s) {}
    eng::Routine loop() {
        for (;;) {
            ++*steps;
            co_await eng::nextFrame();
        }
    }
};

// Members are destroyed in reverse order, so the world goes first, while the log and counter its
// components write to still exist. The builders capture this, so the struct must stay at one
// address.
struct Scenes {
    Log log;
    int steps = 0;
    eng::World w;
    Scenes() {
        w.scenes().add(0, "First", [this](eng::World& world) {
            log.push_back("build:First");
            auto& a = world.create("a");
            a.add<Recorder>("a", &log);
            auto& l = a.add<Looper>(&steps);
            l.startRoutine("loop", l.loop());
            l.invokeRepeating("rep", 0, 0, [this] { ++steps; });
            // A template's Recorder neither starts nor updates, so "tpl" does not show up in the
            // log of a tick.
            world.createTemplate("tplFirst").add<Recorder>("tpl", &log);
        });
        w.scenes().add(1, "Second", [this](eng::World& world) {
            log.push_back("build:Second");
            world.create("b").add<Recorder>("b", &log);
        });
        w.scenes().add(-1, "ByNameOnly", [this](eng::World& world) {
            log.push_back("build:ByNameOnly");
            world.create("c");
        });
    }
};

TEST(Scenes, LoadTakesEffectAtTheEndOfTheTick) {
    Scenes s;
    s.w.loadSceneNow(0);
    EXPECT_EQ(s.w.sceneName(), "First");
    EXPECT_EQ(s.w.sceneIndex(), 0);
    s.w.tick();
    eng::GameObject* a = s.w.find("a");
    ASSERT_NE(a, nullptr);
    eng::ObjRef aRef = a->ref();
    eng::Ref<Recorder> recRef = a->getRef<Recorder>();

    bool stillThere = false;
    // Requests the load in the middle of the tick, then looks the old scene up again: the request
    // alone must not remove it.
    a->get<Recorder>()->onUpdate = [&](Recorder&) {
        s.w.loadScene(1);
        EXPECT_TRUE(s.w.sceneLoadPending());
        stillThere = s.w.find("a") != nullptr && s.w.sceneName() == "First";
    };
    Log l = tickLog(s.w, s.log);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(l.back(), "build:Second") << "the load is the last thing of the tick";
    EXPECT_FALSE(s.w.sceneLoadPending());
    EXPECT_EQ(s.w.sceneName(), "Second");
    EXPECT_EQ(s.w.sceneIndex(), 1);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(s.w.find("a"), nullptr);
    ASSERT_NE(s.w.find("b"), nullptr);
    EXPECT_EQ(s.w.objectCount(), 1u);

    // The new scene's objects start in the next tick; the old routines and calls are gone.
    int before = s.steps;
    EXPECT_EQ(tickLog(s.w, s.log), (Log{"Start:b", "Update:b"}));
    s.w.ticks(5);
    EXPECT_EQ(s.steps, before);
}

TEST(Scenes, ByNameAndByIndex) {
    Scenes s;
    s.w.loadSceneNow("Second");
    s.w.tick();
    s.w.loadScene("First");
    s.w.tick();
    EXPECT_EQ(s.w.sceneName(), "First");
    EXPECT_EQ(s.w.sceneIndex(), 0);
    s.w.loadScene("ByNameOnly");
    s.w.tick();
    EXPECT_EQ(s.w.sceneName(), "ByNameOnly");
    EXPECT_NE(s.w.find("c"), nullptr);
    s.w.loadScene(1);
    s.w.tick();
    EXPECT_EQ(s.w.sceneName(), "Second");
    EXPECT_EQ(s.w.find("c"), nullptr);
    EXPECT_TRUE(s.w.scenes().has("ByNameOnly"));
    EXPECT_FALSE(s.w.scenes().has(-1)) << "a scene without an index cannot be loaded by number";
}

TEST(Scenes, LastRequestOfATickWins) {
    Scenes s;
    s.w.loadSceneNow(0);
    s.w.loadScene(1);
    s.w.loadScene("ByNameOnly");
    // The second request has replaced the first, and nothing is built before the tick, so the
    // cleared log would still catch a wrong build.
    s.log.clear();
    s.w.tick();
    EXPECT_FALSE(contains(s.log, "build:Second"));
    EXPECT_EQ(s.w.sceneName(), "ByNameOnly");
}

TEST(Scenes, UnknownSceneIsReportedAndNothingChanges) {
    Scenes s;
    s.w.loadSceneNow(0);
    EXPECT_THROW(s.w.loadSceneNow("Nowhere"), std::runtime_error);
    EXPECT_THROW(s.w.loadSceneNow(7), std::runtime_error);
    // The log object is shared, so its echo setting is saved here and put back after the expected
    // report.
    bool echo = eng::debugLog().echo;
    eng::debugLog().echo = false;
    s.w.loadScene("Nowhere");
    s.w.tick();
    eng::debugLog().echo = echo;
    EXPECT_EQ(s.w.sceneName(), "First");
    EXPECT_NE(s.w.find("a"), nullptr);
}

TEST(Scenes, ReloadingTheSameSceneMakesFreshObjects) {
    Scenes s;
    s.w.loadSceneNow(0);
    s.w.tick();
    eng::ObjRef old = s.w.find("a")->ref();
    s.w.loadScene(0);
    s.w.tick();
    EXPECT_FALSE(old);
    ASSERT_NE(s.w.find("a"), nullptr);
    EXPECT_NE(s.w.find("a")->ref(), old);
    s.log.clear();
    s.w.tick();
    EXPECT_EQ(s.log, (Log{"Start:a", "Update:a"}));
}

TEST(Scenes, LoadRequestedFromAContactCallbackIsSafe) {
    Scenes s;
    s.w.scenes().add(5, "Contacts", [&s](eng::World& world) {
        // Both boxes sit at the default position and overlap, so the first tick reports the
        // contact and the load is requested while contacts are being handled.
        for (const char* n : {"L", "M"}) {
            auto& o = world.create(n);
            auto& r = o.add<Recorder>(n, &s.log, 0, true);
            o.add<eng::BoxCollider>();
            r.onEnter = [&world](Recorder&, eng::ObjRef) { world.loadScene(1); };
        }
    });
    s.w.loadSceneNow(5);
    s.w.tick();
    EXPECT_EQ(s.w.sceneName(), "Second");
    // Runs on after the touching colliders are gone, where a contact that still pointed to them
    // would be used.
    s.w.ticks(2);
}

}  // namespace
