// The desktop window as a player meets it: its icon, its size and place kept
// between runs, the screenshot key, and gamepads (buttons, the pad used last,
// plugging in and out) on SDL's dummy video driver and virtual joysticks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "engine/icon.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/display.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;
using eng::sdl::WindowRect;
using Ev = eng::InputEvent;
using eng::Key;

TEST(SdlWindowPlace, FitsOnlyWhollyOnAPresentDisplay) {
    const std::vector<WindowRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        WindowRect r;
        bool fits;
    };
    const Case cases[] = {
        {{100, 100, 1280, 720}, true},    // on the first
        {{2000, 100, 1200, 900}, true},   // on the second
        {{1800, 100, 400, 300}, false},   // across both: not wholly on one
        {{3300, 0, 640, 360}, false},     // on a monitor that is gone
        {{0, 0, 2560, 1440}, false},      // larger than any
        {{-10, 0, 640, 360}, false},      // off the left edge
        {{100, 100, 0, 360}, false},      // no size
        {{0, 0, 1920, 1080}, true},       // exactly the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::sdl::fitsOnDisplays(c.r, two), c.fits) << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
    EXPECT_FALSE(eng::sdl::fitsOnDisplays({0, 0, 640, 360}, {}));
}

class SdlDummy : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    bool open(eng::sdl::Desktop& desk, eng::sdl::WindowOptions opt) {
        std::string err;
        if (!desk.open(opt, err)) {
            ADD_FAILURE() << err;
            return false;
        }
        eng::InputFrame drain;
        desk.poll(drain);
        return true;
    }
};

TEST_F(SdlDummy, AKeptPlaceIsUsedWhenItFitsAndDroppedWhenNot) {
    struct Case {
        WindowRect kept;
        WindowRect opened;  // w and h checked always, x and y when the place was kept
        bool used;
    };
    // The dummy driver's one display is 1024 x 768.
    const Case cases[] = {{{100, 50, 800, 450}, {100, 50, 800, 450}, true},
                          {{0, 0, 3000, 2000}, {0, 0, 640, 360}, false},
                          {{5000, 0, 800, 450}, {0, 0, 640, 360}, false}};
    for (const Case& c : cases) {
        eng::sdl::Desktop desk;
        eng::sdl::WindowOptions opt;
        opt.scale = 1;
        opt.place = c.kept;
        ASSERT_TRUE(open(desk, opt));
        WindowRect got = desk.windowRect();
        EXPECT_EQ(got.w, c.opened.w) << c.kept.w;
        EXPECT_EQ(got.h, c.opened.h) << c.kept.w;
        if (c.used) {
            EXPECT_EQ(got, c.opened);
        }
    }
}

// A gamecontrollerdb.txt beside the saves adds its mappings before any pad is opened.
TEST_F(SdlDummy, PadMappingsFromAFileAreAddedAndABadFileIsTold) {
    const fs::path dir = fs::temp_directory_path() / ("hb_padmap_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path db = dir / "gamecontrollerdb.txt";
    std::ofstream(db) << "# two pads\n"
                         "03000000aa1100000111000001000000,Heartbox Test Pad,a:b0,b:b1,start:b7,platform:Linux,\n"
                         "03000000aa1100000222000001000000,Heartbox Other Pad,a:b1,b:b0,platform:Linux,\n"
                         "03000000aa1100000333000001000000,Not for here,a:b0,platform:Windows,\n";
    std::string err;
    {
        eng::sdl::Desktop desk;
        eng::sdl::WindowOptions opt;
        opt.scale = 1;
        opt.padMappings = db.string();
        ASSERT_TRUE(open(desk, opt));
        EXPECT_EQ(desk.padMappingsAdded(err), 2) << err;
    }
    {
        eng::sdl::Desktop desk;
        eng::sdl::WindowOptions opt;
        opt.scale = 1;
        opt.padMappings = (dir / "missing.txt").string();
        ASSERT_TRUE(open(desk, opt));
        EXPECT_EQ(desk.padMappingsAdded(err), -1);
        EXPECT_FALSE(err.empty());
    }
    fs::remove_all(dir);
}

// The window's icon is the 64 px icon the build writes from the heart, pixel for pixel.
TEST_F(SdlDummy, TheWindowIconIsTheBuiltHeartIcon) {
    game::loadContent();
    app::GameHost host;
    eng::SpriteAsset icon = host.windowIcon();
    ASSERT_EQ(icon.w, 64);
    ASSERT_EQ(icon.h, 64);
    const std::string built = (fs::path(HB_BINARY).parent_path() / "icons" / "heartbox-64.png").string();
    SDL_Surface* loaded = IMG_Load(built.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 64);
    int differ = 0, opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t file = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
            const uint32_t mine = icon.rgba[size_t(y) * 64 + x];
            if ((mine & 0xff) != 0) ++opaque;
            // Fully transparent pixels may differ in colour only.
            if (file != mine && ((file & 0xff) != 0 || (mine & 0xff) != 0)) ++differ;
        }
    SDL_FreeSurface(s);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(opaque, 1000);

    eng::sdl::Desktop desk;
    eng::sdl::WindowOptions opt;
    opt.scale = 1;
    ASSERT_TRUE(open(desk, opt));
    EXPECT_FALSE(desk.hasIcon());
    eng::sdl::Desktop withIcon;
    opt.icon = icon;
    ASSERT_TRUE(open(withIcon, opt));
    EXPECT_TRUE(withIcon.hasIcon());
}

