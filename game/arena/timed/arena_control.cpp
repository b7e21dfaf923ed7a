/*
 * Runs a timed arena fight from its opening line to defeat and one revive. A tap leads to closing
 * the dialog and switching the spawner on, while Update refreshes the health label and watches Hp.
 * When Hp runs out, HpOut saves a better time, shows the defeat screen and reports the score.
 * TakStop keeps that from repeating until Adds clears it, and IsUsed records that the revive was
 * spent.
 */
#include "game/arena/timed/arena_control.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/world.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/shell/sound_switch.h"
#include "game/text.h"

namespace game {

namespace {
const eng::World::Name kAttacker("Attacker"), kNewQwote("NewQwote");
}  // namespace

// Only a setting of exactly 1 picks the true variant; every other value gets the false one.
std::string ArenaControl::openingLine(int rus) { return line("timed_arena", "opening", Variant{rus == 1}); }

void ArenaControl::Start() {
    ads().Initialize(gameId, false);
    eng::audio().setMasterVolume(keys::soundOn(keys::FreshSound::On) ? 1.f : 0.f);
    startRoutine("DialogTyping", DialogTyping(openingLine(keys::rus())));
    showSoundSwitch();
}

// The opening line: a tap completes it.
eng::Routine ArenaControl::DialogTyping(std::string text) {
    Typing t = typing(DialogText, TapRule::Complete);
    t.voice = fixedVoice(14);
    t.last = fixedVoice(7);
    return typewriter(std::move(text), std::move(t));
}

void ArenaControl::Update() {
    if (eng::Text* label = HpScore.get())
        label->text = line("battle", "hp_arena", Variant{keys::rus()}) + std::to_string(Hp) +
                      "/" + std::to_string(HpMax);

    if (eng::world().input().tap()) takeTap([this] { DSkip2(); });

    if (Hp > 0) return;
    if (!TakStop) HpOut();
    if (!Disable.empty())
        if (eng::GameObject* o = Disable[0].get()) o->setActive(false);
    // Before the revive is spent, Hp goes back to 1, so the defeat branch rests on later ticks.
    // Afterwards it stays at zero or below, and TakStop alone stops HpOut from running again.
    if (!IsUsed) Hp = 1;
}

void ArenaControl::DSkip1(eng::GameObject* pan) { completeIn(pan); }

void ArenaControl::DSkip2() {
    if (eng::GameObject* d = Dialog.get()) d->setActive(false);
    BattlePhase();
}

void ArenaControl::BattlePhase() {
    if (eng::GameObject* host = eng::world().find(kAttacker))
        if (auto* spawner = host->get<ArenaS>()) spawner->setEnabled(true);
}

void ArenaControl::HpOut() {
    ArenaS* ar = Ar.get();
    TakStop = true;
    if (ar)
        if (eng::GameObject* h = ar->hurt.get()) h->setActive(false);

    if (ar) {
        int M = ar->m, S = ar->s;
        int bestM = prefs().GetInt(keys::kM, 0), bestS = prefs().GetInt(keys::kS, 0);
        // Minutes decide and seconds break ties: against a best of 1:50, 2:05 wins and 1:50 again
        // does not, so an equal time writes nothing.
        if (M > bestM || (M == bestM && S > bestS)) {
            eng::Text* clock = ar->TimerCount.get();
            // One write: a kill can never leave "Rec" disagreeing with "m" and "s".
            prefs().Set({{keys::kRec, clock ? clock->text : clockText(M, S)}, {keys::kM, M}, {keys::kS, S}});
        }
    }
    // Read after the write above, so a new best shows at once.
    if (eng::Text* label = ArenaScore.get())
        label->text = line("timed_arena", "record", Variant{keys::rus()}) +
                      prefs().GetString(keys::kRec, "00:00");
    if (ar) ar->AntiATK = true;

    if (auto* music = gameObject().get<eng::AudioSource>()) music->stop();
    ArrayContrl(Disable, false);

    if (eng::GameObject* g = GameOver.get()) g->setActive(true);
    arrangeDefeatRow();
    IsGameOver = true;

    if (eng::GameObject* q = eng::world().find(kNewQwote)) Qwote = q->ref();
    SoundNumber1 = 14;
    SoundNumber2 = 7;
    if (const std::string* note = pickDeathNote()) startRoutine("PlainTyping", typewriter(*note, plainTyping()));

    TTT = ar ? ar->t : 0;
    // The board gets the time the clock showed, as the record does; the
    // counter already stands one second further on.
    int shown = ar ? ar->m * 60 + ar->s : 0;
    services().ReportScore(int64_t(shown), GPGSIds::leaderboard_top_of_drelintime);
    // The bar is 135 seconds: 2:14 gives 134 and misses, 2:15 gives 135 and earns it.
    if (shown >= 2 * 60 + 15) services().ReportProgress(GPGSIds::achievement_215, 100.0);
}

void ArenaControl::Adds() {
    if (!reviveReady()) return;
    ads().Show(myPlacementId);
    IsUsed = true;
    if (ArenaS* ar = Bitva.get()) ar->Return();
    if (eng::GameObject* g = GameOver.get()) g->setActive(false);
    if (!Disable.empty())
        if (eng::GameObject* o = Disable[0].get()) o->setActive(true);
    // Arms HpOut again, so the next time Hp runs out counts as a full defeat.
    TakStop = false;
}

void ArenaControl::SoundOff() { flipSoundSwitch(); }

// The load is only queued here, so the rest of this tick still runs in the current scene.
void ArenaControl::Restart(int num) { eng::world().loadScene(num); }

}  // namespace game
