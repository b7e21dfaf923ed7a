// Every wave attack, run through the real scene with the heart standing still
// in the middle of its box: what hurts crosses the whole box, can reach that
// heart, hurts only where it is drawn, and blasters stand outside the box on
// the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/arena/wave/scene.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

bool hurts(const std::string& tag) {
    for (const char* t : {"enemy", "BlueAttack", "OrangeAttack", "Special", "Heavy", "Low"})
        if (tag == t) return true;
    return false;
}

eng::Shape rect(float x0, float y0, float x1, float y1) {
    eng::Shape s;
    s.count = 4;
    s.pts[0] = {x0, y0};
    s.pts[1] = {x1, y0};
    s.pts[2] = {x1, y1};
    s.pts[3] = {x0, y1};
    s.computeBounds();
    return s;
}

// The picture a sprite renderer draws, as a world quad; false without a sprite.
bool picture(eng::GameObject& o, eng::Shape& out) {
    auto* r = o.get<eng::SpriteRenderer>();
    const eng::SpriteAsset* a = r ? eng::assets().sprite(r->sprite) : nullptr;
    if (!a) return false;
    const float w = float(a->w) / a->ppu, h = float(a->h) / a->ppu;
    const eng::Vec2 lo{-a->pivot.x * w, -a->pivot.y * h};
    const eng::Affine m = o.transform.localToWorld();
    const eng::Vec2 c[4] = {lo, {lo.x + w, lo.y}, {lo.x + w, lo.y + h}, {lo.x, lo.y + h}};
    out.count = 4;
    for (int k = 0; k < 4; ++k) out.pts[k] = m.apply(c[k]);
    out.computeBounds();
    return true;
}

struct Watched {
    bool reached = false;
    std::vector<bool> rows, cols;  // bands of the box crossed by something that hurts
    std::vector<std::string> undrawn;  // hit boxes reaching past their pictures
    std::vector<std::string> badBlasters;
};

constexpr int kBands = 6;

Watched watch(int num, double seconds, eng::Vec2 stand, uint64_t seed) {
    Watched out;
    out.rows.assign(kBands, false);
    out.cols.assign(kBands, false);
    WaveScene s(-1, seed);
    s.run(0.1);
    s.shield();
    s.startWave(num);
    eng::GameObject* heart = s.heart();
    auto* heartCol = heart->get<eng::PolygonCollider>();
    for (int t = 0; t < int(seconds * 60); ++t) {
        eng::GameObject* box = s.box();
        const eng::Vec3 c = box->transform.position();
        heart->transform.setPosition({c.x + stand.x, c.y + stand.y, 0});
        s.w.tick();
        if (!heart->activeSelf()) continue;
        // The area the heart's centre is kept in: between the walls.
        const float top = box->child("1st")->transform.position().y, left = box->child("2st")->transform.position().x;
        const float bottom = box->child("3st")->transform.position().y,
                    right = box->child("4st")->transform.position().x;
        const eng::Shape inside = rect(left, bottom, right, top);
        eng::Shape me;
        heartCol->worldShape(heart->transform.localToWorld(), me);
        for (eng::GameObject* o : s.w.objects()) {
            if (o == heart || !o->activeInHierarchy() || o->isDestroying()) continue;
            eng::Shape pic;
            const bool drawn = picture(*o, pic);
            if (o->name() == "Blaster(Clone)" && drawn) {
                const bool inBox = eng::overlap(pic, inside);
                // On the screen and below the HUD's row.
                const bool onScreen = pic.minX >= 0 && pic.maxX <= 640 && pic.minY >= 0 &&
                                      pic.maxY <= game::wave_scene::kHudBarBottom;
                if (inBox || !onScreen)
                    out.badBlasters.push_back(std::to_string(int(pic.minX)) + "," + std::to_string(int(pic.minY)) +
                                              (inBox ? " in the box" : " off the screen"));
            }
            if (!hurts(o->tag)) continue;
            auto* col = o->get<eng::BoxCollider>();
            if (!col || !col->enabled) continue;
            auto* r = o->get<eng::SpriteRenderer>();
            if (!r || !r->enabled) continue;  // disarmed leftovers
            eng::Shape hit;
            col->worldShape(o->transform.localToWorld(), hit);
            if (eng::overlap(hit, me)) out.reached = true;
            for (int k = 0; k < kBands; ++k) {
                const float y0 = bottom + (top - bottom) * float(k) / kBands;
                const float x0 = left + (right - left) * float(k) / kBands;
                if (eng::overlap(hit, rect(left, y0, right, y0 + (top - bottom) / kBands))) out.rows[size_t(k)] = true;
                if (eng::overlap(hit, rect(x0, bottom, x0 + (right - left) / kBands, top))) out.cols[size_t(k)] = true;
            }
            constexpr float slack = 1.5f;
            if (drawn && (hit.minX < pic.minX - slack || hit.maxX > pic.maxX + slack || hit.minY < pic.minY - slack ||
                          hit.maxY > pic.maxY + slack))
                out.undrawn.push_back(o->name());
        }
    }
    return out;
}

