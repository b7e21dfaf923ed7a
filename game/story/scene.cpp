/*
 * Builds a story battle's whole scene in code: field, menu, HUD, end screens, debug panel, keys
 * and the controller that ties them together. buildStoryBattle runs the steps in order, and they
 * pass their objects along in one StoryBuild, so a step can read only what an earlier one has
 * filled in. Button clicks reach the controller through refs, and the wiring step at the end gives
 * the controller its own references to the finished objects. What differs per boss arrives in a
 * StoryScene; the first boss's builder fills one, then adds its attacks and the pause overlay.
 */
#include "game/story/scene.h"

#include <iterator>
#include <string>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/attacks/story/boss1_attacks.h"
#include "game/content.h"
#include "game/frontend/pause.h"
#include "game/frontend/hit_map.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "game/heart/battle_box.h"
#include "game/heart/health_bar.h"
#include "game/scenes.h"
#include "game/shell/battle_floor.h"
#include "game/story/battle_keys.h"
#include "game/story/beta.h"
#include "game/story/ending.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"
#include "game/story/timing_bar.h"
#include "game/text.h"

namespace game {

using namespace story;

namespace {

const eng::Color kWhite = eng::Color::rgb(255, 255, 255);
const eng::Color kBlack = eng::Color::rgb(0, 0, 0);
const eng::Color kOrange = eng::Color::rgb(255, 150, 30);
const eng::Color kGrey = eng::Color::rgb(110, 110, 110);

// The boss's hurt picture while the flag "IsAttacked" is up.
class BossLook : public eng::ComponentT<BossLook> {
public:
    eng::SpriteId hurt = -1;
    // Holds the picture found when the flag last rose, so a skin changed between two hits is the
    // one that comes back.
    eng::SpriteId normal = -1;
    bool was = false;
    void Update() override {
        auto* an = gameObject().get<eng::Animator>();
        auto* sr = gameObject().get<eng::SpriteRenderer>();
        if (!an || !sr) return;
        bool hit = an->getBool("IsAttacked");
        // Acts on the change of the flag, not on its state. Saving the sprite on each frame of a
        // hit would store the hurt picture as the normal one, and the boss would stay hurt.
        if (hit && !was) {
            normal = sr->sprite;
            sr->sprite = hurt;
        } else if (!hit && was) {
            sr->sprite = normal;
        }
        // Has to come after both tests, which compare this frame's flag with the last one's.
        was = hit;
    }
};

// Menu buttons dim while they cannot be pressed.
class MenuButtonLook : public eng::ComponentT<MenuButtonLook> {
public:
    void Update() override {
        auto* b = gameObject().get<eng::Button>();
        auto* img = gameObject().get<eng::Image>();
        if (!b || !img) return;
        // Set again each frame, so code that locks a button need not touch its colour, and a tint
        // given to the image elsewhere does not last.
        img->color = b->interactable ? kWhite : kGrey;
    }
};

// The shared look of the ACT commands and the food: a white label without a picture behind it. The
// caller adds the click, and the wiring hides the button.
eng::GameObject& textButton(eng::World& w, const std::string& name, eng::Vec2 pos, eng::Vec2 size, int order,
                            const std::string& text) {
    eng::GameObject& o = ui::node(w, name, nullptr, pos, size, order);
    ui::addText(o, text, 16, kWhite, 0, 1);
    return o;
}

// A button of the defeat screen: framed, orange, its label in the player's language.
template <class F>
void defeatButton(eng::World& w, eng::GameObject& over, const char* table, const std::string& name, float x,
                  const std::string& key, eng::Ref<GlobalController> ctl, F op) {
    // A child of the defeat screen, so it shows and hides with it. Layer 302 puts it over the
    // screen's background at 300 and its texts and heart at 301.
    eng::GameObject& b = ui::node(w, name, &over, {x, 60}, {160, 30}, 302);
    ui::addImage(b, "", eng::Color::rgb(30, 30, 30));
    ui::outline(w, b, {160, 30}, 2, 302, kOrange);
    ui::localText(b, table, key, 16, kOrange);
    ui::onClick(b, ctl, op);
}

// One strip of the timing field, its edges given in world x. The strips below touch without gaps
// from 30 to 580, and the middle one, 305 to 335, is centred on the field's 320.
struct Zone {
    const char* name;
    float from, to;
};
// Right to left the bar meets low, medium, high, the hard centre, and the same
// again; leaving the strip at the far end is a miss.
const Zone kZones[] = {{"CheckLow2", 30, 60},  {"CheckLow", 60, 170},     {"Check Medium", 170, 260},
                       {"Check Low", 260, 305}, {"CheckHard", 305, 335},  {"Check Low", 335, 380},
                       {"Check Medium", 380, 470}, {"CheckLow", 470, 580}};
constexpr eng::Vec3 kFieldCentre{320, 166, 0};

}  // namespace

namespace {

// What the builder's steps hand on to the wiring.
struct StoryBuild {
    // Its boss description is moved into the controller halfway through the build; steps after
    // that read ctl->description instead.
    StoryScene look;
    AudioManagare* sd = nullptr;
    eng::Ref<AudioManagare> sdRef;
    BattleFloor floor;
    // None of these pointers own anything: the world holds the objects. Each is null until the
    // step that makes its object has run.
    eng::GameObject *boss = nullptr, *field = nullptr, *bar = nullptr, *miss = nullptr;
    eng::GameObject *canvas = nullptr, *panel = nullptr, *qwote = nullptr, *fightUi = nullptr;
    eng::GameObject *ru = nullptr, *en = nullptr, *spare = nullptr, *dialog = nullptr, *dialogText = nullptr;
    eng::GameObject *zvuk = nullptr, *over = nullptr;
    GlobalController* ctl = nullptr;
    eng::Ref<GlobalController> ctlRef;
    ForPhrases* phrases = nullptr;
    Ending* ending = nullptr;
    std::vector<eng::GameObject*> menuButtons, acts;
    // Runs parallel to acts: entry i is the English label of button i.
    std::vector<std::string> actEng;
    std::vector<eng::ObjRef> food;
    eng::Text* hpText = nullptr;
};

// The box, the heart, both sticks, the boss, the timing field and its bar.
void buildStoryField(eng::World& w, StoryBuild& b) {
    const StoryScene& look = b.look;
    AudioManagare& sd = *b.sd;
    eng::Ref<AudioManagare> sdRef = b.sdRef;
    // The menu panel covers the box while it is open.
    // Both sticks wait hidden until a turn shows the one the setting picks.
    BattleFloorSpec spec;
    spec.centre = look.boxCentre;
    spec.baseSize = look.boxBase;
    spec.boxSize = look.boss.box;
    spec.rules = HeartRules::story();
    spec.sd = &sd;
    spec.stickName = "J1";
    spec.staticStickName = "J2";
    spec.afterStick = [](BattleFloor& f) {
        f.stick.object->setActive(false);
        f.staticStick.object->setActive(false);
    };
    BattleFloor floor = buildBattleFloor(w, spec);

    // The boss.
    eng::GameObject& boss = w.create(look.figure);
    boss.transform.localPosition = look.figureAt;
    boss.transform.localScale = {look.figureScale, look.figureScale, 1};
    auto& bossSr = boss.add<eng::SpriteRenderer>();
    bossSr.sprite = sprite(look.figureSprite);
    bossSr.sortingOrder = kBossOrder;
    auto& bossAn = boss.add<eng::Animator>();
    // One flag has two effects: it shakes the figure, and BossLook reads it to swap in the hurt
    // picture.
    bossAn.define("IsAttacked", eng::Animator::Effect::Shake);
    bossAn.define("IsEnd", eng::Animator::Effect::Fade);
    // An empty name means the boss has no hurt picture and just shakes. The test reads the first
    // character, so the name must not be null.
    if (*look.figureHurt) boss.add<BossLook>().hurt = sprite(look.figureHurt);

    // The timing field and its zones (world objects, so the bar slides over them).
    eng::GameObject& field = w.create("Chertabg");
    field.transform.localPosition = kFieldCentre;
    auto& fieldSr = field.add<eng::SpriteRenderer>();
    fieldSr.sprite = sprite("timing_field");
    fieldSr.sortingOrder = 70;
    for (const Zone& z : kZones) {
        eng::GameObject& zone = w.create(z.name, &field);
        // A child's position is relative to the field, so the field's x comes off. CheckLow2, from
        // 30 to 60, has its middle at 45 and is placed at 45 - 320 = -275, with a width of 30.
        zone.transform.localPosition = {(z.from + z.to) / 2 - kFieldCentre.x, 0, 0};
        auto& c = zone.add<eng::BoxCollider>();
        c.setSize({z.to - z.from, 150});
        c.isTrigger = true;
    }
    field.setActive(false);

    // Made as a template, not as an object of the scene; the wiring hands it to the controller as
    // cherta. Its order of 75 draws it over the field's 70.
    eng::GameObject& bar = w.createTemplate("cherta");
    auto& barSr = bar.add<eng::SpriteRenderer>();
    barSr.sprite = sprite(look.barSprite);
    barSr.sortingOrder = 75;
    auto& barCol = bar.add<eng::BoxCollider>();
    barCol.setSize(look.barCollider);
    barCol.isTrigger = true;
    bar.add<eng::Animator>().define("IsPress", eng::Animator::Effect::Blink);
    auto& dc = bar.add<DmgCherta>();
    dc.Sp = sdRef;
    dc.Sd = sdRef;

    eng::GameObject& miss = w.create("Miss");
    miss.setActive(false);

    b.floor = floor;
    b.boss = &boss;
    b.field = &field;
    b.bar = &bar;
    b.miss = &miss;
}

// The narration panel, the turn menu and the ACT, ITEM and MERCY panels.
void buildStoryMenu(eng::World& w, StoryBuild& b) {
    // Two text tables are in use: the ACT commands' labels come from the first, the menu, food and
    // mercy labels from the second.
    const char* kTable = b.look.table;
    const char* kLabels = b.look.labels;
    const StoryScene& look = b.look;
    GlobalController& ctl = *b.ctl;
    eng::Ref<GlobalController> ctlRef = b.ctlRef;
    // The narration panel over the box.
    eng::GameObject& panel = ui::node(w, "Panel", nullptr, look.panelCentre, {600, 184}, 5);
    ui::addImage(panel, "", kBlack);
    ui::outline(w, panel, {600, 184}, 3, 5, kWhite);
    // Not a child of the panel, so hiding the panel does not hide the line; the wiring lists both
    // in FDisable.
    eng::GameObject& qwote = ui::node(w, "Qwote", nullptr, {322, 212}, {560, 90}, 6);
    ui::addText(qwote, "", 16, kWhite, 0, 2);

    // The turn menu.
    struct MenuButton {
        const char* name;
        const char* key;
        float x;
    };
    // The key serves twice: "fight" gives menu_fight, which names both the button's picture and
    // its label in the text table.
    const MenuButton menu[] = {{"FIGHT", "fight", 85}, {"ACT", "act", 237}, {"ITEM", "item", 403}, {"MERCY", "mercy", 555}};
    eng::GameObject& fightUi = w.create("FightUi");
    eng::GameObject& ru = w.create("ButtonRu", &fightUi);
    eng::GameObject& en = w.create("ButtonENG", &fightUi);
    std::vector<eng::GameObject*> menuButtons;
    for (const MenuButton& m : menu) {
        eng::GameObject& b = ui::node(w, m.name, nullptr, {m.x, 20}, {120, 28}, 10);
        ui::addImage(b, std::string("menu_") + m.key, kWhite);
        b.add<MenuButtonLook>();
        menuButtons.push_back(&b);
        // Each button gets two labels, one under the Russian group and one under the English.
        // Changing the language means switching the groups; the buttons belong to neither, so
        // their clicks are not affected.
        for (auto [group, v] : {std::pair{&ru, Variant::russian()}, std::pair{&en, Variant::english()}})
            ui::addText(ui::node(w, std::string(m.name) + "Label", group, {m.x + 13, 20}, {90, 28}, 11),
                        line(kLabels, std::string("menu_") + m.key, v), 17, kOrange);
    }
    // Russian shows first; TranslateFightUi::Start swaps the groups for English.
    en.setActive(false);
    // From here on the buttons are found by their index in `menu`, so reordering that list would
    // give the clicks to the wrong buttons.
    auto& fb = menuButtons[0]->add<FightButton>();
    fb.FButton = menuButtons[0]->ref();
    eng::Ref<FightButton> fbRef = fb.ref<FightButton>();
    // One press runs two handlers, the controller's first and then the button's own. The second
    // goes through a ref, checked at the press because the component may be gone by then.
    ui::onClick(*menuButtons[0], ctlRef, [fbRef](GlobalController& c) {
        c.ButtonF();
        if (FightButton* f = fbRef.get()) f->ButtonF();
    });
    ui::onClick(*menuButtons[1], ctlRef, [](GlobalController& c) { c.ACT(); });
    ui::onClick(*menuButtons[2], ctlRef, [](GlobalController& c) { c.Item(); });
    ui::onClick(*menuButtons[3], ctlRef, [](GlobalController& c) { c.Spare(); });

    // ACT, ITEM and MERCY panels.
    // The boss's ACT commands and the food take the same places on the panel.
    const eng::Vec2 slotAt[5] = {{130, 140}, {320, 140}, {510, 140}, {130, 108}, {320, 108}};
    std::vector<eng::GameObject*> acts;
    std::vector<std::string> actEng;
    // Read from the controller, which already has the boss's description, since look.boss has been
    // moved from by now.
    for (const ActCommand& a : ctl.description.act) {
        // The panel has five places: a sixth command gets no button, as its index would run past
        // slotAt.
        if (acts.size() == std::size(slotAt)) break;
        eng::GameObject& b = textButton(w, a.button, slotAt[acts.size()], {170, 24}, 12,
                                        line(kTable, a.label, Variant::russian()));
        // The click outlives this loop, so it keeps its own copy of the operation instead of a
        // reference into the description.
        auto op = a.op;
        ui::onClick(b, ctlRef, [op](GlobalController& c) { op(c); });
        acts.push_back(&b);
        // Added in step with the button, because TranslateFightUi matches the two lists by index.
        actEng.push_back(line(kTable, a.label, Variant::english()));
    }
    std::vector<eng::ObjRef> food;
    const eng::Vec2* foodAt = slotAt;
    for (int i = 0; i < 5; ++i) {
        eng::GameObject& f = textButton(w, "Food" + std::to_string(i), foodAt[i], {170, 24}, 12,
                                        line(kLabels, "food", Variant::russian()));
        // All the food buttons run the same Food(), which is not told which one was pressed.
        ui::onClick(f, ctlRef, [](GlobalController& c) { c.Food(); });
        food.push_back(f.ref());
    }
    // Takes the same place as the first ACT command and the first food, so these must not be shown
    // together. Its label goes through localText, so TranslateFightUi does not list it.
    eng::GameObject& spare = ui::node(w, "Spare", nullptr, {130, 140}, {170, 24}, 12);
    ui::localText(spare, kLabels, "spare", 16, kWhite, 0, 1);
    ui::onClick(spare, ctlRef, [](GlobalController& c) { c.Spared(); });

    b.panel = &panel;
    b.qwote = &qwote;
    b.fightUi = &fightUi;
    b.ru = &ru;
    b.en = &en;
    b.menuButtons = menuButtons;
    b.acts = acts;
    b.actEng = actEng;
    b.food = food;
    b.spare = &spare;
}

// The speech bubble, the HP bar and text, and the sound switch.
void buildStoryHud(eng::World& w, StoryBuild& b) {
    const StoryScene& look = b.look;
    eng::Ref<GlobalController> ctlRef = b.ctlRef;
    // The speech bubble beside the boss.
    eng::GameObject& dialog = ui::node(w, "Dialog", nullptr, look.bubbleAt, look.bubbleSize, 20);
    ui::addImage(dialog, "bubble", kWhite);
    // The text hides with its bubble, yet its position is given in screen terms, as for the other
    // nested nodes here. It is 38 narrower and 16 less high than the bubble: one of 200 by 80
    // leaves 162 by 64.
    eng::GameObject& dialogText =
        ui::node(w, "DialogText", &dialog, {look.bubbleAt.x + 18, look.bubbleAt.y - 3},
                 {look.bubbleSize.x - 38, look.bubbleSize.y - 16}, 21);
    ui::addText(dialogText, "", 13, kBlack, 0, 2);

    // HP: the bar and the text.
    eng::GameObject& hpBar = ui::node(w, "HpBar", nullptr, {290, 52}, {float(kScreenWidth / 4), 12}, 10);
    auto& slider = hpBar.add<eng::Slider>();
    // The fill lies over the red background, so lost HP shows as red.
    slider.fill = eng::Color::rgb(250, 220, 40);
    slider.background = eng::Color::rgb(200, 30, 30);
    auto& health = hpBar.add<HealthBar>();
    health.slider = slider.ref<eng::Slider>();
    health.Can = ctlRef;
    eng::GameObject& hpScore = ui::node(w, "HpScore", nullptr, {438, 52}, {120, 16}, 10);
    auto& hpText = ui::addText(hpScore, "", 15, kWhite, 0, 1);

    // The sound switch.
    eng::GameObject& zvuk = ui::node(w, "Zvuk", nullptr, {588, 342}, {24, 22}, 15);
    ui::addImage(zvuk, "sound_on", kWhite);
    // The click needs a target, but this one makes no use of the controller it is handed: the
    // switch works on the sound setting itself.
    ui::onClick(zvuk, ctlRef, [](GlobalController&) { flipSoundSwitch(kStorySoundTones); });

    b.dialog = &dialog;
    b.dialogText = &dialogText;
    b.hpText = &hpText;
    b.zvuk = &zvuk;
}

// The defeat screen and the ending's slides and text box.
void buildStoryEndScreens(eng::World& w, StoryBuild& b) {
    const StoryScene& look = b.look;
    const char* kLabels = b.look.labels;
    eng::Ref<GlobalController> ctlRef = b.ctlRef;
    Ending& ending = *b.ending;
    eng::Ref<AudioManagare> sdRef = b.sdRef;
    // The defeat screen.
    eng::GameObject& over = ui::node(w, "GameOver", nullptr, {320, 180}, {640, 360}, 300);
    ui::addImage(over, "", kBlack);
    hitmap::addToDefeatScreen(over, 305);
    // The screen takes presses from the battle's buttons underneath; a press
    // on it is still a tap toward the video.
    auto& overSurface = over.add<eng::Button>();
    // The surface is there for taps alone, so it is kept out of the focus that moves between real
    // buttons.
    overSurface.focusable = false;
    overSurface.leavesTap = true;
    ui::addImage(ui::node(w, "BrokenHeart", &over, {320, 250}, {54, 45}, 301), "heart_broken", kWhite);
    eng::GameObject& overTitle = ui::node(w, "GameOverTitle", &over, {320, 310}, {400, 40}, 301);
    ui::localText(overTitle, kLabels, "defeat_title", 30, kWhite);
    eng::GameObject& newQwote = ui::node(w, "NewQwote", &over, {320, 160}, {520, 70}, 301);
    ui::addText(newQwote, "", 16, kWhite, 0, 2);
    defeatButton(w, over, kLabels, "ToMenu", 220, "to_menu", ctlRef, [](GlobalController& c) { c.ToMenu(); });
    // The click outlives the StoryScene, which goes when the build returns, so it holds its own
    // copy of the name.
    std::string restart = look.restart;
    defeatButton(w, over, kLabels, "Restart", 420, "restart", ctlRef,
                 [restart](GlobalController& c) { c.ToRestart(restart); });
    // Hidden once its contents are built; the heart, title, line and both buttons are its children
    // and go with it.
    over.setActive(false);

    // The ending's slides and its text box.
    for (size_t i = 0; i < look.slides.size(); ++i) {
        // A slide without an order of its own gets 202, so slideOrders may be shorter than slides
        // or empty.
        int order = i < look.slideOrders.size() ? look.slideOrders[i] : 202;
        eng::GameObject& s = ui::node(w, "Slide" + std::to_string(i), nullptr, {320, 180}, {640, 360}, order);
        ui::addImage(s, look.slides[i], kWhite);
        // backdrop is an index into the slides; a value that matches none, such as -1, leaves the
        // show without a tap surface.
        if (int(i) == look.backdrop) {
            // Taps on the show must not reach the battle's buttons underneath,
            // yet they move the ending on.
            auto& swallow = s.add<eng::Button>();
            swallow.focusable = false;
            swallow.leavesTap = true;
        }
        s.setActive(false);
        // Added in the order of look.slides, so an index into Slide is the same as one into that
        // list.
        ending.Slide.push_back(s.ref());
    }
    eng::GameObject* endFrame = nullptr;
    if (look.framedEndText) {
        endFrame = &ui::node(w, "EndFrame", nullptr, {320, 62}, {580, 96}, 209);
        ui::addImage(*endFrame, "", kBlack);
        ui::outline(w, *endFrame, {580, 96}, 3, 209, kWhite);
    }
    eng::GameObject& endText = ui::node(w, "EndText", endFrame, {320, 62}, {560, 84}, 210);
    ui::addText(endText, "", 16, kWhite, 0, 2);
    // Hide just the outermost object. With a frame the text is its child and must stay active
    // itself, or showing the frame would leave it empty; without one the text is hidden directly.
    if (endFrame) endFrame->setActive(false);
    else endText.setActive(false);
    ending.Qwote = endText.ref();
    // Stays unset when the ending's text has no frame.
    if (endFrame) ending.Qwote2 = endFrame->ref();
    ending.Sd = sdRef;

    b.over = &over;
}

// The English labels of the fight interface and the debug panel.
void buildStoryLabelsAndDebug(eng::World& w, StoryBuild& b) {
    const char* kLabels = b.look.labels;
    eng::Ref<GlobalController> ctlRef = b.ctlRef;
    eng::GameObject& fightUi = *b.fightUi;
    eng::GameObject& ru = *b.ru;
    eng::GameObject& en = *b.en;
    const std::vector<eng::GameObject*>& acts = b.acts;
    const std::vector<std::string>& actEng = b.actEng;
    // English labels of the fight interface.
    auto& tr = fightUi.add<TranslateFightUi>();
    tr.Can = ctlRef;
    tr.ButtonRu = ru.ref();
    tr.ButtonENG = en.ref();
    // The order has to match ActEng, which is paired with it by index. Sukhar below is a single
    // word, put on every food button.
    for (eng::GameObject* a : acts) tr.ActButton.push_back(a->ref());
    tr.ActEng = actEng;
    tr.Sukhar = line(kLabels, "food", Variant::english());

    // The debug panel.
    eng::GameObject& beta = ui::node(w, "Beta", nullptr, {72, 336}, {136, 42}, 400);
    ui::addImage(beta, "", eng::Color::rgb(20, 20, 60, 220));
    auto& betaC = beta.add<Beta>();
    betaC.Can = ctlRef;
    auto& counter = ui::addText(ui::node(w, "BetaCounter", &beta, {72, 347}, {130, 16}, 401), "", 12, kWhite);
    betaC.Counter = counter.ref<eng::Text>();
    eng::GameObject& heal = ui::node(w, "BetaHeal", &beta, {40, 326}, {60, 16}, 401);
    ui::addImage(heal, "", eng::Color::rgb(40, 120, 40));
    // The language is read while the scene is built, unlike the ACT labels, which wait for
    // TranslateFightUi::Start.
    ui::addText(heal, line(kLabels, "beta_heal", Variant{keys::rus()}), 11, kWhite);
    eng::Ref<Beta> betaRef = betaC.ref<Beta>();
    ui::onClick(heal, betaRef, [](Beta& b) { b.Heal(); });
    eng::GameObject& skip = ui::node(w, "BetaSkip", &beta, {104, 326}, {60, 16}, 401);
    ui::addImage(skip, "", eng::Color::rgb(120, 60, 40));
    ui::addText(skip, line(kLabels, "beta_skip", Variant{keys::rus()}), 11, kWhite);
    ui::onClick(skip, betaRef, [](Beta& b) { b.AttChanger(); });
    // The panel is built in any case; the setting decides just whether it shows.
    beta.setActive(config().debug);

}

// The controller's references to everything built.
void wireStoryController(StoryBuild& b, eng::GameObject& host) {
    const char* kTable = b.look.table;
    GlobalController& ctl = *b.ctl;
    const std::vector<eng::GameObject*>& acts = b.acts;
    // at() throws when there are fewer than three commands, so a boss's description needs at least
    // three, with check, talk and feed first and in that order.
    eng::GameObject& check = *acts.at(0);
    eng::GameObject& talk = *acts.at(1);
    // Check, Talk and Feed are the ones the menu wires by their place.
    eng::GameObject& feed = *acts.at(2);
    ctl.Butons.clear();
    // Keeps the menu's order: FIGHT, ACT, ITEM, MERCY.
    for (eng::GameObject* m : b.menuButtons) ctl.Butons.push_back(m->getRef<eng::Button>());
    ctl.NewLine = b.phrases->ref<ForPhrases>();
    // Disable gathers what the battle starts without: the ACT commands, the food, the mercy button
    // and the speech bubble. A boss with five commands gives 5 + 5 + 1 + 1 = 12 entries. A new
    // panel button has to be added here to start hidden.
    ctl.Disable = {check.ref(), feed.ref(), talk.ref()};
    for (size_t i = 3; i < acts.size(); ++i) ctl.Disable.push_back(acts[i]->ref());
    for (auto& f : b.food) ctl.Disable.push_back(f);
    ctl.Disable.push_back(b.spare->ref());
    ctl.Disable.push_back(b.dialog->ref());
    ctl.Qwote = b.qwote->ref();
    ctl.BSpare = b.spare->ref();
    // The talk button is shown apart from the others (not before the first turn).
    ctl.Act = {check.ref(), feed.ref()};
    // With five commands Act holds four: check, feed and the last two. Talk is kept in Talke
    // instead.
    for (size_t i = 3; i < acts.size(); ++i) ctl.Act.push_back(acts[i]->ref());
    ctl.Panel = b.panel->ref();
    ctl.cherta = b.bar->ref();
    ctl.keepFloor(b.floor);
    ctl.Meal = b.food;
    // bossFigure() hands this object to the attacks unless the description sets figureIsBoss.
    ctl.description.figures.Vurdal = b.boss->ref();
    ctl.HpScore = b.hpText->ref<eng::Text>();
    ctl.FDisable = {b.panel->ref(), b.qwote->ref()};
    ctl.WavesContr = host.ref();
    ctl.DialogText = b.dialogText->ref();
    ctl.Dialog = b.dialog->ref();
    // The number before the first turn: DIO answers it with the opening exchange if the boss has
    // one.
    ctl.AttNum = -1;
    ctl.Miss = b.miss->ref();
    ctl.Chertabg = b.field->ref();
    ctl.GameOver = b.over->ref();
    ctl.Sd = b.sdRef;
    // The Russian lines are the starting set; ForPhrases::Start replaces them for an English
    // player when it has English ones.
    ctl.DeathNote = lines(kTable, "death", Variant::russian());
    ctl.Talke = talk.ref();
    ctl.description.figures.Skins = {sprite(b.look.figureSprite)};
    // Runs after the last entry has been added, since anything put in the list later would stay
    // visible.
    for (const eng::ObjRef& o : ctl.Disable) setActive(o, false);
}

}  // namespace

// The order matters: the sound manager comes before the field, whose bar and box use it; the
// controller before the menu, whose clicks and ACT buttons depend on it; the wiring last, when all
// it refers to exists. look is taken by value because its boss description is moved out.
StoryParts buildStoryBattle(eng::World& w, StoryScene look) {
    StoryBuild b;
    b.look = std::move(look);
    AudioManagare& sd = addAudioManagare(w);
    b.sd = &sd;
    b.sdRef = sd.ref<AudioManagare>();
    buildStoryField(w, b);

    // The controller and its phrase tables.
    eng::GameObject& canvas = w.create("Canvas");
    auto& ctl = canvas.add<GlobalController>();
    // Comes after buildStoryField, which still reads look.boss.box, and before buildStoryMenu,
    // which reads the ACT commands from the controller.
    ctl.setBoss(std::move(b.look.boss));
    eng::Ref<GlobalController> ctlRef = ctl.ref<GlobalController>();
    auto& phrases = canvas.add<ForPhrases>();
    // Has to be done before the component's Start, which copies the lists for the chosen language.
    phrases.load(b.look.table);
    phrases.Can = ctlRef;
    auto& ending = canvas.add<Ending>();
    auto& music = canvas.add<eng::AudioSource>();
    music.clip = game::music(b.look.music);
    music.loop = true;
    music.volume = 0.6f;

    b.canvas = &canvas;
    b.ctl = &ctl;
    b.ctlRef = ctlRef;
    b.phrases = &phrases;
    b.ending = &ending;
    buildStoryMenu(w, b);
    buildStoryHud(w, b);
    buildStoryEndScreens(w, b);
    buildStoryLabelsAndDebug(w, b);

    // The attack host.
    eng::GameObject& host = w.create("Attacker");
    host.transform.localPosition = b.look.host;
    host.add<eng::AudioSource>();

    // Keys and gamepad: the four commands in a row, the sound switch above them.
    auto& keys = canvas.add<BattleKeys>();
    keys.Can = ctlRef;
    // The commands form one list and the panels' buttons another, with ACT, food and mercy
    // together whether they show or not. All is filled in before wire(); a button added to a panel
    // has to join its list here as well.
    for (eng::GameObject* m : b.menuButtons) keys.Commands.push_back(m->getRef<eng::Button>());
    for (eng::GameObject* o : b.acts) keys.Panel.push_back(o->getRef<eng::Button>());
    for (auto& f : b.food) keys.Panel.push_back(f->getRef<eng::Button>());
    keys.Panel.push_back(b.spare->getRef<eng::Button>());
    keys.Sound = b.zvuk->getRef<eng::Button>();
    keys.wire();

    wireStoryController(b, host);

    // Pointers for the caller's own additions. They outlive the StoryBuild because the world holds
    // the objects.
    StoryParts parts;
    parts.ctl = &ctl;
    parts.ending = &ending;
    parts.sd = &sd;
    parts.box = b.floor.box;
    parts.heart = b.floor.heart;
    parts.figure = b.boss;
    parts.host = &host;
    return parts;
}

// The first boss's battle. The attacks are optional: without them the scene is complete but the
// description gets no turns from here.
GlobalController& buildStoryBoss1With(eng::World& w, const Boss1SceneOptions& opt) {
    StoryScene look;
    look.boss = boss1Description();
    look.slides = {"ending_beaten",   "ending_bench",    "ending_cap",      "ending_yard",
                   "ending_curtain1", "ending_curtain2", "ending_curtain3", "ending_frame",
                   "ending_calm",     "ending_smile",    "ending_friends"};
    // Paired with the slides by index. The backdrop, slide 3, lies lowest at 200, most slides
    // share 202, the frame is above them at 204, and the three curtains cover all at 206 to 208.
    look.slideOrders = {202, 202, 202, 200, 206, 207, 208, 204, 202, 202, 202};
    look.backdrop = 3;
    StoryParts p = buildStoryBattle(w, look);
    GlobalController& ctl = *p.ctl;
    eng::GameObject& host = *p.host;
    BattleBox& box = p.box;
    HeartController& heart = *p.heart;
    eng::GameObject& boss = *p.figure;
    eng::Ref<AudioManagare> sdRef = p.sd->ref<AudioManagare>();
    if (opt.attacks) {
        Boss1Setup s;
        s.canvas = ctl.ref<eng::Component>();
        s.sd = sdRef;
        s.bigPlane = box.plane->ref();
        s.heart = heart.gameObject().ref();
        s.vurdal = boss.ref();
        // The palette comes from the controller, so the attacks use the same orange and cyan as
        // the rest of the battle.
        s.orange = ctl.Orange;
        s.cyan = ctl.Cyan;
        TurnTable turns;
        addBoss1Attacks(w, host, s, turns);
        // The turns go to the controller's description, once addBoss1Attacks has filled the table.
        // Filling look.boss at this point would change nothing, as the battle was built from a
        // copy of look.
        ctl.description.fill(turns);
    }
    addPauseOverlay(w);
    return ctl;
}

void buildStoryBoss1(eng::World& w) { buildStoryBoss1With(w, {}); }

}  // namespace game
