#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/dump.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/story/boss2_turns_13_19.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/services.h"
#include "tests/attacks_story/boss2_fixture.h"

namespace {

using testing_support::Boss2Scene;

void runFor(Boss2Scene& s, double seconds) { s.w.ticks(int(std::lround(seconds * 60))); }

// What the walls let the heart's centre reach in the current box.
struct Reach {
    float left, right, bottom, top;
    bool holds(eng::Vec2 p, float margin) const {
        return p.x >= left + margin && p.x <= right - margin && p.y >= bottom + margin && p.y <= top - margin;
    }
};
Reach reach(Boss2Scene& s) {
    return {s.box.walls[1]->transform.position().x, s.box.walls[3]->transform.position().x,
            s.box.walls[2]->transform.position().y, s.box.walls[0]->transform.position().y};
}

// Holds the stick towards `to` until `done` says so; the heart moves as a
// player moves it, clamped by the walls. False when `seconds` run out.
template <class Done>
bool steerByStick(Boss2Scene& s, eng::Vec2 to, double seconds, Done done) {
    for (int t = 0; t < int(seconds * 60); ++t) {
        if (done()) return true;
        eng::Vec2 d = to - s.heart->transform.position().xy();
        eng::Vec2 axis = d.length() < 1 ? eng::Vec2{} : d.normalized();
        if (d.length() < 4 && d.length() >= 1) axis = d.normalized() * 0.25f;
        eng::InputFrame in;
        in.events.push_back({eng::InputEvent::PadAxis, axis.x, axis.y, eng::Key::None});
        s.w.tick(in);
    }
    return done();
}

// ---- what the five have in common --------------------------------------------------------------

struct Probe {
    const char* copy;  // object name of the copies
    double noneBefore;  // none exists until then
    double by;          // and this many exist right after the first ones came
    int count;
};

// Its box is its turn table row's (rowBox).
struct Row {
    const char* cls;
    int turn;
    double endsAfter;  // < 0: does not end by time
    std::vector<Probe> probes;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {"MassFork", 13, 20, {{"Fork(Clone)", 0.95, 1.02, 6}}},
        {"Parad", 14, 20, {{"ParadPlane(Clone)", 0, 0.02, 4}, {"Horse(Clone)", 1.68, 1.72, 1}}},
        {"SingSuka", 16, -1,
         {{"MiniPlane(Clone)", 0, 0.02, 1}, {"SingPlane(Clone)", 0.98, 1.02, 2}, {"Warning(Clone)", 1.98, 2.02, 5},
          {"Note(Clone)", 3.48, 3.52, 1}}},
        {"PlaneHard", 17, 20, {{"HardPlane(Clone)", 1.98, 2.02, 2}, {"Warning(Clone)", 1.98, 2.02, 1}}},
        {"UndyneStyle", 19, 15, {{"RingPlane(Clone)", 0, 0.02, 6}, {"MiniPlane(Clone)", 2.28, 2.32, 1}}},
    };
    return r;
}

