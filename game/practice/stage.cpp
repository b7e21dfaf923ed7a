/*
 * Builds the playfield for one practice mode. The audio manager comes first, because the floor and
 * the attack setup both take it. The mode's own builder then lays the floor, adds figures or
 * scenery, and makes the "Attacker" object. The boss and wave builders hand that object and the
 * stage's table to the attack code, while the timed one sets a spawner and leaves the table alone.
 * Last, the heart is told to report to the canvas.
 */
#include "game/practice/stage.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/arena/timed/arena_s.h"
#include "game/arena/timed/scene.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/arena/wave/scene.h"
#include "game/arena/wave/att_controller.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/wave/wave_5_9.h"
#include "game/attacks/story/boss1_attacks.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/content.h"
#include "game/frontend/comfort.h"
#include "game/shell/battle_floor.h"
#include "game/story/boss.h"
#include "game/story/scene.h"

namespace game::practice {

namespace {

// A boss as a picture with two named animator effects, a shake and a fade; no battle logic is
// attached. The scale goes to x and y, and z stays 1.
eng::GameObject& figure(eng::World& w, const char* name, eng::SpriteId pic, eng::Vec3 at, float scale) {
    eng::GameObject& f = w.create(name);
    f.transform.localPosition = at;
    f.transform.localScale = {scale, scale, 1};
    auto& r = f.add<eng::SpriteRenderer>();
    r.sprite = pic;
    r.sortingOrder = kBossOrder;
    auto& an = f.add<eng::Animator>();
    an.define("IsAttacked", eng::Animator::Effect::Shake);
    an.define("IsEnd", eng::Animator::Effect::Fade);
    return f;
}

// Takes the parts over from the finished floor. The box size is not among them, so the builders
// set boxSize themselves before they build the floor with it.
void takeFloor(Stage& s, const BattleFloor& f) {
    s.box = f.box;
    s.stick = f.stick;
    s.heart = f.heart;
}

// The setup holds references to the box plane, the heart and the figure, so all three must exist
// before it is filled in. The attacks go on last, once the host has its place and its audio
// source.
void story1(eng::World& w, Stage& s, eng::Ref<eng::Component> canvas) {
    s.boxSize = boss1Description().box;
    takeFloor(s, buildBattleFloor(w, kBoxCentre, kBoxBase, s.boxSize, HeartRules::story(), s.sd));
    s.figure = &figure(w, "Vurdal0", sprite("boss1"), {320, 310, 0}, 1.5f);
    s.skins = {sprite("boss1")};
    s.host = &w.create("Attacker");
    s.host->transform.localPosition = kAttackHost;
    s.host->add<eng::AudioSource>();
    Boss1Setup b;
    b.canvas = canvas;
    b.sd = s.sd->ref<AudioManagare>();
    b.bigPlane = s.box.plane->ref();
    b.heart = s.heart->gameObject().ref();
    b.vurdal = s.figure->ref();
    b.orange = comfort::orange();
    b.cyan = comfort::blue();
    addBoss1Attacks(w, *s.host, b, s.table);
}

// Follows the same order as story1, with the second boss's own box and host positions. This setup
// takes no figure: the figures stay reachable through the stage.
void story2(eng::World& w, Stage& s, eng::Ref<eng::Component> canvas) {
    s.boxSize = kBoss2DefaultBox;
    takeFloor(s, buildBattleFloor(w, kBoss2BoxCentre, kBoss2BoxBase, s.boxSize, HeartRules::story(), s.sd));
    s.figure = &figure(w, "Boss", sprite("boss2"), {290, 300, 0}, 1.5f);
    // Order counts for code that picks a skin by number: 0 is "dopboss" and 1 is "boss2_exam". The
    // picture the figure starts with, "boss2", is not in the list.
    s.skins = {sprite("dopboss"), sprite("boss2_exam")};
    // The colonel, whom some turns bring out beside the captain (left of him,
    // as in the battle: the boss's line takes the right), low enough to
    // stay clear of the title above.
    s.extra = &figure(w, "DopBoss", sprite("dopboss"), {170, 288, 0}, 1.5f);
    s.extra->setActive(false);
    s.host = &w.create("Attacker");
    s.host->transform.localPosition = kBoss2AttackHost;
    s.host->add<eng::AudioSource>();
    Boss2Setup b;
    b.canvas = canvas;
    b.sd = s.sd->ref<AudioManagare>();
    b.bigPlane = s.box.plane->ref();
    b.heart = s.heart->gameObject().ref();
    b.orange = comfort::orange();
    b.cyan = comfort::blue();
    // Gives the table kBoss2Turns empty entries before the attacks are added, so that each turn
    // number already has a place in it.
    s.table.assign(size_t(kBoss2Turns), {});
    addBoss2Attacks(w, *s.host, b, s.table);
}

// The backdrop is made before the attacks because their setup refers to it. The hud reference is
// passed along as it came and may be empty.
void waves(eng::World& w, Stage& s, eng::Ref<eng::Component> canvas, eng::Ref<eng::UIRect> hud) {
    using namespace wave_scene;
    eng::GameObject& backdrop = w.create("Bg");
    backdrop.transform.localPosition = Tryaska::kBgHome;
    auto& bg = backdrop.add<eng::SpriteRenderer>();
    bg.sprite = sprite("arena_bg");
    bg.sortingOrder = -30;
    s.boxSize = NewArenaContr::kRestBox;
    takeFloor(s, buildBattleFloor(w, kCentre, kBaseSize, s.boxSize, HeartRules::waveArena(), s.sd));
    s.host = &w.create("Attacker");
    s.host->transform.localPosition = kHost;
    WaveAttackSetup ws;
    ws.host = canvas;
    ws.sd = s.sd->ref<AudioManagare>();
    ws.box = s.box.plane->ref();
    ws.heart = s.heart->gameObject().ref();
    ws.backdrop = backdrop.ref();
    ws.hud = hud;
    addWaveAttacks(w, *s.host, ws, s.table);
}

// Takes no canvas, since the spawner's setup has no field filled with one; hits still reach the
// practice through the heart's Owner, set in buildStage.
void timed(eng::World& w, Stage& s) {
    using namespace timed_scene;
    s.boxSize = kBoxSize;
    // The right wall comes between the box and the stick, as in the arena.
    eng::GameObject* wallRight = nullptr;
    BattleFloorSpec spec;
    spec.centre = kCentre;
    spec.boxSize = s.boxSize;
    spec.rules = HeartRules::timedArena();
    spec.sd = s.sd;
    // The lines after the build use wallRight without a check, so they rely on this hook having
    // run inside buildBattleFloor. It captures a local by reference and must not be kept beyond
    // this function.
    spec.afterBox = [&](BattleFloor&) { wallRight = &w.create("WallRight"); };
    takeFloor(s, buildBattleFloor(w, spec));
    wallRight->transform.localPosition = kWallRight;
    s.host = &w.create("Attacker");
    s.host->transform.localPosition = kHost;
    TimedSpawnerSetup ts;
    ts.sd = s.sd->ref<AudioManagare>();
    ts.heart = s.heart->gameObject().ref();
    ts.box = s.box.plane->ref();
    ts.wallRight = wallRight->ref();
    s.spawner = &addTimedSpawner(w, *s.host, ts);
}

}  // namespace

// The canvas must be an HpOwner as well as a StoryHost, because its object id and component index
// are reused to form the heart's Owner. The heart is used unchecked after the switch, so a new
// mode needs a case whose builder calls takeFloor.
Stage buildStage(eng::World& w, Mode m, eng::Ref<eng::Component> canvas, eng::Ref<eng::UIRect> hud) {
    Stage s;
    s.mode = m;
    s.sd = &addAudioManagare(w);
    switch (m) {
    case Mode::Boss1: story1(w, s, canvas); break;
    case Mode::Boss2: story2(w, s, canvas); break;
    case Mode::Wave: waves(w, s, canvas, hud); break;
    case Mode::Timed: timed(w, s); break;
    }
    // The hits go to the practice, whatever the mode.
    s.heart->Owner = eng::Ref<HpOwner>(canvas.objId(), canvas.compIndex());
    return s;
}

}  // namespace game::practice
