#pragma once
// A first-boss battle without the battle: box, heart, stick, the sound player,
// a story host that records what attacks ask of it, and the attack host with
// every first-boss attack added. Geometry as in the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/world.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/story/boss1_attacks.h"
#include "game/attacks/story/boss1_table.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/heart/battle_box.h"
#include "game/story/global_controller.h"

namespace testing_support {

class FakeStory : public eng::ComponentT<FakeStory>, public game::HpOwner, public game::StoryHost {
public:
    // What it hands an attack, as the controller does.
    std::vector<eng::ObjRef> FDisable;
    eng::ObjRef Hurt, Jostik, BigPlane;
    eng::Ref<game::AudioManagare> Sd;
    eng::Color Orange = eng::Color::rgb(255, 150, 30), Cyan = eng::Color::rgb(40, 200, 255);
    // What attacks asked of it.
    int menus = 0, skips = 0, ends = 0, wins = 0, hpLost = 0;
    eng::ObjRef DopBoss;
    bool WasAttacked = true;
    std::vector<std::string> lines;

    void MainMenu() { ++menus; }
    void SpecQwote(const std::string& line) override { lines.push_back(line); }
    void DSkip3() override { ++skips; }
    void End1() override { ++ends; }
    void setWasAttacked(bool on) override { WasAttacked = on; }
    eng::Color orangeColour() const override { return Orange; }
    eng::Color cyanColour() const override { return Cyan; }
    eng::ObjRef Figure;                 // the boss's figure, if the test has one
    std::vector<eng::SpriteId> Skins;  // its pictures
    eng::GameObject* bossFigure() const override { return Figure.get(); }
    const std::vector<eng::SpriteId>& bossSkins() const override { return Skins; }
    eng::AudioSource* battleMusic() const override { return gameObject().get<eng::AudioSource>(); }
    eng::GameObject* extraFigure() const override { return DopBoss.get(); }
    void loseHp(int n) override { hpLost += n; }
    void winNow() override { ++wins; }

    game::AttackContext context() {
        game::AttackContext c;
        c.host = ref<eng::Component>();
        c.box = BigPlane;
        c.heart = Hurt;
        c.stick = Jostik;
        c.sound = Sd;
        c.hide = FDisable;
        c.handBack = game::handBackTo(*this, &FakeStory::MainMenu);
        return c;
    }
};

// What both bosses' attack fixtures build first: fresh settings and content,
// the sound player, the box, the stick, "Canvas" with a fake controller at
// `hp`, the heart at `centre` and the menu panel the attacks hide.
struct FakeBattle {
    game::AudioManagare* sd = nullptr;
    game::BattleBox box;
    FakeStory* story = nullptr;
    eng::GameObject* heart = nullptr;
};

inline FakeBattle buildFakeBattle(eng::World& w, eng::Vec3 centre, eng::Vec2 base, eng::Vec2 size, int hp) {
    FakeBattle b;
    game::prefs().openMemory();
    game::loadContent();
    b.sd = &game::addAudioManagare(w);
    b.box = game::buildBattleBox(w, centre, base, size);
    game::StickParts stick = game::buildStick(w, {90, 70, 0}, true, "J1");
    eng::GameObject& canvas = w.create("Canvas");
    canvas.add<eng::AudioSource>();
    b.story = &canvas.add<FakeStory>();
    b.story->Hp = hp;
    b.heart = &game::buildHeart(w, centre, game::HeartRules::story(), b.sd, stick.stick).gameObject();
    b.story->Hurt = b.heart->ref();
    b.story->Jostik = stick.object->ref();
    b.story->BigPlane = b.box.plane->ref();
    b.story->Sd = b.sd->ref<game::AudioManagare>();
    eng::GameObject& menu = w.create("MenuPanel");
    b.story->FDisable = {menu.ref()};
    return b;
}

struct Boss1Scene {
    static constexpr eng::Vec3 kCentre{320, 170, 0};  // box centre C
    static constexpr eng::Vec2 kBase{5, 1.5f};         // box background at scale 1
    eng::World w{11};
    FakeStory* story = nullptr;
    game::AudioManagare* sd = nullptr;
    game::BattleBox box;
    eng::GameObject* host = nullptr;   // "Attacker", 175 left of the centre
    eng::GameObject* heart = nullptr;
    eng::GameObject* vurdal = nullptr;

    Boss1Scene() {
        FakeBattle b = buildFakeBattle(w, kCentre, kBase, {30, 90}, 36);
        sd = b.sd;
        box = b.box;
        story = b.story;
        heart = b.heart;
        vurdal = &w.create("Vurdal0");
        vurdal->transform.localPosition = {320, 300, 0};
        host = &w.create("Attacker");
        host->transform.localPosition = {kCentre.x - 175, kCentre.y, 0};
        game::Boss1Setup s;
        s.canvas = story->ref<eng::Component>();
        s.sd = story->Sd;
        s.bigPlane = box.plane->ref();
        s.heart = heart->ref();
        s.vurdal = vurdal->ref();
        game::addBoss1Attacks(w, *host, s, turns);
        w.tick();
    }

    game::TurnTable turns;  // the attacks in battle order

    // The attack component on the host by its class name (nullptr if absent).
    game::Attack* attack(const std::string& cls) {
        for (auto& c : host->components())
            if (c->typeName() && cls == c->typeName()) return dynamic_cast<game::Attack*>(c.get());
        return nullptr;
    }
    // Starts an attack the way the controller does, with the fake's context.
    game::Attack* start(const std::string& cls) {
        game::Attack* a = attack(cls);
        if (a) launch(*a);
        return a;
    }
    void launch(game::Attack& a) { game::launchAttack(a, story->context()); }
    // A real story controller beside the fake, wired to the same box, heart
    // and stick, for attacks that change the controller itself.
    game::GlobalController& realStory() {
        eng::GameObject& o = w.create("StoryController");
        auto& g = o.add<game::GlobalController>();
        g.setEnabled(false);
        g.Hurt = story->Hurt;
        g.BigPlane = story->BigPlane;
        g.Jostik = story->Jostik;
        g.description.figures.Vurdal = vurdal->ref();
        return g;
    }
    // Starts an attack with the context `g` hands over.
    game::Attack* startFor(game::GlobalController& g, const std::string& cls) {
        game::Attack* a = attack(cls);
        if (a) game::launchAttack(*a, g.attackContext());
        return a;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : w.objects()) n += o->name() == name && o->activeInHierarchy();
        return n;
    }
    eng::Vec2 boxSize() const {
        eng::Vec3 s = box.plane->transform.localScale;
        return {s.x, s.y};
    }
};

}  // namespace testing_support
