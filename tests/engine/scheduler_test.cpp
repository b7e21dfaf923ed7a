/*
 * Checks when calls made with invoke and invokeRepeating run, in which order, and what cancels
 * them. A tick moves time by a sixtieth of a second times the scale, and a call runs in the first
 * following tick whose time has reached its due time. Due calls run after the updates, sorted by
 * due time and then by the order made. A call belongs to the component it was made on and is
 * looked up there by name; it outlasts disabling and deactivation, but not the destruction of the
 * object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::at;
using enginetest::Log;
using enginetest::Recorder;
using enginetest::tickLog;

struct OnceCase {
    const char* name;
    double delay;
    float scale;
    int after;  // ticks after the one it was made in; 0 = never (within 400 ticks)
};

void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

class InvokeOnce : public ::testing::TestWithParam<OnceCase> {};

TEST_P(InvokeOnce, FiresInTheExpectedTick) {
    const OnceCase& c = GetParam();
    Log log;
    eng::World w;
    w.setTimeScale(c.scale);
    auto& r = w.create("a").add<Recorder>("A", &log);
    w.tick();
    std::vector<uint64_t> fired;
    r.invoke("go", c.delay, [&] { fired.push_back(w.tickCount()); });
    w.ticks(400);
    if (c.after == 0) {
        EXPECT_TRUE(fired.empty());
    } else {
        // The call was made in tick 1, so a delay of one second gives tick 61. Comparing the whole
        // list also shows that it ran once.
        EXPECT_EQ(fired, std::vector<uint64_t>{uint64_t(1 + c.after)});
    }
}

// Delays round up to whole ticks: 0.02 * 60 is 1.2, so it takes two. Zero and negative delays are
// due already but still wait for the next tick. They need no time to pass, so zero runs even at
// scale 0.
INSTANTIATE_TEST_SUITE_P(Engine, InvokeOnce,
                         ::testing::Values(OnceCase{"ZeroIsNextTick", 0, 1, 1},
                                           OnceCase{"NegativeIsNextTick", -1, 1, 1},
                                           OnceCase{"OneTick", 1.0 / 60, 1, 1},
                                           OnceCase{"JustOverOneTick", 0.02, 1, 2},
                                           OnceCase{"HalfSecond", 0.5, 1, 30},
                                           OnceCase{"OneSecond", 1.0, 1, 60},
                                           OnceCase{"HalfScaleDoublesTicks", 1.0, 0.5f, 120},
                                           OnceCase{"DoubleScaleHalvesTicks", 1.0, 2, 30},
                                           OnceCase{"FrozenNeverFires", 0.5, 0, 0},
                                           OnceCase{"ZeroWhileFrozenIsStillNextTick", 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RepeatCase {
    const char* name;
    double first, period;
    float scale;
    int ticks;
    std::vector<int> fires;  // tick numbers, counted from the first tick of the run
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class InvokeRepeating : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(InvokeRepeating, FiresAtMostOncePerTickOnItsPeriod) {
    const RepeatCase& c = GetParam();
    Log log;
    eng::World w;
    w.setTimeScale(c.scale);
    auto& r = w.create("a").add<Recorder>("A", &log);
    std::vector<int> fired;
    // Made before the first tick, like a scene builder would.
    r.invokeRepeating("rep", c.first, c.period, [&] { fired.push_back(int(w.tickCount())); });
    w.ticks(c.ticks);
    EXPECT_EQ(fired, c.fires);
}

// The next due time is counted from the last due time, not from the tick that ran it: with period
// 0.5 the first call is due at 0 and runs in tick 1, the next is due at 0.5 and runs in tick 30,
// not 31. At scale 0.5 a period of 0.1 takes 0.2 real seconds, or 12 ticks. A period of 1/240
// comes due four times per tick but runs once.
INSTANTIATE_TEST_SUITE_P(
    Engine, InvokeRepeating,
    ::testing::Values(RepeatCase{"ZeroPeriodIsEveryTick", 0, 0, 1, 5, {1, 2, 3, 4, 5}},
                      RepeatCase{"NegativePeriodIsEveryTick", 0, -2, 1, 5, {1, 2, 3, 4, 5}},
                      RepeatCase{"PeriodBelowATickStillOncePerTick", 0, 1.0 / 240, 1, 4, {1, 2, 3, 4}},
                      RepeatCase{"HalfSecondFromItsDueTime", 0, 0.5, 1, 70, {1, 30, 60}},
                      RepeatCase{"FirstDelayThenPeriod", 0.5, 0.25, 1, 80, {30, 45, 60, 75}},
                      RepeatCase{"ScaledTime", 0.1, 0.1, 0.5f, 40, {12, 24, 36}},
                      RepeatCase{"FrozenNeverFires", 1, 1, 0, 200, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, DueCallsRunByDueTimeThenByTheOrderMade) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    w.tick();
    // All four fall due in the same tick (the 30th after this one).
    r.invoke("late1", 0.5, [&] { log.push_back("late1"); });
    // 0.49 * 60 is 29.4 and 0.495 * 60 is 29.7, so both round up to the same tick as 0.5. Within
    // it the due time decides, not the order made.
    r.invoke("early", 0.49, [&] { log.push_back("early"); });
    r.invoke("late2", 0.5, [&] { log.push_back("late2"); });
    r.invokeRepeating("rep", 0.495, 10, [&] { log.push_back("rep"); });
    // Stops one tick short, in tick 30, so that the cleared log holds only tick 31.
    w.ticks(29);
    log.clear();
    w.tick();
    EXPECT_EQ(log, (Log{"Update:A", "early", "rep", "late1", "late2"}));
}

TEST(Scheduler, CallMadeInsideACallRunsNextTick) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    // Made at time 0 and due at once, so it runs in tick 1. Calls made inside it must not join the
    // batch that is running.
    r.invoke("outer", 0, [&] {
        log.push_back(at("outer"));
        r.invoke("inner", 0, [&] { log.push_back(at("inner")); });
        r.invoke("innerNegative", -5, [&] { log.push_back(at("innerNegative")); });
    });
    w.ticks(3);
    // Both fall due in tick 2; the negative delay is due earlier, so it goes first.
    EXPECT_EQ(log, (Log{"Start:A", "Update:A", "outer@1", "Update:A", "innerNegative@2", "inner@2", "Update:A"}));
}

TEST(Scheduler, CallThatCancelsAnotherDueInTheSameTickPreventsIt) {
    Log log;
    eng::World w;
    auto& a = w.create("a").add<Recorder>("A", &log);
    auto& b = w.create("b").add<Recorder>("B", &log);
    w.tick();
    // Has the same due time as victim and was made first, so it runs when victim is already due.
    // The cancellation must therefore still count just before a due call runs.
    a.invoke("first", 0.25, [&] {
        log.push_back("first");
        b.cancelInvoke("victim");
    });
    b.invoke("victim", 0.25, [&] { log.push_back("victim"); });
    b.invoke("other", 0.25, [&] { log.push_back("other"); });
    w.ticks(60);
    EXPECT_TRUE(enginetest::contains(log, "first"));
    EXPECT_TRUE(enginetest::contains(log, "other"));
    EXPECT_FALSE(enginetest::contains(log, "victim"));
}

TEST(Scheduler, CancelByNameOnlyTouchesThatNameOfThatComponent) {
    Log log;
    eng::World w;
    auto& o = w.create("a");
    // Two components of one object share the name x, so a cancel has to match the component as
    // well as the name.
    auto& r1 = o.add<Recorder>("R1", &log);
    auto& r2 = o.add<Recorder>("R2", &log);
    r1.invoke("x", 0.1, [&] { log.push_back("r1.x"); });
    r1.invokeRepeating("y", 0.1, 0.1, [&] { log.push_back("r1.y"); });
    r2.invoke("x", 0.1, [&] { log.push_back("r2.x"); });
    EXPECT_TRUE(r1.isInvoking("x"));
    r1.cancelInvoke("x");
    EXPECT_FALSE(r1.isInvoking("x"));
    EXPECT_TRUE(r1.isInvoking("y"));
    EXPECT_TRUE(r2.isInvoking("x"));
    w.ticks(10);
    EXPECT_FALSE(enginetest::contains(log, "r1.x"));
    EXPECT_TRUE(enginetest::contains(log, "r1.y"));
    EXPECT_TRUE(enginetest::contains(log, "r2.x"));
    EXPECT_FALSE(r2.isInvoking("x")) << "a one-shot call is done once it ran";
}

TEST(Scheduler, CancelAllDropsEveryNameOfTheComponent) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    r.invoke("x", 0.1, [&] { log.push_back("x"); });
    r.invokeRepeating("y", 0, 0, [&] { log.push_back("y"); });
    w.tick();
    r.cancelInvoke();
    EXPECT_FALSE(r.isInvoking("x"));
    EXPECT_FALSE(r.isInvoking("y"));
    log.clear();
    w.ticks(20);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x") + std::count(log.begin(), log.end(), "y"), 0);
}

TEST(Scheduler, RepeatingCallCanCancelItself) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    int n = 0;
    r.invokeRepeating("rep", 0, 0, [&] {
        // Cancels the call while it is running; the counter then stays at 3 for the seven ticks
        // left.
        if (++n == 3) r.cancelInvoke("rep");
    });
    w.ticks(10);
    EXPECT_EQ(n, 3);
}

TEST(Scheduler, DisablingTheComponentKeepsItsSchedules) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    r.invoke("x", 0.1, [&] { log.push_back(at("x")); });
    // Disabled before the first tick, so the log has no Start or Update. The call was made at time
    // 0 and 0.1 is six ticks.
    r.setEnabled(false);
    w.ticks(10);
    EXPECT_EQ(log, Log{"x@6"}) << "a disabled component neither starts nor updates, but its call runs";
}

TEST(Scheduler, DeactivatingTheObjectKeepsItsSchedules) {
    Log log;
    eng::World w;
    auto& r = w.create("a").add<Recorder>("A", &log);
    w.tick();
    r.invoke("x", 0.1, [&] { log.push_back(at("x")); });
    r.gameObject().setActive(false);
    log.clear();
    w.ticks(10);
    EXPECT_EQ(log, Log{"x@7"});
}

// Scheduled calls capture the component; a call after its object died would
// touch freed memory (AddressSanitizer reports it) and count once more.
class Counter : public eng::ComponentT<Counter> {
public:
    int* total = nullptr;
    explicit Counter(int* t) : total(t) {}
    void arm() {
        // One call stays pending for 30 ticks and one runs in every tick, so both kinds are
        // present when the object is destroyed.
        invoke("once", 0.5, [this] { ++*total; });
        invokeRepeating("rep", 0, 0, [this] { ++*total; });
    }
};

TEST(Scheduler, DestroyingTheObjectDropsItsSchedules) {
    eng::World w;
    int total = 0;
    auto& o = w.create("a");
    auto& c = o.add<Counter>(&total);
    c.arm();
    w.ticks(2);
    EXPECT_EQ(total, 2);
    eng::Ref<Counter> ref = c.ref<Counter>();
    w.destroy(o);
    w.tick();  // destruction is deferred to the end of this tick
    // The repeating call still ran in tick 3, since scheduled calls come before the deferred
    // destruction.
    EXPECT_EQ(total, 3);
    EXPECT_FALSE(ref);
    w.ticks(60);
    EXPECT_EQ(total, 3);
}

TEST(Scheduler, ScheduleOfAChildDiesWithItsParent) {
    eng::World w;
    int total = 0;
    auto& parent = w.create("p");
    auto& child = w.create("c", &parent);
    child.add<Counter>(&total).arm();
    eng::ObjRef childRef = child.ref();
    w.tick();
    w.destroy(parent);
    w.tick();
    // One from each tick; the second still runs because parent and child are removed only at its
    // end.
    EXPECT_EQ(total, 2);
    w.ticks(40);
    EXPECT_EQ(total, 2);
    EXPECT_FALSE(childRef);
}

}  // namespace
