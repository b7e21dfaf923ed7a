/*
 * Runs the main menu on a pattern of store, then show: each setting handler writes its preference
 * and updates its own label in the same call. Start picks one of the two language tables into
 * Text, and later labels are read from it by fixed slot number, so the slot order of both tables
 * must match the numbers used here. A language change reloads the scene instead, and a short-lived
 * static note carries the open panel across that reload. Panels are tracked by one number, numed,
 * which the buttons and the back key both change through Button.
 */
#include "game/frontend/main_menu.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/service_views.h"
#include "game/frontend/services.h"
#include "game/frontend/url_open.h"
#include "game/heart/audio_manager.h"
#include "game/text.h"

namespace game {

namespace {

eng::Ref<MainMenu>& liveRef() {
    static eng::Ref<MainMenu> r;
    return r;
}

// The panel a language switch was made from: the menu it reloads opens it
// again. Good only for the load that very tick asked for.
struct Reopen {
    // Only compared by address, never followed, so a stale pointer here does no harm.
    const eng::World* world = nullptr;
    uint64_t tick = 0;
    int panel = -1;
};
Reopen& reopen() {
    static Reopen r;
    return r;
}

// Labels in the menu's language.
const std::string& label(const char* key) { return line("menu", key, Variant{keys::rus()}); }
constexpr int kFocusMove = 1;
constexpr int kBack = 4;

bool arrowPressed(const eng::Input& in) {
    for (eng::Key k : {eng::Key::Left, eng::Key::Right, eng::Key::Up, eng::Key::Down, eng::Key::PadLeft,
                       eng::Key::PadRight, eng::Key::PadUp, eng::Key::PadDown})
        if (in.keyPressed(k)) return true;
    return false;
}

}  // namespace

MainMenu* MainMenu::live() { return liveRef().get(); }

// Reads the note and clears it at once, so one switch reopens a panel at most once. If ChLng ran
// at tick 500 with panel 2 open, a call for the same world at tick 500 gives 2; at tick 501, or on
// a second call, it gives -1.
int MainMenu::takeReopened(const eng::World& w) {
    Reopen r = reopen();
    reopen() = {};
    return r.world == &w && r.tick == w.tickCount() ? r.panel : -1;
}

// A slot past the end of Text gives an empty string, so a short table shows a blank label instead
// of reading out of bounds. The reference for a real slot holds only until Text is assigned again.
const std::string& MainMenu::entry(size_t i) const {
    static const std::string none;
    return i < Text.size() ? Text[i] : none;
}

void MainMenu::setText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* p = t.get()) p->text = s;
}

void MainMenu::showSound() {
    // The same exact comparison as in switchSound, so the label and the switch agree that a volume
    // such as 0.5 is off.
    bool on = eng::audio().masterVolume() == 1.0f;
    setText(SndOp, entry(on ? 7 : 8));
    if (eng::Image* i = SoundIcon.get()) {
        i->sprite = sprite(on ? "sound_on" : "sound_off");
        i->color = on ? ui::kWhite : ui::kGrey;
    }
}

void MainMenu::Start() {
    liveRef() = ref<MainMenu>();
    Prefs& p = prefs();
    // The scene played before may have left time slowed or frozen.
    eng::world().setTimeScale(1);
    // Must come before the first entry() below, which reads from Text.
    Text = keys::rus() ? RuText : EngText;
    // "Was" is stored with the choice itself, so quitting at the choice asks again next time.
    if (p.GetInt(keys::kWas, 0) == 0)
        if (eng::GameObject* l = LanguageChoose.get()) l->setActive(true);
    eng::audio().setMasterVolume(keys::soundOn(keys::FreshSound::Quiet) ? 1.f : 0.f);
    setText(RecordVish, entry(0) + p.GetString(keys::kRec, "00:00"));
    setText(RecordVish2, entry(9) + std::to_string(p.GetInt(keys::kRNS, 0)));
    Kubki();
    // Each difficulty owns a pair of slots: 2 uses 1 and 2, 0 uses 3 and 4, 1 uses 5 and 6.
    // Dificult uses the same pairs, so change both together.
    if (keys::difficulty() == 2) {
        setText(Dif, entry(1));
        setText(DifOp, entry(2));
    } else if (keys::difficulty() == 0) {
        setText(Dif, entry(3));
        setText(DifOp, entry(4));
    } else if (keys::difficulty() == 1) {
        setText(Dif, entry(5));
        setText(DifOp, entry(6));
    }
    showSound();
    setText(Language, line("menu", "language_name", Variant{keys::rus()}));
    setText(Culture_Mode_Now, entry(keys::cultured() ? 7 : 8));
    services().Activate();
    // The callback captures nothing from the menu, so it does not need the menu to exist when the
    // answer arrives.
    services().SignIn([](bool ok) { prefs().SetInt(keys::kGp, ok ? 1 : 0); });
}

void MainMenu::Update() {
    eng::World& w = eng::world();
    eng::GameObject* l = LanguageChoose.get();
    // A service screen handles its own keys; the first run must end in a
    // choice, so there is no way back from the language question.
    const bool held = openServiceScreen(w) || (l && l->activeSelf());
    if (!held && ui::backPressed(w.input()) && numed >= 0) {
        SoundPlay(kBack);
        // Kept before Button changes numed, because the focus below belongs to the panel being
        // left.
        size_t open = size_t(numed);
        int back = open < PanelBack.size() ? PanelBack[open] : -1;
        // Passing numed itself closes the panel, since Button treats a repeated number as a
        // toggle. With panel 3 open, a PanelBack of 1 leads to Button(1) and shows panel 1; a
        // PanelBack of -1 leads to Button(3), which hides everything.
        Button(back >= 0 ? back : numed);
        if (open < PanelButtons.size()) {
            if (eng::Button* b = PanelButtons[open].get()) w.setFocus(b);
        }
    }
    // The blip follows the player's moves, not a screen that opens on its button.
    eng::Button* f = w.focusVisible() ? w.focusedButton() : nullptr;
    if (f && f != lastFocus_.get() && arrowPressed(w.input())) SoundPlay(kFocusMove);
    // Recorded even when no blip played. Otherwise a focus change made by other means would still
    // count as new and blip on a later arrow press that moved nothing.
    lastFocus_ = f ? f->ref<eng::Button>() : eng::Ref<eng::Button>();
}

