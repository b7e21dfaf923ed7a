#pragma once
// The story battle's phrase tables, chosen by language and culture mode, the
// English labels of the fight interface, and the small text helpers the typing
// routines share.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game {

class GlobalController;

class ForPhrases : public eng::ComponentT<ForPhrases> {
public:
    eng::Ref<GlobalController> Can;
    std::vector<std::string> Actual;
    std::vector<std::string> Culure_Phrase, UnCulture_Phrase, ENGCulure_Phrase, ENGUnCulture_Phrase;
    std::vector<std::string> Qwotes;
    std::vector<std::string> Qwotes_Culture, Qwotes_UnCulture, ENGQwotes_Culture, ENGQwotes_UnCulture;
    std::vector<std::string> Act_Qwotes;
    std::vector<std::string> Act_Qwotes_Culture, Act_Qwotes_UnCulture, ENGAct_Qwotes_Culture,
        ENGAct_Qwotes_UnCulture;
    std::vector<std::string> End_Qwotes;
    std::vector<std::string> End_Qwotes_Culture, End_Qwotes_UnCulture, ENGEnd_Qwotes_Culture,
        ENGEnd_Qwotes_UnCulture;
    // The English defeat lines that replace the scene's Russian ones.
    std::vector<std::string> EngDeathNote;

    void Start() override;
    // Before the controller's opening reads the tables.
    int executionOrder() const override { return -50; }
    ENG_FIELDS(ForPhrases, ENG_FIELD_COUNT(Actual), ENG_FIELD_COUNT(Qwotes), ENG_FIELD_COUNT(Act_Qwotes),
               ENG_FIELD_COUNT(End_Qwotes));

    // Fills every table from a text table (keys boss, menu, act and end in
    // their four variants, and the English of death).
    void load(const std::string& table);
};

class TranslateFightUi : public eng::ComponentT<TranslateFightUi> {
public:
    eng::Ref<GlobalController> Can;
    eng::ObjRef ButtonRu, ButtonENG;
    std::vector<eng::ObjRef> ActButton;
    std::vector<std::string> ActEng;
    std::string Sukhar;
    bool IsEng = false;

    void Start() override;
};

namespace story {

// The UI kit's object helpers, as the story battle's code names them.
using ui::isActive;
using ui::setActive;
using ui::setText;
using ui::textIn;
using ui::textOf;

// The text variant of the stored flags: Russian when "Rus" is 1, cultured
// when "CulM" is 1 (each reader brings its own defaults).
Variant variantOf(int rus, int culM);

}  // namespace story

}  // namespace game
