#include "game/arena/wave/score_counter.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/arena/wave/att_controller.h"

namespace game {

namespace {
// The score stops at the ends of int instead of wrapping in a very long endless phase.
int saturated(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

void ScoreContrl::Start() {
    invokeRepeating("ScoreUp", 1, 1, [this] { ScoreUp(); });
    invokeRepeating("ScoreUpUp", 2, 2, [this] { ScoreUpUp(); });
}

void ScoreContrl::ScoreUp() {
    if (!IsAttack) return;
    // The sequencer has already counted the running wave, so wave k pays (k + 2) per factor.
    int num = AC ? AC->AttNum : 0;
    Point = saturated((long long)Point + (long long)delPoint * (num + 1));
    showScore();
}

void ScoreContrl::ScoreUpUp() {
    if (delPoint <= 9 && NoDmg) delPoint += 1;
}

eng::Routine ScoreContrl::IsDmged() {
    delPoint = 1;
    NoDmg = false;
    co_await eng::wait(5);
    // The first penalty to run out clears the flag, even if a later hit is still fresh.
    NoDmg = true;
}

void ScoreContrl::StartIsDmged() { startRoutine("IsDmged", IsDmged()); }

void ScoreContrl::add(int n) {
    Point = saturated((long long)Point + n);
    showScore();
}

void ScoreContrl::showScore() {
    if (eng::Text* t = ScoreUi.get()) t->text = std::to_string(Point);
}

}  // namespace game
