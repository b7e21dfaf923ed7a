// The wave arena scene: the box, the heart, the controller with its score,
// sequencer and bonus generator, the attack host, the shop's items, the HUD,
// the pause panel and the defeat screen.
#include "game/arena/wave/scene.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/arena/wave/att_controller.h"
#include "game/arena/wave/bonus.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/arena/wave/score_counter.h"
#include "game/arena/wave/wave_table.h"
#include "game/arena/wave/wave_text.h"
#include "game/attacks/wave/wave_5_9.h"
#include "game/content.h"
#include "game/frontend/hit_map.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "game/heart/battle_box.h"
#include "game/scenes.h"
#include "game/shell/battle_floor.h"
#include "game/text.h"

namespace game {

namespace {

using namespace wave_scene;

// A collectable item: a solid box (the heart collides with it, it does not
// hurt) with its kind and price.
eng::GameObject& bonusTemplate(eng::World& w, const char* name, const char* spr, const char* kind, int cost) {
    eng::GameObject& t = w.createTemplate(name);
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite(spr);
    r.sortingOrder = 40;
    auto& c = t.add<eng::BoxCollider>();
    c.setSize({12, 12});
    c.isTrigger = false;
    t.tag = "Bonus";
    auto& b = t.add<Bonus>();
    b.BonusName = kind;
    b.Cost = cost;
    return t;
}

// Blacks the box out from its walls to the inner edge of its frame, so no
// strip of the backdrop shows between the two (the quiz zones sit there).
class FrameFill : public eng::ComponentT<FrameFill> {
public:
    eng::Ref<BoxFrame> frame;
    void Update() override {
        BoxFrame* f = frame.get();
        auto* r = gameObject().get<eng::SpriteRenderer>();
        if (!f || !r) return;
        eng::GameObject* l[4];
        for (int k = 0; k < 4; ++k)
            if (!(l[k] = f->lines[k].get())) return;
        r->enabled = l[0]->activeSelf();
        const float hw = f->width / 2;
        const float top = l[0]->transform.position().y - hw, left = l[1]->transform.position().x + hw;
        const float bottom = l[2]->transform.position().y + hw, right = l[3]->transform.position().x - hw;
        transform().localPosition = {(left + right) / 2, (top + bottom) / 2, 0};
        r->size = {right - left, top - bottom};
    }
};

}  // namespace

void addWaveAttacks(eng::World& w, eng::GameObject& host, const WaveAttackSetup& s, TurnTable& table) {
    table.assign(size_t(waveFixedCount()), {});
    WaveKit kit(w, host, s);
    addRows(waveRows(), kit, table, [&s](Attack& a) {
        a.attach(s.host, s.box, s.heart);
        a.Sd = s.sd;
    });
}

namespace {

// What the wave arena builder's steps hand on to the wiring.
struct WaveBuild {
    Variant v;
    eng::Ref<NewArenaContr> me;
    eng::Text *counter = nullptr, *score = nullptr, *timer = nullptr, *hp = nullptr;
    eng::Text *costHeal = nullptr, *costSlow = nullptr, *dt = nullptr, *qwote = nullptr, *record = nullptr;
    eng::GameObject *dialog = nullptr, *over = nullptr, *healShop = nullptr, *slowShop = nullptr;
    eng::Button* revive = nullptr;
};

// The HUD along the top: its dark bar, the wave counter, the score, the HP,
// the countdown over the resting box and the sound switch.
void buildWaveHud(eng::World& w, WaveBuild& b) {
    using namespace wave_scene;
    const Variant v = b.v;
    eng::Ref<NewArenaContr> me = b.me;
    // Clear of the biggest boxes; sound and pause in the corners.
    // A dark bar under the HUD's row: beams and blasters pass beneath it, so
    // the labels stay readable.
    eng::GameObject& hudBar = w.create("HudBar");
    hudBar.transform.localPosition = {320, kHudBarBottom + (360 - kHudBarBottom) / 2, 0};
    auto& barPic = hudBar.add<eng::SpriteRenderer>();
    barPic.size = {640, 360 - kHudBarBottom};
    barPic.color = eng::Color::rgb(10, 10, 24);
    barPic.sortingOrder = 85;
    eng::Text& counter = ui::label(w, "CounterAttack", nullptr, {90, 336}, {170, 26}, 5, "", 18, ui::kWhite, 0);
    eng::Text& score = ui::label(w, "ScoreUi", nullptr, {320, 336}, {200, 26}, 5, "0", 20, ui::kYellow);
    eng::Text& timer = ui::label(w, "Timer", nullptr, {283, 200}, {80, 40}, 6, "", 32, ui::kWhite);
    eng::Text& hp = ui::label(w, "HpScore", nullptr, {470, 336}, {130, 26}, 5, "", 16);
    eng::Text& shopHint = ui::label(w, "ShopHint", &timer.gameObject(), {283, 236}, {300, 20}, 6,
                                    line(kWaveTable, "shop", v), 12, ui::kGrey);
    (void)shopHint;
    eng::GameObject& zvuk = ui::node(w, "Zvuk", nullptr, {24, 300}, {28, 28}, 6);
    auto& zImg = zvuk.add<eng::Image>();
    zImg.sprite = sprite("sound_on");
    zImg.color = ui::kWhite;
    zvuk.add<eng::Button>().onClick = [me] {
        if (me) me->SoundOff();
    };
    b.counter = &counter;
    b.score = &score;
    b.timer = &timer;
    b.hp = &hp;
}

// The shop's price labels and the speech bubble.
void buildWaveShopLabels(eng::World& w, WaveBuild& b) {
    // The shop's price labels, under the items inside the box: the heal item
    // on the right, the slow item on the left.
    eng::Text& costHeal = ui::label(w, "CostBonus", nullptr, {NewArenaContr::kHealItem.x, 84}, {60, 16}, 6, "", 12,
                                    ui::kYellow);
    eng::Text& costSlow = ui::label(w, "CostBonus2", nullptr, {NewArenaContr::kSlowItem.x, 84}, {60, 16}, 6, "", 12,
                                    ui::kYellow);

    // The speech bubble this mode never types into, hidden.
    eng::GameObject& dialog = ui::frame(w, "Dialog", nullptr, {283, 286}, {470, 44}, 8);
    eng::Text& dt = ui::label(w, "DialogText", &dialog, {283, 286}, {452, 40}, 8, "", 15, ui::kWhite, 0);
    dialog.setActive(false);

    b.costHeal = &costHeal;
    b.costSlow = &costSlow;
    b.dialog = &dialog;
    b.dt = &dt;
}

void buildWaveDefeatScreen(eng::World& w, WaveBuild& b, NewArenaContr& ctl) {
    const Variant v = b.v;
    eng::Ref<NewArenaContr> me = b.me;
    // The defeat screen leaves the score, the HP label and the sound button
    // (at the left edge) visible around it.
    eng::GameObject& over = ui::frame(w, "GameOver", nullptr, {320, 187}, {500, 268}, 20);
    hitmap::addToDefeatScreen(over, 25);
    ui::label(w, "GameOverTitle", &over, {320, 282}, {470, 40}, 20, line(kWaveTable, "title", v), 30,
              eng::Color::rgb(240, 60, 60));
    eng::Text& qwote = ui::label(w, "Qwote", &over, {320, 226}, {470, 56}, 20, "", 16);
    eng::Text& record = ui::label(w, "Record", &over, {320, 174}, {300, 26}, 20, "", 18, ui::kYellow);
    // The row stands a little left of centre: the hit map's card at the right
    // edge must leave the last button whole.
    eng::Button& revive = ui::button(w, "Revive", &over, {310, 110}, {200, 34}, 20, line(kWaveTable, "revive", v), 15,
                                     [me] {
                                         if (me) me->Adds();
                                     });
    eng::Button& restart = ui::button(w, "Restart", &over, {140, 110}, {124, 34}, 20, line(kWaveTable, "restart", v),
                                      15, [me] {
                                          if (me) me->Restart("WaveArena");
                                      });
    eng::Button& toMenu = ui::button(w, "ToMenu", &over, {480, 110}, {124, 34}, 20, line(kWaveTable, "menu", v), 15,
                                     [me] {
                                         if (me) me->Restart("SampleScene");
                                     });
    // The arrows go round the row and stay on it (the controller links it
    // each time the screen shows); the first press leaves the middle one for
    // the side it points to.
    ctl.keepKeysOnRow({&restart, &revive, &toMenu}, &revive);
    over.setActive(false);

    b.over = &over;
    b.qwote = &qwote;
    b.record = &record;
    b.revive = &revive;
}

// The generator's three bonus kinds, the shop's two items and the generator's area.
void buildWaveBonuses(eng::World& w, WaveBuild& b, BattleBox& box, BonusGenerator& bg, ScoreContrl& sc) {
    using namespace wave_scene;
    // Bonuses: the generator's three kinds and the shop's two items.
    eng::GameObject& point = bonusTemplate(w, "BonusPoint", "bonus_point", "Point", 0);
    eng::GameObject& healGen = bonusTemplate(w, "BonusHeal", "bonus_heal", "Heal", 50);
    eng::GameObject& slowGen = bonusTemplate(w, "BonusSlow", "bonus_slow", "SlowMode", 50);
    eng::GameObject& healShop = bonusTemplate(w, "HealBonus", "bonus_heal", "Heal", 0);
    eng::GameObject& slowShop = bonusTemplate(w, "SlowBonus", "bonus_slow", "SlowMode", 0);

    // The generator's area follows the box: four markers inside its edges.
    std::vector<eng::ObjRef> marks;
    const eng::Vec3 edge[4] = {{kBaseSize.x * 0.4f, 0, 0}, {-kBaseSize.x * 0.4f, 0, 0},
                               {0, kBaseSize.y * 0.4f, 0}, {0, -kBaseSize.y * 0.4f, 0}};
    const char* markNames[4] = {"BonusXmax", "BonusXmin", "BonusYmax", "BonusYmin"};
    for (int k = 0; k < 4; ++k) {
        eng::GameObject& m = w.create(markNames[k], box.plane);
        m.transform.localPosition = edge[k];
        marks.push_back(m.ref());
    }
    bg.SC = sc.ref<ScoreContrl>();
    bg.Points4 = marks;
    bg.Bonuses = {point.ref(), healGen.ref(), slowGen.ref()};

    b.healShop = &healShop;
    b.slowShop = &slowShop;
}

void wireWaveArena(WaveBuild& b, NewArenaContr& ctl, ScoreContrl& sc, AttController& ac, BonusGenerator& bg,
                   const BattleFloor& floor, AudioManagare& sd, eng::GameObject& pause) {
    sc.AC = ac.ref<AttController>();
    sc.ScoreUi = b.score->ref<eng::Text>();
    ac.Can = b.me;
    ac.SC = sc.ref<ScoreContrl>();

    ctl.BG = bg.ref<BonusGenerator>();
    ctl.AC = ac.ref<AttController>();
    ctl.SC = sc.ref<ScoreContrl>();
    ctl.keepFloor(floor);
    ctl.pickStick(false);
    ctl.DeathNote = lines(kWaveTable, "defeat", b.v);
    ctl.Dialog = b.dialog->ref();
    ctl.Qwote = b.qwote->gameObject().ref();
    ctl.DialogText = b.dt->gameObject().ref();
    ctl.GameOver = b.over->ref();
    ctl.DefeatFocus = b.revive->ref<eng::Button>();
    ctl.Sd = sd.ref<AudioManagare>();
    ctl.HpScore = b.hp->ref<eng::Text>();
    ctl.Timer = b.timer->gameObject().ref();
    ctl.CounterAttack = b.counter->ref<eng::Text>();
    ctl.CostBonus = b.costHeal->gameObject().ref();
    ctl.CostBonus2 = b.costSlow->gameObject().ref();
    ctl.HealBonus = b.healShop->ref();
    ctl.SlowBonus = b.slowShop->ref();
    ctl.Record = b.record->ref<eng::Text>();
    ctl.PauseOb = pause.ref();

}

// The debug panel: a heal and a skip to the end of the running wave.
void buildWaveDebugPanel(eng::World& w, const WaveBuild& b, AttController& ac) {
    const Variant v = b.v;
    eng::Ref<NewArenaContr> me = b.me;
    eng::GameObject& beta = ui::fill(w, "Beta", nullptr, {560, 300}, {120, 30}, 400, eng::Color::rgb(20, 20, 60, 220));
    ui::button(w, "BetaHeal", &beta, {530, 300}, {54, 22}, 401, line(kWaveTable, "debug_heal", v), 11, [me] {
        if (me) me->Heal();
    }).focusable = false;
    eng::Ref<AttController> acRef = ac.ref<AttController>();
    // The running wave's attack: the table row of the number before the next.
    ui::button(w, "BetaSkip", &beta, {590, 300}, {54, 22}, 401, line(kWaveTable, "debug_skip", v), 11, [acRef] {
        if (AttController* a = acRef.get())
            if (Attack* at = a->running(); at && at->enabled) at->EndAttack();
    }).focusable = false;
    beta.setActive(config().debug);

}

}  // namespace

void buildWaveArena(eng::World& w) {
    const int rus = keys::rus();
    const Variant v = waveVariant(rus);
    AudioManagare& sd = addAudioManagare(w);

    // The backdrop behind everything; one attack sways it.
    eng::GameObject& backdrop = w.create("Bg");
    backdrop.transform.localPosition = Tryaska::kBgHome;
    auto& bgPic = backdrop.add<eng::SpriteRenderer>();
    bgPic.sprite = sprite("arena_bg");
    bgPic.sortingOrder = -30;

    eng::GameObject* canvasMade = nullptr;
    BattleFloorSpec spec;
    spec.centre = kCentre;
    spec.baseSize = kBaseSize;
    spec.boxSize = NewArenaContr::kRestBox;
    spec.rules = HeartRules::waveArena();
    spec.sd = &sd;
    spec.afterBox = [&](BattleFloor& f) {
        eng::GameObject& boxFill = w.create("BoxFill");
        auto& fillPic = boxFill.add<eng::SpriteRenderer>();
        fillPic.color = eng::Color::rgb(0, 0, 0);
        fillPic.sortingOrder = -11;
        boxFill.add<FrameFill>().frame = f.box.plane->getRef<BoxFrame>();
    };
    spec.afterStick = [&](BattleFloor&) {
        canvasMade = &w.create("Canvas");
        canvasMade->add<NewArenaContr>();
        canvasMade->add<ScoreContrl>();
        canvasMade->add<AttController>();
        canvasMade->add<BonusGenerator>();
        auto& loop = canvasMade->add<eng::AudioSource>();
        loop.clip = music("battle");
        loop.loop = true;
        loop.volume = 0.6f;
        loop.playOnStart = true;
    };
    BattleFloor floor = buildBattleFloor(w, spec);
    BattleBox& box = floor.box;
    eng::GameObject& canvas = *canvasMade;
    auto& ctl = *canvas.get<NewArenaContr>();
    auto& sc = *canvas.get<ScoreContrl>();
    auto& ac = *canvas.get<AttController>();
    auto& bg = *canvas.get<BonusGenerator>();
    HeartController& heart = *floor.heart;
    // The heart bumps into bonuses (a solid contact) and is hit by projectiles
    // (whose colliders are triggers).
    if (auto* col = heart.gameObject().get<eng::PolygonCollider>()) col->isTrigger = false;
    heart.Owner = ctl.ref<HpOwner>();
    heart.SC = sc.ref<HitPenalty>();

    eng::Ref<NewArenaContr> me = ctl.ref<NewArenaContr>();

    WaveBuild b{v, me};
    buildWaveHud(w, b);
    ui::button(w, "Pause", nullptr, {620, 342}, {26, 22}, 899, "II", 12, [me] {
        if (me) me->Pause();
    }).focusable = false;

    buildWaveShopLabels(w, b);

    // The pause panel, with the same choices as every other battle's.
    eng::GameObject& pause = buildPauseMenu(
        w, "PauseOb", line(kWaveTable, "paused", v), v.rus, [me] { if (me) me->Pause(); },
        [me] { if (me) me->SoundOff(); }, [me] { if (me) me->Restart("SampleScene"); });

    buildWaveDefeatScreen(w, b, ctl);
    buildWaveBonuses(w, b, box, bg, sc);

    eng::GameObject& host = w.create("Attacker");
    host.transform.localPosition = kHost;
    std::vector<eng::Ref<Attack>> table;
    WaveAttackSetup setup;
    setup.host = ctl.ref<eng::Component>();
    setup.sd = sd.ref<AudioManagare>();
    setup.box = box.plane->ref();
    setup.heart = heart.gameObject().ref();
    setup.backdrop = backdrop.ref();
    setup.hud = b.hp->gameObject().getRef<eng::UIRect>();
    setup.sc = sc.ref<ScoreContrl>();
    addWaveAttacks(w, host, setup, table);

    ac.Attacks = table;
    wireWaveArena(b, ctl, sc, ac, bg, floor, sd, pause);
    buildWaveDebugPanel(w, b, ac);

    addPauseOverlay(w, [me] {
        if (me) me->Pause();
    });
}

}  // namespace game
