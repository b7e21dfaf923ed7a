#pragma once
// The slide show after a boss fight that did not end in defeat: pictures,
// typed lines with the speakers' voices, the ending's title, trophies and
// achievements, then the next scene.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "game/frontend/typewriter.h"
#include "game/heart/audio_manager.h"

namespace game {

class ForPhrases;
class GlobalController;

class Ending : public eng::ComponentT<Ending> {
public:
    eng::Ref<ForPhrases> NewLine;
    int couter = 0;
    int cout = 0;
    eng::ObjRef Qwote;
    eng::ObjRef Qwote2;
    bool CutDialog = false, IsReady = false;
    bool IsGameOver = false;
    eng::Ref<AudioManagare> Sd;
    std::string ThisStr;
    int FirstSound = 0, SecondSound = 0;
    std::vector<eng::ObjRef> Slide;

    Ending() { enabled = false; }

    void Start() override;
    void Update() override;
    ENG_FIELDS(Ending, ENG_FIELD(couter), ENG_FIELD(cout), ENG_FIELD(ThisStr), ENG_FIELD(FirstSound),
               ENG_FIELD(SecondSound), ENG_FIELD(enabled));

    void Chalanger();
    void DSkip1(const eng::ObjRef& pan);
    void DSkip2();
    // First boss killed, and spared.
    void Control();
    void Control2();
    // Second boss beaten by its quizzes, and killed.
    void ControlCapGood();
    void ControlCapBad();

private:
    GlobalController* controller() const;
    void hideStick();
    void slide(size_t i, bool on);
    void line(size_t i, int voice, int end);
    void say(const std::string& text, int voice, int end);
    void picture(size_t show, int sound);
    void sound(int n);
    void beastOrRatTitle();
    void broOrDummyTitle();
    void finish(const char* scene);
    void capitanStep();
    eng::Routine showDialog(std::string text);

    bool stepDue_ = false;  // a step is scheduled and has not run yet
};

}  // namespace game
