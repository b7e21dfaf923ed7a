/*
 * Carries out what the defeat screen does: hiding objects, picking a line, offering the revive,
 * steering the keyboard and leaving. keepKeysOnRow has to run before arrangeDefeatRow, which works
 * from the stored row and reads IsUsed afresh on each call.
 */
#include "game/shell/defeat_screen.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"

namespace game {

void DefeatScreen::ArrayContrl(const std::vector<eng::ObjRef>& Array, bool WhatIs) {
    for (const eng::ObjRef& r : Array)
        if (eng::GameObject* o = r.get()) o->setActive(WhatIs);
}

bool DefeatScreen::reviveReady() const {
    if (!ads().IsReady(myPlacementId) || IsUsed) {
        eng::logLine(kVideoNotReady);
        return false;
    }
    return true;
}

const std::string* DefeatScreen::pickDeathNote() const {
    if (DeathNote.empty()) return nullptr;
    // Both ends of the range count, hence the minus one: three lines give 0 to 2. The pointer
    // leads into DeathNote and holds only until that list changes.
    return &DeathNote[size_t(eng::world().random().range(0, int(DeathNote.size()) - 1))];
}

void DefeatScreen::keepKeysOnRow(const std::vector<eng::Button*>& leftToRight, eng::Button* revive) {
    DefeatRow.clear();
    for (eng::Button* b : leftToRight) {
        b->linksOnly = true;
        DefeatRow.push_back(b->ref<eng::Button>());
    }
    DefeatFocus = revive ? revive->ref<eng::Button>() : eng::Ref<eng::Button>();
}

void DefeatScreen::arrangeDefeatRow() {
    eng::World& w = eng::world();
    eng::Button* revive = DefeatFocus.get();
    if (revive) revive->gameObject().setActive(!IsUsed);
    std::vector<eng::Button*> shown;
    for (const auto& r : DefeatRow)
        if (eng::Button* b = r.get(); b && (b != revive || !IsUsed)) shown.push_back(b);
    const size_t n = shown.size();
    for (size_t k = 0; k < n; ++k) {
        // Adding n first keeps the unsigned index from going below zero: with n = 3 and k = 0,
        // left is (0 + 3 - 1) % 3 = 2. A lone button links to itself.
        shown[k]->links.left = shown[(k + n - 1) % n]->ref<eng::Button>();
        shown[k]->links.right = shown[(k + 1) % n]->ref<eng::Button>();
    }
    w.setFocus(revive && !IsUsed ? revive : n ? shown[0] : nullptr);
}

void DefeatScreen::videoTap() const {
    Prefs& p = prefs();
    // The tap is counted before NoAds is looked at. If the video is not ready the count stays, so
    // the next tap tries again.
    if (p.AddInt(keys::kDC, 1, keys::intDefault(keys::kDC)) < 3 || NoAds) return;  // saturates: a stored maximum cannot overflow
    if (ads().IsReady(myPlacementId)) {
        ads().Show(myPlacementId);
        p.SetInt(keys::kDC, -1);
    } else {
        eng::logLine(kVideoNotReady);
    }
}

void DefeatScreen::ToMenu() {
    eng::world().setTimeScale(1);
    eng::world().loadScene(0);
}

void DefeatScreen::ToRestart(const std::string& NameRoom) {
    eng::world().setTimeScale(1);
    eng::world().loadScene(NameRoom);
}

}  // namespace game
