#pragma once
// What differs between the bosses of the story battle. One controller runs
// either; a BossDescription holds which attacks the turns start, what the boss
// says before each, and how the battle opens and fights.
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/math.h"
#include "game/attacks/common/attack_context.h"

namespace game {

class GlobalController;

// The figures the boss's attacks show and change: the first boss's figure
// (`Vurdal`, which its ending also moves), the second boss's (`Boss`), the
// colonel who comes out beside it (`DopBoss`) and the pictures they take on
// (`Skins`).
struct BossFigures {
    eng::ObjRef Vurdal;
    eng::ObjRef Boss;
    eng::ObjRef DopBoss;
    std::vector<eng::SpriteId> Skins;
};

struct BossTurn {
    eng::Ref<Attack> attack;  // filled by the scene builder
    // The controller's extra steps right before and right after the start.
    std::function<void(GlobalController&)> before, after;
};

// What the boss says before turn n + 1: a line of the boss table, typed as
// a first part when `twoParts`, and the line kept as the second part.
struct BossLine {
    int line = -1;  // -1: says nothing
    int second = -1;  // -1: the second part stays as it was
    bool twoParts = false;
};

// An ACT sub-button: object name, label key in the boss's text table, command.
struct ActCommand {
    const char* button;
    const char* label;
    void (*op)(GlobalController&);
};

struct BossDescription {
    std::string name;  // the dump's BossName

    // Turns.
    std::vector<BossTurn> turns;  // by AttNum
    // Past the turns and below `parked`, each turn draws one of these uniformly.
    TurnTable endless;
    int parked = -1;  // End1 parks AttNum here (-1: it leaves it)
    // A turn whose attack this build lacks hands back to the menu instead of
    // leaving the box up for good.
    bool emptyTurnsHandBack = false;

    // Lines, by AttNum from -1.
    std::vector<BossLine> lines;
    // The exchange before the first turn comes from this text table instead
    // ("open_ask_<variant>", "open_answer_<variant>").
    std::string openingExchange;
    // From this turn on, the boss says one of `endlessLineCount` lines from `endlessLine`.
    std::optional<int> endlessLinesFrom;
    int endlessLine = 0, endlessLineCount = 0;

    // Opening and box.
    // Typing sounds of its lines; another speaker changes them mid-battle.
    int voice = 14, lastVoice = 7;
    // Put into the narration box at the opening ("opening_<variant>" of this table).
    std::string openingNarration;
    // The boss speaks and attacks at once; its turns run from the start.
    bool opensWithTurn = false;
    int hpByDifficulty[3] = {36, 24, 15};  // "Df" 0 (or unknown), 1, 2
    int foodByDifficulty[3] = {5, 4, 4};
    eng::Vec2 box{30, 90};
    // The timing field is hidden when an attack starts up to this turn.
    int timingFieldUntil = 15;

    // FIGHT.
    eng::Vec3 barAt{621, 163, 0};
    std::optional<eng::Vec3> barScale;  // the template's when unset
    bool takesDamage = false;  // a hit lowers `BossHp`
    float damageScale = 1;  // what a hit's roll is multiplied by (the dump's Urmng)
    // HP each hit on the heart costs before the shot's own damage (the dump's
    // DopUron); no boss adds any yet.
    int extraDamage = 0;
    std::optional<int> deathTurn;  // FIGHT on this turn ends the boss
    // Which ending sequences follow the battle: the first boss's (killed or
    // spared) or the second's (good or bad).
    enum class Endings { Vurdal, Capitan };
    Endings endings = Endings::Vurdal;
    // Attacks show and change `Boss`, not `Vurdal`.
    bool figureIsBoss = false;
    BossFigures figures;  // the scene builder sets them

    // ACT: the boss's own commands, and how often its Search has run.
    std::vector<ActCommand> act;
    int searches = 0;
    // The second boss's HP, which its shielded turns set aside (`OldBossHp`)
    // and give back; whether the colonel has spoken in its place.
    float BossHp = 0;
    float OldBossHp = 0;
    bool PolkovnikWas = false;
    // What a hit shows of it for a second: the HP bar and the damage dealt.
    eng::ObjRef BossHpBar;
    eng::ObjRef DMGTEXT;
    // Where the first boss's Talk stands: the talks held (-1 before the
    // first), FIGHT hits counted once talking began, and whether the first
    // of those hits has had its remark.
    int CTalk = -1;
    int CAtt = 0;
    bool FirstAt = false;

    bool isEndless(int attNum) const;
    // The row that turn `attNum` starts, nullptr past the turns.
    const BossTurn* turnFor(int attNum) const;
    // The attack of turn `attNum`, the endless one by `draw`; nullptr for none.
    Attack* attackFor(int attNum, int draw) const;
    // Fills the turns' attacks in battle order; more attacks than turns add turns.
    void fill(const TurnTable& attacks);
    // The line before the turn after `attNum`, nullptr for none.
    const BossLine* lineFor(int attNum) const;
    int difficulty(int df) const { return df == 1 || df == 2 ? df : 0; }
};

BossDescription boss1Description();
BossDescription boss2Description();

}  // namespace game
