/*
 * Runs the second boss's turns 7, 9, 10, 11 and 18. The build functions put an attack component on
 * the kit's host and hand it its templates; StartAttack then places heart and box and schedules
 * the callbacks that spawn copies. In the crossing turns control comes back through proriv_exit,
 * which calls Second on a copy marked first and EndAttack otherwise. Turns 7, 10 and 11 also
 * schedule EndAttack from the envelope's seconds.
 */
#include "game/attacks/story/boss2_turns_7_11.h"

#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/attacks/story/boss2_table.h"
#include "game/attacks/story/boss2_turns_7_11_objects.h"
#include "game/frontend/prefs.h"
#include "game/text.h"

namespace game {

namespace {

constexpr const char* kTable = "boss2_attacks_7_11";

void placeHeart(eng::GameObject* heart, eng::Vec3 at) {
    if (heart) heart->transform.setPosition(at);
}

// An exit copy; turn 7's are first exits, the others keep the template's flag.
void markFirst(eng::GameObject* exit) {
    if (!exit) return;
    if (auto* e = exit->get<proriv_exit>()) e->IsFirst = true;
}

}  // namespace

// The variant is read on each call, so no text is cached here.
std::string teaBreakLine() { return line(kTable, "tea_break", storedVariant()); }
std::string tolietLine() { return line(kTable, "toliet", storedVariant()); }

// ---- turn 7 ------------------------------------------------------------------------------------

void Proriv::StartAttack() {
    placeHeart(heart(), boss2Point(envelope().heart));
    setBox(envelope().box);
    markFirst(spawn(Exit, kExits[0]));
    Atk = true;
    // Drawn once per run: the bullets of one run are evenly spaced, while another run may be
    // denser or sparser.
    float period = eng::world().random().range(0.5f, 1.0f);
    invokeRepeating("Spawn", 0.3, period, [this] { Spawn(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Proriv::Spawn() {
    if (!Atk) return;
    Ypos = eng::world().random().range(137, 194);
    spawn(Puli, {float(Xpos), float(Ypos), 0});
}

void Proriv::Second() {
    // An exit left over from a run that timed out must not start anything
    // in a later turn.
    if (!enabled) return;
    // Counting from 0, the first exit reached places kExits[1], the second kExits[2], and the
    // third ends the turn. The test on the old count also keeps the index inside the three
    // entries.
    int was = iter++;
    if (was < 2) markFirst(spawn(Exit, kExits[was + 1]));
    else EndAttack();
}

// ---- turn 9 ------------------------------------------------------------------------------------

void Proriv2::StartAttack() {
    placeHeart(heart(), boss2Point(envelope().heart));
    setBox(envelope().box);
    spawn(Exit, kExit);
    Atk = true;
    float period = eng::world().random().range(0.5f, 1.2f);
    invokeRepeating("Spawn", 0.5, period, [this] { Spawn(); });
    eng::Random& rng = eng::world().random();
    // The columns are fixed 54 apart; only the height is drawn, separately for each mine.
    for (float x : kMinesX) spawn(Bomb, {x, float(rng.range(141, 190)), 0});
}

void Proriv2::Spawn() {
    // A repeat that fires while Atk is false spawns nothing.
    if (!Atk) return;
    Ypos = eng::world().random().range(117, 175);
    spawn(Puli, {float(Xpos), float(Ypos), 0});
}

// ---- turn 10 -----------------------------------------------------------------------------------

void Tea_break::StartAttack() {
    Atk = true;
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
    // The delays set the order, not these lines: the figure is shown at 3 seconds and gets its
    // sprite at 5.
    invoke("MochaKaya", 5, [this] { MochaKaya(); });
    invoke("PreMocha", 3, [this] { PreMocha(); });
    centreHeart(envelope().heart);
}

void Tea_break::PreMocha() {
    if (StoryHost* h = host())
        if (eng::GameObject* dop = h->extraFigure()) dop->setActive(true);
}

void Tea_break::MochaKaya() {
    StoryHost* h = host();
    if (h) {
        eng::GameObject* dop = h->extraFigure();
        const auto& skins = h->bossSkins();
        if (dop && !skins.empty())
            if (auto* r = dop->get<eng::SpriteRenderer>()) r->sprite = skins[0];
        // Outside the sprite checks, so the line is spoken even with no figure or no skins.
        h->SpecQwote(teaBreakLine());
    }
    // Needs no host: the cup falls even when nobody can speak the line.
    spawn(Tea, {C().x, kCupY, 0});
}

// ---- turn 11 -----------------------------------------------------------------------------------

void Toliet::StartAttack() {
    Atk = true;
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
    invokeRepeating("PeaPea", 1, 1.25, [this] { PeaPea(); });
    if (StoryHost* h = host()) {
        h->SpecQwote(tolietLine());
        // Turn 10 switches this figure on, so it is switched off here in case it is still showing.
        if (eng::GameObject* dop = h->extraFigure()) dop->setActive(false);
        const auto& skins = h->bossSkins();
        if (eng::GameObject* boss = h->bossFigure(); boss && !skins.empty())
            if (auto* r = boss->get<eng::SpriteRenderer>()) r->sprite = skins[0];
    }
    setBox(envelope().box);
    centreHeart(envelope().heart);
    // The plunger has its own 20 second limit, separate from the EndAttack timer.
    if (eng::GameObject* t = spawn(Tolkan, kTolkan)) eng::world().destroy(*t, 20);
}

void Toliet::PeaPea() {
    eng::Random& rng = eng::world().random();
    eng::GameObject* g = spawn(Govno, kGovno);
    if (!g) return;
    if (auto* drop = g->get<Tea_caplya>()) {
        // The sideways range is symmetric, so lumps lean left as readily as right, while the
        // upward speed stays positive.
        drop->X_speed = rng.range(-104.0f, 104.0f);
        drop->Y_speed = rng.range(104.0f, 136.0f);
    }
}

// ---- turn 18 -----------------------------------------------------------------------------------

void Lyaguha::StartAttack() {
    setBox(envelope().box);
    placeHeart(heart(), boss2Point(envelope().heart));
    spawn(Exit, kExit);
    Atk = true;
    // No EndAttack is scheduled in this turn; it comes from the exit, whose copy keeps IsFirst
    // false.
    invokeRepeating("Spawn", 0.2, 0.6, [this] { Spawn(); });
}

void Lyaguha::Spawn() {
    auto reversed = [](eng::GameObject* p) {
        // The template carries -60, so a copy leaves here with 60.
        if (Moving* m = mover(p)) m->speed = -m->speed;
        flip(p, true);
    };
    reversed(spawn(MiniPlane, {Xpos, Ypos, 0}));
    reversed(spawn(MiniPlane, {Xpos, Ypos + 50, 0}));
    // Composed with the attack's own rotation, so a turned host turns this row as well.
    eng::Orient up = transform().rotation() * eng::Orient::fromDegrees(-90);
    // With the default fields the five start at x 190, 240, 290, 340 and 390, all at y 72.
    for (int k = 0; k < 5; ++k) reversed(spawn(MiniPlane, {Xpos2 + 50.0f * float(k), Ypos2, 0}, up));
}

// ---- the scene ---------------------------------------------------------------------------------

namespace {

// One exit template (turn 7 marks its copies as first exits), the bullets and
// the cups, made by the group's first row.
void shared(Boss2Kit& k) {
    // The exit stands for all three templates, so they must be made together. Without this guard
    // each builder would create another set.
    if (k.exit.get()) return;
    k.exit = boss2_7_11::exit(k.w).ref();
    k.bullet = boss2_7_11::bullet(k.w).ref();
    k.cup = boss2_7_11::cup(k.w).ref();
}

}  // namespace

Attack& buildProriv(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Proriv>();
    a.Exit = k.exit;
    a.Puli = k.bullet;
    return a;
}

Attack& buildProriv2(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Proriv2>();
    // The same template as turn 7's. markFirst changes spawned copies only, so copies made for
    // this turn still count as ordinary exits.
    a.Exit = k.exit;
    a.Puli = k.bullet;
    a.Bomb = boss2_7_11::mine(k.w).ref();
    return a;
}

Attack& buildTea_break(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Tea_break>();
    a.Tea = k.cup;
    return a;
}

Attack& buildToliet(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Toliet>();
    a.Tea = k.cup;
    a.Tolkan = boss2_7_11::plunger(k.w).ref();
    a.Govno = boss2_7_11::lump(k.w).ref();
    return a;
}

Attack& buildLyaguha(Boss2Kit& k, const Boss2Row&) {
    shared(k);
    auto& a = k.host.add<Lyaguha>();
    a.MiniPlane = boss2_7_11::miniPlane(k.w).ref();
    a.Exit = k.exit;
    return a;
}

}  // namespace game
