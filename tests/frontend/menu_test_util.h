#pragma once
// A world with the main menu in it, and the presses a player makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/frontend/url_open.h"
#include "game/scenes.h"
#include "tests/frontend/store_test_util.h"

namespace menutest {

// A scene that only says which one it is.
inline void stubScene(eng::World& w) { w.create("Stub"); }

class MenuWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game::prefs().openMemory();
        game::services().openMemory();
        game::services().SignOut();
        game::services().clock = [] { return std::string("2024-06-01T12:00:00Z"); };
        game::loadContent();
        eng::audio().setMasterVolume(1);
        game::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        w.scenes().add(0, "SampleScene", game::buildMainMenu);
    }
    void TearDown() override {
        game::setUrlOpener({});
        game::services().onShowAchievements = nullptr;
        game::services().onShowLeaderboards = nullptr;
        game::services().clock = nullptr;
        game::prefs().openMemory();
        game::services().openMemory();
        eng::audio().setMasterVolume(1);
    }

public:
    // Builds the menu and runs the tick its Start runs in.
    void start() {
        w.loadSceneNow(0);
        w.tick();
    }
    // Lets a requested scene load happen and the new scene start.
    void settle() {
        w.tick();
        w.tick();
    }

    game::MainMenu& menu() {
        eng::GameObject* o = w.find("MainMenu");
        if (!o) throw std::runtime_error("no menu in the scene");
        return *o->get<game::MainMenu>();
    }
    // Any object by name, shown or hidden.
    eng::GameObject* any(const std::string& name) {
        for (eng::GameObject* o : w.objects())
            if (o->name() == name && !o->isDestroying()) return o;
        return nullptr;
    }
    std::string textOf(const std::string& name) {
        eng::GameObject* o = any(name);
        if (!o || !o->get<eng::Text>()) return "<no text " + name + ">";
        return o->get<eng::Text>()->text;
    }
    bool shown(const std::string& name) {
        eng::GameObject* o = w.find(name);
        return o != nullptr;
    }
    // A press and release on the centre of a shown object, as a script's click.
    void click(const std::string& name) {
        eng::GameObject* o = w.find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        eng::Vec2 at = o->transform.position().xy();
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::PointerDown, at.x, at.y});
        up.events.push_back({eng::InputEvent::PointerUp, at.x, at.y});
        w.tick(down);
        w.tick(up);
    }
    void key(eng::Key k) {
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::KeyDown, 0, 0, k});
        up.events.push_back({eng::InputEvent::KeyUp, 0, 0, k});
        w.tick(down);
        w.tick(up);
    }
    std::string focused() {
        eng::Button* b = w.focusedButton();
        return b ? b->gameObject().name() : "";
    }
    int pref(const char* k, int def = -99) { return game::prefs().GetInt(k, def); }
    const std::vector<std::string>& ru() { return menu().RuText; }
    const std::vector<std::string>& en() { return menu().EngText; }

    storetest::LogCapture log;
    eng::World w;
    std::vector<std::string> opened;
};

}  // namespace menutest
