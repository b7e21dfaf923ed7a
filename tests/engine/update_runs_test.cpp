// The update pass calls neighbours of one class through one loop; these pin
// down that doing so changes nothing a component can see.
#include <gtest/gtest.h>

#include <string>

#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::Log;
using enginetest::Recorder;
using enginetest::tickLog;

// Another class with an Update, to break runs of Recorders.
class Other : public eng::ComponentT<Other> {
public:
    Log* log = nullptr;
    std::string id;
    Other(Log* l, std::string i) : log(l), id(std::move(i)) {}
    void Update() override { log->push_back("Other:" + id); }
};

// A subclass that overrides Update without declaring itself through
// ComponentT: its own Update must run, not its base's.
class Loud : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override { put("Loud:" + id); }
};

TEST(UpdateRuns, MixedClassesKeepCreationOrder) {
    Log log;
    eng::World w;
    w.create("a").add<Recorder>("a", &log);
    w.create("b").add<Recorder>("b", &log);
    w.create("c").add<Other>(&log, "c");
    w.create("d").add<Recorder>("d", &log);
    w.create("e").addComponent(std::make_unique<Loud>("e", &log));
    w.create("f").add<Recorder>("f", &log);
    w.tick();  // Start
    EXPECT_EQ(tickLog(w, log),
              (Log{"Update:a", "Update:b", "Other:c", "Update:d", "Loud:e", "Update:f"}));
}

TEST(UpdateRuns, ChangesMadeInsideARunTakeEffectAtOnce) {
    Log log;
    eng::World w;
    auto& a = w.create("a").add<Recorder>("a", &log);
    auto& b = w.create("b").add<Recorder>("b", &log);
    auto& c = w.create("c").add<Recorder>("c", &log);
    w.create("d").add<Recorder>("d", &log);
    w.create("e").add<Recorder>("e", &log);
    w.tick();
    eng::Ref<Recorder> bRef = b.ref<Recorder>(), cRef = c.ref<Recorder>();
    a.onUpdate = [&, bRef, cRef](Recorder&) {
        if (w.tickCount() != 2) return;
        bRef->setEnabled(false);  // later members of the same run
        cRef->gameObject().setActive(false);
        w.create("late").add<Recorder>("late", &log);  // added during the pass: from the next tick
    };
    EXPECT_EQ(tickLog(w, log), (Log{"Update:a", "Update:d", "Update:e"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Start:late", "Update:a", "Update:d", "Update:e", "Update:late"}));
}

TEST(UpdateRuns, AnEmptiedEntryInsideARunIsSkipped) {
    Log log;
    eng::World w;
    auto& a = w.create("a").add<Recorder>("a", &log);
    auto& b = w.create("b").add<Recorder>("b", &log);
    w.create("c").add<Recorder>("c", &log);
    w.tick();
    eng::ObjRef bObj = b.gameObject().ref();
    a.onUpdate = [&, bObj](Recorder&) {
        if (w.tickCount() == 2) w.destroy(*bObj);
    };
    // The destruction lands at the end of tick 2: b's entry is emptied then.
    EXPECT_EQ(tickLog(w, log), (Log{"Update:a", "Update:b", "Update:c"}));
    EXPECT_EQ(tickLog(w, log), (Log{"Update:a", "Update:c"}));
    // Enough dead entries to compact the list, then the run still goes in order.
    for (int i = 0; i < 100; ++i) w.destroy(w.create("x" + std::to_string(i)).add<Recorder>("x", &log).gameObject());
    w.tick();
    EXPECT_EQ(tickLog(w, log), (Log{"Update:a", "Update:c"}));
}

// The walk goes on over an emptied entry only while the class is the same:
// past a gap, a subclass and another class still get their own Update.
TEST(UpdateRuns, AGapBeforeAnotherClassStillEndsTheRun) {
    Log log;
    eng::World w;
    w.create("a").add<Recorder>("a", &log);
    auto& gap1 = w.create("gap1").add<Recorder>("gap1", &log);
    w.create("e").addComponent(std::make_unique<Loud>("e", &log));
    auto& gap2 = w.create("gap2").add<Recorder>("gap2", &log);
    w.create("c").add<Other>(&log, "c");
    auto& gap3 = w.create("gap3").add<Other>(&log, "gap3");
    w.create("f").add<Recorder>("f", &log);
    w.tick();
    for (auto* g : {&gap1.gameObject(), &gap2.gameObject(), &gap3.gameObject()}) w.destroy(*g);
    w.tick();
    EXPECT_EQ(tickLog(w, log), (Log{"Update:a", "Loud:e", "Other:c", "Update:f"}));
}

}  // namespace
