#pragma once
// The wave sequencer: which attack each wave runs. The turn table's attacks,
// one per attack number, then the rows of its endless cycle in turn for as
// long as the player lasts; three milestones report achievements.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/arena/wave/wave_table.h"

namespace game {

class Attack;
class NewArenaContr;
class ScoreContrl;

class AttController : public eng::ComponentT<AttController> {
public:
    int AttNum = 0;  // the next wave's number; during a wave one more than the running one
    eng::Ref<NewArenaContr> Can;
    eng::Ref<ScoreContrl> SC;
    // The attack of each number of the turn table, filled by the scene builder.
    std::vector<eng::Ref<Attack>> Attacks;

    // How many numbered waves run before the endless cycle.
    static inline const int kFixed = waveFixedCount();

    void Start() override;
    ENG_FIELDS(AttController, ENG_FIELD(AttNum));

    void BattlePhase();
    // The attack of the wave that runs (or last ran), nullptr before the first.
    Attack* running() const;
    void EndGame(int num);

    // The table number whose attack runs at attack number `n` (the endless
    // cycle from 20 on); -1 for a negative number.
    static int tableNumber(int n);
    // The table number of endless slot `slot`, -1 for any other value.
    static int endlessNumber(int slot);
    // The controller's achievement that attack number `n` reports (none for
    // most numbers) and whether the report comes before the attack starts.
    struct Milestone {
        std::string NewArenaContr::*id = nullptr;
        bool before = false;
    };
    static Milestone milestone(int n);

private:
    void launch(int tableNum);
};

}  // namespace game
