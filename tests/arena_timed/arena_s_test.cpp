/*
 * Checks the arena's clock and its spawners one at a time. A test sets the counter and calls Timer
 * once, calls a spawning method directly or starts its routine, then finds the resulting copies by
 * name and compares their place, direction, speed and look with positions read from the scene.
 * Choices that vary from call to call are repeated over many rounds or seeds, and copies are
 * cleared between rounds so that one round's objects are not counted in the next. Movement is
 * measured over a fixed number of frames, at 60 a second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/content.h"
#include "tests/arena_timed/timed_fixture.h"

using timed_support::TimedScene;

namespace {

// Keeps overwriting the result, so it returns the last match in the world's order, or null when
// there is none. Callers check for null or count the copies first.
eng::GameObject* last(TimedScene& s, const std::string& name) {
    eng::GameObject* found = nullptr;
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == name && !o->isDestroying()) found = o;
    return found;
}

// Keeps the world's order, which the plate test relies on when it pairs each plate with its
// offset.
std::vector<eng::GameObject*> all(TimedScene& s, const std::string& name) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == name && !o->isDestroying()) out.push_back(o);
    return out;
}

// The tick lets the marked objects go. It also advances whatever else is running, so pending calls
// must be cancelled before this if they should not fire.
void removeCopies(TimedScene& s) {
    for (eng::GameObject* o : s.w.objects())
        if (o->name().find("(Clone)") != std::string::npos) s.w.destroy(*o);
    s.w.tick();
}

void expectNear(eng::Vec2 a, eng::Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

TEST(TimedClock, FormatPadsMinutesBelowTenAndSecondsUpToNine) {
    struct Case { int m, s; const char* text; };
    // Minutes are never folded into hours nor cut to two digits: 125 minutes give 125:00.
    const Case cases[] = {{0, 0, "00:00"}, {0, 1, "00:01"}, {0, 9, "00:09"},  {0, 10, "00:10"},
                          {1, 15, "01:15"}, {9, 59, "09:59"}, {10, 0, "10:00"}, {10, 5, "10:05"},
                          {125, 0, "125:00"}};
    for (const Case& c : cases) EXPECT_EQ(game::clockText(c.m, c.s), c.text) << c.m << ":" << c.s;
}

TEST(TimedClock, FirstTicksShowTheSecondsBeforeThem) {
    TimedScene s;
    s.begin();
    ASSERT_TRUE(s.ar->enabled);
    while (s.ar->t == 0) s.w.tick();
    // The label is written before the counter goes up, so when t turns 1 it still reads 00:00.
    EXPECT_EQ(s.text("TimerCount"), "00:00");
    while (s.ar->t == 1) s.w.tick();
    EXPECT_EQ(s.text("TimerCount"), "00:01");
    // Taken on the frame where t turned 2, so the difference below is one full counting period.
    uint64_t second = s.w.tickCount();
    while (s.ar->t == 2) s.w.tick();
    EXPECT_EQ(s.text("TimerCount"), "00:02");
    EXPECT_EQ(s.w.tickCount() - second, 60u);
}

TEST(TimedClock, TurnsFromNineFiftyNineToTen) {
    TimedScene s;
    // 599 is 9 * 60 + 59, the last time that needs a padded minute.
    s.ar->t = 599;
    s.ar->Timer();
    EXPECT_EQ(s.text("TimerCount"), "09:59");
    // m and s hold the time shown on the label, not the raised counter, which is already 600 here.
    EXPECT_EQ(s.ar->m, 9);
    EXPECT_EQ(s.ar->s, 59);
    s.ar->Timer();
    EXPECT_EQ(s.text("TimerCount"), "10:00");
    EXPECT_EQ(s.ar->t, 601);
}

TEST(TimedClock, FrozenClockNeitherCountsNorSpawns) {
    TimedScene s;
    // 59 is chosen because the next count, 60, would start plates, herons and a blaster; a freeze
    // that leaked would be seen at once.
    s.ar->t = 59;
    s.ar->AntiATK = true;
    s.ar->Timer();
    EXPECT_EQ(s.ar->t, 59);
    // s is worked out from t even while frozen. The counter and the label are what the freeze
    // holds back.
    EXPECT_EQ(s.ar->s, 59);
    EXPECT_EQ(s.text("TimerCount"), "00:00");
    EXPECT_EQ(s.count("Tarelka(Clone)") + s.count("Caplya(Clone)") + s.count("Blaster(Clone)"), 0);
}

TEST(TimedSpawner, EachTickStartsTheSpawnersItsCountIsAMultipleOf) {
    struct Row {
        int before;
        int multSteps;  // decrements of Mult made before the tick
        int plates, herons, birdHerons, flies, notes, blasters;
    };
    // The count after the tick decides: multiples of 4 send a heron, 7 flies, 10 a bread-dropping
    // heron, 15 three plates, 20 a note and 30 a blaster. Count 28 gives a heron and flies; count
    // 60 gives everything but flies.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},   {3, 0, 0, 1, 0, 0, 0, 0},  {6, 0, 0, 0, 0, 1, 0, 0},
        {9, 0, 0, 0, 1, 0, 0, 0},   {14, 0, 3, 0, 0, 0, 0, 0}, {19, 0, 0, 1, 1, 0, 1, 0},
        {27, 0, 0, 1, 0, 1, 0, 0},  {29, 0, 3, 0, 1, 0, 0, 1}, {59, 3, 3, 1, 1, 0, 1, 1},
        {160, 10, 0, 0, 0, 1, 0, 0}, {179, 11, 3, 1, 1, 0, 1, 1},
    };
    for (const Row& r : rows) {
        TimedScene s;
        // Subtracts step by step as the clock does, to get the same rounding. By count 161 there
        // have been ten steps, at 15, 30 and so on up to 150.
        for (int k = 0; k < r.multSteps; ++k) s.ar->Mult -= 0.1f;
        s.ar->t = r.before;
        s.ar->Timer();
        SCOPED_TRACE("t " + std::to_string(r.before + 1));
        EXPECT_EQ(s.ar->t, r.before + 1);
        EXPECT_EQ(s.text("TimerCount"), game::clockText(r.before / 60, r.before % 60));
        int herons = 0, birdHerons = 0;
        // Both kinds of heron are copies with the same name and differ in the Bird component.
        for (eng::GameObject* h : all(s, "Caplya(Clone)")) (h->get<game::Bird>() ? birdHerons : herons) += 1;
        EXPECT_EQ(s.count("Tarelka(Clone)"), r.plates);
        EXPECT_EQ(herons, r.herons);
        EXPECT_EQ(birdHerons, r.birdHerons);
        EXPECT_EQ(s.count("Muhi(Clone)"), r.flies);
        // Notes share this name with the bread that herons drop. No frame has run since the tick,
        // so no bread has fallen and the count is notes alone.
        EXPECT_EQ(s.count("Hleb(Clone)"), r.notes);
        EXPECT_EQ(s.count("Blaster(Clone)"), r.blasters);
        // Ten subtractions of 0.1f from 1 leave a tiny remainder instead of 0, and the eleventh
        // goes below zero. Code that uses Mult can meet negative values but not an exact zero.
        EXPECT_NE(s.ar->Mult, 0.0f);
    }
}

TEST(TimedSpawner, MultFallsByATenthEveryFifteenCounts) {
    TimedScene s;
    s.ar->t = 14;
    s.ar->Timer();
    // Count 15 takes off a tenth and count 16 must not.
    EXPECT_FLOAT_EQ(s.ar->Mult, 0.9f);
    s.ar->Timer();
    EXPECT_FLOAT_EQ(s.ar->Mult, 0.9f);
}

TEST(TimedSpawner, PlatesFallThroughTheBoxInBothColours) {
    TimedScene s;
    eng::Vec3 h = s.w.find("Attacker")->transform.position();
    std::set<std::string> tags;
    // The colour varies from plate to plate, so eight rounds of three give 24 chances to see both.
    for (int round = 0; round < 8; ++round) {
        s.ar->ColTar();
        std::vector<eng::GameObject*> plates = all(s, "Tarelka(Clone)");
        ASSERT_EQ(plates.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            eng::GameObject* p = plates[size_t(j)];
            // The host is at x 70, so the plates start at 170, 320 and 470.
            expectNear(p->transform.position().xy(), {h.x + 100 + 150 * float(j), h.y + 150});
            auto* mv = p->get<game::Moving>();
            EXPECT_TRUE(mv->enabled);
            EXPECT_EQ(mv->dir, 2);
            EXPECT_EQ(mv->speed, 60);
            EXPECT_TRUE(mv->VerhNiz);
            EXPECT_FALSE(mv->IsLine);
            EXPECT_EQ(p->transform.localScale, (eng::Vec3{120, 120, 1}));
            const eng::SpriteAsset* a = eng::assets().sprite(p->get<eng::SpriteRenderer>()->sprite);
            ASSERT_NE(a, nullptr);
            // Width in pixels over pixels per unit, times the scale of 120, must give 24 world
            // units.
            EXPECT_FLOAT_EQ(a->w / a->ppu * 120, 24.0f);
            const eng::Color c = p->get<eng::SpriteRenderer>()->color;
            // The tag and the colour have to agree, or the plate would look like one kind and act
            // as the other.
            if (p->tag == "OrangeAttack") EXPECT_EQ(c, s.ar->Orange);
            else if (p->tag == "BlueAttack") EXPECT_EQ(c, s.ar->Cyan);
            else ADD_FAILURE() << "plate tag " << p->tag;
            tags.insert(p->tag);
        }
        removeCopies(s);
    }
    EXPECT_EQ(tags.size(), 2u);

    // A plate moves straight down at twice its speed.
    s.ar->ColTar();
    eng::GameObject* p = all(s, "Tarelka(Clone)")[0];
    eng::Vec2 from = p->transform.position().xy();
    s.w.ticks(30);
    // Speed 60 at twice the rate is 120 units a second, so 30 frames make 60 units.
    expectNear(p->transform.position().xy(), from + eng::Vec2{0, -60}, 0.1f);
}

TEST(TimedSpawner, HeronsComeAtTheHeartsHeightFromBothSides) {
    TimedScene s;
    // Moves the heart off the box centre's height of 150, so a heron at 100 can have taken its
    // height from nothing but the heart.
    s.heart()->transform.setPosition({300, 100, 0});
    float wallRight = s.w.find("WallRight")->transform.position().x;
    float hostX = s.w.find("Attacker")->transform.position().x;
    std::set<int> sides;
    for (int k = 0; k < 24; ++k) {
        s.ar->CaplyiSpawn();
        eng::GameObject* c = s.ar->Cp.get();
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->transform.position().y, 100);
        auto* mv = c->get<game::Moving>();
        bool flipped = c->get<eng::SpriteRenderer>()->flipX;
        // The start position tells the side. A heron from the right must fly left and be flipped;
        // one from the left starts at the host and is not.
        if (c->transform.position().x == wallRight + 35) {
            EXPECT_EQ(mv->dir, -1);
            EXPECT_TRUE(flipped);
            sides.insert(1);
        } else {
            EXPECT_FLOAT_EQ(c->transform.position().x, hostX);
            EXPECT_EQ(mv->dir, 1);
            EXPECT_FALSE(flipped);
            sides.insert(0);
        }
        removeCopies(s);
    }
    EXPECT_EQ(sides.size(), 2u);
}

TEST(TimedSpawner, FliesAreAimedAtTheHeartOneSecondApart) {
    TimedScene s;
    s.heart()->transform.setPosition({250, 110, 0});
    eng::Vec3 c = s.w.find("BigPlane")->transform.position();
    s.ar->startRoutine("MuhSpawn", s.ar->MuhSpawn());
    // The routine runs up to its first wait as soon as it is started, so one fly exists before any
    // frame.
    ASSERT_EQ(s.count("Muhi(Clone)"), 1);
    eng::GameObject* f = last(s, "Muhi(Clone)");
    eng::Vec3 p0 = f->transform.position();
    EXPECT_EQ(p0.y, c.y + 150);
    EXPECT_GE(p0.x, c.x - 150);
    EXPECT_LE(p0.x, c.x + 159);
    EXPECT_EQ(p0.x, std::floor(p0.x));
    EXPECT_EQ(f->get<game::Moving>()->dir, 2);
    EXPECT_TRUE(f->get<eng::SpriteRenderer>()->flipX);
    // Unit vector from the fly to the heart. A fly at (320, 300) with the heart at (250, 110)
    // heads along (-70, -190), about (-0.35, -0.94).
    eng::Vec2 aim = (eng::Vec2{250, 110} - p0.xy()).normalized();
    expectNear(f->transform.rotation().axisX(), aim);
    s.w.ticks(20);
    eng::Vec2 moved = f->transform.position().xy() - p0.xy();
    expectNear(moved.normalized(), aim);
    EXPECT_NEAR(moved.length(), 140.0f * 20 / 60, 0.1f);
    s.run(1.0);
    // 80 frames have passed: the second fly came at 60 and the third is due at 120.
    EXPECT_EQ(s.count("Muhi(Clone)"), 2);
}

TEST(TimedSpawner, BirdStreamsSendFourBreadDroppingHeronsThreeSecondsApart) {
    TimedScene s;
    eng::Vec3 c = s.w.find("BigPlane")->transform.position();
    float hostX = s.w.find("Attacker")->transform.position().x;
    s.ar->startRoutine("Birds", s.ar->Birds());
    eng::ObjRef previous;
    for (int k = 0; k < 4; ++k) {
        eng::GameObject* b = s.ar->Cp.get();
        ASSERT_NE(b, nullptr);
        // Cp refers to the newest heron, so a changed reference shows that another one came within
        // the three seconds.
        EXPECT_NE(s.ar->Cp, previous) << "heron " << k;
        previous = s.ar->Cp;
        EXPECT_EQ(b->transform.position().y, c.y + 150);
        auto* bird = b->get<game::Bird>();
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->Hleb, s.ar->Hleb);
        EXPECT_TRUE(b->get<eng::AudioSource>()->loop);
        if (b->get<game::Moving>()->dir == -1) {
            EXPECT_TRUE(b->get<eng::SpriteRenderer>()->flipX);
            EXPECT_GT(b->transform.position().x, c.x + 300);
        } else {
            EXPECT_LT(b->transform.position().x, hostX + 1);
        }
        // By the next heron the one before is over the box, dropping bread.
        if (k > 0) {
            EXPECT_GT(s.count("Hleb(Clone)"), 0);
        }
        s.run(3.0);
    }
    // A fifth heron would have come 12 seconds after the start. Waiting until 15 proves that there
    // is none.
    s.run(3.0);
    EXPECT_EQ(s.ar->Cp, previous);  // four and no more
}

TEST(TimedSpawner, NoteAngleSwaysIntoItsBandAndStays) {
    TimedScene s;
    // Starts far below the band to show that the angle finds its way in: with steps of at least 15
    // it reaches 300 in at most 20.
    s.ar->i = 0;
    s.ar->Left = false;
    bool turnedDown = false, turnedUp = false, inBand = false;
    for (int k = 0; k < 400; ++k) {
        int before = s.ar->i;
        bool left = s.ar->Left;
        s.ar->swayNote();
        int d = s.ar->i - before;
        // Rising goes on while the angle is below 300. The call that finds it at 300 or more only
        // flips Left and leaves the angle alone; falling turns the same way below 256.
        if (!left && before < 300) {
            EXPECT_GE(d, 15);
            EXPECT_LE(d, 39);
            EXPECT_FALSE(s.ar->Left);
        } else if (!left) {
            EXPECT_EQ(d, 0);
            EXPECT_TRUE(s.ar->Left);
            turnedDown = true;
        } else if (before >= 256) {
            EXPECT_GE(-d, 15);
            EXPECT_LE(-d, 39);
            EXPECT_TRUE(s.ar->Left);
        } else {
            EXPECT_EQ(d, 0);
            EXPECT_FALSE(s.ar->Left);
            turnedUp = true;
        }
        // The limits follow from the largest step, 39: rising from 299 gives 338 and falling from
        // 256 gives 217. Once inside, the angle may not leave.
        if (s.ar->i >= 217 && s.ar->i <= 338) inBand = true;
        else EXPECT_FALSE(inBand) << "left the band at " << s.ar->i;
    }
    EXPECT_TRUE(turnedDown);
    EXPECT_TRUE(turnedUp);
    EXPECT_TRUE(inBand);
}

TEST(TimedSpawner, NotesFallFromAboveTheCentreAlongTheirAngle) {
    const int starts[] = {270, 300, 230, 330, 256};
    for (int start : starts) {
        TimedScene s;
        s.ar->i = start;
        // Sets the direction that suits the start. 230 with Left true and 300 with Left false are
        // both turning points.
        s.ar->Left = start < 256;
        eng::Vec3 c = s.w.find("BigPlane")->transform.position();
        s.ar->startRoutine("Notes", s.ar->Notes());
        eng::GameObject* n = last(s, "Hleb(Clone)");
        ASSERT_NE(n, nullptr);
        SCOPED_TRACE("angle " + std::to_string(s.ar->i));
        expectNear(n->transform.position().xy(), {c.x, c.y + 155});
        EXPECT_EQ(n->tag, "Low");
        EXPECT_EQ(n->get<eng::SpriteRenderer>()->sprite, s.ar->Nt);
        EXPECT_EQ(n->get<eng::BoxCollider>()->size(), (eng::Vec2{0.16f, 0.16f}));
        EXPECT_EQ(n->get<game::Moving>()->speed, 85);
        EXPECT_TRUE(n->transform.rotation().mirrored());
        // Read after the routine has started, because that is the angle the note was given, and
        // before the frames run, because a later note may change it.
        float a = float(s.ar->i) * eng::kDeg2Rad;
        eng::Vec2 p0 = n->transform.position().xy();
        s.w.ticks(30);
        eng::Vec2 moved = n->transform.position().xy() - p0;
        // The rotation is mirrored, so x takes the negative cosine: 270 falls straight down and
        // 300 goes towards (-0.5, -0.87). The sine is negative over the whole band, so notes
        // cannot rise.
        expectNear(moved.normalized(), {-std::cos(a), std::sin(a)});
        // Speed 85 at twice the rate is 170 units a second, half of that in 30 frames.
        EXPECT_NEAR(moved.length(), 85.0f, 0.1f);
        EXPECT_LT(moved.y, 0);  // always downwards
    }
}

TEST(TimedSpawner, BlasterHeightsFollowTheHeartsHalf) {
    struct Case { float heartY; std::set<float> heights; };
    // Box centre y 150; the host is at the same height.
    const Case cases[] = {{170, {60, 120, 180, 170}}, {130, {120, 180, 240, 130}}, {150, {120, 180, 240, 150}}};
    for (const Case& c : cases) {
        TimedScene s;
        s.heart()->transform.setPosition({320, c.heartY, 0});
        std::set<float> seen;
        std::set<float> xs;
        for (int k = 0; k < 80; ++k) {
            s.ar->BlasterSpawn();
            eng::GameObject* bl = s.ar->Bl.get();
            ASSERT_NE(bl, nullptr);
            seen.insert(bl->transform.position().y);
            xs.insert(bl->transform.position().x);
            // Drops the calls that the spawn scheduled, so they do not fire during the tick in
            // removeCopies or in later rounds.
            s.ar->cancelInvoke();
            removeCopies(s);
        }
        EXPECT_EQ(seen, c.heights) << "heart y " << c.heartY;
        // Measured from the host at x 70, the starts are -180 on the left and 820 on the right.
        EXPECT_EQ(xs, (std::set<float>{70 - 250, 70 + 750}));
    }
}

TEST(TimedSpawner, BlasterStopsFiresAcrossTheBoxAndLeaves) {
    // The side depends on the seed, so each expected value below is mirrored through fromRight.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        TimedScene s(seed);
        s.shield();
        s.tap();  // the opening line stops typing
        s.run(0.1);
        game::takePlayedSounds();
        s.ar->BlasterSpawn();
        eng::GameObject* bl = s.ar->Bl.get();
        ASSERT_NE(bl, nullptr);
        bool fromRight = bl->get<game::Moving>()->dir == -1;
        EXPECT_EQ(bl->get<eng::SpriteRenderer>()->flipX, fromRight);
        EXPECT_EQ(bl->get<game::Moving>()->speed, 200);
        EXPECT_EQ(game::takePlayedSounds(), std::vector<int>{10});
        s.run(1.0);
        EXPECT_EQ(bl->get<game::Moving>()->speed, 0);
        EXPECT_EQ(game::takePlayedSounds(), std::vector<int>{11});
        float stopX = bl->transform.position().x;
        // 200 units in one second take it from -180 to 20, or from 820 to 620. The tolerance of 4
        // allows for one frame of travel, about 3.3.
        EXPECT_NEAR(stopX, fromRight ? 620 : 20, 4);
        s.run(0.5);
        EXPECT_EQ(game::takePlayedSounds(), std::vector<int>{9});
        eng::GameObject* beam = s.ar->LuchGO.get();
        ASSERT_NE(beam, nullptr);
        // Both sides' beams lie across the box centre.
        EXPECT_FLOAT_EQ(beam->transform.position().x, fromRight ? stopX - 300 : stopX + 300);
        EXPECT_NEAR(beam->transform.position().x, 320, 4);
        EXPECT_EQ(beam->get<eng::SpriteRenderer>()->flipX, fromRight);
        s.run(0.5);
        // Two seconds after the spawn both the beam and the blaster are gone, and their references
        // read as empty.
        EXPECT_FALSE(s.ar->LuchGO);
        EXPECT_FALSE(s.ar->Bl);
    }
}

TEST(TimedSpawner, ReviveShowsTheHeartAddsHpAndThawsTheClock) {
    TimedScene s;
    // Builds the state after a defeat by hand, so that Return is tested without the defeat screen
    // or a video.
    s.ar->AntiATK = true;
    s.heart()->setActive(false);
    s.ctl->Hp = 1;
    auto* music = s.w.find("Canvas")->get<eng::AudioSource>();
    music->stop();
    s.ar->Return();
    EXPECT_TRUE(s.heart()->activeSelf());
    EXPECT_EQ(s.ctl->Hp, 25);
    EXPECT_FALSE(s.ar->AntiATK);
    EXPECT_TRUE(music->isPlaying());
}
