#pragma once
// The defeat screen every arena shares: the screen itself, what it hides, the
// defeat lines, the one revive of a run (by video) and the keyboard row of its
// buttons. The fields keep the names the arenas' dumps show.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/ui.h"
#include "game/game.h"

namespace game {

struct DefeatScreen {
    bool IsGameOver = false;
    std::vector<std::string> DeathNote;  // one is typed when the screen shows
    std::vector<eng::ObjRef> Disable;    // hidden behind the screen
    eng::ObjRef GameOver;
    bool ADSUsed = false;
    int TTT = 0;
    bool TakStop = false;  // the defeat has been handled; a revive clears it
    std::string gameId = config().adsGameId;
    std::string myPlacementId = "rewardedVideo";
    bool IsUsed = false;  // the run's one revive is spent
    // The button the keyboard focus rests on when the screen shows (the revive).
    eng::Ref<eng::Button> DefeatFocus;
    // The row of buttons, left to right; the revive among them (`DefeatFocus`)
    // goes once it is used, and the arrows go round the rest.
    std::vector<eng::Ref<eng::Button>> DefeatRow;
    // The stored count of taps on the screen since the last video, as read
    // when the battle opened (`Test`) and at the last change of HP (`Dc`).
    int Test = 0;
    int Dc = 0;
    bool NoAds = false;  // taps never bring the video

    // Shows or hides every object of `Array`.
    static void ArrayContrl(const std::vector<eng::ObjRef>& Array, bool WhatIs);
    // Whether the revive may be taken now: unused and its video ready. Says
    // so in the log when it may not.
    bool reviveReady() const;
    // One of the defeat lines, drawn from the world's random source; null without any.
    const std::string* pickDeathNote() const;
    // Makes `leftToRight` the row the arrows keep to, with `revive` (one of
    // them) where the focus rests; called once, as the screen is built.
    void keepKeysOnRow(const std::vector<eng::Button*>& leftToRight, eng::Button* revive);
    // Shows the revive only while it is still to be had, links the row's
    // shown buttons in a ring and puts the focus on the revive or, without
    // it, the first of them.
    void arrangeDefeatRow();
    // A tap on the screen: every third since the last video shows one when
    // it is ready (and starts the count again), unless `NoAds`.
    void videoTap() const;
    // The screen's ways out, at the normal pace again: the main menu, or
    // the scene `NameRoom` afresh.
    static void ToMenu();
    static void ToRestart(const std::string& NameRoom);
};

}  // namespace game
