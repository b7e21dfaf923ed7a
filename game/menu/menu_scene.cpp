// The main menu scene (build index 0, "SampleScene").
#include <cmath>
#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/comfort.h"
#include "game/frontend/comfort_panel.h"
#include "game/frontend/display_panel.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/volume_panel.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/service_views.h"
#include "game/game.h"
#include "game/heart/audio_manager.h"
#include "game/practice/practice_panel.h"
#include "game/replays/replays.h"
#include "game/scenes.h"
#include "game/sound_recipes.h"
#include "game/text.h"

namespace game {

namespace {

// Menu sounds by what a button does.
constexpr int kSelect = 3;
constexpr int kOpen = 16;
constexpr int kToggleOn = 17;
constexpr int kToggleOff = 18;
constexpr int kChoose = 5;

// Draw orders of the three layers: the main screen at 0, the panels over it at 10, the language
// question over both at 50.
constexpr int kBase = 0;
// Panels after the three of the left column.
constexpr int kSettingsPanel = 0;
// The panel constants are positions in MainMenu's Panels, so buildMainMenu has to push the panels
// in this order: settings, records, about, practice, comfort, volume, display, replays. The about
// panel, number 2, has no constant and is opened through the loop index of its button.
constexpr int kPracticePanel = 3;
constexpr int kComfortPanel = 4;
constexpr int kVolumePanel = 5;
constexpr int kDisplayPanel = 6;
constexpr int kRecordsPanel = 1;
constexpr int kReplaysPanel = 7;
constexpr int kPanel = 10;
constexpr int kLanguage = 50;

// The title box: the heart drifting about inside a little battle box, with
// crumbs of the attacks passing through. Looks only.
class MenuDrift : public eng::ComponentT<MenuDrift> {
public:
    eng::Vec2 centre{};
    eng::Vec2 amplitude{};
    eng::Vec2 speed{};   // radians per real second on each axis
    // Shifts the swing on x by this much and on y by 1.7 times as much. With a sweep it also sets
    // the starting place, as a share of span.
    float phase = 0;
    float sweep = 0;     // > 0: slides left to right across `span`, wrapping
    // Must be above 0 whenever sweep is, because fmod by 0 gives NaN.
    float span = 0;

    // The place is worked out from the clock alone and nothing is added up between frames, so the
    // frame rate does not change the path.
    void Update() override {
        float t = float(eng::world().realTime());
        eng::Vec3 p{centre.x + amplitude.x * eng::sin(speed.x * t + phase),
                    centre.y + amplitude.y * eng::sin(speed.y * t + phase * 1.7f), 0};
        // Replaces the swing on x. With centre 432, span 220, sweep 47 and phase 0.33, the start
        // is 322 + 72.6 = 394.6; the object runs on to 542, jumps back to 322 and passes its start
        // again after about 4.7 seconds.
        if (sweep > 0) p.x = centre.x - span / 2 + std::fmod(sweep * t + phase * span, span);
        transform().setPosition(p);
    }
};

const std::string& labelOf(const std::string& key, bool rus) { return line("menu", key, Variant{rus}); }

}  // namespace

// Joins up to three paragraphs with blank lines: the intro, the mode sentences in one run, and the
// outro. With no mode registered, the middle paragraph goes together with its blank line.
std::string aboutText(const eng::SceneRegistry& reg, bool rus) {
    // One sentence for each mode this build holds, so the text grows with the game.
    std::string modes;
    auto add = [&](bool has, const char* key) {
        if (!has) return;
        if (!modes.empty()) modes += " ";
        modes += labelOf(key, rus);
    };
    // The two story scenes are looked up by build index, the arenas by scene name.
    add(reg.has(1), "about_story");
    add(reg.has(2), "about_boss2");
    add(reg.has(std::string("TimedArena")), "about_timed");
    add(reg.has(std::string("WaveArena")), "about_wave");
    std::string out = labelOf("about_intro", rus);
    if (!modes.empty()) out += "\n\n" + modes;
    return out + "\n\n" + labelOf("about_outro", rus);
}

namespace {

// Carries what the pieces of the menu share while they are built: the world, the menu component to
// fill, a reference to it for the callbacks, and the caption language. It lives only as long as
// buildMainMenu runs, so a callback must not hold on to it. The settings, records and about
// methods each push a panel, so the order of their calls decides the panel numbers.
struct Builder {
    eng::World& w;
    MainMenu& menu;
    eng::Ref<MainMenu> m;
    bool rus;

