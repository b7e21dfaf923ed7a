/*
 * Builds a small world around one heart, so that a test can place projectiles, steer, and count
 * the results. The constructor wires the sound player and stick into the heart, links the
 * controller in mode 2, then runs one tick so the test begins with started components. The raw
 * pointers refer to objects inside the scene's world and must not be used after it is gone.
 */
#pragma once
// A bare battle scene for heart and behaviour tests: box walls, a heart, a
// mode controller that counts its HP calls, and the sound-effect player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/heart/audio_manager.h"
#include "game/heart/battle_box.h"
#include "game/heart/heart_controller.h"
#include "game/heart/hp_owner.h"

namespace testing_support {

class FakeController : public eng::ComponentT<FakeController>, public game::HpOwner, public game::HitPenalty {
public:
    int changed = 0;
    int penalties = 0;
    int extra = 0;
    void HpChanged() override { ++changed; }
    int extraDamagePerHit() const override { return extra; }
    void StartIsDmged() override { ++penalties; }
};

struct HeartScene {
    eng::World w{7};
    game::AudioManagare* sd = nullptr;
    FakeController* ctl = nullptr;
    game::HeartController* heart = nullptr;
    game::BattleBox box;
    game::StickParts stick;

    // Box centred at (320, 180), 200 x 100.
    explicit HeartScene(int mode = 1, bool isArena = true, int hp = 40) {
        game::prefs().openMemory();
        // The list of played sounds is global, so it is emptied here to keep an earlier scene's
        // sounds out of count().
        game::takePlayedSounds();
        sd = &game::addAudioManagare(w);
        // Indices 0 to 35 stay within the list, though no entry names a loaded clip.
        sd->Sound.assign(36, -1);
        box = game::buildBattleBox(w, {320, 180, 0}, {1, 1}, {200, 100});
        stick = game::buildStick(w, {60, 60, 0}, true);
        eng::GameObject& canvas = w.create("Canvas");
        ctl = &canvas.add<FakeController>();
        ctl->Hp = hp;
        game::HeartRules rules = mode == 0   ? game::HeartRules::story()
                                 : mode == 1 ? game::HeartRules::timedArena()
                                             : game::HeartRules::waveArena();
        rules.extraDamage = !isArena;
        heart = &game::buildHeart(w, {320, 180, 0}, rules, sd, stick.stick);
        // Only exactly 2 links the controller, while the rules above treat any value but 0 and 1
        // as the wave arena. The links are set before the first tick, so Start already sees them.
        if (mode == 2) {
            heart->Owner = ctl->ref<game::HpOwner>();
            heart->SC = ctl->ref<game::HitPenalty>();
        }
        w.tick();  // Start runs
    }

    eng::GameObject& projectile(const std::string& tag, eng::Vec2 at) {
        eng::GameObject& p = w.create("shot");
        p.tag = tag;
        p.transform.localPosition = {at.x, at.y, 0};
        p.add<eng::BoxCollider>().setSize({6, 6});
        return p;
    }

    eng::GameObject& heartObj() { return heart->gameObject(); }
    int count(int sound) const {
        int n = 0;
        for (int s : game::playedSounds()) n += s == sound;
        return n;
    }
    // Sends one axis event and advances a single tick.
    void hold(eng::Vec2 axis) {
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::PadAxis, axis.x, axis.y, eng::Key::None});
        w.tick(f);
    }
};

}  // namespace testing_support