// The note after F12 is in the player's language, drawn along the top above the game.
TEST(SdlScreenNote, InBothLanguagesAboveTheGame) {
    game::prefs().openMemory();
    app::GameHost host;
    game::prefs().SetInt("Rus", 1);
    const std::string ru = host.screenshotNote(true), ruFailed = host.screenshotNote(false);
    game::prefs().SetInt("Rus", 0);
    const std::string en = host.screenshotNote(true);
    EXPECT_EQ(en, "Screenshot saved");
    EXPECT_EQ(host.screenshotNote(false), "Could not save the screenshot");
    EXPECT_FALSE(ru.empty());
    EXPECT_NE(ru, en);
    EXPECT_NE(ru, ruFailed);
    game::prefs().openMemory();

    eng::DrawList list;
    eng::DrawItem white;
    white.corners[0] = {0, 0};
    white.corners[1] = {640, 0};
    white.corners[2] = {640, 360};
    white.corners[3] = {0, 360};
    list.items.push_back(white);
    app::addScreenNote(list, ru + ": heartbox-20270102-103000.png");
    std::string err, font = eng::sdl::findFont("", err);
    const std::string path = (fs::temp_directory_path() / ("hb_note_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(eng::sdl::writeScreenshot(list, font, path, 1, err)) << err;
    SDL_Surface* s = IMG_Load(path.c_str());
    fs::remove(path);
    ASSERT_NE(s, nullptr);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    auto red = [&](int x, int y) { return static_cast<const Uint8*>(c->pixels)[y * c->pitch + x * 4]; };
    EXPECT_LT(red(630, 12), 100) << "the band is dark";
    EXPECT_GT(red(320, 200), 250) << "the game below is untouched";
    int bright = 0;
    for (int x = 10; x < 300; ++x)
        for (int y = 8; y < 28; ++y) bright += red(x, y) > 200;
    EXPECT_GT(bright, 50) << "the note's letters";
    SDL_FreeSurface(c);
}

class SdlSaves : public testing_support::ScenarioTest {
protected:
    SdlSaves() : ScenarioTest("sdl_saves") {}
};

// Kept in the settings and read back by the next run; none kept reads as none.
TEST_F(SdlSaves, TheWindowPlaceRoundTripsThroughTheSettings) {
    app::Options opt;
    opt.dataDir = (dir_ / "data").string();
    fs::create_directories(opt.dataDir);
    {
        app::GameHost host;
        host.init(opt);
        EXPECT_FALSE(host.windowPlace().has_value());
        host.saveWindowPlace({-1200, 40, 1000, 600});
        host.quit();
    }
    app::GameHost next;
    next.init(opt);
    ASSERT_TRUE(next.windowPlace().has_value());
    EXPECT_EQ(*next.windowPlace(), (WindowRect{-1200, 40, 1000, 600}));
    EXPECT_EQ(next.dataDir(), opt.dataDir);
    next.quit();
}

TEST_F(SdlSaves, EachScreenshotIsANewPngInTheScreenshotsFolder) {
    eng::DrawList list;
    eng::DrawItem red;
    red.corners[0] = {0, 0};
    red.corners[1] = {640, 0};
    red.corners[2] = {640, 360};
    red.corners[3] = {0, 360};
    red.color = eng::Color::rgb(255, 0, 0);
    list.items.push_back(red);
    std::string err;
    const std::string a = app::saveScreenshotIn(dir_.string(), list, "", err);
    ASSERT_FALSE(a.empty()) << err;
    const std::string b = app::saveScreenshotIn(dir_.string(), list, "", err);
    ASSERT_FALSE(b.empty()) << err;
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(fs::path(p).parent_path(), dir_ / "screenshots");
        SDL_Surface* s = IMG_Load(p.c_str());
        ASSERT_NE(s, nullptr) << p;
        EXPECT_EQ(s->w, 1280);
        SDL_FreeSurface(s);
    }
    // A file where the folder should be: the problem is told, nothing is written.
    std::ofstream(dir_ / "blocked") << "x";
    fs::create_directories(dir_ / "blocked_parent");
    std::ofstream(dir_ / "blocked_parent" / "screenshots") << "x";
    EXPECT_EQ(app::saveScreenshotIn((dir_ / "blocked_parent").string(), list, "", err), "");
    EXPECT_NE(err.find("screenshots"), std::string::npos) << err;
}

// A virtual pad with every button and axis of a game controller.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* j = nullptr;
    VirtualPad() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Heartbox test pad";
        index = SDL_JoystickAttachVirtualEx(&d);
        if (index >= 0) j = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { unplug(); }
    void unplug() {
        if (!j) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        j = nullptr;
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(j, a, v); }
};

