#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/game.h"

namespace {

size_t liveObjects(eng::World& w) {
    size_t n = 0;
    for (eng::GameObject* o : w.objects()) n += !o->isDestroying();
    return n;
}

// The bench cycles through its seven phases for as long as it runs; what a
// phase leaves flying must not pile up from one cycle to the next.
TEST(Sandbox, ObjectsStayBoundedOverManyCycles) {
    const bool echo = eng::debugLog().echo;
    eng::debugLog().echo = false;
    eng::World w(3);
    game::init(game::Config{});
    game::registerScenes(w.scenes());
    w.loadSceneNow("Sandbox");
    constexpr int kCycleTicks = 7 * 6 * 60;  // seven phases of 5 s, 1 s apart
    std::vector<size_t> peaks;
    for (int cycle = 0; cycle < 5; ++cycle) {
        size_t peak = 0;
        for (int t = 0; t < kCycleTicks; ++t) {
            w.tick();
            peak = std::max(peak, liveObjects(w));
        }
        peaks.push_back(peak);
    }
    eng::debugLog().echo = echo;
    for (size_t c = 1; c < peaks.size(); ++c)
        EXPECT_LE(peaks[c], peaks[0] + 15) << "cycle " << c << " peaks at " << peaks[c] << ", the first at " << peaks[0];
    // And no copy wanders off for ever: everything drawn stays near the screen.
    for (eng::GameObject* o : w.objects()) {
        if (!o->activeInHierarchy()) continue;
        eng::Vec3 p = o->transform.position();
        EXPECT_LT(std::abs(p.y), 5000.0f) << o->name();
        EXPECT_LT(std::abs(p.x), 5000.0f) << o->name();
    }
}

}  // namespace
