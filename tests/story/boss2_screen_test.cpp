// What the second boss's battle shows: nothing of the menu left over an
// attack, the damage number on top, the colonel in his own picture.
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "game/content.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::FakeAttack;
using story_test::Story;
using story_test::StoryOptions;

int attackStarts(const Story& s) {
    int n = 0;
    for (auto& c : s.ctl->WavesContr->components())
        if (auto* f = dynamic_cast<FakeAttack*>(c.get())) n += f->starts;
    return n;
}

const char* const kCommands[] = {"Check", "Talk", "Feed", "Search", "Provoke"};

// The command labels and the narration still on screen.
std::vector<std::string> menuLeftovers(const Story& s) {
    std::vector<std::string> left;
    for (const char* n : kCommands)
        if (s.active(n)) left.push_back(n);
    if (s.active("Qwote") && s.text("Qwote").find_first_not_of(' ') != std::string::npos)
        left.push_back("Qwote: " + s.text("Qwote"));
    return left;
}

struct Leftover {
    const char* command;
    int turnBefore;  // the turn played before the menu: the next one is the attack
    const char* next;
};

class Boss2MenuLeftovers : public ::testing::TestWithParam<Leftover> {};

// An ACT command, then taps through what it says and what the boss answers:
// once the next attack, quiz or exam starts, nothing of the menu is shown,
// and while the boss speaks over the box no command label floats in it.
TEST_P(Boss2MenuLeftovers, NoneOverTheNextAttack) {
    const Leftover& c = GetParam();
    Story s(StoryOptions().boss2());
    ASSERT_TRUE(s.reachMenu());
    s.ctl->AttNum = c.turnBefore;
    s.click("ACT");
    s.click(c.command);
    const int starts = attackStarts(s);
    bool started = false;
    for (int t = 0; t < 20 * 60 && !started; ++t) {
        if (s.active("Dialog") && !s.ctl->isMenu()) {
            for (const char* n : kCommands) ASSERT_FALSE(s.active(n)) << n << " beside the boss's line, tick " << t;
        }
        if (t % 30 == 0) s.tap();
        else s.tick();
        started = attackStarts(s) > starts;
    }
    ASSERT_TRUE(started);
    ASSERT_TRUE(s.attack(c.next)->enabled);
    EXPECT_EQ(menuLeftovers(s), std::vector<std::string>{});
    s.run(1.5);  // the stand-in attack runs 2 s
    EXPECT_EQ(menuLeftovers(s), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    ActThenAttack, Boss2MenuLeftovers,
    ::testing::Values(Leftover{"Check", 4, "Oprosi"}, Leftover{"Search", 4, "Oprosi"},
                      Leftover{"Check", 14, "Examen"}, Leftover{"Search", 14, "Examen"},
                      Leftover{"Talk", 1, "Plane3"}, Leftover{"Feed", 3, "KrestNaKrest"},
                      Leftover{"Provoke", 7, "Oprosi"}, Leftover{"Check", 1, "Plane3"}),
    [](const ::testing::TestParamInfo<Leftover>& i) {
        return std::string(i.param.command) + "Before" + i.param.next + std::to_string(i.index);
    });

struct Rect {
    float x0, y0, x1, y1;
};
Rect rectOf(const eng::GameObject& o) {
    eng::Vec2 p = o.transform.position().xy();
    eng::Vec2 h = o.get<eng::UIRect>()->size * 0.5f;
    return {p.x - h.x, p.y - h.y, p.x + h.x, p.y + h.y};
}
bool overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// A hit shows its damage while the boss's bubble opens: nothing drawn later
// than the number covers it.
TEST(Boss2Damage, TheNumberIsNotUnderTheBubble) {
    Story s(StoryOptions().boss2());
    ASSERT_TRUE(s.reachMenu());
    s.fightAndHit();
    ASSERT_TRUE(s.until([&] { return s.active("DMGTEXT"); }, 3));
    ASSERT_TRUE(s.active("Dialog"));
    eng::GameObject* dmg = s.w.find("DMGTEXT");
    EXPECT_FALSE(s.text("DMGTEXT").empty());
    const int order = dmg->get<eng::UIRect>()->canvasOrder;
    const Rect at = rectOf(*dmg);
    for (eng::GameObject* o : s.w.objects()) {
        if (o == dmg || !o->activeInHierarchy() || !o->get<eng::UIRect>()) continue;
        if (!o->get<eng::Image>() && !o->get<eng::Text>()) continue;
        if (overlap(rectOf(*o), at)) {
            EXPECT_LT(o->get<eng::UIRect>()->canvasOrder, order) << o->name();
        }
    }
}

// Turn 10 brings the colonel out beside the captain; from turn 11 he speaks
// from the captain's place; the exam gives the captain back in his glasses.
TEST(Boss2Figures, TheColonelKeepsHisOwnPicture) {
    eng::World w{5};
    game::prefs().openMemory();
    game::services().openMemory();
    game::GlobalController* ctl = nullptr;
    w.scenes().add(2, game::kBoss2Scene, [&](eng::World& world) { ctl = &game::buildStoryBoss2With(world, {}); });
    w.loadSceneNow(2);
    w.tick();
    game::GlobalController& c = *ctl;
    struct {
        eng::World& w;
        void run(double sec) { w.ticks(int(sec * 60)); }
        void tick(int n) { w.ticks(n); }
        bool active(const char* n) const { return w.find(n) != nullptr; }
    } s{w};
    auto picture = [&](const char* name) { return w.find(name)->get<eng::SpriteRenderer>()->sprite; };
    const eng::SpriteId captain = game::sprite("boss2"), colonel = game::sprite("dopboss");
    c.AttNum = 10;
    c.BattlePhase();
    s.run(3.5);
    ASSERT_TRUE(s.active("DopBoss"));
    EXPECT_EQ(picture("DopBoss"), colonel);
    EXPECT_EQ(picture("Boss"), captain);
    s.run(2);  // past the tea line at 5 s
    EXPECT_EQ(picture("DopBoss"), colonel);
    EXPECT_EQ(picture("Boss"), captain);
    s.run(5);
    c.AttNum = 11;
    c.BattlePhase();
    s.tick(2);
    EXPECT_FALSE(s.active("DopBoss"));
    EXPECT_EQ(picture("Boss"), colonel);
    c.AttNum = 15;
    c.BattlePhase();
    s.tick(2);
    EXPECT_EQ(picture("Boss"), game::sprite("boss2_exam"));
}

}  // namespace

namespace {

// The menu line is still typing when a command is picked: the box ends with
// what the command says, not with the rest of the menu line.
TEST(Boss2Menu, ACommandPickedWhileTheMenuLineTypesKeepsItsOwnLine) {
    Story s(StoryOptions().boss2());
    ASSERT_TRUE(s.reachMenu());
    ASSERT_NE(s.ctl->AttNum, -1);
    s.tick(3);  // the menu line has just begun
    s.click("ACT");
    s.click("Check");
    s.run(4);
    auto bare = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
    EXPECT_EQ(bare(s.text("Qwote")), bare(s.phrases().Act_Qwotes.at(1)));
}

}  // namespace
