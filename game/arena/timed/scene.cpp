// The timed arena scene: the box, the heart, the spawner on the attack host,
// the opening bubble, the labels and the defeat screen.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/arena/timed/arena_control.h"
#include "game/arena/timed/arena_s.h"
#include "game/arena/timed/scene.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/templates.h"
#include "game/content.h"
#include "game/frontend/hit_map.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/heart/battle_box.h"
#include "game/scenes.h"
#include "game/shell/battle_floor.h"
#include "game/text.h"

namespace game {

namespace {

using namespace timed_scene;

const std::string& label(const char* key, int rus) { return line("timed_arena", key, Variant{rus == 1}); }

void fitCollider(eng::GameObject& o, float fraction) {
    auto* r = o.get<eng::SpriteRenderer>();
    auto* c = o.get<eng::BoxCollider>();
    const eng::SpriteAsset* a = r ? eng::assets().sprite(r->sprite) : nullptr;
    if (c && a) c->setSize(eng::Vec2{a->w / a->ppu, a->h / a->ppu} * fraction);
}

}  // namespace

ArenaS& addTimedSpawner(eng::World& w, eng::GameObject& host, const TimedSpawnerSetup& s) {
    using namespace timed_scene;
    // Templates, tuned for this mode.
    eng::GameObject& hleb = templates::bread(w);
    // Bread drops from above the box: only the walls' sides may cull it.
    hleb.get<Moving>()->IsLine = true;
    eng::GameObject& caplya = templates::heron(w);
    caplya.get<Moving>()->IsLine = true;
    eng::GameObject& muhi = templates::fly(w);
    if (auto* r = muhi.get<eng::SpriteRenderer>()) r->sprite = sprite("fly_left");
    fitCollider(muhi, 0.7f);
    muhi.transform.localScale = {1.5f, 1.5f, 1};  // a speck of 10 pixels is lost on a phone
    eng::GameObject& tarelka = templates::plate(w);
    eng::GameObject& blaster = templates::blaster(w);
    eng::GameObject& luch = templates::beam(w);
    luch.transform.localScale = {1, 1, 1};
    eng::GameObject& bird = w.createTemplate("Bird");
    bird.add<eng::SpriteRenderer>().sprite = sprite("heron");

    auto& ar = host.add<ArenaS>();
    ar.Muhi = muhi.ref();
    ar.Caplya = caplya.ref();
    ar.Bird = bird.ref();
    ar.Hleb = hleb.ref();
    ar.Blaster = blaster.ref();
    ar.Luch = luch.ref();
    ar.Tarelka = tarelka.ref();
    ar.Sd = s.sd;
    ar.hurt = s.heart;
    ar.BigPlane = s.box;
    ar.Nt = sprite("note_fall");
    // Straight down to start with: the stream sways inside its band at once.
    ar.i = 270;
    ar.Left = false;
    ar.WallRight = s.wallRight;
    return ar;
}

void buildTimedArena(eng::World& w) {
    const int rus = keys::rus();
    AudioManagare& sd = addAudioManagare(w);

    eng::GameObject* wallRightMade = nullptr;
    eng::GameObject* canvasMade = nullptr;
    BattleFloorSpec spec;
    spec.centre = kCentre;
    spec.boxSize = kBoxSize;
    spec.rules = HeartRules::timedArena();
    spec.sd = &sd;
    spec.afterBox = [&](BattleFloor&) {
        wallRightMade = &w.create("WallRight");
        wallRightMade->transform.localPosition = kWallRight;
    };
    spec.afterStick = [&](BattleFloor&) {
        canvasMade = &w.create("Canvas");
        canvasMade->add<ArenaControl>();
        auto& loop = canvasMade->add<eng::AudioSource>();
        loop.clip = music("arena");
        loop.loop = true;
        loop.volume = 0.6f;
        loop.playOnStart = true;
    };
    BattleFloor floor = buildBattleFloor(w, spec);
    const BattleBox& box = floor.box;
    const StickParts& stick = floor.stick;
    eng::GameObject& wallRight = *wallRightMade;
    eng::GameObject& canvas = *canvasMade;
    auto& ctl = *canvas.get<ArenaControl>();
    HeartController& heart = *floor.heart;

    // Labels: the clock above the box, the HP below it, the sound switch in the
    // corner opposite the pause button.
    eng::Text& clockLabel = ui::label(w, "TimerCount", nullptr, {320, 336}, {160, 30}, 5, "00:00", 24);
    eng::Text& hpText = ui::label(w, "HpScore", nullptr, {320, 34}, {200, 22}, 5, "", 16);
    eng::GameObject& zvuk = ui::node(w, "Zvuk", nullptr, {24, 338}, {28, 28}, 6);
    ui::addImage(zvuk, "sound_on", ui::kWhite);
    eng::Ref<ArenaControl> ctlRef = ctl.ref<ArenaControl>();
    zvuk.add<eng::Button>().onClick = [ctlRef] {
        if (ctlRef) ctlRef->SoundOff();
    };

    // The opening bubble above the box, in the box's own black and white.
    eng::GameObject& dialog = ui::frame(w, "Dialog", nullptr, {320, 286}, {470, 44}, 8);
    eng::Text& dt = ui::label(w, "DialogText", &dialog, {320, 286}, {452, 40}, 8, "", 15, ui::kWhite, 0);
    eng::GameObject& dialogText = dt.gameObject();

    // The defeat screen leaves the clock and the HP label visible around it.
    eng::GameObject& over = ui::frame(w, "GameOver", nullptr, {320, 187}, {560, 268}, 20);
    hitmap::addToDefeatScreen(over, 25);
    ui::label(w, "GameOverTitle", &over, {320, 282}, {520, 40}, 20, label("title", rus), 30,
              eng::Color::rgb(240, 60, 60));
    eng::Text& qwoteText = ui::label(w, "NewQwote", &over, {320, 226}, {500, 56}, 20, "", 16);
    eng::GameObject& qwote = qwoteText.gameObject();
    eng::Text& scoreText = ui::label(w, "ArenaScore", &over, {320, 174}, {300, 26}, 20, "", 18, ui::kYellow);
    // The row stands a little left of centre: the hit map's card at the right
    // edge must leave the last button whole.
    eng::Button& revive =
        ui::button(w, "Revive", &over, {310, 110}, {200, 34}, 20, label("revive", rus), 15, [ctlRef] {
            if (ctlRef) ctlRef->Adds();
        });
    eng::Button& restart =
        ui::button(w, "Restart", &over, {140, 110}, {124, 34}, 20, label("restart", rus), 15, [ctlRef] {
            if (ctlRef) ctlRef->Restart(3);
        });
    eng::Button& toMenu = ui::button(w, "ToMenu", &over, {480, 110}, {124, 34}, 20, label("menu", rus), 15, [ctlRef] {
        if (ctlRef) ctlRef->Restart(0);
    });
    // The keys keep to the row, as in the wave arena: the focus rests on the
    // revive, the first arrow leaves it for the side it points to.
    ctl.keepKeysOnRow({&restart, &revive, &toMenu}, &revive);
    over.setActive(false);

    eng::GameObject& host = w.create("Attacker");
    host.transform.localPosition = kHost;
    TimedSpawnerSetup setup;
    setup.sd = sd.ref<AudioManagare>();
    setup.heart = heart.gameObject().ref();
    setup.box = box.plane->ref();
    setup.wallRight = wallRight.ref();
    ArenaS& ar = addTimedSpawner(w, host, setup);
    ar.TimerCount = clockLabel.ref<eng::Text>();

    ctl.Bitva = ar.ref<ArenaS>();
    ctl.Ar = ar.ref<ArenaS>();
    ctl.DeathNote = lines("timed_arena", "defeat", Variant{rus == 1});
    ctl.Dialog = dialog.ref();
    ctl.DialogText = dialogText.ref();
    ctl.Qwote = qwote.ref();
    ctl.Disable = {stick.object->ref(), dialog.ref()};
    ctl.GameOver = over.ref();
    ctl.Sd = sd.ref<AudioManagare>();
    ctl.HpScore = hpText.ref<eng::Text>();
    ctl.ArenaScore = scoreText.ref<eng::Text>();

    addPauseOverlay(w);
}

}  // namespace game
