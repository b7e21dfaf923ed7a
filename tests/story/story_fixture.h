#pragma once
// The first boss's battle scene as the game builds it, with short stand-in
// attacks on the host (one per turn, each ending after a moment), driven tick
// by tick with taps and clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/attack_base.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/heart/audio_manager.h"
#include "game/story/ending.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"
#include "game/story/epilogue.h"
#include "game/story/scene.h"
#include "game/story/timing_bar.h"

namespace story_test {

// The phase's name, for messages and tables.
inline const char* nameOf(game::StoryPhase p) {
    using game::StoryPhase;
    switch (p) {
    case StoryPhase::Opening: return "opening";
    case StoryPhase::Menu: return "menu";
    case StoryPhase::Bar: return "bar";
    case StoryPhase::Attack: return "attack";
    case StoryPhase::Narration: return "narration";
    case StoryPhase::Ending: return "ending";
    case StoryPhase::Defeat: return "defeat";
    }
    return "?";
}

// Stands in for a first-boss attack: prepares the box and ends after `length` seconds.
class FakeAttack : public eng::ComponentT<FakeAttack, game::BossOneAttack> {
public:
    std::string name;
    double length = 2;
    int starts = 0;
    void StartAttack() override {
        ++starts;
        setEnvelope({{30, 90}, {}, true, 0});
        prepare();
        invoke("EndAttack", length, [this] { EndAttack(); });
    }
    const char* typeName() const override { return name.c_str(); }
};

// The first boss's attack classes by turn, as its scene fills the turn table.
inline const char* const kBoss1Turns[] = {"Attack3",  "Attack0",  "Attack2",  "Attack9",  "Attack5",  "Attack6",
                                          "Attack12", "Attack1",  "Attack10", "Attack8",  "Attack11", "Attack7",
                                          "Attack16", "Attack4",  "Attack13", "Attack14", "Attack17"};
inline const char* boss1AttackName(int n) { return n >= 0 && n < 17 ? kBoss1Turns[n] : nullptr; }

// One stand-in per class on the attack host, put in the turns of `names`.
inline void addFakes(game::GlobalController& c, double length, const std::vector<std::string>& names,
                     game::TurnTable& turns) {
    eng::GameObject* host = c.WavesContr.get();
    for (const std::string& n : names) {
        FakeAttack* f = nullptr;
        for (auto& comp : host->components())
            if (auto* g = dynamic_cast<FakeAttack*>(comp.get()); g && g->name == n) f = g;
        if (!f) {
            f = &host->add<FakeAttack>();
            f->name = n;
            f->length = length;
            f->attach(c.ref<eng::Component>(), c.BigPlane, c.Hurt);
        }
        turns.push_back(f->ref<game::Attack>());
    }
}

inline void addFakes(game::GlobalController& c, double length) {
    game::TurnTable turns;
    addFakes(c, length, std::vector<std::string>(std::begin(kBoss1Turns), std::end(kBoss1Turns)), turns);
    c.description.fill(turns);
}

// The second boss's attack classes by turn, as its scene fills the turn table.
inline const std::vector<std::string> kBoss2TurnNames = {
    "To_ugol", "Samolyoti", "Plane3",   "Plane2",   "KrestNaKrest", "Oprosi",  "Ship_obstrel",
    "Proriv",  "Oprosi",    "Proriv2",  "Tea_break", "Toliet",      "X_attack", "MassFork",
    "Parad",   "Examen",    "SingSuka", "PlaneHard", "Lyaguha",     "UndyneStyle"};

inline void addBoss2Fakes(game::GlobalController& c, double length) {
    game::TurnTable turns;
    addFakes(c, length, kBoss2TurnNames, turns);
    game::useBoss2Turns(c.description, turns);
}

struct StoryOptions {
    std::vector<std::pair<std::string, int>> prefs;
    bool fakes = true;
    double attackLength = 2;
    std::string ads = "intermission";
    bool capitan = false;  // the second boss's scene instead of the first's
    // Runs after the scene is built, before anything starts.
    std::function<void(game::GlobalController&)> setup;