    // A button that plays its menu sound, then does its job.
    eng::Button& button(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size,
                        int order, const std::string& caption, int font, int sound,
                        std::function<void(MainMenu&)> job) {
        // A local copy for the callback to capture. Naming m inside the lambda would capture this
        // instead, and the builder is gone by the time a button is pressed.
        eng::Ref<MainMenu> mm = m;
        return ui::button(w, name, parent, pos, size, order, caption, font, [mm, sound, job] {
            // A press that comes after the menu object is gone does nothing.
            if (MainMenu* p = mm.get()) {
                p->SoundPlay(sound);
                job(*p);
            }
        });
    }

    eng::Text& caption(const std::string& name, eng::GameObject* parent, eng::Vec2 pos, const std::string& key,
                       int order) {
        return ui::label(w, name, parent, pos, {150, 20}, order, labelOf(key, rus), 12, ui::kWhite, 0);
    }

    // A play button; a scene that is not in this build yet shows "coming soon".
    void playButton(const std::string& name, eng::Vec2 pos, const std::string& key, bool available,
                    std::function<void(MainMenu&)> job) {
        // Made even when the scene is missing, which only disables it. buildMainMenu counts on
        // this when it looks up "Play" for the first focus.
        eng::Button& b = button(name, nullptr, pos, {200, 24}, kBase, labelOf(key, rus), 13, kSelect, std::move(job));
        if (available) return;
        ui::setButtonEnabled(b, false);
        // The ui helpers take screen positions even for a child, so the offset is added to the
        // button's own position.
        ui::label(w, name + "Soon", &b.gameObject(), {pos.x + 60, pos.y - 6}, {72, 10}, kBase,
                  labelOf("coming", rus), 8, ui::kYellow, 2);
    }

    // Does not register the panel: each caller pushes it into menu.Panels itself once it is
    // filled.
    eng::GameObject& panel(const std::string& name, const std::string& titleKey) {
        return ui::menuPanel(w, name, labelOf(titleKey, rus), kPanel);
    }

    eng::Ref<eng::Text> textRef(eng::Text& t) { return t.ref<eng::Text>(); }

    void background() {
        ui::fill(w, "Backdrop", nullptr, {320, 180}, {640, 360}, -20, eng::Color::rgb(10, 8, 18));
        eng::Random& looks = w.looks();
        // These are 46 tries, not 46 stars: one that falls in a kept-clear area is dropped and not
        // drawn again elsewhere.
        for (int i = 0; i < 46; ++i) {
            float x = looks.range(4.0f, 636.0f), y = looks.range(4.0f, 356.0f);
            if ((x < 300 && y > 296) || y < 22) continue;  // keep the title and the hint clean
            // Shade stops at 150, so the blue channel, 30 higher, stays at 180 or below and within
            // the colour range.
            int shade = looks.range(50, 150);
            float s = looks.range(0, 4) == 0 ? 2.0f : 1.0f;
            ui::fill(w, "Star", nullptr, {std::round(x), std::round(y)}, {s, s}, -19,
                     eng::Color::rgb(shade, shade, shade + 30));
        }
    }

    void title() {
        ui::picture(w, "TitleHeart", nullptr, "title_heart", {34, 330}, 1.5f, kBase);
        ui::label(w, "Title", nullptr, {136, 334}, {160, 30}, kBase, labelOf("game_title", rus), 24, ui::kWhite, 0);
        ui::label(w, "Subtitle", nullptr, {136, 312}, {190, 14}, kBase, labelOf("subtitle", rus), 10, ui::kGrey, 0);
    }