std::string bands(const std::vector<bool>& b) {
    std::string s;
    for (bool v : b) s += v ? '#' : '.';
    return s;
}

struct Case {
    int num;
    double seconds;  // how long to watch
    eng::Vec2 stand{};  // where the still heart stands, from the box centre
};

// Every attack of the fixed sequence but the quiz round, which has no
// projectiles. The swaying ring (attack number 9) circles the box centre at 30
// to 160 units by its rule, so its heart stands where the attack puts it, on
// the ring's narrowest circle.
const Case kCases[] = {{0, 25},  {1, 30},  {2, 20},  {3, 25},  {4, 30},  {5, 30},  {6, 20},
                       {7, 30},  {8, 30},  {9, 30, {0, 30}},   {10, 20}, {11, 30}, {12, 40},
                       {13, 50}, {15, 30}, {16, 30}, {17, 30}, {18, 30}, {19, 17.5}};

}  // namespace

TEST(WaveLanes, EveryAttackCrossesItsBoxAndReachesAStillHeart) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("attack number " + std::to_string(c.num));
        for (uint64_t seed : {5u, 9u}) {
            Watched r = watch(c.num, c.seconds, c.stand, seed);
            EXPECT_TRUE(r.reached) << "seed " << seed;
            const std::vector<bool> all(kBands, true);
            EXPECT_EQ(r.rows, all) << "rows crossed, bottom to top: " << bands(r.rows) << " seed " << seed;
            EXPECT_EQ(r.cols, all) << "columns crossed, left to right: " << bands(r.cols) << " seed " << seed;
            std::sort(r.undrawn.begin(), r.undrawn.end());
            r.undrawn.erase(std::unique(r.undrawn.begin(), r.undrawn.end()), r.undrawn.end());
            EXPECT_TRUE(r.undrawn.empty()) << "hurts past its picture: " << r.undrawn.front();
            EXPECT_TRUE(r.badBlasters.empty()) << r.badBlasters.size() << " blaster frames, first at "
                                               << r.badBlasters.front();
        }
    }
}

