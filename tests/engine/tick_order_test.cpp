/*
 * Pins down when game code runs within a tick and from which tick on new things take part.
 * Recorder components write a line for each callback, their hooks change the world in the middle
 * of a tick, and the tests compare the lines of one tick with an exact expected sequence. The
 * first tests cover the order of the steps, of components within a step, and of things switched
 * off. A parameterised test then crosses each place where code can run with each way of making
 * something appear, always acting in tick 2 and looking for the first Start in tick 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::at;
using enginetest::contains;
using enginetest::Log;
using enginetest::Recorder;
using enginetest::tickLog;

class Stepper : public eng::ComponentT<Stepper, Recorder> {
public:
    using ComponentT::ComponentT;
    // Started during an update in tick 1, it writes its first line in that tick. The second comes
    // in tick 2 after the updates, and the third later in the same tick, so one run marks three
    // points of the order.
    eng::Routine steps() {
        put("Routine:first");
        co_await eng::nextFrame();
        put("Routine:next");
        co_await eng::endOfFrame();
        put("Routine:endOfFrame");
    }
};

// Writes to the log when its object is really gone.
class Tracer : public eng::ComponentT<Tracer> {
public:
    Log* log = nullptr;
    std::string id;
    Tracer(Log* l, std::string i) : log(l), id(std::move(i)) {}
    // Writes through the pointer while being destroyed, so the log must still exist then. The test
    // declares the log before the world, and locals go away in reverse order.
    ~Tracer() override {
        if (log) log->push_back("Destroyed:" + id);
    }
};

TEST(TickOrder, OneTickRunsItsStepsInContractOrder) {
    Log log;
    eng::World w;
    w.scenes().add(0, "Next", [&](eng::World&) { log.push_back("SceneLoad"); });

    auto& a = w.create("A");
    a.add<eng::BoxCollider>().setSize({10, 10});
    auto& ra = a.add<Stepper>("A", &log, 0, true);
    auto& b = w.create("B");
    b.add<eng::BoxCollider>().setSize({10, 10});
    // Far from A in tick 1; the first update moves it onto A. Its Enter then shows up at the head
    // of tick 2, which places physics before the updates.
    b.transform.localPosition = {100, 0};
    auto& d = w.create("D");
    d.add<Tracer>(&log, "D");

    eng::ObjRef bRef = b.ref(), dRef = d.ref();
    // The refs are captured by copy and the rest by reference. Tick 1 sets up whatever should
    // surface in tick 2, and tick 2 asks for the destruction and the scene load, both of which
    // must wait until the end of that tick.
    ra.onUpdate = [&, bRef, dRef](Recorder& self) {
        if (w.tickCount() == 1) {
            bRef->transform.localPosition = {0, 0};
            w.create("C").add<Recorder>("C", &log);
            // Even with a delay of zero the call does not run in the current tick; it comes in the
            // next one, after the updates.
            self.invoke("x", 0, [&] { log.push_back("Invoke:x"); });
            static_cast<Stepper&>(self).startRoutine("steps", static_cast<Stepper&>(self).steps());
        } else if (w.tickCount() == 2) {
            w.destroy(*dRef);
            w.loadScene(0);
        }
    };
    ra.onEnter = [&](Recorder&, eng::ObjRef) {
        // The tap is handed in with tick 2, so seeing it from a contact callback proves that input
        // is taken in before physics runs.
        if (w.input().tap()) log.push_back("TapSeenByPhysics");
    };

    EXPECT_EQ(tickLog(w, log), (Log{"Start:A", "Update:A", "Routine:first"}));

    eng::InputFrame tap;
    tap.events.push_back({eng::InputEvent::TapNoPos, 0, 0, eng::Key::None});
    EXPECT_EQ(tickLog(w, log, tap),
              (Log{"Enter:A:B", "TapSeenByPhysics", "Start:C", "Update:A", "Update:C", "Invoke:x",
                   "Routine:next", "Routine:endOfFrame", "Destroyed:D", "SceneLoad"}));
    EXPECT_EQ(w.sceneName(), "Next");
}

TEST(TickOrder, EveryStartOfATickRunsBeforeAnyUpdate) {
    Log log;
    eng::World w;
    auto& a = w.create("a");
    a.add<Recorder>("A1", &log);
    a.add<Recorder>("A2", &log);
    w.create("b").add<Recorder>("B", &log);
    EXPECT_EQ(tickLog(w, log), (Log{"Start:A1", "Start:A2", "Start:B", "Update:A1", "Update:A2", "Update:B"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Update:A1", "Update:A2", "Update:B"}));
}

// The number after the log pointer is the execution order. Ties fall back on creation: Y-5 was
// made before U-5 and so runs ahead of it. The same order holds for Start and for Update.
TEST(TickOrder, ExecutionOrderRunsLowerFirstThenCreationOrder) {
    Log log;
    eng::World w;
    // Created in an order opposite to the declared one.
    w.create("z").add<Recorder>("Z+5", &log, 5);
    w.create("x").add<Recorder>("X0", &log, 0);
    w.create("y").add<Recorder>("Y-5", &log, -5);
    w.create("v").add<Recorder>("V0", &log, 0);
    w.create("u").add<Recorder>("U-5", &log, -5);
    EXPECT_EQ(tickLog(w, log), (Log{"Start:Y-5", "Start:U-5", "Start:X0", "Start:V0", "Start:Z+5", "Update:Y-5",
                                    "Update:U-5", "Update:X0", "Update:V0", "Update:Z+5"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Update:Y-5", "Update:U-5", "Update:X0", "Update:V0", "Update:Z+5"}));
}

TEST(TickOrder, DisabledComponentsAndInactiveObjectsNeitherStartNorUpdate) {
    Log log;
    eng::World w;
    // Three ways of being off: a disabled component, an inactive object and, further down, an
    // active child under an inactive parent. None of them may even start.
    w.create("off").add<Recorder>("Off", &log).enabled = false;
    auto& hidden = w.create("hidden");
    hidden.add<Recorder>("Hidden", &log);
    hidden.setActive(false);
    auto& parent = w.create("parent");
    w.create("child", &parent).add<Recorder>("Child", &log);
    parent.setActive(false);
    w.create("on").add<Recorder>("On", &log);
    EXPECT_EQ(tickLog(w, log), (Log{"Start:On", "Update:On"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Update:On"}));
}

TEST(TickOrder, DeactivatingDuringUpdateStopsTheRestOfThatObject) {
    Log log;
    eng::World w;
    auto& a = w.create("a");
    auto& first = a.add<Recorder>("A1", &log);
    a.add<Recorder>("A2", &log);
    w.create("b").add<Recorder>("B", &log);
    w.tick();
    // A1 hides its own object, so A2, whose turn comes later in the same tick, is skipped, while B
    // on another object still runs.
    first.onUpdate = [](Recorder& self) { self.gameObject().setActive(false); };
    EXPECT_EQ(tickLog(w, log), (Log{"Update:A1", "Update:B"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Update:B"}));
}

// Start belongs to the component's first live tick only; switching it off and on again resumes the
// updates without a second Start.
TEST(TickOrder, StartedComponentReenabledDoesNotStartAgain) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    w.tick();
    r.setEnabled(false);
    EXPECT_EQ(tickLog(w, log), Log{});
    r.setEnabled(true);
    EXPECT_EQ(tickLog(w, log), Log{"Update:A"});
}

// Something that appears during tick 2, in one of the places where game code
// runs, must start (and update) from tick 3 on.
enum class Where { Update, Physics, Scheduled, Routine, EndOfFrame, Click, Start };
// Create, AddComponent and Instantiate make a new recorder during tick 2. The other three wake one
// that was made before tick 1 but has been kept from starting.
enum class How { Create, AddComponent, Enable, Activate, ActivateParent, Instantiate };

// Has no default, so compilers that check enum switches can point out a missing entry. The texts
// end up in test names, where gtest accepts only letters, digits and underscores.
const char* whereName(Where w) {
    switch (w) {
    case Where::Update: return "Update";
    case Where::Physics: return "Physics";
    case Where::Scheduled: return "Scheduled";
    case Where::Routine: return "Routine";
    case Where::EndOfFrame: return "EndOfFrame";
    case Where::Click: return "Click";
    case Where::Start: return "Start";
    }
    return "?";
}
const char* howName(How h) {
    switch (h) {
    case How::Create: return "Create";
    case How::AddComponent: return "AddComponent";
    case How::Enable: return "Enable";
    case How::Activate: return "Activate";
    case How::ActivateParent: return "ActivateParent";
    case How::Instantiate: return "Instantiate";
    }
    return "?";
}

// The act is assigned after construction and must be set before either routine gets that far. One
// routine acts a tick after it is started, the other at the end of the same tick, so the test
// starts the first in tick 1 and the second in tick 2.
class Host : public eng::ComponentT<Host, Recorder> {
public:
    using ComponentT::ComponentT;
    std::function<void()> act;
    eng::Routine nextThenAct() {
        co_await eng::nextFrame();
        act();
    }
    eng::Routine endThenAct() {
        co_await eng::endOfFrame();
        act();
    }
};

void PrintTo(Where w, std::ostream* os) { *os << whereName(w); }
void PrintTo(How h, std::ostream* os) { *os << howName(h); }

class AppearsNextTick : public ::testing::TestWithParam<std::tuple<Where, How>> {};

TEST_P(AppearsNextTick, StartsAndUpdatesFromTheFollowingTick) {
    auto [where, how] = GetParam();
    Log log;
    eng::World w;

    // The thing that appears: "N".
    eng::ObjRef target;
    eng::GameObject* tpl = nullptr;
    // Preparation happens before tick 1, so a sleeping recorder goes through a whole tick without
    // starting before it is woken.
    switch (how) {
    case How::Create: break;
    case How::AddComponent: target = w.create("N").ref(); break;
    case How::Enable: {
        auto& o = w.create("N");
        o.add<Recorder>("N", &log).setEnabled(false);
        target = o.ref();
        break;
    }
    case How::Activate: {
        auto& o = w.create("N");
        o.add<Recorder>("N", &log);
        o.setActive(false);
        target = o.ref();
        break;
    }
    case How::ActivateParent: {
        auto& p = w.create("P");
        w.create("N", &p).add<Recorder>("N", &log);
        p.setActive(false);
        // Points at the parent and not at "N", so that act can wake both Activate cases with the
        // same setActive call.
        target = p.ref();
        break;
    }
    case How::Instantiate:
        tpl = &w.createTemplate("N");
        tpl->add<Recorder>("N", &log);
        break;
    }
    auto act = [&] {
        switch (how) {
        case How::Create: w.create("N").add<Recorder>("N", &log); break;
        case How::AddComponent: target->add<Recorder>("N", &log); break;
        case How::Enable: target->get<Recorder>()->setEnabled(true); break;
        case How::Activate:
        case How::ActivateParent: target->setActive(true); break;
        case How::Instantiate: w.instantiate(*tpl); break;
        }
        // Written last, so the line also shows that the change itself went through.
        log.push_back("acted");
    };

    auto& hostObj = w.create("host");
    // The host listens for contacts, and gets a collider below, only in the Physics cases;
    // elsewhere the probe has nothing to touch.
    auto& host = hostObj.add<Host>("H", &log, 0, where == Where::Physics);
    host.act = act;
    if (where == Where::Physics) hostObj.add<eng::BoxCollider>().setSize({10, 10});
    auto& probe = w.create("probe");
    probe.add<eng::BoxCollider>().setSize({10, 10});
    probe.transform.localPosition = {100, 0};
    auto& button = w.create("button");
    button.add<eng::UIRect>().size = {20, 20};
    button.transform.localPosition = {300, 300};
    button.add<eng::Button>().onClick = [&] {
        if (where == Where::Click) act();
    };

    eng::ObjRef probeRef = probe.ref();
    // Tick 1 prepares the places whose code runs by itself in tick 2: a contact, a zero-delay
    // call, a routine past its first wait, a Start. Update and end of frame can be reached within
    // tick 2 itself, so they wait for it.
    host.onUpdate = [&, probeRef](Recorder& self) {
        auto& h = static_cast<Host&>(self);
        if (w.tickCount() == 1) {
            if (where == Where::Physics) probeRef->transform.localPosition = {0, 0};
            if (where == Where::Scheduled) h.invoke("act", 0, h.act);
            if (where == Where::Routine) h.startRoutine("act", h.nextThenAct());
            // Made during tick 1, so its Start (and the act) runs in tick 2.
            if (where == Where::Start) w.create("starter").add<Recorder>("S", &log).onStart = [&](Recorder&) { act(); };
        } else if (w.tickCount() == 2) {
            if (where == Where::Update) h.act();
            if (where == Where::EndOfFrame) h.startRoutine("act", h.endThenAct());
        }
    };
    host.onEnter = [&](Recorder&, eng::ObjRef) {
        if (where == Where::Physics) act();
    };
    // Press in tick 1 and release in tick 2, both on the button's centre, so the click falls in
    // tick 2. The button is there in every case, and its handler checks whether it should act.
    w.tick(enginetest::pointer(eng::InputEvent::PointerDown, 300, 300));
    Log second = tickLog(w, log, enginetest::pointer(eng::InputEvent::PointerUp, 300, 300));
    // Needed first, because the two absence checks below would pass just as well if nothing had
    // happened at all.
    ASSERT_TRUE(contains(second, "acted")) << "the act did not run in tick 2";
    EXPECT_FALSE(contains(second, "Start:N"));
    EXPECT_FALSE(contains(second, "Update:N"));
    Log third = tickLog(w, log);
    // Gives the index of the line, or the size of the log if it is missing, so both lines must be
    // known to be there before their positions are compared.
    auto pos = [&](const std::string& s) { return std::find(third.begin(), third.end(), s) - third.begin(); };
    ASSERT_TRUE(contains(third, "Start:N"));
    ASSERT_TRUE(contains(third, "Update:N"));
    EXPECT_LT(pos("Start:N"), pos("Update:N"));
    EXPECT_FALSE(contains(tickLog(w, log), "Start:N")) << "Start runs once";
}

// Seven places times six ways gives 42 tests, with names such as "Physics_Enable".
INSTANTIATE_TEST_SUITE_P(
    Engine, AppearsNextTick,
    ::testing::Combine(::testing::Values(Where::Update, Where::Physics, Where::Scheduled, Where::Routine,
                                         Where::EndOfFrame, Where::Click, Where::Start),
                       ::testing::Values(How::Create, How::AddComponent, How::Enable, How::Activate,
                                         How::ActivateParent, How::Instantiate)),
    [](const auto& info) {
        return std::string(whereName(std::get<0>(info.param))) + "_" + howName(std::get<1>(info.param));
    });

// The template is made before A, yet its copy updates between A and B: what counts is when the
// copy was made.
TEST(TickOrder, UpdateFollowsCreationOrderIncludingCopies) {
    Log log;
    eng::World w;
    auto& tpl = w.createTemplate("t");
    tpl.add<Recorder>("Copy", &log);
    w.create("a").add<Recorder>("A", &log);
    w.instantiate(tpl);
    w.create("b").add<Recorder>("B", &log);
    w.tick();
    EXPECT_EQ(tickLog(w, log), (Log{"Update:A", "Update:Copy", "Update:B"}));
}

TEST(TickOrder, TimeAdvancesBeforeTheTickRuns) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    // Time is in seconds at 60 ticks each. Converting to int cuts off the fraction, so 0.5 is
    // added first; otherwise a time a hair under 1/60 would read as tick 0. The very first update
    // must already see 1.
    r.onUpdate = [&](Recorder&) { log.push_back(at("t=" + std::to_string(int(w.time() * 60 + 0.5)))); };
    w.tick();
    w.tick();
    EXPECT_EQ(log, (Log{"Start:A", "Update:A", "t=1@1", "Update:A", "t=2@2"}));
}

}  // namespace
