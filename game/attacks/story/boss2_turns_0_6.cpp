/*
 * Holds the attacks of turns 0 to 4, 6 and 12 and the builders that add them, the quiz and the
 * exam to the host. Each attack's StartAttack schedules a repeating spawn or spin step and one
 * EndAttack, and the steps do nothing once Atk is false. Several attacks also serve as exam
 * stages, where FromCap selects a shorter length and CapMult speeds up some of the timings. The
 * builders run in the table's order, since the second quiz turn and the exam look up attacks that
 * earlier rows added.
 */
#include "game/attacks/story/boss2_turns_0_6.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/attacks/story/boss2_exam.h"
#include "game/content.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/attacks/story/boss2_table.h"

namespace game {

namespace {

eng::Random& rng() { return eng::world().random(); }

}  // namespace

// ---- turn 0 ------------------------------------------------------------------------------------

std::vector<eng::Vec2> To_ugol::xyOf(const std::vector<eng::Vec3>& v) {
    std::vector<eng::Vec2> out;
    for (const eng::Vec3& p : v) out.push_back(p.xy());
    return out;
}

void To_ugol::StartAttack() {
    Atk = true;
    setBox(envelope().box);
    centreHeart(envelope().heart);
    invokeRepeating("Poshel", 0.5, 1.12, [this] { Poshel(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void To_ugol::Poshel() {
    if (!Atk) return;
    while (ugol == LastUgol) ugol = rng().range(0, 3);
    // Remembered so that the next round draws again until it gets another corner; the same one is
    // not left free twice running.
    LastUgol = ugol;
    for (int i = 0; i < 4 && size_t(i) < pos.size(); ++i) {
        // The drawn corner gets no markers. The other three get six each, 18 in a round.
        if (i == ugol) continue;
        for (int m = 0; m < 6; ++m) {
            // The scatter keeps markers in their own quarter of the box. Corner points lie 36 and
            // 34 from its centre, so markers fall 1 to 71 out sideways and 12 to 56 up or down,
            // inside the half size of 84 by 82.5.
            float dx = float(rng().range(-35, 34));
            float dy = float(rng().range(-22, 21));
            const eng::Vec3& p = pos[size_t(i)];
            spawn(Warning, {p.x + dx, p.y + dy, 0});
        }
    }
}

// ---- turn 1 ------------------------------------------------------------------------------------

void Samolyoti::StartAttack() {
    Atk = true;
    // At the exam's pace of 1.25 the first pair comes after 1.6 seconds, then one every 1.04, and
    // the turn's 15 seconds shrink to 12.
    invokeRepeating("Spawn", 2 / CapMult, 1.3 / CapMult, [this] { Spawn(); });
    invoke("EndAttack", float(envelope().seconds) / CapMult, [this] { EndAttack(); });
}

void Samolyoti::Spawn() {
    if (!Atk) return;
    eng::Vec3 c = C();
    for (int k = 0; k < 2; ++k) {
        IntPoint p = ringPoint(radius);
        Xpos = p.x;
        Ypos = p.y;
        spawn(Samolt, {c.x + float(p.x), c.y + float(p.y), 0});
    }
}

// ---- turn 2 ------------------------------------------------------------------------------------

void Plane3::StartAttack() {
    Atk = true;
    invokeRepeating("Spawn", 2, 3.2, [this] { Spawn(); });
    // The exam changes only the length here: 12 seconds leave time for four rings, at 2, 5.2, 8.4
    // and 11.6.
    invoke("EndAttack", FromCap ? 12 : envelope().seconds, [this] { EndAttack(); });
}

void Plane3::Spawn() {
    if (!Atk) return;
    eng::Vec3 c = C();
    bool even = Iter % 2 == 0;
    for (int k = 0; k < 6; ++k) {
        // 45 radians is seven full turns and about 58.3 degrees, so six planes nearly close the
        // ring, with a last gap of about 68.5. Read as degrees, the same numbers would leave more
        // than a third of it empty.
        float a = float(45 * k);  // radians, as the ring is laid out
        eng::GameObject* p = spawn(Samolt, circlePos(c, float(radius), a), transform().rotation());
        if (!p) continue;
        p->transform.rotateZ(90);
        sam = p->ref();
        if (auto* o = p->get<plane3_obj>()) {
            o->angle = a;
            o->radius = float(radius);
            o->Dangle = 0.035f;
            // Even and odd rings mirror each other: pos0 lies 220 to the left or to the right of
            // the centre, and minus changes sign with it.
            o->pos0 = {c.x + (even ? -220.0f : 220.0f), c.y, 0};
            o->minus = even ? 1 : -1;
        }
        // The template faces the way an even ring drifts; an odd ring drifts back.
        if (!even)
            if (auto* r = p->get<eng::SpriteRenderer>()) r->flipY = false;
    }
    Iter += 1;
}

// ---- turn 3 ------------------------------------------------------------------------------------

void Plane2::StartAttack() {
    Atk = true;
    // At the exam's pace the period is 8 / 1.25 = 6.4, so rings come at 2 and 8.4 seconds. A third
    // would fall at 14.8, just before the end at 15, and Spawn's check on Iter holds it back.
    double period = MoreRandomize ? 6 : 8 / CapMult;
    invokeRepeating("Spawn", 2, period, [this] { Spawn(); });
    invoke("EndAttack", FromCap ? 15 : envelope().seconds, [this] { EndAttack(); });
}

void Plane2::Spawn() {
    if (!Atk) return;
    // An exam run has at most two rings.
    if (Iter == 2 && CapMult != 1) return;
    Iter += 1;
    eng::Vec3 c = C();
    for (int i = 0; i < 10; ++i) {
        // 36 radians comes to about 262.6 degrees, so each plane lands well round the ring from
        // the one before, not beside it.
        float a = float(36 * i);  // radians
        eng::GameObject* p = spawn(Samolt, circlePos(c, float(radius), a));
        if (!p) continue;
        sam = p->ref();
        Xpos = int(p->transform.position().x);
        Ypos = int(p->transform.position().y);
        auto* s = p->get<samoloti_obj>();
        if (!s) continue;
        s->Speed = 0;  // parked, turning to the heart
        // Either way the time grows by half a second per plane. With MoreRandomize at normal pace
        // it runs evenly from 0.5 to 5; otherwise a random part is added, wide enough for
        // neighbours to swap order, and CapMult shortens that part only.
        float t = MoreRandomize ? (0.5f + 0.5f * float(i)) / CapMult
                                : rng().range(0.3f, 2.4f) / CapMult + 0.5f * float(i);
        s->Revenge(t, 175);
    }
}

// The exam runs this same component again. Turn 3 has time for three rings, and a count left at 3
// would never meet Spawn's test for 2.
void Plane2::EndAttack() {
    Iter = 0;
    BossTwoAttack::EndAttack();
}

// ---- turn 4 ------------------------------------------------------------------------------------

void KrestNaKrest::StartAttack() {
    Atk = true;
    setBox(envelope().box);
    invokeRepeating("Spawn", 2, 1.3, [this] { Spawn(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void KrestNaKrest::Spawn() {
    if (!Atk) return;
    eng::Vec3 p0 = P();
    for (int k = 0; k < 6; ++k) {
        // Each wave starts another 5 radians on, about 286.5 degrees, so its planes do not line up
        // with the last wave's.
        float a = float(45 * k + 5 * Iter);  // radians
        eng::GameObject* p = spawn(Samolt, circlePos(p0, float(radius), a));
        if (!p) continue;
        sam = p->ref();
        if (auto* s = p->get<samoloti_obj>()) {
            s->Speed = -40;  // backs off while it aims
            s->Revenge(0.6f, 175);
        }
        if (auto* r = p->get<eng::SpriteRenderer>()) r->flipX = r->flipY = false;
        // Shorter than the 1.3 seconds between waves, so one wave is gone before the next appears.
        eng::world().destroy(*p, 1.2);
    }
    Iter += 1;
}

// ---- turn 6 ------------------------------------------------------------------------------------

void Ship_obstrel::StartAttack() {
    Atk = true;
    // Drawn once per run: salvos keep an even beat within a turn, but the beat differs from run to
    // run. In the exam it lies between about 0.81 and 1.56 seconds.
    float period = rng().range(1.01f / CapMult, 1.95f / CapMult);
    invokeRepeating("Spawn", 2, period, [this] { Spawn(); });
    invoke("EndAttack", FromCap ? 10 : envelope().seconds, [this] { EndAttack(); });
}

void Ship_obstrel::Spawn() {
    if (!Atk) return;
    int placed = 0;
    // The limit is drawn afresh after each marker and is at least 3, so a salvo has three markers
    // or more, and longer ones are less likely than a single draw would make them.
    do {
        Xpos = rng().range(kMinX, kMaxX);
        Ypos = rng().range(kMinY, kMaxY);
        spawn(Warning, {Xpos, Ypos, 0});
        ++placed;
    } while (placed < rng().range(3, 5));
    salvo_ = placed;
}

// ---- turn 12 -----------------------------------------------------------------------------------

void X_attack::StartAttack() {
    Atk = true;
    // The row's offset of {-58, -53} puts the heart at (232, 107), low in the left part of the
    // box.
    if (eng::GameObject* h = heart()) h->transform.setPosition(boss2Point(envelope().heart));
    setBox(envelope().box);
    invokeRepeating("Spin", 1, 0.5, [this] { Spin(); });
    invoke("EndAttack", FromCap ? 14 : envelope().seconds, [this] { EndAttack(); });
    Fog = refOf(spawn(Vert, C()));
    // Spin raises this all through a run, so each run has to set it back to the slow start.
    ZRot = 5;
}

void X_attack::Update() {
    // Scaled by the frame time, ZRot is a speed per second, and the turn does not depend on the
    // frame rate.
    if (eng::GameObject* f = Fog.get()) f->transform.rotateZ(ZRot * eng::world().deltaTime());
}

void X_attack::Spin() {
    if (!Atk) return;
    // Two steps a second, so the speed climbs steadily: the 19 steps up to second 10 take it from
    // 5 to 43. In the exam each step is 2.5.
    ZRot += 2 * CapMult;
}

void X_attack::undo() {
    if (eng::GameObject* f = Fog.get()) eng::world().destroy(*f);
}

// ---- the host ----------------------------------------------------------------------------------

namespace {

// The shared marker with a wider burst: shells, and the corner blasts, which
// must reach from their corner's middle to the walls and to the box's centre.
eng::GameObject& bigWarning(eng::World& w, float boomScale, float markerScale) {
    eng::GameObject& boom = templates::boom(w);
    boom.transform.localScale = {boomScale, boomScale, 1};
    eng::GameObject& t = templates::warning(w, boom);
    t.transform.localScale = {markerScale, markerScale, 1};
    return t;
}

eng::GameObject& fighter(eng::World& w) {
    eng::GameObject& t = templates::plane(w);
    if (auto* r = t.get<eng::SpriteRenderer>()) r->sprite = sprite("fighter");
    return t;
}

eng::GameObject& circlingFighter(eng::World& w) {
    eng::GameObject& t = templates::circlingPlane(w);
    if (auto* r = t.get<eng::SpriteRenderer>()) {
        r->sprite = sprite("fighter");
        r->flipY = true;
    }
    return t;
}

// Two bars across each other, long enough to sweep the whole of the cross's box.
eng::GameObject& cross(eng::World& w) {
    // Both bars are children of one root, so turning the root in Update sweeps them together,
    // always at right angles.
    eng::GameObject& t = w.createTemplate("Vert");
    for (int k = 0; k < 2; ++k) {
        eng::GameObject& bar = w.createTemplate(k == 0 ? "VertBar" : "VertBar2", &t);
        templates::dress(bar, "cross_bar", 0.9f, 22);
        bar.transform.localRotation = eng::Orient::fromDegrees(float(90 * k));
    }
    return t;
}

// The fighter turns 1 to 4 copy, made by the group's first row.
void shared(Boss2Kit& k) {
    // Each builder that needs the group calls this, and only the first call makes the template;
    // the later ones find it in the kit.
    if (!k.fighter.get()) k.fighter = fighter(k.w).ref();
}

// The turns that fly the shared fighter round the heart, each at its own radius.
template <class A>
Attack& withFighter(Boss2Kit& k, int radius) {
    shared(k);
    auto& a = k.host.add<A>();
    a.Samolt = k.fighter;
    a.radius = radius;
    return a;
}

}  // namespace

Attack& buildTo_ugol(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    const eng::Vec3 c = kBoss2BoxCentre;
    auto& a = k.host.add<To_ugol>();
    a.Warning = bigWarning(k.w, 3, 1.6f).ref();
    // The corners of the tall box: top left, top right, bottom right, bottom left.
    a.pos = {{c.x - 36, c.y + 34, 0}, {c.x + 36, c.y + 34, 0}, {c.x + 36, c.y - 34, 0}, {c.x - 36, c.y - 34, 0}};
    return a;
}

Attack& buildSamolyoti(Boss2Kit& k, const Boss2Row&) { return withFighter<Samolyoti>(k, 100); }

Attack& buildPlane3(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Plane3>();
    // This turn needs its own template, not the shared fighter, because Spawn sets up each copy
    // through plane3_obj.
    a.Samolt = circlingFighter(k.w).ref();
    a.radius = 45;
    return a;
}

Attack& buildPlane2(Boss2Kit& k, const Boss2Row&) { return withFighter<Plane2>(k, 85); }

Attack& buildKrestNaKrest(Boss2Kit& k, const Boss2Row&) { return withFighter<KrestNaKrest>(k, 70); }

Attack& buildShip_obstrel(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Ship_obstrel>();
    a.Warning = bigWarning(k.w, 2, 1.4f).ref();
    return a;
}

Attack& buildX_attack(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<X_attack>();
    a.Vert = cross(k.w).ref();
    return a;
}

// Both quiz turns run the one quiz, which lays its zones out in its row's box.
Attack& buildOprosi(Boss2Kit& k, const Boss2Row& r) { return addBoss2Quiz(k.w, k.host, r.env.box); }

Attack& buildOprosiAgain(Boss2Kit& k, const Boss2Row&) {
    // Row 5 comes before row 8 in the table, so its quiz is normally there already. Sharing it
    // keeps one answer record for both turns; a second component would start counting from zero.
    Attack* quiz = k.turns[5].get();
    return quiz ? *quiz : buildOprosi(k, boss2Row(5));
}

// The exam runs turns 6, 1, 2, 3 and 12 as its stages, after its quiz question.
Attack& buildExamen(Boss2Kit& k, const Boss2Row&) {
    auto& exam = k.host.add<Examen>();
    exam.WavesContr = k.host.ref();
    if (Attack* quiz = k.turns[5].get()) exam.quiz = quiz->ref<Oprosi>();
    exam.stages.clear();
    // The order is a contract with Examen::Smichka2, which launches stages by index: 0 is turn 6
    // and 4 is turn 12. The table lists all five before the exam, so their slots are filled by
    // now.
    for (int turn : {6, 1, 2, 3, 12})
        if (Attack* a = k.turns[size_t(turn)].get()) exam.stages.push_back(a->ref<BossTwoAttack>());
    return exam;
}

}  // namespace game
