/*
 * Keeps the timed arena's clock and launches its attacks from a single tick a second. A tick walks
 * the spawner table, and the spawners that are due place copies of templates relative to the host,
 * the box centre or the heart. Some attacks place their copies at once, others run as routines
 * with pauses, and the blaster is a chain of delayed calls that hands its objects on through Bl
 * and LuchGO. While AntiATK is set the count stands still and no new attack starts; Return clears
 * it.
 */
#include "game/arena/timed/arena_s.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/arena/timed/arena_control.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/blaster_run.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/notes.h"

namespace game {

namespace {
const eng::World::Name kCanvas("Canvas"), kHeart("heart");

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string clockText(int minutes, int seconds) {
    std::string mm = minutes < 10 ? twoDigits(minutes) : std::to_string(minutes);
    return mm + ":" + twoDigits(seconds);
}

// The box's position is the reference for most spawns; without a box the host's own position
// stands in, so callers need no null check.
eng::Vec3 ArenaS::C() const {
    eng::GameObject* b = BigPlane.get();
    return b ? b->transform.position() : H();
}

// Tries the linked heart, then a search by name, then the box centre, so an aimed attack has a
// target even with no heart.
eng::Vec3 ArenaS::P() const {
    eng::GameObject* h = hurt.get();
    if (!h) h = eng::world().find(kHeart);
    return h ? h->transform.position() : C();
}

eng::GameObject* ArenaS::copy(const eng::ObjRef& tmpl, eng::Vec3 pos) {
    return copy(tmpl, pos, transform().rotation());
}

// Gives nullptr when the template is gone, so callers test the result before using it. The copy
// belongs to the world; keep a ref to it, not the pointer.
eng::GameObject* ArenaS::copy(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot) {
    eng::GameObject* t = tmpl.get();
    if (!t) return nullptr;
    return &eng::world().instantiate(*t, pos, rot);
}

void ArenaS::sound(int index) {
    if (AudioManagare* a = Sd.get()) a->SoundPlay(index);
}

// The first tick has no delay, so the label is written from t = 0 straight away.
void ArenaS::Start() {
    invokeRepeating("Timer", 0, 1, [this] { Timer(); });
}

// The label shows the count before the step and the spawners test the count after it: at t = 59
// the label reads 00:59, t becomes 60, and the periods 15, 4, 10, 20 and 30 start together while 7
// does not.
void ArenaS::Timer() {
    s = t % 60;
    m = t / 60;
    // Stops only the count and new starts; routines and delayed calls already under way carry on.
    if (AntiATK) return;
    t += 1;
    if (eng::Text* label = TimerCount.get()) label->text = clockText(m, s);
    // Mult never reaches exactly 0 in float steps of 0.1, so it leaves the
    // plain schedule alone; it stays a factor so that tuning it later can.
    for (const Spawner& sp : spawners())
        if (Mult * float(t % sp.period) == 0.0f) sp.start(*this);
    // Comes after the spawners, so the tick that reaches 15 still uses the old factor and the next
    // one uses the lower.
    if (t % 15 == 0) Mult -= 0.1f;
}

// Built once and shared. The lambdas capture nothing, which lets them convert to the plain
// function pointer in Spawner; the instance arrives as the argument.
const std::vector<ArenaS::Spawner>& ArenaS::spawners() {
    static const std::vector<Spawner> table = {
        {"ColTar", 15, 4, [](ArenaS& a) { a.ColTar(); }, "timed_0"},
        {"CaplyiSpawn", 4, 2, [](ArenaS& a) { a.CaplyiSpawn(); }, "timed_1"},
        {"MuhSpawn", 7, 3, [](ArenaS& a) { a.startRoutine("MuhSpawn", a.MuhSpawn()); }, "timed_2"},
        {"Birds", 10, 12, [](ArenaS& a) { a.startRoutine("Birds", a.Birds()); }, "timed_3"},
        {"Notes", 20, 2, [](ArenaS& a) { a.startRoutine("Notes", a.Notes()); }, "timed_4"},
        {"BlasterSpawn", 30, 3, [](ArenaS& a) { a.BlasterSpawn(); }, "timed_5"},
    };
    return table;
}

// Three plates 150 apart, starting 100 right of the host: with the host at x = 70 they appear at
// 170, 320 and 470.
void ArenaS::ColTar() {
    eng::Random& rng = eng::world().random();
    eng::Vec3 h = H();
    for (int j = 0; j < 3; ++j) {
        eng::GameObject* p = copy(Tarelka, {h.x + 100 + 150 * float(j), h.y + 150, 0});
        if (!p) return;
        if (Moving* mv = mover(p)) {
            mv->IsLine = false;
            mv->VerhNiz = true;
            mv->dir = 2;
            mv->speed = 60;
        }
        p->transform.localScale = {120, 120, 1};
        // One toss decides both tag and colour, so the colour the player sees matches the tag the
        // plate carries.
        bool orange = rng.chance();
        p->tag = orange ? "OrangeAttack" : "BlueAttack";
        if (auto* r = p->get<eng::SpriteRenderer>()) r->color = orange ? Orange : Cyan;
        if (Moving* mv = mover(p)) mv->setEnabled(true);
    }
}

// The bird starts level with the heart's height at this moment, from the host's side or from 35
// beyond the right wall. Without a wall, 250 right of the box centre takes its place.
void ArenaS::CaplyiSpawn() {
    eng::Vec3 p = P();
    eng::GameObject* c = nullptr;
    if (eng::world().random().chance()) {
        eng::GameObject* wr = WallRight.get();
        float x = (wr ? wr->transform.position().x : C().x + 250) + 35;
        c = copy(Caplya, {x, p.y, 0});
        if (Moving* mv = mover(c)) mv->dir = -1;
        flip(c);
    } else {
        c = copy(Caplya, {H().x, p.y, 0});
    }
    if (c) Cp = c->ref();
}

// Two flies a second apart, each at a random x above the box and turned to where the heart is when
// that fly is made.
eng::Routine ArenaS::MuhSpawn() {
    for (int k = 0; k < 2; ++k) {
        int n = eng::world().random().range(-150, 159);
        eng::Vec3 c = C();
        if (eng::GameObject* f = copy(Muhi, {c.x + float(n), c.y + 150, 0})) {
            if (Moving* mv = mover(f)) mv->dir = 2;
            flip(f);
            LookAt2D(P(), *f);
        }
        co_await eng::wait(1.0);
    }
}

// The game:: prefix is needed: without it the name would find this member and the call would
// recurse for ever.
void ArenaS::LookAt2D(eng::Vec3 lookTarget, eng::GameObject& Obj) { game::LookAt2D(lookTarget, Obj); }

// Four birds with 3 seconds after each make a run of 12 seconds, the pace given in the table. The
// centre is read anew for each bird.
eng::Routine ArenaS::Birds() {
    for (int k = 0; k < 4; ++k) {
        eng::Vec3 c = C();
        eng::GameObject* b = nullptr;
        if (eng::world().random().chance()) {
            b = copy(Caplya, {c.x + 350, c.y + 150, 0});
            if (Moving* mv = mover(b)) mv->dir = -1;
            flip(b);
        } else {
            b = copy(Caplya, {H().x, c.y + 150, 0});
        }
        if (b) {
            Cp = b->ref();
            // Written as game::Bird because the member Bird hides the type inside this class. The
            // component gets the bread template to work with.
            b->add<game::Bird>().Hleb = Hleb;
            if (auto* a = b->get<eng::AudioSource>()) a->loop = true;
        }
        co_await eng::wait(3.0);
    }
}

void ArenaS::swayNote() { swayNoteAngle(i, Left); }

// The angle moves one step before each note and is kept in i and Left between runs, so the next
// run continues the sway instead of starting over.
eng::Routine ArenaS::Notes() {
    for (int k = 0; k < 2; ++k) {
        swayNote();
        eng::Vec3 c = C();
        if (eng::GameObject* n = copy(Hleb, {c.x, c.y + 155, 0}, eng::Orient::fromQuaternion(0, 1, 0, 0)))
            dressAsNote(*n, i, Nt);
        co_await eng::wait(1.0);
    }
}

// The stages follow at 1.0, 1.5 and 2.0 seconds: stop, fire, clear. Bl and LuchGO hold one blaster
// and one beam, so a run must end before the next begins; the period of 30 leaves ample room.
void ArenaS::BlasterSpawn() {
    invoke("EndMoving", 1.0, [this] { EndMoving(); });
    sound(10);
    eng::GameObject* bl = blaster::arrive(Blaster, kBlasterApproach, H(), C(), P(), transform().rotation());
    Bl = bl ? bl->ref() : eng::ObjRef();
}

void ArenaS::EndMoving() {
    invoke("Fire", 0.5, [this] { Fire(); });
    sound(11);
    blaster::stop(Bl.get());
}

void ArenaS::Fire() {
    invoke("End", 0.5, [this] { End(); });
    sound(9);
    eng::GameObject* beam = blaster::fire(Luch, Bl.get(), transform().rotation());
    LuchGO = beam ? beam->ref() : eng::ObjRef();
}

void ArenaS::End() { blaster::clear(LuchGO, Bl); }

// Resumes play: music, heart, 24 more HP (half of the 48 the controller starts with), then the
// clock from the count where it stopped. The clock resumes even if the canvas or the heart is
// missing.
void ArenaS::Return() {
    eng::World& w = eng::world();
    eng::GameObject* canvas = w.find(kCanvas);
    if (canvas)
        if (auto* music = canvas->get<eng::AudioSource>()) music->play();
    if (eng::GameObject* h = hurt.get()) h->setActive(true);
    if (canvas)
        if (auto* ctl = canvas->get<ArenaControl>()) ctl->Hp += 24;
    AntiATK = false;
}

}  // namespace game
