// The one floor builder: its parts and a mode's own steps are made in the
// order the scene's dump lists them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"
#include "game/game.h"
#include "game/heart/audio_manager.h"
#include "game/shell/battle_floor.h"
#include "game/shell/floor_refs.h"

namespace {

// Gives the object's index in the world's own list, found by a linear walk, which stands for its
// place in the making order. An object that is not listed, or a null pointer, gets SIZE_MAX and so
// ranks behind every listed one.
size_t madeAt(eng::World& w, const eng::GameObject* o) {
    size_t k = 0;
    for (eng::GameObject* g : w.objects()) {
        if (g == o) return k;
        ++k;
    }
    return SIZE_MAX;
}

TEST(BattleFloor, MakesBoxStepSticksStepHeartInThatOrder) {
    struct Case {
        const char* staticStick;
        bool steps;
    };
    // Three shapes of floor: one stick alone, one stick with both steps, and two sticks with both
    // steps. The step's place is thus checked with and without a second stick before it.
    for (const Case& c : {Case{nullptr, false}, Case{nullptr, true}, Case{"J2", true}}) {
        SCOPED_TRACE(std::string(c.staticStick ? c.staticStick : "one stick") + (c.steps ? ", steps" : ""));
        eng::World w(1);
        game::init(game::Config{});
        game::AudioManagare& sd = game::addAudioManagare(w);
        eng::GameObject *afterBox = nullptr, *afterStick = nullptr;
        game::BattleFloorSpec spec;
        spec.centre = {320, 180, 0};
        spec.boxSize = {200, 100};
        spec.rules = game::HeartRules::story();
        spec.sd = &sd;
        spec.stickName = c.staticStick ? "J1" : "Jostik";
        spec.staticStickName = c.staticStick;
        if (c.steps) {
            // Both steps run inside buildBattleFloor and capture by reference, so the marker
            // pointers are filled by the time it returns. Each step also looks at the half-built
            // floor it is handed, which shows what exists at that moment.
            spec.afterBox = [&](game::BattleFloor& f) {
                EXPECT_NE(f.box.plane, nullptr) << "the box is there for the step";
                EXPECT_EQ(f.stick.object, nullptr);
                afterBox = &w.create("AfterBox");
            };
            spec.afterStick = [&](game::BattleFloor& f) {
                EXPECT_NE(f.stick.object, nullptr);
                EXPECT_EQ(f.heart, nullptr) << "the heart comes last";
                afterStick = &w.create("AfterStick");
            };
        }
        game::BattleFloor f = game::buildBattleFloor(w, spec);
        // These stop the test on null, since both pointers are dereferenced below.
        ASSERT_NE(f.heart, nullptr);
        ASSERT_NE(f.stick.object, nullptr);
        EXPECT_EQ(f.stick.object->name(), spec.stickName);
        // The expected order, built by hand. With "J2" and steps it is box, AfterBox, J1, J2,
        // AfterStick, heart.
        std::vector<const eng::GameObject*> order{f.box.plane};
        if (c.steps) order.push_back(afterBox);
        order.push_back(f.stick.object);
        if (c.staticStick) {
            ASSERT_NE(f.staticStick.object, nullptr);
            EXPECT_EQ(f.staticStick.object->name(), "J2");
            order.push_back(f.staticStick.object);
        } else {
            EXPECT_EQ(f.staticStick.object, nullptr);
        }
        // The step after the stick comes behind the static stick too, when there is one.
        if (c.steps) order.push_back(afterStick);
        order.push_back(&f.heart->gameObject());
        // Compares neighbours only, so six entries give five checks. Other objects may lie between
        // them without failing the test.
        for (size_t k = 1; k < order.size(); ++k)
            EXPECT_LT(madeAt(w, order[k - 1]), madeAt(w, order[k])) << order[k]->name();
    }
}

// What the story controller keeps of its floor: the stick the setting picks
// is the one the box shows, at rest, with the heart in the box's centre.
TEST(FloorRefs, RaisingTheBoxShowsThePickedStickAtRestAndTheHeartInTheCentre) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed stick" : "stick that follows");
        eng::World w(1);
        game::init(game::Config{});
        game::AudioManagare& sd = game::addAudioManagare(w);
        game::BattleFloorSpec spec;
        spec.centre = {320, 180, 0};
        spec.boxSize = {200, 100};
        spec.rules = game::HeartRules::story();
        spec.sd = &sd;
        spec.stickName = "J1";
        spec.staticStickName = "J2";
        game::BattleFloor f = game::buildBattleFloor(w, spec);
        game::FloorRefs r;
        r.keepFloor(f);
        ASSERT_EQ(r.J1.get(), f.stick.object);
        ASSERT_EQ(r.J2.get(), f.staticStick.object);
        ASSERT_EQ(r.Knob.get(), f.stick.stick);
        // All four are hidden first, so the active checks below can pass only if the calls under
        // test show them.
        for (eng::GameObject* o : {f.box.plane, &f.heart->gameObject(), f.stick.object, f.staticStick.object})
            o->setActive(false);
        // The heart is put away from the centre and the stick pushed over, so that centring and
        // rest are real changes.
        f.heart->gameObject().transform.setPosition({10, 10, 0});
        f.stick.stick->setValue({1, 0});

        r.pickStick(fixed);
        // A size unlike the built 200 by 100, so the scale checks can't pass on the old value.
        r.raiseBox({30, 90});
        eng::GameObject* shown = fixed ? f.staticStick.object : f.stick.object;
        eng::GameObject* hidden = fixed ? f.stick.object : f.staticStick.object;
        EXPECT_EQ(r.Jostik.get(), shown);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(hidden->activeSelf());
        EXPECT_TRUE(f.box.plane->activeSelf());
        EXPECT_TRUE(f.heart->gameObject().activeSelf());
        EXPECT_EQ(f.box.plane->transform.localScale.x, 30);
        EXPECT_EQ(f.box.plane->transform.localScale.y, 90);
        EXPECT_EQ(f.heart->gameObject().transform.position().x, f.box.plane->transform.position().x);
        EXPECT_EQ(f.heart->gameObject().transform.position().y, f.box.plane->transform.position().y);
        // Read from the following stick in both passes, even when the fixed one is shown.
        EXPECT_EQ(f.stick.stick->value().x, 0) << "the stick starts at rest";
    }
}

}  // namespace