    StoryOptions& pref(const std::string& k, int v) {
        prefs.push_back({k, v});
        return *this;
    }
    StoryOptions& with(std::function<void(game::GlobalController&)> f) {
        setup = std::move(f);
        return *this;
    }
    StoryOptions& length(double s) {
        attackLength = s;
        return *this;
    }
    StoryOptions& boss2() {
        capitan = true;
        return *this;
    }
    StoryOptions& noFakes() {
        fakes = false;
        return *this;
    }
    StoryOptions& provider(std::string p) {
        ads = std::move(p);
        return *this;
    }
};

struct Story {
    eng::World w{3};
    game::GlobalController* ctl = nullptr;

    explicit Story(StoryOptions opt = {}) {
        game::prefs().openMemory();
        game::services().openMemory();
        game::ads().setProvider(opt.ads);
        for (auto& [k, v] : opt.prefs) game::prefs().SetInt(k, v);
        game::takePlayedSounds();
        eng::debugLog().echo = false;
        eng::debugLog().clear();
        w.scenes().add(0, "SampleScene", [](eng::World&) {});
        w.scenes().add(1, "Vurdalak", [this, opt](eng::World& world) {
            ctl = &game::buildStoryBoss1With(world, {false});
            if (opt.fakes) addFakes(*ctl, opt.attackLength);
            if (opt.setup) opt.setup(*ctl);
        });
        w.scenes().add(2, game::kBoss2Scene, [this, opt](eng::World& world) {
            ctl = &game::buildStoryBoss2With(world, {false});
            if (opt.fakes) addBoss2Fakes(*ctl, opt.attackLength);
            if (opt.setup) opt.setup(*ctl);
        });
        w.scenes().add(-1, "Capitan", game::buildEpilogue);
        w.loadSceneNow(opt.capitan ? 2 : 1);
        w.tick();
    }

    game::ForPhrases& phrases() { return *ctl->NewLine; }
    game::Ending& ending() { return *ctl->gameObject().get<game::Ending>(); }

    void tick(int n = 1) { w.ticks(n); }
    void run(double seconds) { w.ticks(int(std::lround(seconds * 60))); }
    void tap() {
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::TapNoPos, 0, 0, eng::Key::None});
        w.tick(f);
    }
    // Down on the active UI object, up a tick later: what a finger does.
    void click(const std::string& name) {
        eng::GameObject* o = nullptr;
        for (eng::GameObject* g : w.objects())
            if (g->name() == name && g->activeInHierarchy() && g->get<eng::UIRect>()) { o = g; break; }
        ASSERT_NE(o, nullptr) << "no active " << name;
        eng::Vec2 p = o->transform.position().xy();
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::PointerDown, p.x, p.y, eng::Key::None});
        up.events.push_back({eng::InputEvent::PointerUp, p.x, p.y, eng::Key::None});
        w.tick(down);
        w.tick(up);
    }
    // Ticks until `done` holds; false after `seconds` without it.
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            w.tick();
        }
        return done();
    }
    bool active(const std::string& name) const { return w.find(name) != nullptr; }
    std::string text(const std::string& name) const {
        eng::GameObject* o = w.find(name);
        eng::Text* t = o ? game::story::textOf(o) : nullptr;
        return t ? t->text : std::string("<none>");
    }
    game::DmgCherta* bar() const {
        for (eng::GameObject* o : w.objects())
            if (auto* d = o->get<game::DmgCherta>()) return d;
        return nullptr;
    }
    FakeAttack* attack(const std::string& name) const {
        for (auto& c : ctl->WavesContr->components())
            if (auto* f = dynamic_cast<FakeAttack*>(c.get()); f && f->name == name) return f;
        return nullptr;
    }
    std::vector<int> sounds() const { return game::playedSounds(); }
    int count(int sound) const {
        int n = 0;
        for (int s : game::playedSounds()) n += s == sound;
        return n;
    }
    // Completes the text on screen and moves on.
    void tapTwice() {
        tap();
        tick(2);
        tap();
        tick(2);
    }
    // Taps through whatever is said until the turn menu is open.
    bool reachMenu(double seconds = 20) {
        for (int t = 0; t < int(seconds * 60) && !ctl->isMenu(); ++t) {
            if (t % 30 == 0) tap();
            else tick();
        }
        return ctl->isMenu();
    }
    // FIGHT, then a tap once the bar is at the field's centre: a hard hit.
    void fightAndHit() {
        click("FIGHT");
        until([this] { return bar() && bar()->transform().position().x <= 322; }, 3);
        tap();
    }
};

// Phrase tables whose lines name their own index ("B7" is boss line 7).
inline std::vector<std::string> numbered(const char* prefix, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

}  // namespace story_test