// Planes carried round their rings point their noses (the picture's top) the
// way they travel, not against it.
TEST(WaveLanes, RingPlanesFlyNoseFirst) {
    struct Case {
        int num;
        const char* plane;  // the template the attack copies
    };
    for (Case c : {Case{4, "Samolt3"}, Case{8, "Plane"}, Case{9, "Samolt3"}, Case{10, "Samolt3"}}) {
        SCOPED_TRACE("attack number " + std::to_string(c.num));
        WaveScene s(-1, 5);
        s.run(0.1);
        s.shield();
        s.startWave(c.num);
        int checked = 0;
        for (int step = 0; step < 8; ++step) {
            s.run(0.6);
            std::vector<eng::GameObject*> planes = s.copies(c.plane);
            std::vector<eng::Vec2> before;
            for (eng::GameObject* o : planes) before.push_back(o->transform.position().xy());
            s.w.tick();
            for (size_t k = 0; k < planes.size(); ++k) {
                if (planes[k]->isDestroying() || !planes[k]->activeInHierarchy()) continue;
                const eng::Vec2 p = planes[k]->transform.position().xy();
                const eng::Vec2 d{p.x - before[k].x, p.y - before[k].y};
                const float len = std::sqrt(d.x * d.x + d.y * d.y);
                if (len < 0.05f) continue;  // not under way yet
                const eng::Vec2 nose = planes[k]->transform.rotation().apply({0, 1});
                EXPECT_GT((nose.x * d.x + nose.y * d.y) / len, 0.95f) << "plane at " << p.x << "," << p.y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 4);
    }
}

// The box is black right up to the inner edge of its white frame, at rest and
// in the widest box, with no strip of the backdrop between them.
TEST(WaveLanes, TheBlackFillMeetsTheFrame) {
    WaveScene s(-1, 5);
    s.run(0.1);
    s.shield();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        eng::GameObject* fill = s.w.find("BoxFill");
        ASSERT_TRUE(fill);
        auto* r = fill->get<eng::SpriteRenderer>();
        ASSERT_TRUE(r && r->enabled);
        const eng::Vec3 c = fill->transform.position();
        const float edge[4] = {c.y + r->size.y / 2, c.x - r->size.x / 2, c.y - r->size.y / 2, c.x + r->size.x / 2};
        const char* lines[4] = {"frame1st", "frame2st", "frame3st", "frame4st"};
        for (int k = 0; k < 4; ++k) {
            eng::GameObject* l = s.w.find(lines[k]);
            ASSERT_TRUE(l);
            const eng::Vec2 sz = l->get<eng::SpriteRenderer>()->size;
            const eng::Vec3 p = l->transform.position();
            // The line's side towards the box.
            const float inner[4] = {p.y - sz.y / 2, p.x + sz.x / 2, p.y + sz.y / 2, p.x - sz.x / 2};
            EXPECT_NEAR(edge[k], inner[k], 0.01f) << lines[k];
        }
    };
    check("at rest");
    s.startWave(15);
    s.w.tick();
    check("in the 45 x 75 box");
}

// The HUD's labels sit on a bar drawn over everything an attack draws, so a
// beam crossing the top of the screen passes under them.
TEST(WaveLanes, BeamsPassUnderTheHud) {
    WaveScene s(-1, 5);
    s.run(0.1);
    s.shield();
    eng::GameObject* bar = s.w.find("HudBar");
    ASSERT_TRUE(bar);
    auto* barPic = bar->get<eng::SpriteRenderer>();
    const eng::Vec3 bc = bar->transform.position();
    for (const char* name : {"CounterAttack", "ScoreUi", "HpScore", "Pause"}) {
        eng::GameObject* o = s.w.find(name);
        ASSERT_TRUE(o) << name;
        const eng::Vec3 p = o->transform.position();
        const eng::Vec2 h = o->get<eng::UIRect>()->size * 0.5f;
        EXPECT_GE(p.y - h.y, bc.y - barPic->size.y / 2) << name;
    }
    for (int num : {16, 19}) {
        s.startWave(num);
        int beams = 0;
        for (int t = 0; t < 60 * 8; ++t) {
            s.w.tick();
            for (eng::GameObject* o : s.w.objects()) {
                auto* r = o->get<eng::SpriteRenderer>();
                // What the attack copied: its blasters, beams and the rest.
                const std::string& n = o->name();
                const bool copy = n.size() > 7 && n.compare(n.size() - 7, 7, "(Clone)") == 0;
                if (!copy || !r || !o->activeInHierarchy() || o->isDestroying()) continue;
                if (n == "Beam(Clone)") ++beams;
                EXPECT_LT(r->sortingOrder, barPic->sortingOrder) << o->name();
            }
        }
        EXPECT_GT(beams, 0) << num;
        for (auto& a : s.ac->Attacks)
            if (a && a->enabled) a->EndAttack();
    }
}