// Each attack's turn, box, heart, first copies and end.
TEST(Boss2Turns13to19, BoxPlacementScheduleAndEnd) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.cls);
        Boss2Scene s;
        game::Attack* a = s.attack(row.cls);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(s.turns[size_t(row.turn)].get(), a);
        s.start(row.cls);
        EXPECT_EQ(s.boxSize().x, testing_support::rowBox(row.turn).x);
        EXPECT_EQ(s.boxSize().y, testing_support::rowBox(row.turn).y);
        // The controller's own placement: the box centre.
        EXPECT_FLOAT_EQ(s.heart->transform.position().x, Boss2Scene::kCentre.x);
        EXPECT_FLOAT_EQ(s.heart->transform.position().y, Boss2Scene::kCentre.y);

        // Probes in time order, each checked at its two moments.
        struct Moment {
            double at;
            const Probe* p;
            bool before;
        };
        std::vector<Moment> moments;
        for (const Probe& p : row.probes) {
            if (p.noneBefore > 0) moments.push_back({p.noneBefore, &p, true});
            moments.push_back({p.by, &p, false});
        }
        std::stable_sort(moments.begin(), moments.end(), [](const Moment& x, const Moment& y) { return x.at < y.at; });
        double now = 0;
        for (const Moment& m : moments) {
            runFor(s, m.at - now);
            now = m.at;
            if (m.before) EXPECT_EQ(s.countNamed(m.p->copy), 0) << m.p->copy << " at " << m.at;
            else EXPECT_EQ(s.countNamed(m.p->copy), m.p->count) << m.p->copy << " at " << m.at;
        }

        double end = row.endsAfter > 0 ? row.endsAfter : 40;
        runFor(s, end - 0.05 - now);
        EXPECT_TRUE(a->enabled);
        EXPECT_EQ(s.story->menus, 0);
        runFor(s, 0.1);
        if (row.endsAfter > 0) {
            EXPECT_FALSE(a->enabled);
            EXPECT_EQ(s.story->menus, 1);
            // Nothing of it comes back once it is over.
            runFor(s, 5);
            EXPECT_EQ(s.story->menus, 1);
        } else {
            EXPECT_TRUE(a->enabled) << "ends only by its notes";
            EXPECT_EQ(s.story->menus, 0);
        }
    }
}

// The state dump names each attack's fields as the battle's tools read them.
TEST(Boss2Turns13to19, DumpNamesTheFields) {
    struct Case {
        const char* cls;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"MassFork", {"Samolt", "Xpos", "Ypos", "Up", "Right", "radius", "MovePoint", "Forks", "Can", "FromCap", "CapMult", "Atk"}},
        {"Parad", {"Horse", "Salut", "Plane", "Iter", "XposHorse", "YposHorse", "PosSalut", "Can"}},
        {"SingSuka", {"MiniPlane", "Samolt", "Note", "Warning", "PosNote", "Xpos", "Ypos", "Xpos2", "Ypos2", "Can",
                      "FromCap", "CapMult", "radius", "radius2", "ActAngle", "Uskor", "CoutNote"}},
        {"PlaneHard", {"Samolt", "Warning", "Pos", "Xpos", "Ypos", "radius", "Can", "CapMult", "FromCap", "dTime", "num"}},
        {"UndyneStyle", {"MiniPlane", "Samolt", "Exit", "Xpos", "Ypos", "Xpos2", "Ypos2", "Can", "FromCap", "CapMult",
                         "radius"}},
    };
    Boss2Scene s;
    eng::Json d = eng::dumpWorld(s.w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        ASSERT_TRUE(d["fields"].contains(c.cls));
        const eng::Json& f = d["fields"][c.cls];
        for (const char* k : c.keys) EXPECT_TRUE(f.contains(k)) << k;
    }
    EXPECT_EQ(d["fields"]["SingSuka"]["PosNote"].size(), 7u);
    EXPECT_EQ(d["fields"]["MassFork"]["Forks"].size(), 6u);
    EXPECT_EQ(d["fields"]["Parad"]["Can"], "Canvas");
}

// Circling copies leave with their turn even when the heart stays on screen,
// so a long endless phase does not pile them up.
TEST(Boss2Turns13to19, CirclingCopiesLeaveWithTheirTurn) {
    struct Case {
        const char* cls;
        const char* copy;
        double length;
    };
    for (const Case& c : {Case{"MassFork", "Fork(Clone)", 20}, Case{"UndyneStyle", "RingPlane(Clone)", 15}}) {
        SCOPED_TRACE(c.cls);
        Boss2Scene s;
        for (int run = 0; run < 3; ++run) {
            s.start(c.cls);
            runFor(s, c.length - 0.5);
            EXPECT_EQ(s.countNamed(c.copy), 6);
            runFor(s, 0.6);
            EXPECT_EQ(s.countNamed(c.copy), 0);
        }
    }
}