    void home() {
        // Shown where the panels open; they cover it.
        eng::GameObject& box = ui::frame(w, "HomeBox", nullptr, {432, 196}, {250, 150}, kBase, 3);
        eng::SpriteId heart = sprite("heart");
        eng::GameObject& h = ui::node(w, "HomeHeart", &box, {432, 196}, ui::spriteSize(heart, 2), kBase);
        h.add<eng::Image>().sprite = heart;
        auto& d = h.add<MenuDrift>();
        d.centre = {432, 196};
        // Keeps the heart's centre within x 362 to 502 and y 156 to 236, well inside the box,
        // which spans 307 to 557 and 121 to 271.
        d.amplitude = {70, 40};
        // Unequal speeds make the path wander over the box instead of tracing one line; at 0.9 and
        // 1.3 it repeats after about 63 seconds.
        d.speed = {0.9f, 1.3f};
        const char* crumbs[] = {"bread", "note", "fly"};
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& c = ui::picture(w, "HomeCrumb", &box, crumbs[i], {432, 196}, 2, kBase);
            auto& cd = c.add<MenuDrift>();
            // Three lanes at y 146, 196 and 246, each swinging by 6, so the crumbs keep to their
            // own heights.
            cd.centre = {432, 146.0f + 50.0f * float(i)};
            cd.amplitude = {0, 6};
            cd.speed = {0, 2.0f + float(i)};
            cd.phase = 0.33f * float(i);
            // Sweeps of 35, 47 and 59 a second, so the crumbs do not travel as a fixed group. The
            // span of 220 keeps their centres between x 322 and 542, within the box.
            cd.sweep = 35.0f + 12.0f * float(i);
            cd.span = 220;
        }
        ui::label(w, "HomeHint", nullptr, {432, 96}, {300, 16}, kBase, labelOf("home_hint", rus), 11, ui::kGrey);
        // The player's own keys, when they are not today's.
        const std::string own = comfort::keysHint(rus);
        ui::label(w, "Controls", nullptr, {432, 13}, {400, 12}, kBase, own.empty() ? labelOf("controls", rus) : own,
                  own.empty() ? 9 : 7, ui::kDim);
    }

    // Each row is a caption on the left and a switch on the right. The switches are built with
    // blank faces, and the menu gets a reference to the text of each one, so a new row needs its
    // reference stored in the menu too or it stays blank.
    void settings() {
        eng::GameObject& p = panel("SettingsPanel", "settings");
        const float cap = 330, btn = 540;
        caption("LanguageCaption", &p, {cap, 286}, "language", kPanel);
        eng::Button& lang = button("Language", &p, {btn, 286}, {150, 24}, kPanel, "", 13, kSelect,
                                   [](MainMenu& mm) { mm.ChLng(); });
        // The switch shows the language on its own face.
        menu.Language = lang.gameObject().getRef<eng::Text>();

        caption("SoundCaption", &p, {cap, 254}, "sound", kPanel);
        eng::Button& snd = button("Sound", &p, {btn, 254}, {150, 24}, kPanel, "", 13, kToggleOn,
                                  [](MainMenu& mm) { mm.Snd(); });
        menu.SndOp = valueLabel("SndOp", snd);

        caption("DifficultyCaption", &p, {cap, 222}, "difficulty", kPanel);
        eng::Button& dif = button("Difficulty", &p, {btn, 222}, {150, 24}, kPanel, "", 13, kSelect,
                                  [](MainMenu& mm) { mm.Dificult(); });
        menu.Dif = valueLabel("Dif", dif);
        eng::Text& op = ui::label(w, "DifOp", &p, {432, 194}, {370, 28}, kPanel, "", 10, ui::kGrey, 1);
        menu.DifOp = op.ref<eng::Text>();

        caption("CultureCaption", &p, {cap, 160}, "culture", kPanel);
        eng::Button& cul = button("Culture", &p, {btn, 160}, {150, 24}, kPanel, "", 13, kToggleOff,
                                  [](MainMenu& mm) { mm.CultureMode(); });
        menu.Culture_Mode_Now = valueLabel("Culture_Mode_Now", cul);
        ui::label(w, "CultureHint", &p, {432, 138}, {370, 14}, kPanel, labelOf("culture_hint", rus), 9, ui::kGrey);

        caption("StickCaption", &p, {cap, 104}, "stick", kPanel);
        eng::Button& st = button("Stick", &p, {btn, 104}, {150, 36}, kPanel, "", 11, kSelect,
                                 [](MainMenu& mm) { mm.JyostikHow(); });
        eng::Ref<eng::Text> how = valueLabel("HowPlay", st);
        how->fontSize = 11;
        // The stored choice, so the switch never looks dead after a restart.
        how->text = labelOf(keys::staticStick() ? "stick_static" : "stick_dynamic", rus);
        menu.HowPlay = how;
        // The comfort options have a panel of their own.
        eng::Button& comfortOpen = button("ComfortOpen", &p, {557, 72}, {120, 18}, kPanel,
                                          line("comfort", "open", Variant{rus}), 11, kOpen,
                                          [](MainMenu& mm) { mm.Button(kComfortPanel); });
        comfortButton = comfortOpen.ref<eng::Button>();
        eng::Button& volumeOpen = button("VolumeOpen", &p, {307, 72}, {120, 18}, kPanel,
                                         line("volume", "open", Variant{rus}), 11, kOpen,
                                         [](MainMenu& mm) { mm.Button(kVolumePanel); });
        volumeButton = volumeOpen.ref<eng::Button>();
        eng::Button& displayOpen = button("DisplayOpen", &p, {432, 72}, {120, 18}, kPanel,
                                          line("display", "open", Variant{rus}), 11, kOpen,
                                          [](MainMenu& mm) { mm.Button(kDisplayPanel); });
        displayButton = displayOpen.ref<eng::Button>();
        ui::label(w, "WindowHint", &p, {432, 46}, {370, 20}, kPanel, labelOf("window_hint", rus), 9, ui::kDim);
        menu.Panels.push_back(p.ref());
    }

