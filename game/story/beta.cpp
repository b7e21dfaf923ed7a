#include "game/story/beta.h"

#include <string>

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

void Beta::AttChanger() {
    if (GlobalController* c = Can.get()) {
        c->AttNum += 1;
        c->WasAttacked = true;
    }
}

}  // namespace game