// ---- turn 13 ------------------------------------------------------------------------------------

// Before the ring is placed its wandering moves nothing; from then on the
// whole ring moves by one step a frame around its own circling.
TEST(Boss2Turns13to19, MassForkMovesOnlyItsPlacedRing) {
    Boss2Scene s;
    auto* m = dynamic_cast<game::MassFork*>(s.start("MassFork"));
    ASSERT_NE(m, nullptr);
    int ticks = 0;
    while (!m->Forks[0].get() && ticks < 120) {
        for (const eng::ObjRef& f : m->Forks) EXPECT_FALSE(f.get());
        EXPECT_EQ(s.countNamed("Fork(Clone)"), 0);
        s.w.tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks / 60.0, 1.0, 0.02);
    // Placed on the ring around the centre, each centred on the box: at most the
    // one step of the tick it came in has moved it.
    for (size_t i = 0; i < 6; ++i) {
        eng::GameObject* f = m->Forks[i].get();
        ASSERT_NE(f, nullptr);
        auto* p = f->get<game::plane3_obj>();
        ASSERT_NE(p, nullptr);
        EXPECT_LE(std::abs(p->pos0.x - Boss2Scene::kCentre.x), 1.0f);
        EXPECT_LE(std::abs(p->pos0.y - Boss2Scene::kCentre.y), 1.0f);
        EXPECT_FLOAT_EQ(p->angle, float(45 * i));
        EXPECT_FLOAT_EQ(p->radius, float(m->radius));
        EXPECT_EQ(p->minus, 0);
    }
    // All six share one centre, and it moves by (Up, Right) each frame.
    eng::Vec3 before = m->Forks[0].get()->get<game::plane3_obj>()->pos0;
    int up = m->Up, right = m->Right;
    s.w.tick();
    for (const eng::ObjRef& f : m->Forks) {
        eng::Vec3 p = f.get()->get<game::plane3_obj>()->pos0;
        EXPECT_FLOAT_EQ(p.x, before.x + float(up));
        EXPECT_FLOAT_EQ(p.y, before.y + float(right));
    }
}

// ---- turn 14 ------------------------------------------------------------------------------------

// Horses turn about from either side, the first from the left at 1.7 s; each
// lasts 2 s. The alternation goes on across runs.
TEST(Boss2Turns13to19, ParadHorsesAlternateFromTheLeft) {
    Boss2Scene s;
    auto* p = dynamic_cast<game::Parad*>(s.start("Parad"));
    ASSERT_NE(p, nullptr);
    auto horse = [&]() -> eng::GameObject* {
        for (eng::GameObject* o : s.w.objects())
            if (o->name() == "Horse(Clone)" && o->activeInHierarchy()) return o;
        return nullptr;
    };
    runFor(s, 1.68);
    EXPECT_EQ(horse(), nullptr);
    // Filled when it first started.
    EXPECT_FLOAT_EQ(p->PosSalut[0].x, 225);
    EXPECT_FLOAT_EQ(p->PosSalut[4].x, 422);
    EXPECT_FLOAT_EQ(p->PosSalut[4].y, 80);
    runFor(s, 0.04);
    eng::GameObject* first = horse();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->transform.position().x, 200);  // from the left, coming right
    float x0 = first->transform.position().x;
    runFor(s, 0.5);
    EXPECT_GT(first->transform.position().x, x0);
    EXPECT_FALSE(first->get<eng::SpriteRenderer>()->flipX);
    runFor(s, 1.45);  // 3.67 s: 1.97 s old
    EXPECT_EQ(horse(), first);
    runFor(s, 0.06);
    EXPECT_EQ(horse(), nullptr);
    EXPECT_EQ(p->Iter, 1);
    runFor(s, 0.4);  // 4.13 s: the second, from the right, going left
    eng::GameObject* second = horse();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->transform.position().x, 380);
    EXPECT_TRUE(second->get<eng::SpriteRenderer>()->flipX);
    float x1 = second->transform.position().x;
    runFor(s, 0.5);
    EXPECT_LT(second->transform.position().x, x1);
    // The horses cross the whole box within their two seconds.
    runFor(s, 16);
    EXPECT_FALSE(p->enabled);
    EXPECT_EQ(p->Iter, 8);  // 1.7, 4.1, ... 18.5
    // The count goes on in the next run.
    s.start("Parad");
    EXPECT_EQ(p->Iter, 8);
    runFor(s, 1.72);
    EXPECT_EQ(p->Iter, 9);
}

