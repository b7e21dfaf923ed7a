#pragma once
// "Capitan": the short epilogue both of the second boss's endings load. Its
// lines are typed one after another, a tap completing a line and the next
// moving on; a tap after the last line, or the end of the text, takes the
// player back to the main menu.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "game/heart/audio_manager.h"

namespace game {

class Epilogue : public eng::ComponentT<Epilogue> {
public:
    std::vector<std::string> Lines;
    eng::ObjRef Qwote;
    eng::Ref<AudioManagare> Sd;
    int Shown = 0;  // lines typed to their end
    bool Leaving = false;
    // How long the last line stays before the menu comes back by itself.
    double Linger = 3;
    ENG_FIELDS(Epilogue, ENG_FIELD_COUNT(Lines), ENG_FIELD(Qwote), ENG_FIELD(Shown), ENG_FIELD(Leaving));

    void Start() override;
    void Update() override;
    void ToMenu();

private:
    eng::Routine tell();
    int couter_ = 0;       // 1 once the line being typed stands whole
    bool advance_ = false;  // a tap on a whole line: the next one at once
    std::string typing_;
};

// Which ending leads into the epilogue, told by that ending just before it
// loads the scene; the next epilogue built reads it once. Loaded on its own,
// the epilogue follows the good ending.
void epilogueAfter(bool goodEnding);

void buildEpilogue(eng::World& w);

}  // namespace game
