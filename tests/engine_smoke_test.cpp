/*
 * Checks that a named object is still found after one tick.
 */
#include <gtest/gtest.h>

#include "engine/world.h"

TEST(EngineSmoke, Builds) {
    eng::World w;
    auto& o = w.create("a");
    w.tick();
    EXPECT_EQ(w.find("a"), &o);
}
