#include "game/story/beta.h"

#include <string>

#include "game/attacks/common/attack_base.h"
#include "game/frontend/prefs.h"
#include "game/story/global_controller.h"
#include "game/text.h"

namespace game {

void Beta::Update() {
    GlobalController* c = Can.get();
    eng::Text* t = Counter.get();
    if (c && t)
        t->text = std::to_string(c->AttNum) + line("story_boss1", "beta_wave", Variant{keys::rus()});
}

void Beta::Heal() {
    if (GlobalController* c = Can.get()) c->Hp = 24;
}

int Beta::nextTurn(const BossDescription& d, int attNum) {
    // Numbers the boss's table has no row for are passed over; past its last
    // row the skip goes on one by one, into the endless turns where it has them.
    int n = attNum + 1;
    while (n < int(d.turns.size()) && !d.turns[size_t(n)].attack) ++n;
    return n;
}

void Beta::AttChanger() {
    if (GlobalController* c = Can.get()) {
        c->AttNum = nextTurn(c->description, c->AttNum);
        c->WasAttacked = true;
    }
}

}  // namespace game
