#pragma once
// The story battle's scenes: the first boss (build index 1) and the second
// (build index 2). Both are built by one builder; what differs is a StoryScene.
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/heart/battle_box.h"
#include "game/story/boss.h"

namespace game {

class AudioManagare;
class Ending;
class GlobalController;
class HeartController;

struct Boss1SceneOptions {
    // Off for tests that put their own attacks on the host.
    bool attacks = true;
};

GlobalController& buildStoryBoss1With(eng::World& w, const Boss1SceneOptions& opt);
void buildStoryBoss1(eng::World& w);

struct Boss2SceneOptions {
    // Off for tests that put their own attacks on the host.
    bool attacks = true;
};

GlobalController& buildStoryBoss2With(eng::World& w, const Boss2SceneOptions& opt);
// Puts the second boss's attacks by turn (up to its 20 rows) into its
// description, and the endless phase's three from them.
void useBoss2Turns(BossDescription& d, TurnTable turns);
void buildStoryBoss2(eng::World& w);
// The scene names the defeat screen's restart loads.
inline constexpr const char* kBoss1Scene = "Vurdalak";
inline constexpr const char* kBoss2Scene = "CapitanBattle";

// Layout of the battle, in logical units.
inline constexpr eng::Vec3 kBoxCentre{320, 170, 0};
// The box background at scale 1; an attack's box size is its scale.
inline constexpr eng::Vec2 kBoxBase{5, 1.5f};
// The attack host sits 175 units left of the box centre, at its height.
inline constexpr eng::Vec3 kAttackHost{145, 170, 0};
// The boss is drawn over every projectile (sorting 15 to 30) and under the
// stick (90); the HUD, the panels and the bubble are UI, above the world.
inline constexpr int kBossOrder = 80;

// What differs between the bosses' scenes.
struct StoryScene {
    BossDescription boss;
    const char* table = "story_boss1";   // the boss's own texts
    const char* labels = "story_boss1";  // the battle's shared labels
    const char* restart = kBoss1Scene;
    const char* music = "battle";
    eng::Vec3 boxCentre = kBoxCentre;
    eng::Vec2 boxBase = kBoxBase;
    eng::Vec3 host = kAttackHost;
    eng::Vec2 panelCentre = kBoxCentre.xy();

    // The boss's figure.
    const char* figure = "Vurdal0";
    const char* figureSprite = "boss1";
    const char* figureHurt = "boss1_hurt";  // while "IsAttacked" is up; none when empty
    eng::Vec3 figureAt{320, 310, 0};
    float figureScale = 1.5f;
    // The speech bubble, its tail towards the figure.
    eng::Vec2 bubbleAt{468, 311};
    eng::Vec2 bubbleSize{196, 72};

    // The sliding bar: its picture and collider at scale 1 (the boss may scale it).
    const char* barSprite = "timing_bar";
    eng::Vec2 barCollider{2, 100};

    // The ending's slides by index, their sorting orders, and the slide that
    // takes the presses of the show (the backdrop).
    std::vector<const char*> slides;
    std::vector<int> slideOrders;
    int backdrop = 3;
    // The lines' box lies in a frame of its own (the ending's second text frame).
    bool framedEndText = false;
};

// What the builder made, for the boss's own additions.
struct StoryParts {
    GlobalController* ctl = nullptr;
    Ending* ending = nullptr;
    AudioManagare* sd = nullptr;
    BattleBox box;
    HeartController* heart = nullptr;
    eng::GameObject* figure = nullptr;
    eng::GameObject* host = nullptr;  // "Attacker"
};

StoryParts buildStoryBattle(eng::World& w, StoryScene look);

}  // namespace game