    // Empty until settings() has run. buildMainMenu then puts them in PanelButtons at the numbers
    // of the panels they open.
    eng::Ref<eng::Button> comfortButton, volumeButton, displayButton;

    // The value a switch shows, written by the menu, on the switch's face.
    eng::Ref<eng::Text> valueLabel(const std::string& name, eng::Button& b) {
        eng::GameObject& o = b.gameObject();
        // The button's object must carry both a Text and a UIRect, as neither is checked. The new
        // label takes the button's place, size, font size and colour, and the button's own text is
        // then emptied so that the two do not print over each other.
        auto* own = o.get<eng::Text>();
        eng::Text& t = ui::label(w, name, &o, o.transform.position().xy(), o.get<eng::UIRect>()->size, kPanel, "",
                                 own->fontSize, own->color);
        own->text.clear();
        return t.ref<eng::Text>();
    }

    void records() {
        eng::GameObject& p = panel("RecordsPanel", "records");
        menu.RecordVish = ui::label(w, "RecordVish", &p, {432, 292}, {370, 18}, kPanel, "", 12).ref<eng::Text>();
        menu.RecordVish2 = ui::label(w, "RecordVish2", &p, {432, 272}, {370, 18}, kPanel, "", 12).ref<eng::Text>();
        ui::label(w, "TrophiesCaption", &p, {432, 246}, {370, 16}, kPanel, labelOf("trophies", rus), 11, ui::kYellow);
        const std::vector<std::string>& names = lines("menu", "trophy_names", Variant{rus});
        for (int i = 0; i < 8; ++i) {
            // Two rows of four: number 5 falls in column 1 of the lower row, at x 384 and y 138.
            float x = 288.0f + 96.0f * float(i % 4);
            float y = i < 4 ? 208.0f : 138.0f;
            // All trophies are built in the same dim tint. Kuboks keeps the pictures in the order
            // of the names, so picture i belongs to name i.
            eng::GameObject& k = ui::picture(w, std::string("Kubok") + std::to_string(i), &p, "trophy", {x, y}, 2,
                                         kPanel, eng::Color::rgb(96, 96, 108));
            menu.Kuboks.push_back(k.ref());
            // A list with fewer than eight names leaves the remaining labels blank instead of
            // being read past its end.
            std::string n = size_t(i) < names.size() ? names[size_t(i)] : "";
            ui::label(w, std::string("KubokName") + std::to_string(i), &p, {x, y - 26}, {94, 12}, kPanel, n, 9,
                      ui::kGrey);
        }
        achievementsButton = button("Achievements", &p, {336, 58}, {176, 26}, kPanel, labelOf("achievements", rus), 12,
                                    kOpen, [](MainMenu& mm) { mm.Achiev(); })
                                 .ref<eng::Button>();
        button("Leaderboards", &p, {528, 58}, {176, 26}, kPanel, labelOf("leaderboards", rus), 12, kOpen,
               [](MainMenu& mm) { mm.LeaderBord(); });
        replaysButton = button("Replays", &p, {432, 90}, {176, 26}, kPanel, line("replays", "replays", Variant{rus}),
                               12, kOpen, [](MainMenu& mm) { mm.Button(kReplaysPanel); })
                            .ref<eng::Button>();
        menu.Panels.push_back(p.ref());
    }

    // Set by records(): the first is paired with the replays panel in PanelButtons, the second is
    // where the focus starts on the records panel.
    eng::Ref<eng::Button> replaysButton, achievementsButton;