// Every column of planes is four planes flying right, flipped to face it.
TEST(Boss2Turns13to19, ParadPlanesFlyInColumns) {
    Boss2Scene s;
    s.start("Parad");
    runFor(s, 0.02);
    std::vector<float> ys;
    for (eng::GameObject* o : s.w.objects()) {
        if (o->name() != "ParadPlane(Clone)" || !o->activeInHierarchy()) continue;
        ys.push_back(o->transform.position().y);
        EXPECT_NEAR(o->transform.position().x, 149, 1);
        EXPECT_TRUE(o->get<eng::SpriteRenderer>()->flipX);
        EXPECT_EQ(o->get<game::Moving>()->speed, 20);
    }
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<float>{181, 190, 199, 208}));
    // Across the box before their life ends.
    runFor(s, 7.9);
    float maxX = 0;
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == "ParadPlane(Clone)" && o->activeInHierarchy()) maxX = std::max(maxX, o->transform.position().x);
    EXPECT_GT(maxX, s.box.walls[3]->transform.position().x);
}

// ---- turn 16 ------------------------------------------------------------------------------------

// The notes come one at a time, each sooner than the last, and the turn lasts
// exactly until the seventh is touched.
TEST(Boss2Turns13to19, SingSukaLastsUntilTheSeventhNote) {
    Boss2Scene s;
    auto* a = dynamic_cast<game::SingSuka*>(s.start("SingSuka"));
    ASSERT_NE(a, nullptr);
    Reach r = reach(s);
    for (const eng::Vec2& p : a->PosNote) EXPECT_TRUE(r.holds(p, 10)) << p.x << ", " << p.y;

    auto noteObj = [&]() -> eng::GameObject* {
        for (eng::GameObject* o : s.w.objects())
            if (o->name() == "Note(Clone)" && o->activeInHierarchy()) return o;
        return nullptr;
    };
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // Each note comes 3.5 - 0.25 k seconds after the last was touched.
        // Meanwhile the heart goes back to the middle, as a player would wait there.
        double wait = 3.5 - 0.25 * k;
        steerByStick(s, {290, 160}, wait - 0.03, [] { return false; });
        EXPECT_EQ(noteObj(), nullptr);
        runFor(s, 0.05);
        eng::GameObject* n = noteObj();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(s.countNamed("Note(Clone)"), 1);
        eng::Vec2 at = n->transform.position().xy();
        EXPECT_FLOAT_EQ(at.x, a->PosNote[size_t(k)].x);
        EXPECT_FLOAT_EQ(at.y, a->PosNote[size_t(k)].y);
        EXPECT_TRUE(a->enabled);
        EXPECT_EQ(s.story->menus, 0);
        // Planes and shells may hit on the way; a hit heart is untouchable for a
        // second, and touches the note once it is back.
        ASSERT_TRUE(steerByStick(s, at, 10, [&] { return noteObj() == nullptr; }));
        EXPECT_EQ(a->CoutNote, k + 1);
    }
    EXPECT_FALSE(a->enabled);
    EXPECT_EQ(s.story->menus, 1);
    runFor(s, 10);
    EXPECT_EQ(s.countNamed("Note(Clone)"), 0);
    EXPECT_EQ(s.story->menus, 1);
}

