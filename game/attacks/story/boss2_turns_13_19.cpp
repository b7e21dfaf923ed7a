/*
 * Runs five of the second boss's attacks and builds the objects they spawn. A build function adds
 * the attack to the boss's host and fills in its templates; StartAttack then sets the box and
 * schedules the delayed and repeating calls that place copies of them. Four attacks schedule their
 * own EndAttack from the envelope's seconds, while SingSuka ends itself when its last note is
 * collected. Some counters stay in the component between runs, so StartAttack resets just those
 * that must begin afresh. The parade uses fixed coordinates; the crossing and circling objects are
 * placed from the box centre C().
 */
#include "game/attacks/story/boss2_turns_13_19.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/story/boss1_templates_8_16.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/attacks/story/boss2_table.h"
#include "game/content.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"

namespace game {

namespace {

eng::Vec3 plus(eng::Vec3 c, float dx, float dy) { return {c.x + dx, c.y + dy, 0}; }

// A circling copy: its centre, radius and angle, no drift of its own.
void circle(eng::GameObject* o, eng::Vec3 centre, float radius, float angle) {
    plane3_obj* p = o ? o->get<plane3_obj>() : nullptr;
    // Callers pass the result of spawn straight in, so a null object or one without plane3_obj is
    // simply left alone.
    if (!p) return;
    p->angle = angle;
    p->radius = radius;
    p->pos0 = {centre.x, centre.y, 0};
    p->minus = 0;
}

// The planes that cross the box from one side: from the left, the top, the
// right and the bottom. The ones from above and below are turned a quarter.
struct Crossing {
    float dx, dy;  // from the box centre; the other coordinate is drawn
    bool turned;
    int speed;
};
// The index is the side number given to both crossingStart and crossingSet. Opposite sides share
// an orientation and differ in the sign of their speed.
constexpr Crossing kCrossings[4] = {{-150, 0, false, 30}, {0, 150, true, 30}, {150, 0, false, -30},
                                    {0, -150, true, -30}};

// The nonzero offset decides which coordinate is fixed; the other is drawn around the centre. Side
// 1 with a draw of -20 starts at (c.x - 20, c.y + 150). The side must be 0 to 3, as it indexes the
// table unchecked.
eng::Vec3 crossingStart(int side, eng::Vec3 c) {
    const Crossing& k = kCrossings[side];
    float d = float(eng::world().random().range(-50, 49));
    return k.dx != 0 ? plus(c, k.dx, d) : plus(c, d, k.dy);
}

// Must get the same side as crossingStart, or the plane would appear at one wall with another
// wall's heading. The speed is assigned, not scaled, so it replaces the template's own value on
// this copy.
void crossingSet(eng::GameObject* o, int side, bool flipped) {
    if (!o) return;
    const Crossing& k = kCrossings[side];
    if (Moving* m = mover(o)) m->speed = k.speed;
    if (flipped) flip(o);
    if (k.turned) o->transform.rotateZ(-90);
}

}  // namespace

// ---- turn 13 ------------------------------------------------------------------------------------

void MassFork::StartAttack() {
    setBox(envelope().box);
    // A ring from an earlier run is not this run's to move.
    Forks.assign(std::max<size_t>(Forks.size(), 6), eng::ObjRef());
    // Move already runs during the first second, but the references cleared above make it do
    // nothing until the ring is placed.
    invoke("Spawn", 1, [this] { Spawn(); });
    invokeRepeating("MoveControl2", 1, 1, [this] { MoveControl2(); });
    // The extra 0.01 puts later draws just after a reversal. A drift drawn at 3.01 s is reversed
    // at 4 and again at 5, then replaced at 5.02: about one second each way, so the ring wanders
    // but stays near its place.
    invokeRepeating("MoveControl", 1, 2.01, [this] { MoveControl(); });
    invokeRepeating("Move", 0, eng::world().deltaTime(), [this] { Move(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void MassFork::Spawn() {
    eng::Vec3 c = C();
    for (int i = 0; i < 6; ++i) {
        float a = float(45 * i);
        eng::GameObject* f = spawn(Samolt, circlePos(c, float(radius), a));
        circle(f, c, float(radius), a);
        // Kept so that Move can shift this fork later; a failed spawn leaves a reference that Move
        // skips.
        Forks[size_t(i)] = refOf(f);
    }
}

void MassFork::Move() {
    for (const eng::ObjRef& r : Forks)
        if (eng::GameObject* f = r.get())
            if (auto* p = f->get<plane3_obj>()) {
                // Up shifts x and Right shifts y, by whole units per call, not per second, so the
                // pace follows the repeat interval taken from deltaTime at the start. Each fork
                // gets the same step, which keeps the ring's shape while plane3_obj carries it
                // round.
                p->pos0.x += float(Up);
                p->pos0.y += float(Right);
            }
}

void MassFork::MoveControl() {
    eng::Random& rng = eng::world().random();
    Up = rng.range(-1, 1);
    Right = rng.range(-1, 1);
}

void MassFork::MoveControl2() {
    Up = -Up;
    Right = -Right;
}

// ---- turn 14 ------------------------------------------------------------------------------------

void Parad::Start() {
    const eng::Vec2 fireworks[5] = {{225, 80}, {272, 80}, {321, 80}, {372, 80}, {422, 80}};
    // The list is only ever grown: entries past the fifth survive, while the first five are
    // overwritten.
    if (PosSalut.size() < 5) PosSalut.resize(5);
    for (size_t i = 0; i < 5; ++i) PosSalut[i] = fireworks[i];
}

void Parad::StartAttack() {
    setBox(envelope().box);
    invokeRepeating("Spawn_Horse", 1.7, 2.4, [this] { Spawn_Horse(); });
    // The interval is drawn once here, so the columns of one run are evenly spaced and only differ
    // from run to run.
    invokeRepeating("PlaneSpawn", 0, eng::world().random().range(1.3f, 1.6f), [this] { PlaneSpawn(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Parad::Spawn_Horse() {
    eng::GameObject* h = nullptr;
    // Even counts enter from the left, odd ones from the right. StartAttack does not reset Iter,
    // so a new run continues the alternation.
    if (Iter % 2 != 0) {
        h = spawn(Horse, {538, 131, 0});
        flip(h);
        // Only the spawned copy is reversed; the template keeps its speed for the next horse from
        // the left.
        if (Moving* m = mover(h)) m->speed = -m->speed;
    } else {
        h = spawn(Horse, {80, 131, 0});
    }
    // A life of 2 seconds is shorter than the 2.4 between horses, so one is gone before the next
    // enters.
    if (h) eng::world().destroy(*h, kHorseLife);
    ++Iter;
}

void Parad::PlaneSpawn() {
    for (float y : kPlaneColumn) {
        eng::GameObject* p = spawn(Plane, {149, y, 0});
        flip(p);
        if (Moving* m = mover(p)) m->speed = 20;
    }
}

void Parad::SalutSpawn() {
    eng::Random& rng = eng::world().random();
    int count = 0;
    // The limit is drawn anew on each pass. A count of 1 is below any possible limit and a count
    // of 3 is not, so two or three fireworks appear, possibly at the same point.
    do {
        eng::Vec2 at = PosSalut[size_t(rng.range(0, 3))];
        spawn(Salut, {at.x, at.y, 0});
        ++count;
    } while (count < rng.range(2, 3));
}

// ---- turn 16 ------------------------------------------------------------------------------------

std::vector<eng::Vec2> SingSuka::defaultNotes() {
    // The box is 168 x 158 around (290, 160): the heart reaches x 206..374, y 81..239.
    return {{240, 205}, {345, 115}, {235, 110}, {350, 215}, {290, 95}, {290, 225}, {255, 160}};
}

void SingSuka::StartAttack() {
    setBox(envelope().box);
    // The count is kept across runs; a run after all seven were collected
    // would look past the last note and never end, so it sings them again.
    if (CoutNote >= kNotes || CoutNote < 0) CoutNote = 0;
    // With four notes collected and Uskor at 0.25 this is 1 second: the note comes after 2.5 s,
    // the salvos every 1.9 s and the ring planes every 3.1 s. These repeat intervals stay fixed
    // for the run; notes collected during it shorten only the wait for the next note. At the
    // highest count, 6, the delays are still positive.
    double sooner = double(Uskor) * CoutNote;
    invoke("NoteSpawn", 3.5 - sooner, [this] { NoteSpawn(); });
    invokeRepeating("BigCaboom", 2, 2.9 - sooner, [this] { BigCaboom(); });
    invokeRepeating("Spawn1", 3, 3, [this] { Spawn1(); });
    invokeRepeating("Spawn2", 2, 3.9, [this] { Spawn2(); });
    invokeRepeating("Spawn3", 1, 4.3, [this] { Spawn3(); });
    invokeRepeating("Spawn4", 0, 4.7, [this] { Spawn4(); });
    invokeRepeating("Spawn", 1, 4.1 - sooner, [this] { Spawn(); });
}

void SingSuka::NoteSpawn() {
    // Without a note nothing calls NotePlus and the turn cannot finish by itself, so PosNote needs
    // at least kNotes entries.
    if (CoutNote < 0 || size_t(CoutNote) >= PosNote.size()) return;
    eng::Vec2 at = PosNote[size_t(CoutNote)];
    spawn(Note, {at.x, at.y, 0});
}

void SingSuka::NotePlus() {
    // The old count is tested, so the seventh note, with was at 6, ends the attack and leaves the
    // count at 7 for StartAttack to wrap. Earlier notes schedule their successor here, which keeps
    // one note out at a time: the wait is 3.25 s after the first and 2 s after the sixth.
    int was = CoutNote++;
    if (was >= kNotes - 1) {
        EndAttack();
        return;
    }
    invoke("NoteSpawn", 3.5 - double(Uskor) * CoutNote, [this] { NoteSpawn(); });
}

void SingSuka::Spawn() {
    eng::Vec3 c = C();
    for (int i = 0; i < 2; ++i) {
        IntPoint r = ringPoint(radius2);
        Xpos = float(r.x);
        Ypos = float(r.y);
        spawn(Samolt, plus(c, Xpos, Ypos));
    }
}

void SingSuka::BigCaboom() {
    float a = float(ActAngle);
    // Five markers on one line through kMarkerLine: at a spacing of 42 the outer two lie 84 units
    // from the middle one.
    for (int k : {0, 1, 2, -1, -2})
        spawn(Warning, {kMarkerLine.x + float(k * radius) * eng::cos(a), kMarkerLine.y + float(k * radius) * eng::sin(a), 0});
    // The step is in radians, so it amounts to several full turns plus a remainder, and the next
    // line's direction looks unrelated to the last. The angle carries over between runs.
    ActAngle += eng::world().random().range(35, 59);
}

void SingSuka::Spawn1() { crossingSet(spawn(MiniPlane, crossingStart(0, C())), 0, true); }
void SingSuka::Spawn2() { crossingSet(spawn(MiniPlane, crossingStart(1, C())), 1, true); }
void SingSuka::Spawn3() { crossingSet(spawn(MiniPlane, crossingStart(2, C())), 2, false); }
void SingSuka::Spawn4() { crossingSet(spawn(MiniPlane, crossingStart(3, C())), 3, false); }

void Sing_note::Start() {
    // The link is made by object name, so the attack must sit on the object called "Attacker". If
    // it is not found, a touched note vanishes without being counted.
    if (eng::GameObject* host = eng::world().find("Attacker")) att = host->getRef<SingSuka>();
}

void Sing_note::OnTriggerEnter(eng::ObjRef otherRef) {
    eng::GameObject* other = otherRef.get();
    // The isDestroying test makes a note count once even if another contact arrives after it has
    // been marked for destruction.
    if (!other || other->tag != "Player" || gameObject().isDestroying()) return;
    eng::world().destroy(gameObject());
    if (SingSuka* s = att.get()) s->NotePlus();
}

// ---- turn 17 ------------------------------------------------------------------------------------

void PlaneHard::StartAttack() {
    setBox(envelope().box);
    num = 0;
    // CapMult shortens only the first wait; the pace afterwards is dTime, which has to be set
    // before this call to take effect.
    invokeRepeating("Spawn", 2 / double(CapMult), dTime, [this] { Spawn(); });
    invokeRepeating("CaBoom", 2, 1.5, [this] { CaBoom(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void PlaneHard::EndAttack() {
    // A changed dTime holds for one run only: ending the attack puts the pace back to one pair a
    // second.
    dTime = 1;
    num = 0;
    BossTwoAttack::EndAttack();
}

void PlaneHard::Spawn() {
    eng::Vec3 c = C();
    for (int i = 0; i < 2; ++i) {
        IntPoint r = ringPoint(radius);
        Xpos = r.x;
        Ypos = r.y;
        eng::GameObject* p = spawn(Samolt, plus(c, float(r.x), float(r.y)));
        // Set on each copy, so the template's own speed is left unchanged.
        if (auto* s = p ? p->get<samoloti_obj>() : nullptr) s->Speed = 160;
    }
}

void PlaneHard::CaBoom() {
    // A Pos list shorter than seven lowers the cap instead of being overrun.
    int kept = int(std::min<size_t>(Pos.size(), kMaxShelled));
    // Each salvo first records where the heart is now, then shells every recorded place. The
    // third, at 5 s, drops three markers; the seventh, at 11 s, fills the list, and later salvos
    // repeat those seven places.
    if (num < kept) {
        Pos[size_t(num)] = P().xy();
        ++num;
    }
    for (int i = 0; i < num && i < kept; ++i) spawn(Warning, {Pos[size_t(i)].x, Pos[size_t(i)].y, 0});
}

// ---- turn 19 ------------------------------------------------------------------------------------

void UndyneStyle::StartAttack() {
    setBox(envelope().box);
    // The left and bottom planes share their timing and come in together, while the top and right
    // ones run on intervals of their own.
    invokeRepeating("Spawn1", 2.7, 3.7, [this] { Spawn1(); });
    invokeRepeating("Spawn2", 2.9, 2.9, [this] { Spawn2(); });
    invokeRepeating("Spawn3", 2.3, 2.1, [this] { Spawn3(); });
    invokeRepeating("Spawn4", 2.7, 3.7, [this] { Spawn4(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
    eng::Vec3 c = C();
    for (int k = 0; k < 6; ++k) {
        // Read as radians, like ActAngle, 45 is seven full turns and about 58 degrees, so six
        // steps spread the planes almost evenly round the circle.
        float a = float(45 * k);
        eng::GameObject* p = spawn(Samolt, plus(c, eng::cos(a) * float(radius), eng::sin(a) * float(radius)));
        if (p) p->transform.rotateZ(90);
        // Placing the copy is not enough: plane3_obj needs the same centre, radius and angle to
        // circle on from that spot.
        circle(p, c, float(radius), a);
    }
    if (keys::difficulty() != 0)
        services().ReportProgress(GPGSIds::achievement_feel_until_the_end, 100.0, [](bool) {});
}

// Those of turn 16, except that the planes from the left are not flipped.
void UndyneStyle::Spawn1() { crossingSet(spawn(MiniPlane, crossingStart(0, C())), 0, false); }
void UndyneStyle::Spawn2() { crossingSet(spawn(MiniPlane, crossingStart(1, C())), 1, true); }
void UndyneStyle::Spawn3() { crossingSet(spawn(MiniPlane, crossingStart(2, C())), 2, false); }
void UndyneStyle::Spawn4() { crossingSet(spawn(MiniPlane, crossingStart(3, C())), 3, false); }

// ---- templates and wiring ---------------------------------------------------------------------

namespace {

// Hands back the same object so that the call can be nested inside leaving.
eng::GameObject& named(eng::GameObject& t, const char* name) {
    t.setName(name);
    return t;
}

// A copy that leaves by itself `seconds` after it appears, even while the heart
// stays on screen: the endless phase restarts these turns again and again.
eng::GameObject& leaving(eng::GameObject& t, float seconds) {
    t.add<ExitAfter>().Seconds = seconds;
    return t;
}

// Moving copies cross the box from outside it, so they skip the wall culling
// (dir 2, twice the speed) and end by their 8-second life.
eng::GameObject& crosser(eng::World& w, const char* name, const char* spr, float fraction, int speed) {
    eng::GameObject& t = w.createTemplate(name);
    templates::dress(t, spr, fraction);
    auto& m = t.add<Moving>();
    m.dir = 2;
    m.speed = speed;
    m.IsLine = true;
    return t;
}

eng::GameObject& fork(eng::World& w, float life) {
    eng::GameObject& t = w.createTemplate("Fork");
    templates::dress(t, "fork", 0.6f);
    t.add<plane3_obj>();
    t.add<Destroyer>();
    return leaving(t, life);
}

eng::GameObject& note(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Note");
    templates::dress(t, "note", 0.9f, 22);
    t.transform.localScale = {150, 150, 1};
    t.tag = "Untagged";  // collected, never a hit
    paint(&t, eng::Color::rgb(255, 215, 60));
    t.add<Sing_note>();
    return t;
}

}  // namespace

namespace {

// The blast and its warning marker, and the small crossing plane, made by the
// group's first row.
void shared(Boss2Kit& k) {
    // The warning stands for the whole set, so a kit that already has one must also hold boom and
    // miniPlane. Each builder calls this first, which lets any of them be the first row built.
    if (k.warning.get()) return;
    eng::GameObject& boom = templates::boom(k.w);
    k.boom = boom.ref();
    // The blast has to exist first, because the warning template is built from it.
    k.warning = templates::warning(k.w, boom).ref();
    k.miniPlane = crosser(k.w, "MiniPlane", "plane_side", 0.7f, 30).ref();
}

}  // namespace

Attack& buildMassFork(Boss2Kit& k, const Boss2Row& r) {
    shared(k);
    auto& a = k.host.add<MassFork>();
    a.Can = k.s.canvas;
    // Placed a second in, the ring is done when the turn is.
    a.Samolt = fork(k.w, float(r.env.seconds - 1)).ref();
    return a;
}

Attack& buildParad(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Parad>();
    a.Can = k.s.canvas;
    a.Horse = crosser(k.w, "Horse", "horse", 0.7f, 90).ref();
    a.Plane = crosser(k.w, "ParadPlane", "plane_side", 0.7f, 20).ref();
    a.Salut = templates::firework(k.w, *k.boom.get()).ref();
    return a;
}

Attack& buildSingSuka(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<SingSuka>();
    a.Can = k.s.canvas;
    a.MiniPlane = k.miniPlane;
    eng::GameObject& singPlane = leaving(named(templates::plane(k.w), "SingPlane"), 8);
    // Set on the template, so all copies fly at 110 without Spawn touching them.
    singPlane.get<samoloti_obj>()->Speed = 110;
    a.Samolt = singPlane.ref();
    a.Note = note(k.w).ref();
    a.Warning = k.warning;
    return a;
}

Attack& buildPlaneHard(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<PlaneHard>();
    a.Can = k.s.canvas;
    a.Samolt = leaving(named(templates::plane(k.w), "HardPlane"), 8).ref();
    a.Warning = k.warning;
    return a;
}

Attack& buildUndyneStyle(Boss2Kit& k, const Boss2Row& r) {
    shared(k);
    auto& a = k.host.add<UndyneStyle>();
    a.Can = k.s.canvas;
    a.MiniPlane = k.miniPlane;
    // The ring is placed as the turn starts, so its life is the full length of the turn, with no
    // second taken off as for the forks.
    a.Samolt = leaving(named(templates::circlingPlane(k.w), "RingPlane"), float(r.env.seconds)).ref();
    return a;
}

}  // namespace game
