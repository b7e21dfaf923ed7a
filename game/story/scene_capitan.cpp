// The story battle against the second boss (build index 2): the shared battle
// scene with its figure, the second figure its attacks bring out, its HP bar
// and the numbers a hit shows.
#include "engine/render.h"
#include "engine/ui.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/attacks/story/boss2_table.h"
#include "game/content.h"
#include "game/frontend/pause.h"
#include "game/frontend/ui_kit.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"
#include "game/story/scene.h"

namespace game {

using namespace story;

namespace {
// About eight good hits: a sharp player can end it before the colonel comes
// out, a plain one meets him.
constexpr float kCapitanHp = 1000;
}  // namespace

void useBoss2Turns(BossDescription& d, TurnTable turns) {
    turns.resize(kBoss2Turns);
    d.fill(turns);
    // From turn 20 on, by the draw: the rows of the endless draw (PlaneHard,
    // UndyneStyle and Lyaguha).
    d.endless.clear();
    for (int slot = 0; slot < boss2EndlessCount(); ++slot) d.endless.push_back(turns[size_t(boss2EndlessTurn(slot))]);
}

GlobalController& buildStoryBoss2With(eng::World& w, const Boss2SceneOptions& opt) {
    StoryScene look;
    look.boss = boss2Description();
    look.table = "story_capitan";
    look.restart = kBoss2Scene;
    look.music = "boss2";
    look.boxCentre = kBoss2BoxCentre;
    look.boxBase = kBoss2BoxBase;
    look.host = kBoss2AttackHost;
    look.panelCentre = {320, 170};
    look.figure = "Boss";
    look.figureSprite = "boss2";
    look.figureHurt = "";
    look.figureAt = {290, 300, 0};
    // Its lines run longer than the first boss's: a roomier bubble.
    look.bubbleAt = {446, 296};
    look.bubbleSize = {236, 96};
    // The controller gives its bar a scale of (0.8, 70): a picture one row tall.
    look.barSprite = "timing_bar_cap";
    look.barCollider = {2.5f, 100.0f / 70};
    look.slides = {"cap_end_parade_ground", "cap_end_fallen",  "cap_end_colonel", "cap_end_empty_parade",
                   "cap_end_fishing",       "cap_end_classroom", "cap_end_diploma", "cap_end_salute"};
    look.slideOrders = {200, 201, 202, 203, 204, 205, 206, 207};
    look.backdrop = 0;
    look.framedEndText = true;
    StoryParts p = buildStoryBattle(w, look);
    GlobalController& ctl = *p.ctl;

    ctl.description.figures.Boss = p.figure->ref();
    // [0] is the colonel, whom the tea break and the shielded turns show;
    // [1] the captain at his exam.
    ctl.description.figures.Skins = {sprite("dopboss"), sprite("boss2_exam")};
    ctl.description.BossHp = kCapitanHp;

    // The colonel, whom the tea break brings out beside the captain (left of
    // him: the bubble takes the right).
    eng::GameObject& dop = w.create("DopBoss");
    dop.transform.localPosition = {170, 300, 0};
    dop.transform.localScale = {1.5f, 1.5f, 1};
    auto& dopSr = dop.add<eng::SpriteRenderer>();
    dopSr.sprite = sprite("dopboss");
    dopSr.sortingOrder = kBossOrder;
    dop.setActive(false);
    ctl.description.figures.DopBoss = dop.ref();

    // What a hit shows for a second: the boss's HP and the damage.
    eng::GameObject& hpBar = ui::node(w, "BossHpBar", nullptr, {290, 250}, {140, 8}, 12);
    auto& slider = hpBar.add<eng::Slider>();
    slider.maxValue = kCapitanHp;
    slider.value = kCapitanHp;
    slider.fill = eng::Color::rgb(60, 220, 60);
    slider.background = eng::Color::rgb(60, 60, 60);
    hpBar.setActive(false);
    ctl.description.BossHpBar = hpBar.ref();
    // Between the HP bar and the box, clear of the speech bubble that opens
    // with it, and drawn above everything of the battle.
    eng::GameObject& dmg = ui::node(w, "DMGTEXT", nullptr, {290, 232}, {90, 22}, 22);
    ui::addText(dmg, "", 20, eng::Color::rgb(240, 40, 40));
    dmg.setActive(false);
    ctl.description.DMGTEXT = dmg.ref();

    if (opt.attacks) {
        Boss2Setup s;
        s.canvas = ctl.ref<eng::Component>();
        s.sd = p.sd->ref<AudioManagare>();
        s.bigPlane = p.box.plane->ref();
        s.heart = p.heart->gameObject().ref();
        s.orange = ctl.Orange;
        s.cyan = ctl.Cyan;
        TurnTable turns(kBoss2Turns);
        addBoss2Attacks(w, *p.host, s, turns);
        useBoss2Turns(ctl.description, std::move(turns));
    }
    addPauseOverlay(w);
    return ctl;
}

void buildStoryBoss2(eng::World& w) { buildStoryBoss2With(w, {}); }

}  // namespace game
