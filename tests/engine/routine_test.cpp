/*
 * Checks when the coroutine routines of a component resume, and when they stop or are torn down.
 * Runner supplies the routines and logs their steps, mostly with the tick number, so a test starts
 * one, steps the world and compares the log. The first part of a routine runs inside startRoutine;
 * later parts run during ticks, after the updates and scheduled calls. A tick is a sixtieth of a
 * second, so a wait of 0.5 started in tick 1 ends in tick 31. Guard counts destroyed coroutine
 * frames for the tests in which an object or the world goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::at;
using enginetest::contains;
using enginetest::Log;
using enginetest::Recorder;

// Counts how many routine frames were torn down.
struct Guard {
    // Points at a counter in the test, which must outlive the world, as a frame may last until the
    // world itself is destroyed.
    int* destroyed;
    explicit Guard(int* d) : destroyed(d) {}
    Guard(const Guard&) = delete;
    ~Guard() { ++*destroyed; }
};

enum class Kind { Seconds, Realtime, NextFrame };

// Inherits the logging and hooks of Recorder. Hooks receive a Recorder&, so tests cast it back to
// Runner&, which is valid only because they install those hooks on a Runner.
class Runner : public eng::ComponentT<Runner, Recorder> {
public:
    using ComponentT::ComponentT;
    bool flag = false;
    int checks = 0;
    int steps = 0;
    eng::RoutineHandle latest;

    eng::Routine waitFor(Kind k, double s) {
        put(at("begin"));
        if (k == Kind::Seconds) co_await eng::wait(s);
        else if (k == Kind::Realtime) co_await eng::waitRealtime(s);
        else co_await eng::nextFrame();
        put(at("resumed"));
    }
    eng::Routine untilFlag() {
        co_await eng::until([this] {
            ++checks;
            return flag;
        });
        put(at("until"));
    }
    // The tag is taken by value because a coroutine keeps its parameters in its frame; a reference
    // could dangle after the first suspension. The step is counted before the wait, so starting
    // the loop already counts one.
    eng::Routine loop(std::string tag) {
        for (;;) {
            ++steps;
            put(at(tag));
            co_await eng::nextFrame();
        }
    }
    eng::Routine endOfFrameLoop() {
        for (;;) {
            // Waits before the first entry, so starting this routine logs nothing by itself.
            co_await eng::endOfFrame();
            put(at("eof"));
        }
    }
    eng::Routine guarded(int* destroyed) {
        // Lives in the coroutine frame. The loop has no exit, so the destructor runs only when the
        // frame is destroyed from outside.
        Guard g(destroyed);
        for (;;) {
            ++steps;  // touches the component: a frame outliving it is a use after free
            co_await eng::wait(0.05);
        }
    }
    eng::Routine instant() {
        put("instant");
        co_return;
    }
    eng::Routine again() {
        put(at("again"));
        co_await eng::wait(0.5);
        // The new instance runs up to its own wait before startRoutine returns, so it has logged
        // its entry before latest is assigned. The old instance then runs off its end.
        latest = startRoutine("again", again());
    }
};

struct WaitCase {
    const char* name;
    Kind kind;
    double seconds;
    float scale;
    int after;  // ticks after the start tick; 0 = never within 300 ticks
};

// GoogleTest calls this to show a parameter by its name instead of as raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWait, ResumesInTheExpectedTick) {
    const WaitCase& c = GetParam();
    Log log;
    eng::World w;
    w.setTimeScale(c.scale);
    auto& r = w.create("a").add<Runner>("R", &log);
    // Moves the start to tick 1, which is why the expected tick is 1 + after; clearing then
    // removes the Start and Update lines.
    w.tick();
    log.clear();
    r.startRoutine("w", r.waitFor(c.kind, c.seconds));
    EXPECT_EQ(log, Log{"begin@1"}) << "the first part runs at once";
    w.ticks(300);
    Log resumed;
    for (auto& l : log)
        if (l.rfind("resumed", 0) == 0) resumed.push_back(l);
    if (c.after == 0) {
        EXPECT_TRUE(resumed.empty());
    } else {
        EXPECT_EQ(resumed, Log{"resumed@" + std::to_string(1 + c.after)});
    }
}

// At 60 ticks a second a scaled wait takes seconds * 60 / scale ticks: 1.0 at scale 0.5 takes 120,
// and 0.001 at scale 0.001 takes 60. A realtime wait leaves the scale out. A wait of zero still
// takes one tick.
INSTANTIATE_TEST_SUITE_P(
    Engine, RoutineWait,
    ::testing::Values(WaitCase{"OneSecondIsSixtyTicks", Kind::Seconds, 1.0, 1, 60},
                      WaitCase{"HalfSecond", Kind::Seconds, 0.5, 1, 30},
                      WaitCase{"ZeroIsNextTick", Kind::Seconds, 0, 1, 1},
                      WaitCase{"OneTick", Kind::Seconds, 1.0 / 60, 1, 1},
                      WaitCase{"HalfScaleDoublesTicks", Kind::Seconds, 1.0, 0.5f, 120},
                      WaitCase{"TinyScale", Kind::Seconds, 0.001, 0.001f, 60},
                      WaitCase{"FrozenNeverResumes", Kind::Seconds, 1.0, 0, 0},
                      WaitCase{"RealtimeRunsWhileFrozen", Kind::Realtime, 1.0, 0, 60},
                      WaitCase{"RealtimeIgnoresScale", Kind::Realtime, 1.0, 0.5f, 60},
                      WaitCase{"RealtimeZeroIsNextTick", Kind::Realtime, 0, 1, 1},
                      WaitCase{"NextFrame", Kind::NextFrame, 0, 1, 1},
                      WaitCase{"NextFrameWhileFrozen", Kind::NextFrame, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, StartedWhileBuildingTheSceneWaitsFromTimeZero) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    // Started in tick 0 at time 0, so one second ends in tick 60, not in tick 61 as in the table.
    r.startRoutine("w", r.waitFor(Kind::Seconds, 1.0));
    w.ticks(61);
    EXPECT_TRUE(contains(log, "resumed@60"));
}

TEST(Routine, EndOfFrameResumesAtTheEndOfTheSameTick) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    r.onUpdate = [](Recorder& self) {
        auto& run = static_cast<Runner&>(self);
        if (eng::world().tickCount() == 2) run.startRoutine("eof", run.endOfFrameLoop());
    };
    auto& late = w.create("b").add<Recorder>("B", &log);
    // A zero-delay call made in an update runs in the next tick, so call@2 was made in tick 1 and
    // call@3 in tick 2.
    late.onUpdate = [&](Recorder& self) { self.invoke("call", 0, [&] { log.push_back(at("call")); }); };
    w.tick();
    log.clear();
    w.ticks(2);
    // Once per tick, after everything else of the tick, starting with the tick it began in.
    EXPECT_EQ(log, (Log{"Update:R", "Update:B", "call@2", "eof@2", "Update:R", "Update:B", "call@3", "eof@3"}));
}

TEST(Routine, UntilIsTestedOncePerTickFromTheNextTick) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    w.tick();
    r.flag = true;  // already true: still not in the tick it was started in
    r.startRoutine("u", r.untilFlag());
    EXPECT_EQ(r.checks, 0);
    w.tick();
    EXPECT_TRUE(contains(log, "until@2"));
    EXPECT_EQ(r.checks, 1);

    r.flag = false;
    r.checks = 0;
    r.startRoutine("u", r.untilFlag());
    w.ticks(5);
    EXPECT_EQ(r.checks, 5);
    r.onUpdate = [](Recorder& self) { static_cast<Runner&>(self).flag = true; };
    w.tick();  // the condition is looked at after the updates
    EXPECT_TRUE(contains(log, "until@8"));
    EXPECT_EQ(r.checks, 6);
    w.ticks(3);
    EXPECT_EQ(r.checks, 6);
}

TEST(Routine, RoutineWithoutWaitsEndsAtOnce) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    eng::RoutineHandle h = r.startRoutine("i", r.instant());
    EXPECT_EQ(log, Log{"instant"});
    // The handle is not empty even though its routine ended before startRoutine returned.
    EXPECT_TRUE(bool(h));
    EXPECT_FALSE(r.isRunning(h));
    w.tick();
    EXPECT_FALSE(r.isRunning(h));
}

TEST(Routine, KeepsRunningWhileTheComponentIsDisabled) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    eng::RoutineHandle h = r.startRoutine("loop", r.loop("L"));
    r.setEnabled(false);
    w.ticks(5);
    // One step at the start plus one for each of the five ticks.
    EXPECT_EQ(r.steps, 6);
    EXPECT_TRUE(r.isRunning(h));
    EXPECT_FALSE(contains(log, "Update:R"));
}

TEST(Routine, StopByHandleByNameAndAll) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    auto& other = w.create("b").add<Runner>("O", &log);
    // A name can be shared: the second start under "a" neither replaces nor stops the first.
    eng::RoutineHandle a1 = r.startRoutine("a", r.loop("a1"));
    eng::RoutineHandle a2 = r.startRoutine("a", r.loop("a2"));
    eng::RoutineHandle b = r.startRoutine("b", r.loop("b"));
    eng::RoutineHandle oa = other.startRoutine("a", other.loop("oa"));
    EXPECT_NE(a1, a2);
    w.tick();

    r.stopRoutine(a1);
    EXPECT_FALSE(r.isRunning(a1));
    EXPECT_TRUE(r.isRunning(a2));
    log.clear();
    w.tick();
    EXPECT_EQ(log, (Log{"Update:R", "Update:O", "a2@2", "b@2", "oa@2"}));

    r.stopRoutine("a");  // by name: only this component's
    log.clear();
    w.tick();
    EXPECT_EQ(log, (Log{"Update:R", "Update:O", "b@3", "oa@3"}));
    EXPECT_FALSE(r.isRunning(a2));
    EXPECT_TRUE(other.isRunning(oa));

    r.stopAllRoutines();
    log.clear();
    w.tick();
    EXPECT_EQ(log, (Log{"Update:R", "Update:O", "oa@4"}));
    EXPECT_FALSE(r.isRunning(b));
}

TEST(Routine, ScheduledCallThatStopsARoutineDueThisTickPreventsIt) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    w.tick();
    eng::RoutineHandle h = r.startRoutine("w", r.waitFor(Kind::Seconds, 0.5));
    // Both fall due in tick 31. Scheduled calls run before routines, so the stop comes first and
    // the routine must not be resumed although its time has come.
    r.invoke("stop", 0.5, [&] { r.stopRoutine(h); });
    w.ticks(60);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("resumed", 0) == 0; }),
              0);
    EXPECT_FALSE(r.isRunning(h));
}

TEST(Routine, DiesWithItsObject) {
    Log log;
    eng::World w;
    int destroyed = 0;
    auto& o = w.create("a");
    auto& r = o.add<Runner>("R", &log);
    eng::RoutineHandle h = r.startRoutine("g", r.guarded(&destroyed));
    auto& parent = w.create("p");
    auto& child = w.create("c", &parent).add<Runner>("C", &log);
    child.startRoutine("g", child.guarded(&destroyed));
    w.ticks(10);
    EXPECT_EQ(destroyed, 0);
    w.destroy(o);
    w.destroy(parent);
    EXPECT_EQ(destroyed, 0) << "destruction waits for the end of the tick";
    w.tick();
    EXPECT_EQ(destroyed, 2);
    // The guarded routine waits 0.05, or three ticks, so a surviving frame would have resumed many
    // times here.
    w.ticks(30);
    EXPECT_EQ(destroyed, 2);
    // The handle belongs to a routine that no longer exists; asking about it is harmless.
    auto& probe = w.create("probe").add<Runner>("P", &log);
    EXPECT_FALSE(probe.isRunning(h));
}

TEST(Routine, DestroyingOneObjectLeavesTheOthersRoutinesAndSchedules) {
    Log log;
    eng::World w;
    int destroyed = 0, calls = 0;
    auto& doomed = w.create("doomed").add<Runner>("D", &log);
    auto& keeper = w.create("keeper").add<Runner>("K", &log);
    doomed.startRoutine("g", doomed.guarded(&destroyed));
    eng::RoutineHandle kept = keeper.startRoutine("loop", keeper.loop("L"));
    // Both components use the same name and are told apart by the amount: 1 from the keeper, 100
    // from the doomed one, so one tick gives 101.
    keeper.invokeRepeating("count", 0, 0, [&] { ++calls; });
    doomed.invokeRepeating("count", 0, 0, [&] { calls += 100; });
    w.tick();
    ASSERT_EQ(calls, 101);
    w.destroy(doomed.gameObject());
    w.tick();
    EXPECT_EQ(destroyed, 1);
    // The freed slot goes to a new object: nothing of the old one may reach it.
    auto& heir = w.create("heir").add<Runner>("H", &log);
    eng::RoutineHandle fresh = heir.startRoutine("loop", heir.loop("N"));
    int stepsBefore = keeper.steps;
    // Reset because the doomed call ran once more in the tick of its destruction. From here only
    // the keeper may add, 1 per tick.
    calls = 0;
    w.ticks(5);
    EXPECT_TRUE(keeper.isRunning(kept));
    EXPECT_TRUE(keeper.isInvoking("count"));
    EXPECT_EQ(keeper.steps, stepsBefore + 5);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(heir.isRunning(fresh));
    EXPECT_FALSE(heir.isInvoking("count"));
    heir.stopAllRoutines();
    w.tick();
    EXPECT_FALSE(heir.isRunning(fresh));
    EXPECT_TRUE(keeper.isRunning(kept));
}

TEST(Routine, FramesEndWithTheWorld) {
    Log log;
    int destroyed = 0;
    {
        eng::World w;
        auto& r = w.create("a").add<Runner>("R", &log);
        r.startRoutine("g", r.guarded(&destroyed));
        w.ticks(3);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Routine, FreshInstanceOfItselfReplacesTheOldOne) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Runner>("R", &log);
    w.tick();
    log.clear();
    eng::RoutineHandle first = r.startRoutine("again", r.again());
    w.ticks(30);
    EXPECT_FALSE(r.isRunning(first)) << "the old instance ended when it began the new one";
    ASSERT_TRUE(r.isRunning(r.latest));
    EXPECT_NE(r.latest, first);
    w.ticks(30);
    Log agains;
    for (auto& l : log)
        if (l.rfind("again", 0) == 0) agains.push_back(l);
    EXPECT_EQ(agains, (Log{"again@1", "again@31", "again@61"}));
    // This is the third instance, started in tick 61; left alone it would log again@91.
    eng::RoutineHandle second = r.latest;
    r.stopRoutine("again");
    EXPECT_FALSE(r.isRunning(second));
    log.clear();
    w.ticks(60);
    EXPECT_FALSE(contains(log, "again@91"));
}

}  // namespace
