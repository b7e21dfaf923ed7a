#pragma once
// The second boss's battle layout with every boss-2 attack on its host and a
// fake controller that records what the attacks ask of it.
#include <string>

#include "engine/render.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/attacks/story/boss2_table.h"
#include "tests/attacks_story/boss1_fixture.h"

namespace testing_support {

struct Boss2Scene {
    static constexpr eng::Vec3 kCentre = game::kBoss2BoxCentre;
    eng::World w{12};
    FakeStory* story = nullptr;
    game::AudioManagare* sd = nullptr;
    game::BattleBox box;
    eng::GameObject* host = nullptr;  // "Attacker"
    eng::GameObject* heart = nullptr;
    eng::GameObject* boss = nullptr;     // "Boss"
    eng::GameObject* dopBoss = nullptr;  // "DopBoss", hidden
    game::TurnTable turns = game::TurnTable(game::kBoss2Turns);  // by AttNum

    Boss2Scene() {
        FakeBattle b = buildFakeBattle(w, kCentre, game::kBoss2BoxBase, game::kBoss2DefaultBox, 24);
        sd = b.sd;
        box = b.box;
        story = b.story;
        heart = b.heart;
        boss = &w.create("Boss");
        boss->transform.localPosition = {290, 300, 0};
        boss->add<eng::SpriteRenderer>();
        story->Figure = boss->ref();
        dopBoss = &w.create("DopBoss");
        dopBoss->transform.localPosition = {420, 300, 0};
        dopBoss->add<eng::SpriteRenderer>();
        dopBoss->setActive(false);
        story->DopBoss = dopBoss->ref();
        host = &w.create("Attacker");
        host->transform.localPosition = game::kBoss2AttackHost;
        game::Boss2Setup s;
        s.canvas = story->ref<eng::Component>();
        s.sd = story->Sd;
        s.bigPlane = box.plane->ref();
        s.heart = heart->ref();
        game::addBoss2Attacks(w, *host, s, turns);
        w.tick();
    }

    // The attack component on the host by its class name (nullptr if absent).
    game::Attack* attack(const std::string& cls) {
        for (auto& c : host->components())
            if (c->typeName() && cls == c->typeName()) return dynamic_cast<game::Attack*>(c.get());
        return nullptr;
    }
    // Starts an attack the way the controller does: box back to the boss's own
    // size, heart at the centre, then the fake's context.
    game::Attack* start(const std::string& cls) {
        game::Attack* a = attack(cls);
        if (!a) return nullptr;
        box.plane->transform.localScale = {game::kBoss2DefaultBox.x, game::kBoss2DefaultBox.y, 0};
        heart->transform.setPosition(kCentre);
        game::launchAttack(*a, story->context());
        return a;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : w.objects()) n += o->name() == name && o->activeInHierarchy();
        return n;
    }
    eng::Vec2 boxSize() const {
        eng::Vec3 sc = box.plane->transform.localScale;
        return {sc.x, sc.y};
    }
    // Steers the heart to `to` the way the walls allow, over `seconds`.
    void steerTo(eng::Vec3 to, double seconds = 0.5) {
        int frames = int(seconds * 60);
        eng::Vec3 from = heart->transform.position();
        for (int i = 1; i <= frames; ++i) {
            float t = float(i) / float(frames);
            heart->transform.setPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0});
            w.tick();
        }
    }
};

// The box and the heart turn `turn` shows right after its start, read off the
// boss's turn table: its row's box, or the controller's where the row asks for
// none; its row's heart, or the box centre (where the fixture and the
// controller put it) where the attack leaves the heart.
inline eng::Vec2 rowBox(int turn) {
    const game::AttackEnvelope& e = game::boss2Row(turn).env;
    return e.box.x > 0 ? e.box : game::kBoss2DefaultBox;
}
inline eng::Vec3 rowHeart(int turn) {
    const game::AttackEnvelope& e = game::boss2Row(turn).env;
    return game::boss2Point(e.placesHeart ? e.heart : eng::Vec2{});
}

}  // namespace testing_support