class SdlPads : public SdlDummy {
protected:
    void SetUp() override {
        SdlDummy::SetUp();
        eng::sdl::WindowOptions opt;
        opt.scale = 1;
        if (!open(desk, opt)) return;
    }
    std::vector<Ev> poll() {
        eng::InputFrame f;
        EXPECT_TRUE(desk.poll(f));
        return f.events;
    }
    // The key presses among `evs`, in order.
    static std::vector<Key> downs(const std::vector<Ev>& evs) {
        std::vector<Key> out;
        for (const Ev& e : evs)
            if (e.type == Ev::KeyDown) out.push_back(e.key);
        return out;
    }
    static const Ev* axis(const std::vector<Ev>& evs) {
        for (const Ev& e : evs)
            if (e.type == Ev::PadAxis) return &e;
        return nullptr;
    }
    eng::sdl::Desktop desk;
};

TEST_F(SdlPads, EveryButtonAPlayerReachesForIsMapped) {
    VirtualPad pad;
    if (pad.index < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    poll();
    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, Key::PadA},
                          {SDL_CONTROLLER_BUTTON_B, Key::PadB},
                          {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
                          {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
                          {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadBack},
                          {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadBack},
                          {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
                          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
                          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
                          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight}};
    for (const Case& c : cases) {
        pad.button(c.button, true);
        EXPECT_EQ(downs(poll()), std::vector<Key>{c.key}) << eng::keyName(c.key);
        pad.button(c.button, false);
        std::vector<Ev> up = poll();
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].type, Ev::KeyUp);
        EXPECT_EQ(up[0].key, c.key);
    }
    // The right stick and the triggers do nothing.
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_TRUE(poll().empty());
}

TEST_F(SdlPads, ThePadUsedLastDrivesAndPluggingPauses) {
    VirtualPad first;
    if (first.index < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    EXPECT_EQ(downs(poll()), std::vector<Key>{Key::PadChanged});
    VirtualPad second;
    ASSERT_GE(second.index, 0);
    EXPECT_EQ(downs(poll()), std::vector<Key>{Key::PadChanged});

    first.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    std::vector<Ev> evs = poll();
    const Ev* a = axis(evs);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->x, 1);
    // The second pad's stick takes over once pushed; the first one's tilt no longer steers.
    second.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    evs = poll();
    a = axis(evs);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->x, -1);
    second.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    poll();
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, 1000);  // a touch inside the dead zone takes nothing over
    EXPECT_TRUE(poll().empty());
    // A button on the first makes it the driver again, with its own stick.
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    evs = poll();
    a = axis(evs);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->x, 0.5f);
    second.button(SDL_CONTROLLER_BUTTON_A, true);  // the second drives: its stick is centred
    evs = poll();
    EXPECT_EQ(downs(evs), std::vector<Key>{Key::PadA});
    a = axis(evs);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->x, 0);
    // The same button held on both pads is let go only when both let go.
    first.button(SDL_CONTROLLER_BUTTON_A, true);
    evs = poll();
    EXPECT_TRUE(downs(evs).empty());
    first.button(SDL_CONTROLLER_BUTTON_A, false);
    evs = poll();
    for (const Ev& e : evs) EXPECT_NE(e.type, Ev::KeyUp);
    // Pulling out the pad that holds A: the other drives, and the game hears of the change.
    first.unplug();
    evs = poll();
    EXPECT_EQ(downs(evs), std::vector<Key>{Key::PadChanged});
    second.unplug();
    evs = poll();
    ASSERT_GE(evs.size(), 3u);
    EXPECT_EQ(evs[0].type, Ev::KeyUp);
    EXPECT_EQ(evs[0].key, Key::PadA);
    EXPECT_EQ(downs(evs), std::vector<Key>{Key::PadChanged});
}

