#pragma once
// The main menu (build index 0): applies the saved settings when it starts,
// shows the records and trophies, offers the switches, opens one panel at a
// time, starts the game scenes and connects to the game services.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/ui_kit.h"

namespace game {

class AudioManagare;

class MainMenu : public eng::ComponentT<MainMenu> {
public:
    eng::ObjRef LanguageChoose;
    std::vector<eng::ObjRef> Panels;
    int Test = 0;
    std::vector<eng::ObjRef> Kuboks;  // trophy images in slot order
    eng::ObjRef SecPanel;
    eng::Ref<eng::Text> DifOp, SndOp, Dif, HowPlay, Culture_Mode_Now, Language;
    int numed = -1;
    eng::Ref<AudioManagare> sd;
    eng::Color Gold = eng::Color::rgb(255, 200, 40);
    eng::Ref<eng::Text> RecordVish, RecordVish2;
    std::vector<std::string> Text;
    std::vector<std::string> RuText, EngText;
    eng::ObjRef Tran;
    // Addresses the scene's link buttons carry; Perehod opens nothing else.
    std::vector<std::string> Urls;
    // The panel buttons, so that closing a panel by the back key gives the
    // focus back to the button that opened it.
    std::vector<eng::Ref<eng::Button>> PanelButtons;
    // The panel the back key returns to from each panel, -1 for the main screen.
    std::vector<int> PanelBack;
    // The speaker on the main screen (the second sound switch).
    eng::Ref<eng::Image> SoundIcon;

    void Start() override;
    void Update() override;
    ENG_FIELDS(MainMenu, ENG_FIELD(Test), ENG_FIELD(numed), ENG_FIELD(Text));

    void Changer(int Rus);
    void ChLng();
    void Snd();
    void RptContr();
    void CultureMode();
    void Dificult();
    void JyostikHow();
    void Button(int num);
    void Play();
    void Play2();
    void LevelLoaf(const std::string& Name);
    void Perehod(const std::string& urls);
    void SoundPlay(int n);
    void Achiev();
    void LeaderBord();
    void Kubki();

    // The live menu of the running scene, or nullptr.
    static MainMenu* live();
    // The panel to show again in the menu `w` is building now (the settings
    // after a language switch), or -1.
    static int takeReopened(const eng::World& w);

private:
    void setText(const eng::Ref<eng::Text>& t, const std::string& s);
    const std::string& entry(size_t i) const;
    void showSound();
    eng::Ref<eng::Button> lastFocus_;
};

// The About panel's text: the game, one sentence for each mode `reg` holds,
// and the sign-off.
std::string aboutText(const eng::SceneRegistry& reg, bool rus);

// Called when the program quits: with the menu loaded, signs out of the game
// services and stores "Gp" = 0.
void onApplicationQuit();

}  // namespace game
