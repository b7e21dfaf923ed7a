#pragma once
// The story battle: one controller runs the turn loop against either boss
// (menu, command, boss line, attack, menu); what differs per boss is in its
// description.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "game/attacks/common/attack_context.h"
#include "game/frontend/comfort.h"
#include "game/frontend/typewriter.h"
#include "game/game.h"
#include "game/heart/audio_manager.h"
#include "game/heart/hp_owner.h"
#include "game/shell/defeat_screen.h"
#include "game/shell/floor_refs.h"
#include "game/shell/hp_display.h"
#include "game/shell/narrator.h"
#include "game/shell/sound_switch.h"
#include "game/story/boss.h"

namespace game {

// A forward declaration is enough for the Ref below; phrases.h declares GlobalController the same
// way, so neither header includes the other.
class ForPhrases;

// Where the story's turn loop stands: the opening exchange, the command menu
// (with the panels of ACT, ITEM and MERCY), the timing bar of FIGHT, an
// attack, a line typed or shown (narration or the boss's speech), the ending,
// the defeat screen. The loop's transitions set it; taps, the advance, the
// command keys and the commands' lock decide by it.
enum class StoryPhase { Opening, Menu, Bar, Attack, Narration, Ending, Defeat };

class GlobalController : public eng::ComponentT<GlobalController>,
                         public HpOwner,
                         public StoryHost,
                         public Narrator,
                         public DefeatScreen,
                         public FloorRefs,
                         public HpDisplay {
public:
    std::vector<eng::Ref<eng::Button>> Butons;
    eng::Ref<ForPhrases> NewLine;
    eng::ObjRef BSpare;
    std::vector<eng::ObjRef> Act;
    eng::ObjRef Panel;
    std::string standart;
    // What the phase does not tell, which the advance through the lines reads:
    // the line shown is spoken during an attack (the attack goes on, taps never
    // advance it); the boss answers a command (its turn line follows).
    bool FromAtack = false;
    bool FromACT = false;
    bool CanSpare = false;
    bool IsSpared = false;
    eng::ObjRef cherta;
    int CountMeal = 0;
    std::vector<eng::ObjRef> Meal;
    // Hp is the HpOwner's; HpMax and HpScore the HpDisplay's; the typing state
    // the Narrator's; the defeat screen's fields the DefeatScreen's; the box,
    // the heart, the sticks and the palette the FloorRefs'; the boss's figures
    // and its extra damage per hit the description's.
    std::vector<eng::ObjRef> FDisable;
    int AttNum = -1;
    eng::ObjRef Miss;
    eng::ObjRef Chertabg;
    eng::ObjRef WavesContr;
    // The fight has begun: a command's line leads on to the boss's turn, not
    // back to the menu. ACTS: a command's line was typed since the last one
    // that led back to the menu. TwoStrings: the second part of a line waits.
    bool WasAttacked = false;
    bool ACTS = false;
    bool TwoStrings = false;
    std::string SecondStr;
    bool IsGoodEnd = false;
    eng::ObjRef Talke;
    bool StopQwote = false;

    // What differs per boss: the scene builder sets it and fills its turns.
    BossDescription description = boss1Description();

    GlobalController() {
        Hp = 24;
        HpMax = 0;
        SoundNumber1 = SoundNumber2 = 2;
        myPlacementId = "video";
    }

    void Start() override;
    void Update() override;
    ENG_FIELDS(GlobalController, ENG_FIELD_AS("BossName", self.description.name), ENG_FIELD(Hp), ENG_FIELD(HpMax), ENG_FIELD(AttNum),
               ENG_FIELD_AS("IsMenu", self.isMenu()), ENG_FIELD(couter), ENG_FIELD(IsText), ENG_FIELD(ACTS), ENG_FIELD(TwoStrings),
               ENG_FIELD(FromAtack), ENG_FIELD(FromACT), ENG_FIELD_AS("CTalk", self.description.CTalk),
               ENG_FIELD_AS("CAtt", self.description.CAtt), ENG_FIELD_AS("FirstAt", self.description.FirstAt),
               ENG_FIELD(IsSpared), ENG_FIELD(CanSpare), ENG_FIELD(CountMeal), ENG_FIELD(WasAttacked),
               ENG_FIELD(IsGameOver), ENG_FIELD(IsGoodEnd), ENG_FIELD(StopQwote), ENG_FIELD(standart),
               ENG_FIELD(ThisStr), ENG_FIELD(SecondStr), ENG_FIELD_AS("DopUron", self.description.extraDamage),
               ENG_FIELD_AS("Urmng", self.description.damageScale),
               ENG_FIELD_AS("BossHp", self.description.BossHp), ENG_FIELD_AS("OldBossHp", self.description.OldBossHp),
               ENG_FIELD_AS("PolkovnikWas", self.description.PolkovnikWas), ENG_FIELD(NoAds),
               ENG_FIELD(Dc), ENG_FIELD(Test), ENG_FIELD(SoundNumber1), ENG_FIELD(SoundNumber2),
               ENG_FIELD(Qwote), ENG_FIELD(Jostik), ENG_FIELD(myPlacementId));
    int extraDamagePerHit() const override { return description.extraDamage; }

    // Takes the boss's description (its name is the dump's BossName); the
    // figures already set stay.
    void setBoss(BossDescription d);
    // The voice and end-of-line sounds of the boss's lines from now on.
    void setVoice(int voice, int last);
    // What an attack started by this controller is handed.
    AttackContext attackContext();

    // What attacks may ask.
    void setWasAttacked(bool on) override { WasAttacked = on; }
    eng::Color orangeColour() const override { return Orange; }
    eng::Color cyanColour() const override { return Cyan; }
    eng::GameObject* bossFigure() const override {
        const BossFigures& f = description.figures;
        return (description.figureIsBoss ? f.Boss : f.Vurdal).get();
    }
    const std::vector<eng::SpriteId>& bossSkins() const override { return description.figures.Skins; }
    eng::AudioSource* battleMusic() const override;
    eng::GameObject* extraFigure() const override { return description.figures.DopBoss.get(); }
    void loseHp(int n) override;
    void winNow() override;

    // Turn loop. The transitions set the phase; taps, the advance and the
    // entries of the ending and the defeat decide by it.
    StoryPhase phase() const { return screen_ ? *screen_ : turn_; }
    // The four commands wait for a pick: the menu, with nothing chosen from ACT
    // (FIGHT then opens the bar; after ACT it only closes the panel). Under
    // the defeat screen or the ending it tells where the turn stood.
    bool isMenu() const { return turn_ == StoryPhase::Menu && !actPicked_; }
    // Puts the loop straight into `p`, for a battle set up by hand.
    void setPhase(StoryPhase p);
    void MainMenu();
    void DSkip2();
    void PreAttackDisable();
    void BattlePhase();
    void Jstk();
    // Loads a quiz onto the host's Oprosi; the caller then starts it.
    void NewOpros(std::vector<std::string> NewAnswer, std::vector<std::string> NewQwest,
                  std::vector<int> NewTrueAnswer);

    // Dialogue.
    void DIO();
    // Resets the typing state by hand: counter to 0, no line in progress, and the attack flag
    // down.
    void DSkip3() override;
    void SpecQwote(const std::string& Line) override;

    // FIGHT.
    void ButtonF();
    void DMG();
    // A second after a hit on the second boss, its HP bar and damage go.
    void hideBossDamageSoon() { invoke("Cap_Dmg_Info_Off", 1.0, [this] { Cap_Dmg_Info_Off(); }); }

    // ACT, ITEM, MERCY; the boss's own ACT commands are in its description.
    void ACT();
    // Runs the boss's ACT command on `button` ("Check", "Talk", ...); none: nothing.
    void actCommand(const std::string& button);
    void Item();
    void Food();
    void Spare();
    void Spared();

    // HP, defeat, leaving.
    // What the bosses' ACT commands do with the battle.
    void narrate(const std::string& line);
    void speak(const std::string& line);
    std::string actLine(size_t i) const;  // the boss's ACT line i, empty past them
    void closePanel();  // the command is done: its line follows
    void TextYellow();
    void ChangeButtons(bool Mode);
    void stopMusic();

    void HpChanged() override;
    void End1() override;

private:
    // The turn's own phase (opening to narration), which goes on under the
    // defeat screen and the ending; which of those two shows, if one does;
    // ACT picked in the menu.
    StoryPhase turn_ = StoryPhase::Menu;
    std::optional<StoryPhase> screen_;
    bool actPicked_ = false;

    // Moves the loop to `p`. The ending is left only by leaving the scene,
    // the defeat screen only for the ending, and the turn goes on under them;
    // the opening's lines stay the opening.
    void enter(StoryPhase p);

    void opening();
    void lineTap();
    void advance();
    void HpOut();
    void clearMenuText();
    void Cap_Dmg_Info_Off();
    void DSkip1(const eng::ObjRef& pan);
    void startAttack(int attNum);
    void speakTwo(const std::string& first, const std::string& second);
    const std::vector<std::string>& actual() const;
    const std::vector<std::string>& actQwotes() const;

    eng::Routine Simple(std::string text);
    eng::Routine showText(std::string text);
    eng::Routine showDialog(std::string text);
    eng::Routine SshowDialog(std::string text);
    eng::Routine typeDialog(std::string text, bool alwaysBlip);
};

// The menu line feeding sets: the boss smiles cheerfully (it ends in two blanks).
const std::string& smilesLine(bool rus);
// The same words without the blanks: a menu line equal to it is never
// replaced by a random one.
std::string smilesBare();

// The story's sound button: pure white while on, a flat grey while off.
inline constexpr SwitchTones kStorySoundTones{eng::Color::rgb(255, 255, 255), eng::Color::rgb(128, 128, 128)};

// "Хп " or "HP ", then hp/max.
std::string hpText(int rus, int hp, int hpMax);

}  // namespace game