    void about() {
        eng::GameObject& p = panel("AboutPanel", "about");
        ui::label(w, "AboutText", &p, {432, 200}, {370, 200}, kPanel, aboutText(w.scenes(), rus), 11, ui::kWhite, 0);
        // No address of our own yet: the link shows only when the build names one.
        const std::string& url = config().siteUrl;
        if (!url.empty()) {
            menu.Urls.push_back(url);
            // The callback captures url by value, so it owns a copy of the string and does not
            // depend on the configuration it was read from.
            button("Site", &p, {432, 58}, {300, 24}, kPanel, url, 11, kSelect,
                   [url](MainMenu& mm) { mm.Perehod(url); });
        }
        menu.Panels.push_back(p.ref());
    }

    // The shield covers the whole menu at the highest order used here. It is built hidden, and the
    // menu keeps the reference through which it can be shown.
    void languageChoice() {
        eng::GameObject& root = ui::shield(w, "LanguageChoose", nullptr, kLanguage);
        ui::frame(w, "LanguageBox", &root, {320, 180}, {330, 150}, kLanguage, 3);
        ui::label(w, "LanguageQuestion", &root, {320, 218}, {300, 44}, kLanguage,
                  labelOf("language_question", rus), 14);
        ui::picture(w, "LanguageHeart", &root, "heart", {320, 180}, 2, kLanguage);
        // Changer takes 1 for Russian and 0 for English.
        button("Russian", &root, {250, 142}, {120, 28}, kLanguage, labelOf("russian", rus), 14, kChoose,
               [](MainMenu& mm) { mm.Changer(1); });
        button("English", &root, {390, 142}, {120, 28}, kLanguage, labelOf("english", rus), 14, kChoose,
               [](MainMenu& mm) { mm.Changer(0); });
        root.setActive(false);
        menu.LanguageChoose = root.ref();
    }
};

}  // namespace

