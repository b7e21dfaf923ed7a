#pragma once
// The practice's controller on "Canvas": starts the chosen attack alone,
// counts the hits on an HP counter that never ends the run, and goes back to
// the menu's practice panel when the attack is over. To the attacks it is
// the host they expect (story or arena), one whose every request is harmless.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "game/attacks/common/attack_context.h"
#include "game/heart/audio_manager.h"
#include "game/heart/hp_owner.h"
#include "game/practice/practice.h"

namespace game {
class ArenaS;
}

namespace game::practice {

class PracticeRun : public eng::ComponentT<PracticeRun>, public HpOwner, public StoryHost {
public:
    int ModeNum = 0;  // the Mode, as a number
    int Row = 0;
    int HpMax = 36;
    int Hits = 0;
    float Speed = 1;
    bool Finished = false;
    eng::Ref<Attack> Chosen;   // story and wave attacks
    eng::Ref<ArenaS> Spawner;  // the timed arena's, for its spawners
    eng::ObjRef Box, Heart, Stick, Figure, Extra;
    eng::Vec2 BoxSize{};
    eng::Ref<AudioManagare> Sd;
    eng::Ref<eng::AnalogStick> Knob;
    std::vector<eng::SpriteId> Skins;
    eng::Ref<eng::Text> HpLabel, HitsLabel, LineLabel;

    // A spawner practised alone repeats at its pace for this long.
    static constexpr double kDrillSeconds = 20;
    // An attack that ends only when the player reaches something (a goal, an
    // answer), or never by itself, comes back after this long.
    static constexpr double kMostSeconds = 60;
    // Questions a practised quiz round asks at least; the sound of a right answer.
    static constexpr int kQuizQuestions = 4;
    static constexpr int kRightSound = 22;

    void Start() override;
    void Update() override;
    ENG_FIELDS(PracticeRun, ENG_FIELD(ModeNum), ENG_FIELD(Row), ENG_FIELD(Hp), ENG_FIELD(HpMax),
               ENG_FIELD(Hits), ENG_FIELD(Speed), ENG_FIELD(Finished));

    Choice choice() const { return {Mode(ModeNum), Row}; }
    void Restart();
    void Back();
    // After the attack: the run stands still under its hit map.
    bool mapShown() const { return map_; }

    // What the story attacks may ask: lines are shown, the rest asks nothing
    // of a battle that is not there.
    void SpecQwote(const std::string& line) override;
    void DSkip3() override {}
    void End1() override { finish(); }
    void setWasAttacked(bool) override {}
    eng::Color orangeColour() const override;
    eng::Color cyanColour() const override;
    eng::GameObject* bossFigure() const override { return Figure.get(); }
    const std::vector<eng::SpriteId>& bossSkins() const override { return Skins; }
    eng::AudioSource* battleMusic() const override;
    eng::GameObject* extraFigure() const override { return Extra.get(); }
    void loseHp(int n) override { Hp -= n; }
    void winNow() override { finish(); }

private:
    int lastHp_ = 0;
    bool begun_ = false;
    bool map_ = false, left_ = false;
    double startedAt_ = 0;

    void begin();
    void prepareQuiz(Attack& a);
    void followQuiz(Attack& a);
    void finish();
    void countTry();
    void noteHits();
    void showMap(int highlight);
    void leave();
    void showHp();
    eng::Routine drill();
};

}  // namespace game::practice