void MainMenu::Changer(int Rus) {
    Prefs& p = prefs();
    {
        // The first run ends here, in one write: the language, the first-run
        // mark and the sound (on, unless set already), so every scene agrees.
        Prefs::Group firstRun(p);
        p.SetInt(keys::kRus, Rus == 1 ? 1 : 0);
        p.SetInt(keys::kWas, 1);
        if (!p.has(keys::kSnd)) p.SetInt(keys::kSnd, 1);
    }
    Text = Rus == 1 ? RuText : EngText;
    if (eng::GameObject* l = LanguageChoose.get()) l->setActive(false);
    // Scene 0 is this menu, so its Start runs again and reads the language just stored.
    eng::world().loadScene(0);
}

void MainMenu::ChLng() {
    const bool was = keys::rus();
    setText(Language, line("menu", "language_name", Variant{!was}));
    prefs().SetInt(keys::kRus, was ? 0 : 1);
    eng::World& w = eng::world();
    // numed is -1 when no panel is open, which takeReopened passes on as nothing to reopen.
    reopen() = {&w, w.tickCount(), numed};
    w.loadScene(0);
}

void MainMenu::Snd() {
    switchSound();
    showSound();
}

void MainMenu::RptContr() {
    switchSound();
    showSound();
}

void MainMenu::CultureMode() {
    if (keys::cultured()) {
        prefs().SetInt(keys::kCulM, 0);
        // Slots 7 and 8 are the on and off words, shared with the sound label.
        setText(Culture_Mode_Now, entry(8));
    } else {
        prefs().SetInt(keys::kCulM, 1);
        setText(Culture_Mode_Now, entry(7));
    }
}

// Steps through 1, 2, 0 and back to 1, writing the new value and its pair of labels together.
void MainMenu::Dificult() {
    switch (prefs().GetInt(keys::kDf, 1)) {
    case 1:
        prefs().SetInt(keys::kDf, 2);
        setText(Dif, entry(1));
        setText(DifOp, entry(2));
        break;
    case 2:
        prefs().SetInt(keys::kDf, 0);
        setText(Dif, entry(3));
        setText(DifOp, entry(4));
        break;
    case 0:
        prefs().SetInt(keys::kDf, 1);
        setText(Dif, entry(5));
        setText(DifOp, entry(6));
        break;
    default: break;  // a value the menu does not know is left as it is
    }
}

void MainMenu::JyostikHow() {
    if (keys::staticStick()) {
        // Names the mode being switched to, not the one just read.
        setText(HowPlay, label("stick_dynamic"));
        prefs().SetInt(keys::kJH, 0);
    } else {
        setText(HowPlay, label("stick_static"));
        prefs().SetInt(keys::kJH, 1);
    }
}

// Hides all panels before showing one, so two are never open together. With panel 2 open,
// Button(2) leaves none and sets numed to -1, while Button(0) swaps panel 2 for panel 0.
void MainMenu::Button(int num) {
    for (auto& p : Panels)
        if (eng::GameObject* o = p.get()) o->setActive(false);
    if (num == numed) {
        numed = -1;
        return;
    }
    if (num >= 0 && size_t(num) < Panels.size())
        if (eng::GameObject* o = Panels[size_t(num)].get()) o->setActive(true);
    numed = num;
}

void MainMenu::Play() { eng::world().loadScene(1); }

void MainMenu::Play2() { eng::world().loadScene(2); }

void MainMenu::LevelLoaf(const std::string& Name) { eng::world().loadScene(Name); }

void MainMenu::Perehod(const std::string& urls) {
    bool configured = false;
    for (const std::string& u : Urls)
        if (u == urls) configured = true;
    // Both tests must pass: an exact match with a listed address, and the https scheme at the very
    // start, since rfind from position 0 can match nowhere else.
    if (!configured || urls.rfind("https://", 0) != 0) {
        eng::logLine("Perehod: refused to open '" + urls + "'");
        return;
    }
    openUrl(urls);
}

void MainMenu::SoundPlay(int n) {
    if (AudioManagare* s = sd.get()) s->SoundPlay(n);
}

void MainMenu::Achiev() {
    // The achievements screen waits for the sign-in's answer, and a failed sign-in shows nothing.
    services().SignIn([](bool ok) {
        if (ok) services().ShowAchievementsUI();
    });
}

void MainMenu::LeaderBord() { services().ShowLeaderboardUI(); }

void MainMenu::Kubki() {
    // Slot i of Kuboks belongs to key i of kTrophies, so reordering either one would gild the
    // wrong trophy. The loop ends at the shorter list, and unearned trophies keep the colour the
    // scene gave them.
    for (size_t i = 0; i < std::size(keys::kTrophies) && i < Kuboks.size(); ++i) {
        if (prefs().GetInt(keys::kTrophies[i], 0) != 1) continue;
        if (eng::GameObject* k = Kuboks[i].get())
            if (auto* img = k->get<eng::Image>()) img->color = Gold;
    }
}

void onApplicationQuit() {
    if (!MainMenu::live()) return;
    services().SignOut();
    prefs().SetInt(keys::kGp, 0);
}

}  // namespace game