// A second run after all seven were collected sings them again instead of
// looking past the last note and never ending.
TEST(Boss2Turns13to19, SingSukaRunAfterAllNotesStartsOver) {
    Boss2Scene s;
    auto* a = dynamic_cast<game::SingSuka*>(s.attack("SingSuka"));
    ASSERT_NE(a, nullptr);
    a->CoutNote = 7;
    s.start("SingSuka");
    EXPECT_EQ(a->CoutNote, 0);
    runFor(s, 3.52);
    EXPECT_EQ(s.countNamed("Note(Clone)"), 1);
}

// Planes come from all four sides, nose first; the ones of turn 19 from the
// left fly tail first.
TEST(Boss2Turns13to19, CrossingPlanesFromFourSides) {
    struct Case {
        const char* cls;
        bool leftFlipped;
    };
    for (const Case& c : {Case{"SingSuka", true}, Case{"UndyneStyle", false}}) {
        SCOPED_TRACE(c.cls);
        Boss2Scene s;
        s.start(c.cls);
        std::vector<eng::GameObject*> seen;
        int sides[4] = {};  // left, top, right, bottom
        for (int t = 0; t < 60 * 8; ++t) {
            s.w.tick();
            for (eng::GameObject* o : s.w.objects()) {
                if (o->name() != "MiniPlane(Clone)" || !o->activeInHierarchy()) continue;
                if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
                seen.push_back(o);
                eng::Vec2 d = o->transform.position().xy() - Boss2Scene::kCentre.xy();
                bool flipped = o->get<eng::SpriteRenderer>()->flipX;
                eng::Vec2 along = o->transform.rotation().axisX();
                if (d.x <= -149) {
                    ++sides[0];
                    EXPECT_EQ(flipped, c.leftFlipped);
                    EXPECT_NEAR(along.x, 1, 1e-4);
                } else if (d.y >= 149) {
                    ++sides[1];
                    EXPECT_TRUE(flipped);
                    EXPECT_NEAR(along.y, -1, 1e-4);  // local x points down: speed 30 goes down
                } else if (d.x >= 149) {
                    ++sides[2];
                    EXPECT_FALSE(flipped);
                } else if (d.y <= -149) {
                    ++sides[3];
                    EXPECT_FALSE(flipped);
                    EXPECT_NEAR(along.y, -1, 1e-4);  // speed -30 goes up
                } else {
                    ADD_FAILURE() << "plane appeared at " << d.x << ", " << d.y;
                }
            }
        }
        for (int k = 0; k < 4; ++k) EXPECT_GT(sides[k], 0) << "side " << k;
    }
}

// The markers of turn 16 lie on one line through (300, 153), 42 apart.
TEST(Boss2Turns13to19, SingSukaMarkersOnALine) {
    Boss2Scene s;
    auto* a = dynamic_cast<game::SingSuka*>(s.start("SingSuka"));
    ASSERT_NE(a, nullptr);
    int angle = a->ActAngle;
    runFor(s, 2.02);
    std::vector<eng::Vec2> at;
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == "Warning(Clone)" && o->activeInHierarchy()) at.push_back(o->transform.position().xy());
    ASSERT_EQ(at.size(), 5u);
    eng::Vec2 dir{std::cos(float(angle)), std::sin(float(angle))};
    std::vector<float> ks;
    for (eng::Vec2 p : at) {
        eng::Vec2 d = p - eng::Vec2{300, 153};
        EXPECT_NEAR(d.x * dir.y - d.y * dir.x, 0, 1e-3);
        ks.push_back(std::round((d.x * dir.x + d.y * dir.y) / 42));
    }
    std::sort(ks.begin(), ks.end());
    EXPECT_EQ(ks, (std::vector<float>{-2, -1, 0, 1, 2}));
    EXPECT_GE(a->ActAngle - angle, 35);
    EXPECT_LE(a->ActAngle - angle, 59);
}