class PadChangePause : public testing_support::ScenarioTest {
protected:
    PadChangePause() : ScenarioTest("pad_change") {}
};

// A change of pads pauses every battle, with its own pause or the shared one, and a
// second change keeps it paused; in the menu it does nothing.
TEST_F(PadChangePause, PausesEachModeAndASecondChangeKeepsItPaused) {
    struct Case {
        const char* scene;
        double pausedScale;  // the time scale while paused
    };
    const Case cases[] = {{"TimedArena", 0}, {"WaveArena", 0.00002}, {"Vurdalak", 0}};
    for (const Case& c : cases) {
        app::GameHost host;
        std::vector<eng::Json> dumps = runScript(host, {"--headless", "--scene", c.scene, "--seconds", "3"},
                                                 "wait 1\ndump\nkey pad_changed\nwait 0.5\ndump\nkey pad_changed\n");
        ASSERT_EQ(dumps.size(), 3u) << c.scene;
        EXPECT_GT(dumps[0]["timeScale"].get<double>(), 0.5) << c.scene;
        EXPECT_NEAR(dumps[1]["timeScale"].get<double>(), c.pausedScale, 1e-9) << c.scene;
        EXPECT_NEAR(dumps[2]["timeScale"].get<double>(), c.pausedScale, 1e-9) << c.scene;
        std::filesystem::remove_all(dir_ / "data");
    }
    app::GameHost host;
    std::vector<eng::Json> menu =
        runScript(host, {"--headless", "--scene", "0", "--seconds", "2"}, "wait 1\nkey pad_changed\nwait 0.5\ndump\n");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]["timeScale"], 1);
}

class SdlScriptedRun : public testing_support::ScenarioTest {
protected:
    SdlScriptedRun() : ScenarioTest("sdl_run") {}
    void SetUp() override {
        ScenarioTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        ScenarioTest::TearDown();
    }
};

// A windowed run on the dummy driver: F12 writes a PNG beside the saves, and a pad
// plugged in mid-battle (from another thread, as a player would) pauses the arena.
TEST_F(SdlScriptedRun, ScreenshotKeyAndAPadPluggedInMidBattle) {
    std::atomic<bool> stop{false};
    std::atomic<int> attached{-1};
    const fs::path shotDir = dir_ / "data" / "screenshots";
    std::thread plugger([&] {
        // Once the screenshot is taken (after the first dump), plug a pad in.
        std::error_code ec;
        while (!stop && (!fs::is_directory(shotDir, ec) || fs::is_empty(shotDir, ec)))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (stop) return;
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        attached = SDL_JoystickAttachVirtualEx(&d);
    });
    app::GameHost host;
    std::vector<eng::Json> dumps =
        runScript(host, {"--scene", "TimedArena", "--seconds", "3"}, "wait 0.5\ntap\nframes 2\ntap\nwait 0.2\ndump\nkey f12\n");
    stop = true;
    plugger.join();
    if (attached >= 0) SDL_JoystickDetachVirtual(attached);
    ASSERT_EQ(dumps.size(), 2u);

    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(shotDir)) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    SDL_Surface* s = IMG_Load(shots[0].c_str());
    ASSERT_NE(s, nullptr);
    SDL_FreeSurface(s);

    auto paused = [](const eng::Json& dump) {
        if (!dump["fields"].contains("PauseOverlay")) {
            ADD_FAILURE() << "no pause control in the dump";
            return false;
        }
        return dump["fields"]["PauseOverlay"]["Paused"].get<bool>();
    };
    if (attached < 0) GTEST_SKIP() << "no virtual controllers";
    EXPECT_FALSE(paused(dumps[0])) << "before the pad came";
    EXPECT_TRUE(paused(dumps[1])) << "after the pad came";
    EXPECT_EQ(dumps[1]["timeScale"], 0);
}

}  // namespace
