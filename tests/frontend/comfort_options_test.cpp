// The comfort options as the settings store them and as every scene reads
// them; the colour-blind palette as it is drawn, with the rule unchanged.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/render.h"
#include "game/arena/timed/arena_s.h"
#include "game/attacks/wave/wave_5_9.h"
#include "game/content.h"
#include "game/frontend/comfort.h"
#include "game/frontend/pref_keys.h"
#include "game/story/global_controller.h"
#include "tests/practice/practice_fixture.h"

namespace {

namespace comfort = game::comfort;
namespace keys = game::keys;
namespace practice = game::practice;

class ComfortOptions : public practicetest::PracticeWorld {
protected:
    template <class T>
    T* component() {
        for (eng::GameObject* o : w.objects())
            if (T* c = o->get<T>()) return c;
        return nullptr;
    }
};

bool same(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(ComfortOptions, EachSwitchIsStoredAndEveryScenePutsItInEffect) {
    start();
    menu().Button(4);
    EXPECT_EQ(textOf("Flashing"), "Выкл");
    click("Flashing");
    click("Palette");
    EXPECT_EQ(textOf("Flashing"), "Вкл");
    EXPECT_EQ(textOf("Palette"), "Вкл");
    EXPECT_EQ(pref(keys::kCalm), 1);
    EXPECT_EQ(pref(keys::kCbPal), 1);
    // The speed goes round 1, 0.5, 0.75.
    for (auto [stored, shownAs] : {std::pair{50, "0.5×"}, {75, "0.75×"}, {100, "1×"}, {50, "0.5×"}}) {
        click("Speed");
        EXPECT_EQ(pref(keys::kPrSpeed), stored);
        EXPECT_EQ(textOf("Speed"), shownAs);
    }

    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        game::prefs().SetInt(keys::kCalm, on ? 1 : 0);
        game::prefs().SetInt(keys::kCbPal, on ? 1 : 0);
        for (const auto& e : w.scenes().entries()) {
            SCOPED_TRACE(e.name);
            w.drawStyle() = {};
            w.loadSceneNow(e.name);
            EXPECT_EQ(w.drawStyle().gentleBlink, on);
            ASSERT_EQ(w.drawStyle().tags.size(), on ? 2u : 0u);
            if (on) {
                EXPECT_EQ(w.drawStyle().tags[0].tag, "BlueAttack");
                EXPECT_EQ(w.drawStyle().tags[1].tag, "OrangeAttack");
                EXPECT_GT(w.drawStyle().tags[1].outline.a, 0.0f) << "orange wears the rim";
                EXPECT_EQ(w.drawStyle().tags[0].outline.a, 0.0f);
            }
            // The modes' own colours for what they paint before it bears its tag.
            if (auto* g = component<game::GlobalController>()) {
                EXPECT_TRUE(same(g->Orange, comfort::orange()));
                EXPECT_TRUE(same(g->Cyan, comfort::blue()));
            }
            if (auto* a = component<game::ArenaS>()) {
                EXPECT_TRUE(same(a->Orange, comfort::orange()));
                EXPECT_TRUE(same(a->Cyan, comfort::blue()));
            }
            if (auto* f = component<game::MegaFork>()) {
                ASSERT_EQ(f->Colored.size(), 2u);
                EXPECT_TRUE(same(f->Colored[0], comfort::blue()));
                EXPECT_TRUE(same(f->Colored[1], comfort::orange()));
            }
        }
    }
    // The colour-blind pair is not the usual one, and its two differ in lightness.
    game::prefs().SetInt(keys::kCbPal, 0);
    const eng::Color blue = comfort::blue(), orange = comfort::orange();
    game::prefs().SetInt(keys::kCbPal, 1);
    EXPECT_FALSE(same(comfort::blue(), blue));
    EXPECT_FALSE(same(comfort::orange(), orange));
    auto lum = [](eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_GT(lum(comfort::blue()) - lum(comfort::orange()), 0.4f);
}

// The timed arena's plates drawn in the colour-blind palette: each kind in its
// colour, the orange ones ringed by a rim of their own shape; none without the
// palette. Blue still hurts only a moving heart, orange only a still one.
TEST_F(ComfortOptions, PlatesInTheColourBlindPaletteKeepTheirRule) {
    const eng::SpriteId plate = game::sprite("plate");
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        game::prefs().SetInt(keys::kCbPal, on ? 1 : 0);
        start();
        practice::start({practice::Mode::Timed, 0});
        settle();
        w.ticks(60);
        int blue = 0, orange = 0;
        for (eng::GameObject* o : w.objects()) {
            blue += o->tag == "BlueAttack";
            orange += o->tag == "OrangeAttack";
        }
        ASSERT_EQ(blue + orange, 3) << "one row of plates";
        eng::DrawList list;
        eng::buildDrawList(w, list);
        int drawnBlue = 0, drawnOrange = 0, rims = 0;
        for (const eng::DrawItem& it : list.items) {
            if (it.sprite != plate) continue;
            if (on && same(it.color, comfort::blue())) ++drawnBlue;
            else if (on && same(it.color, comfort::orange())) ++drawnOrange;
            else if (same(it.color, comfort::orangeRim()) && it.color.a > 0) ++rims;
        }
        if (on) {
            EXPECT_EQ(drawnBlue, blue);
            EXPECT_EQ(drawnOrange, orange);
            EXPECT_EQ(rims, 8 * orange);
        } else {
            EXPECT_EQ(rims, 0);
        }

        // The rule: a still heart inside a blue plate stays whole, inside an orange one it is hit.
        practice::PracticeRun* run = this->run();
        eng::GameObject* heart = w.find("heart");
        ASSERT_TRUE(run && heart);
        for (eng::GameObject* o : w.objects())
            if (o->tag == "BlueAttack" || o->tag == "OrangeAttack") w.destroy(*o);
        w.tick();
        eng::GameObject* tmpl = nullptr;
        if (auto* a = component<game::ArenaS>()) tmpl = a->Tarelka.get();
        ASSERT_NE(tmpl, nullptr);
        for (const char* tag : {"BlueAttack", "OrangeAttack"}) {
            const int hp = run->Hp;
            eng::GameObject& p = w.instantiate(*tmpl, heart->transform.position(), eng::Orient::identity());
            p.tag = tag;
            p.transform.localScale = {120, 120, 1};
            w.ticks(2);
            EXPECT_EQ(run->Hp < hp, std::string(tag) == "OrangeAttack") << tag;
            w.destroy(p);
            w.ticks(70);  // past the second without hits
        }
    }
}

}  // namespace