// ---- turn 17 ------------------------------------------------------------------------------------

// Each salvo shells every place the heart stood at the earlier ones and its
// current one, up to seven; a new run forgets them.
TEST(Boss2Turns13to19, PlaneHardShellsAGrowingTrail) {
    Boss2Scene s;
    auto* a = dynamic_cast<game::PlaneHard*>(s.start("PlaneHard"));
    ASSERT_NE(a, nullptr);
    auto markers = [&] {
        std::vector<eng::Vec2> at;
        for (eng::GameObject* o : s.w.objects())
            if (o->name() == "Warning(Clone)" && o->activeInHierarchy()) at.push_back(o->transform.position().xy());
        return at;
    };
    const eng::Vec2 stands[9] = {{250, 130}, {330, 130}, {250, 190}, {330, 190}, {290, 120},
                                 {290, 200}, {230, 160}, {350, 160}, {300, 150}};
    Reach r = reach(s);
    double now = 0;
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(r.holds(stands[k], 0));
        double salvo = 2 + 1.5 * k;
        runFor(s, salvo - 0.1 - now);
        s.heart->transform.setPosition({stands[k].x, stands[k].y, 0});
        runFor(s, 0.12);
        now = salvo + 0.02;
        // Markers burst 0.9 s after they come, before the next salvo.
        std::vector<eng::Vec2> at = markers();
        size_t want = size_t(std::min(k + 1, 7));
        ASSERT_EQ(at.size(), want);
        for (size_t i = 0; i < want; ++i)
            EXPECT_TRUE(std::find_if(at.begin(), at.end(), [&](eng::Vec2 p) {
                            return std::abs(p.x - stands[i].x) < 0.01f && std::abs(p.y - stands[i].y) < 0.01f;
                        }) != at.end())
                << "place " << i;
        EXPECT_EQ(a->num, int(want));
    }
    runFor(s, 20 - now + 0.1);
    EXPECT_FALSE(a->enabled);
    EXPECT_EQ(a->num, 0);
    EXPECT_FLOAT_EQ(a->dTime, 1);
    s.start("PlaneHard");
    runFor(s, 2.02);
    EXPECT_EQ(markers().size(), 1u);
}

// Two planes a second from the ring around the box, fast.
TEST(Boss2Turns13to19, PlaneHardPlanesFromTheRing) {
    Boss2Scene s;
    auto* a = dynamic_cast<game::PlaneHard*>(s.start("PlaneHard"));
    ASSERT_NE(a, nullptr);
    runFor(s, 2.02);
    int n = 0;
    for (eng::GameObject* o : s.w.objects()) {
        if (o->name() != "HardPlane(Clone)" || !o->activeInHierarchy()) continue;
        ++n;
        EXPECT_EQ(o->get<game::samoloti_obj>()->Speed, 160);
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a->Xpos * a->Xpos + a->Ypos * a->Ypos, a->radius * a->radius);
    runFor(s, 1.0);
    EXPECT_EQ(s.countNamed("HardPlane(Clone)"), 4);
}

// ---- turn 19 ------------------------------------------------------------------------------------

// On a real difficulty every start reports the achievement; on the gentle one
// none does.
TEST(Boss2Turns13to19, UndyneStyleAchievementByDifficulty) {
    for (int df : {0, 1, 2}) {
        SCOPED_TRACE(df);
        Boss2Scene s;
        game::prefs().SetInt("Df", df);
        // A fresh services store before each start shows what that start reported.
        for (int run = 0; run < 3; ++run) {
            game::services().openMemory();
            s.start("UndyneStyle");
            EXPECT_EQ(game::services().isUnlocked(game::GPGSIds::achievement_feel_until_the_end), df != 0) << run;
            EXPECT_EQ(game::services().unlocked().size(), df != 0 ? 1u : 0u);
            runFor(s, 15.1);
        }
    }
}

}  // namespace