// The order of the steps matters. The menu component comes first, because the builder and its
// callbacks refer to it. All panels are then pushed in the order of their constants, and only
// after that can the back links be sized and the focus scopes added. That loop hides every panel,
// so the one to reopen is chosen after it: a practice result comes first, then a return from a
// replay, then a language switch, and once one applies the later ones are not asked.
void buildMainMenu(eng::World& w) {
    bool rus = keys::rus();
    AudioManagare& sd = addAudioManagare(w);

    eng::GameObject& music = w.create("MenuMusic");
    auto& src = music.add<eng::AudioSource>();
    // Qualified because the local object named music hides the function of that name.
    src.clip = game::music("menu");
    src.volume = kMusicVolume;
    src.loop = true;
    src.playOnStart = true;

    eng::GameObject& root = w.create("MainMenu");
    MainMenu& menu = root.add<MainMenu>();
    menu.sd = sd.ref<AudioManagare>();
    menu.Gold = eng::Color::rgb(255, 200, 40);
    // The menu gets its texts in both languages, while the captions built below are in the current
    // one only.
    menu.RuText = lines("menu", "Text", Variant::russian());
    menu.EngText = lines("menu", "Text", Variant::english());
    // The values follow Builder's member order: world, menu, reference, language, then the five
    // button references, which start empty until settings() and records() fill them.
    Builder b{w, menu, menu.ref<MainMenu>(), rus, {}, {}, {}, {}, {}};

    b.background();
    b.title();
    b.home();

    const eng::SceneRegistry& reg = w.scenes();
    // Each mode gets its row whether or not its scene exists; the registry only decides if it can
    // be pressed.
    b.playButton("Play", {118, 270}, "play", reg.has(1), [](MainMenu& mm) { mm.Play(); });
    b.playButton("Play2", {118, 242}, "play2", reg.has(2), [](MainMenu& mm) { mm.Play2(); });
    b.playButton("PlayTimed", {118, 214}, "play_timed", reg.has(std::string("TimedArena")),
                 [](MainMenu& mm) { mm.LevelLoaf("TimedArena"); });
    b.playButton("PlayWave", {118, 186}, "play_wave", reg.has(std::string("WaveArena")),
                 [](MainMenu& mm) { mm.LevelLoaf("WaveArena"); });
    const char* panelNames[] = {"Settings", "Records", "About"};
    const char* panelKeys[] = {"settings", "records", "about"};
    // The index is the panel number as well as the place in PanelButtons, so the names must stay
    // in the order settings, records, about. The buttons go down from y 126 to 98 and 70.
    for (int i = 0; i < 3; ++i) {
        eng::Button& pb = b.button(panelNames[i], nullptr, {118, 126.0f - 28.0f * float(i)}, {200, 24}, kBase,
                                   labelOf(panelKeys[i], rus), 13, kOpen, [i](MainMenu& mm) { mm.Button(i); });
        menu.PanelButtons.push_back(pb.ref<eng::Button>());
    }
    eng::Button& practiceButton =
        b.button("Practice", nullptr, {118, 158}, {200, 24}, kBase, line("practice", "practice", Variant{rus}), 13,
                 kOpen, [](MainMenu& mm) { mm.Button(kPracticePanel); });
    // Pushed after the loop to land at 3, the number of the practice panel, although the button
    // stands above the other three on screen.
    menu.PanelButtons.push_back(practiceButton.ref<eng::Button>());
    eng::Button& speaker = b.button("SoundIcon", nullptr, {30, 28}, {34, 30}, kBase, "", 10, kToggleOn,
                                    [](MainMenu& mm) { mm.RptContr(); });
    eng::GameObject& icon = ui::picture(w, "SoundIconImage", &speaker.gameObject(), "sound_off", {30, 28}, 1.5f, kBase);
    menu.SoundIcon = icon.getRef<eng::Image>();

    // These calls push panels 0, 1 and 2, and the first two also fill the button references that
    // are read further down.
    b.settings();
    b.records();
    b.about();
    // Taken once and kept, because it is needed twice: to fill the practice panel and, at the end,
    // to decide whether to reopen it.
    std::optional<practice::Result> last = practice::takeResult();
    menu.Panels.push_back(practice::buildPracticePanel(w, rus, last).ref());
    menu.Panels.push_back(buildComfortPanel(w, rus).ref());
    // Closing the comfort panel by the back key gives the focus to its button in the settings.
    menu.PanelButtons.push_back(b.comfortButton);
    // The volume panel plays its sounds through this reference, which is tested at each call in
    // case the menu is gone.
    eng::Ref<MainMenu> mm = menu.ref<MainMenu>();
    menu.Panels.push_back(buildVolumePanel(w, rus, [mm](int n) {
                              if (MainMenu* m = mm.get()) m->SoundPlay(n);
                          }).ref());
    menu.PanelButtons.push_back(b.volumeButton);
    menu.Panels.push_back(buildDisplayPanel(w, rus).ref());
    menu.PanelButtons.push_back(b.displayButton);
    // Number 7 in both lists, so the panel and its button still match in position.
    menu.Panels.push_back(replays::buildReplaysPanel(w, rus).ref());
    menu.PanelButtons.push_back(b.replaysButton);
    // The back key from the comfort, volume and display panels returns to the settings they open from.
    menu.PanelBack.assign(menu.Panels.size(), -1);
    // Panels left at -1 have no parent panel to go back to. The list takes its length from Panels,
    // so these links can be set only after the last panel is pushed.
    menu.PanelBack[kComfortPanel] = kSettingsPanel;
    menu.PanelBack[kVolumePanel] = kSettingsPanel;
    menu.PanelBack[kDisplayPanel] = kSettingsPanel;
    menu.PanelBack[kReplaysPanel] = kRecordsPanel;
    // Each panel, and the main screen under them, opens with the keyboard on it.
    for (auto& p : menu.Panels)
        if (eng::GameObject* o = p.get()) {
            // Added to every panel here, so the records panel can fetch its scope below without a
            // check.
            o->add<eng::FocusScope>().modal = false;
            o->setActive(false);
        }
    // The records open on their own buttons, the replays' one above them coming after.
    if (eng::GameObject* r = menu.Panels[kRecordsPanel].get()) r->get<eng::FocusScope>()->first = b.achievementsButton;
    auto& home = root.add<eng::FocusScope>();
    home.modal = false;
    // The result of find is not checked: the button named "Play" has to exist by now, even if
    // disabled.
    home.first = w.find("Play")->getRef<eng::Button>();
    // Back from a practice: on the practice panel again.
    if (last) menu.Button(kPracticePanel);
    // Back from watching a replay: on the list again.
    else if (replays::takeReturn()) menu.Button(kReplaysPanel);
    // Back from a language switch: on the same panel, in the other language.
    else if (int again = MainMenu::takeReopened(w); again >= 0) menu.Button(again);
    // Comes after the loop that gives panels their focus scopes, and is not part of Panels, so it
    // has no panel number or back link.
    b.languageChoice();
    hookServiceViews();
}

}  // namespace game
