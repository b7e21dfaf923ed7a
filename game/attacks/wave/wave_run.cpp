#include "game/attacks/wave/wave_run.h"

namespace game {

// The sequencer hands the controller's player over with the start.
void WaveRun::takeSound() {}

void WaveRun::moveBox(eng::Vec3 to) {
    if (eng::GameObject* b = boxObj()) b->transform.setPosition({to.x, to.y, 0});
}

void WaveRun::shiftBox(float dy) {
    eng::Vec3 c = C();
    moveBox({c.x, c.y + dy, 0});
}

void WaveRun::placeHeart(eng::Vec3 at) {
    if (eng::GameObject* h = heartObj()) h->transform.setPosition({at.x, at.y, 0});
}

void WaveRun::mainMenu() {
    handBack();
}

void WaveRun::stopAll() {
    cancelInvoke();
    setEnabled(false);
}

}  // namespace game
