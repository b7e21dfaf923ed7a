/*
 * Feeds SDL's event queue into the game's input frames and shows its draw lists in a letterboxed
 * window. open() has to succeed first: it starts SDL, then makes the window, a renderer and the
 * painter. After that, poll() drains the queue through the Impl helpers, which append events to
 * the caller's frame and remember pads, the tracked finger and swallowed keys between calls.
 * present() draws when the frame gate asks for it, and poll() invalidates that gate whenever the
 * picture on screen may have been lost or resized. Impl owns the SDL objects and releases them in
 * reverse order of dependence.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/display.h"
#include "engine/sdl/painter.h"

namespace eng::sdl {

namespace {

// Fraction of full stick travel that counts as rest; stickValue both cuts at it and rescales from
// it.
constexpr float kDeadZone = 0.15f;
// SDL counts references per subsystem, so starting and quitting must use this same mask.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// Scancodes rather than key codes, so the keys stay put on any keyboard layout.
Key keyFor(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_Z: return Key::Z;
    case SDL_SCANCODE_X: return Key::X;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_F12: return Key::F12;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::Ctrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return Key::Alt;
    default: break;
    }
    // The other letters and the digits, for a player's own bindings.
    static const std::pair<SDL_Scancode, Key> kRest[] = {
        {SDL_SCANCODE_B, Key::B}, {SDL_SCANCODE_C, Key::C}, {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_G, Key::G}, {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_I, Key::I}, {SDL_SCANCODE_J, Key::J},
        {SDL_SCANCODE_K, Key::K}, {SDL_SCANCODE_L, Key::L}, {SDL_SCANCODE_M, Key::M}, {SDL_SCANCODE_N, Key::N},
        {SDL_SCANCODE_O, Key::O}, {SDL_SCANCODE_P, Key::P}, {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_R, Key::R},
        {SDL_SCANCODE_T, Key::T}, {SDL_SCANCODE_U, Key::U}, {SDL_SCANCODE_V, Key::V}, {SDL_SCANCODE_Y, Key::Y},
        {SDL_SCANCODE_0, Key::Num0}, {SDL_SCANCODE_1, Key::Num1}, {SDL_SCANCODE_2, Key::Num2},
        {SDL_SCANCODE_3, Key::Num3}, {SDL_SCANCODE_4, Key::Num4}, {SDL_SCANCODE_5, Key::Num5},
        {SDL_SCANCODE_6, Key::Num6}, {SDL_SCANCODE_7, Key::Num7}, {SDL_SCANCODE_8, Key::Num8},
        {SDL_SCANCODE_9, Key::Num9}};
    // Reached only by scancodes the switch did not return for; a key in neither place becomes
    // Key::None, which onKey drops.
    for (const auto& [code, key] : kRest)
        if (code == sc) return key;
    return Key::None;
}

// Three buttons share PadBack. Held state is kept per Key, not per button, so pressing a second of
// them on the same pad while the first is down adds no event.
Key padKeyFor(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    // Where a player reaches to go back or to pause.
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    default: return Key::None;
    }
}

float stickValue(Sint16 raw) {
    // The negative end of the raw range is -32768, which divides to slightly below -1, hence the
    // clamp.
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    float mag = std::fabs(v);
    // With a dead zone of 0.15, raw 3000 is about 0.09 and gives 0, while raw 16384 is about 0.5
    // and gives 0.35 / 0.85, about 0.41. Full tilt still gives 1.
    if (mag < kDeadZone) return 0;
    // Rescaled past the dead zone so the stick still starts from zero.
    return std::copysign((mag - kDeadZone) / (1 - kDeadZone), v);
}

// GL_RENDERER of an OpenGL renderer's context (current right after it was
// made); "" for other renderers.
std::string glRendererOf(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // Comparing six characters accepts the OpenGL ES renderers as well, whose names also begin
    // with "opengl".
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so this code needs no link against a GL library; the call is valid
    // only while the context is current.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// Looks for known names anywhere in the lowercased string, so text around the name or odd capitals
// do not matter. An empty string, which glRendererOf gives for other renderers, matches none and
// yields false.
bool softwareGl(const std::string& glRenderer) {
    std::string n = glRenderer;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
    // undefined behaviour.
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

struct Desktop::Impl {
    // Set once the subsystems have started, so the destructor quits them only if they were
    // started.
    bool sdl = false;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    std::unique_ptr<Painter> painter;
    // Every pad plugged in; the one used last drives the stick.
    struct Pad {
        SDL_GameController* gc = nullptr;
        // SDL's instance id, which stays the same while the pad is plugged in, unlike the device
        // index used to open it.
        SDL_JoystickID id = -1;
        Vec2 stick;
        // Indexed by Key, so it holds the mapped key's state rather than the raw button's.
        std::array<bool, size_t(Key::Count)> held{};
    };
    std::vector<Pad> pads;
    // Instance id of the pad whose stick counts, or -1 when there is none.
    SDL_JoystickID activePad = -1;
    bool polledOnce = false;  // pads found at start are not a change of pads
    // The current stick position and the one last reported; poll() sends an axis event only when
    // they differ.
    Vec2 stick, sentStick;
    bool fingerDown = false;
    // Meaningful only while fingerDown is true.
    SDL_FingerID finger = 0;
    // Keys whose press was used up by Alt+Enter, so that their release is withheld from the game
    // too.
    std::array<bool, SDL_NUM_SCANCODES> swallowed{};
    bool quit = false;
    bool icon = false;
    int mappings = 0;
    std::string mappingsError;
    WindowRect windowed;  // the last place and size seen while windowed

    // Skips fullscreen, maximised and minimised states, so the stored rectangle stays the one to
    // go back to. It also does nothing before the window exists.
    void noteWindowed() {
        if (!win || (SDL_GetWindowFlags(win) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                                                 SDL_WINDOW_MINIMIZED)) != 0)
            return;
        SDL_GetWindowPosition(win, &windowed.x, &windowed.y);
        SDL_GetWindowSize(win, &windowed.w, &windowed.h);
    }

    void setIcon(const SpriteAsset& img) {
        // The pixel count must match the stated size exactly, or SDL could read beyond the end of
        // the array.
        if (img.w <= 0 || img.h <= 0 || img.rgba.size() != size_t(img.w) * size_t(img.h)) return;
        // 0xRRGGBBAA values, as SDL's RGBA8888 packs them.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img.rgba.data()), img.w, img.h, 32,
                                                            img.w * 4, SDL_PIXELFORMAT_RGBA8888);
        if (!s) return;
        // The surface borrows the asset's pixels instead of copying them, so it is used and freed
        // here while the asset is certain to be alive. The const_cast is there because SDL takes a
        // non-const pointer.
        SDL_SetWindowIcon(win, s);
        SDL_FreeSurface(s);
        icon = true;
    }
    bool vsync = false;
    FrameGate gate;

    ~Impl() {
        // The painter was built on the renderer and the renderer on the window, so they go in that
        // order, with SDL itself last.
        painter.reset();
        for (Pad& p : pads) SDL_GameControllerClose(p.gc);
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        if (sdl) SDL_QuitSubSystem(kSubsystems);
    }

    // Worked out afresh on each call from the output's size in pixels, so a resize cannot leave a
    // stale view behind.
    View view() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(ren, &w, &h);
        return letterbox(w, h);
    }

    // Window coordinates (points) to logical ones; the output may have more
    // pixels than the window has points on a high-density screen.
    Vec2 fromWindow(float wx, float wy) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(win, &ww, &wh);
        SDL_GetRendererOutputSize(ren, &ow, &oh);
        // A window of 1280 x 720 points with an output of 2560 x 1440 pixels gives factors of 2,
        // so point (100, 50) becomes pixel (200, 100) before the letterbox is undone.
        float sx = ww > 0 ? float(ow) / ww : 1, sy = wh > 0 ? float(oh) / wh : 1;
        return view().toLogical(wx * sx, wy * sy);
    }

    // SDL gives finger positions as fractions of the window from 0 to 1, so scaling by the output
    // size leads straight to pixels.
    Vec2 fromFinger(float fx, float fy) const {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(ren, &ow, &oh);
        return view().toLogical(fx * ow, fy * oh);
    }

    static void pointer(InputFrame& f, InputEvent::Type type, Vec2 p) {
        // Only the latest position of a run of moves matters.
        if (type == InputEvent::PointerMove && !f.events.empty() &&
            f.events.back().type == InputEvent::PointerMove) {
            // Overwrites the previous move in place. A press or release in between ends the run,
            // so the order of moves and clicks is kept.
            f.events.back().x = p.x;
            f.events.back().y = p.y;
            return;
        }
        InputEvent e{type};
        e.x = p.x;
        e.y = p.y;
        f.events.push_back(e);
    }

    static void key(InputFrame& f, bool down, Key k) {
        InputEvent e{down ? InputEvent::KeyDown : InputEvent::KeyUp};
        e.key = k;
        f.events.push_back(e);
    }

    void toggleFullscreen() {
        bool on = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(win, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void onKey(const SDL_KeyboardEvent& k, InputFrame& f) {
        SDL_Scancode sc = k.keysym.scancode;
        // Guards the index into swallowed below.
        if (int(sc) >= SDL_NUM_SCANCODES) return;
        bool down = k.type == SDL_KEYDOWN;
        // Tested before anything else about a release, and without looking at Alt, because Alt may
        // already be up when Enter is let go.
        if (!down && swallowed[size_t(sc)]) {
            swallowed[size_t(sc)] = false;
            return;
        }
        // Held keys auto-repeat in SDL; the game gets a single KeyDown. Being ahead of the
        // shortcuts, this also stops a held Alt+Enter or F11 from toggling over and over.
        if (k.repeat) return;
        bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        if (down && enter && (k.keysym.mod & KMOD_ALT)) {
            toggleFullscreen();
            swallowed[size_t(sc)] = true;
            return;
        }
        // Unlike Alt+Enter, F11 is still passed on to the game after toggling.
        if (down && sc == SDL_SCANCODE_F11) toggleFullscreen();
        Key key = keyFor(sc);
        if (key != Key::None) Impl::key(f, down, key);
    }

    // The pointer leads into the pads vector, so it must not be used after a pad is added or
    // erased.
    Pad* findPad(SDL_JoystickID id) {
        for (Pad& p : pads)
            if (p.id == id) return &p;
        return nullptr;
    }

    bool heldByAny(size_t k) const {
        for (const Pad& p : pads)
            if (p.held[k]) return true;
        return false;
    }

    // Takes over the pad's present stick position too, so the stick does not keep the value of the
    // previous pad until the next axis event.
    void makeActive(const Pad& p) {
        activePad = p.id;
        stick = p.stick;
    }

    // One tick's press telling the game the pads changed, so a battle pauses.
    void padsChanged(InputFrame& f) {
        if (!polledOnce) return;
        // Press and release go into the same frame, so the key can never be left held.
        key(f, true, Key::PadChanged);
        key(f, false, Key::PadChanged);
    }

    // Takes a device index, which is what SDL's added event carries; closePad takes an instance
    // id, which is what the removed event carries.
    void openPad(int deviceIndex, InputFrame& f) {
        if (!SDL_IsGameController(deviceIndex)) return;
        // A pad that is already open is left alone, otherwise it would be listed twice.
        if (findPad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
        SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
        if (!gc) return;
        Pad p;
        p.gc = gc;
        p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        pads.push_back(p);
        if (activePad < 0) makeActive(pads.back());
        padsChanged(f);
    }

    void closePad(SDL_JoystickID id, InputFrame& f) {
        Pad* p = findPad(id);
        if (!p) return;
        SDL_GameControllerClose(p->gc);
        // Copied first, because the erase below invalidates what p points to.
        const auto held = p->held;
        pads.erase(pads.begin() + (p - pads.data()));
        // Let go of everything the lost controller was holding (unless another holds it too).
        for (size_t k = 0; k < held.size(); ++k)
            if (held[k] && !heldByAny(k)) key(f, false, Key(k));
        if (id == activePad) {
            // Clearing the stick keeps the lost pad's last tilt from steering on; if another pad
            // remains, the last in the list takes over with its own position.
            activePad = -1;
            stick = {};
            if (!pads.empty()) makeActive(pads.back());
        }
        padsChanged(f);
    }

    void onPadButton(const SDL_ControllerButtonEvent& b, InputFrame& f) {
        Pad* p = findPad(b.which);
        if (!p) return;
        Key k = padKeyFor(b.button);
        if (k == Key::None) return;
        bool down = b.type == SDL_CONTROLLERBUTTONDOWN;
        // An unchanged state is ignored, so a repeated press or release adds nothing.
        if (p->held[size_t(k)] == down) return;
        if (down) makeActive(*p);
        // The game sees the pads merged into one. If two pads press A in turn, the first press
        // sends KeyDown and the second nothing; the first release sends nothing and the last one
        // KeyUp.
        const bool before = heldByAny(size_t(k));
        p->held[size_t(k)] = down;
        if (heldByAny(size_t(k)) != before) key(f, down, k);
    }

    // Only the left stick steers; the right one and the triggers are not used.
    void onPadAxis(const SDL_ControllerAxisEvent& a) {
        Pad* p = findPad(a.which);
        if (!p) return;
        // SDL's vertical axis grows downwards and the game's upwards, hence the minus sign on y.
        if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stick.x = stickValue(a.value);
        else if (a.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stick.y = -stickValue(a.value);
        else return;
        // A stick pushed past its dead zone takes over; the active pad's stick is the stick.
        if (p->id == activePad || !(p->stick == Vec2{})) makeActive(*p);
    }
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}
Desktop::~Desktop() = default;

bool Desktop::open(const WindowOptions& opt, std::string& err) {
    Impl& m = *impl_;
    // A second call changes nothing, not even when its options differ.
    if (m.win) return true;
    // Asks for nearest-pixel scaling. SDL reads this hint when a texture is created, so it is set
    // before there is a renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        err = std::string("Cannot start SDL: ") + SDL_GetError();
        return false;
    }
    m.sdl = true;
    // Extra pad mappings before the first pad is opened, so they apply to it.
    if (!opt.padMappings.empty()) {
        // A file that cannot be read does not stop the window from opening; the message is kept
        // for padMappingsAdded.
        m.mappings = SDL_GameControllerAddMappingsFromFile(opt.padMappings.c_str());
        if (m.mappings < 0) m.mappingsError = SDL_GetError();
    }
    int scale = std::max(1, opt.scale);
    SDL_Rect usable;
    // On a usable area of 1920 x 1040 a scale of 4 (2560 x 1440) is too big and 3 (1920 x 1080) is
    // too tall, so 2 is used. If the area is unknown, the requested scale stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (kLogicalW * scale > usable.w || kLogicalH * scale > usable.h)) --scale;
    Uint32 flags = (windowResizable() ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI |
                   (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    WindowRect r{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), kLogicalW * scale, kLogicalH * scale};
    // A remembered place is used only if it lies wholly on one present display, so the window
    // cannot open on a screen that has been unplugged.
    if (opt.place && fitsOnDisplays(*opt.place, displayBounds())) r = *opt.place;
    m.win = SDL_CreateWindow(opt.title.c_str(), r.x, r.y, r.w, r.h, flags);
    if (!m.win) {
        err = std::string("Cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m.win, kLogicalW / 4, kLogicalH / 4);
    m.setIcon(opt.icon);
    // Records the starting place, since a window that is never moved or resized may send no event
    // for it.
    m.noteWindowed();
    // Nobody sees an offscreen or dummy window: the software renderer draws it without
    // loading a GL driver (tens of megabytes and a good part of the start-up), and
    // without SDL's own GL probe for backing the window surface with a texture.
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    auto software = [&m] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(m.win, -1, SDL_RENDERER_SOFTWARE);
    };
    if (invisible || opt.renderer == "software") {
        m.ren = software();
    } else {
        m.ren = SDL_CreateRenderer(m.win, -1,
                                   SDL_RENDERER_ACCELERATED | (opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        // A driver named through the hint counts as a deliberate choice, so the switch to software
        // below is then not made. The "gl" setting is likewise left as it is.
        const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (m.ren && opt.renderer == "auto" && !(named && *named) && softwareGl(glRendererOf(m.ren))) {
            logLine("OpenGL here rasterises in software (" + glRendererOf(m.ren) +
                    "): drawing with the software renderer instead");
            // SDL allows one renderer per window, so the old one has to go before the next is
            // created.
            SDL_DestroyRenderer(m.ren);
            m.ren = software();
        }
    }
    // Falls back to software when the accelerated renderer could not be created.
    if (!m.ren) m.ren = software();
    if (!m.ren) {
        err = std::string("Cannot create a renderer: ") + SDL_GetError();
        // Resetting win matters, because open() and the other methods take a non-null window as an
        // open one.
        SDL_DestroyWindow(m.win);
        m.win = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    // Asks the renderer what it really does, since the request for vsync may not have been
    // granted.
    m.vsync = SDL_GetRendererInfo(m.ren, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_Window* win = m.win;
    // The callback holds the window pointer by value; this is sound because the destructor drops
    // the painter before the window.
    m.painter = std::make_unique<Painter>(m.ren, opt.fontFile,
                                          [win] { return SDL_GetWindowSurface(win); });
    return true;
}

bool Desktop::poll(InputFrame& frame) {
    Impl& m = *impl_;
    if (!m.win) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // Never cleared again, so each later poll() of an open window also returns false.
        case SDL_QUIT: m.quit = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: m.onKey(e.key, frame); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; skip the mouse copies SDL makes of them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Impl::pointer(frame,
                          e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown
                                                        : InputEvent::PointerUp,
                          m.fromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Impl::pointer(frame, InputEvent::PointerMove,
                          m.fromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const SDL_TouchFingerEvent& t = e.tfinger;
            // Skips touches that SDL makes out of mouse events, which the mouse cases have already
            // handled.
            if (t.touchId == SDL_MOUSE_TOUCHID) break;
            // The first finger down is the pointer until it lifts.
            if (e.type == SDL_FINGERDOWN) {
                // Further fingers are ignored while one is tracked, so a second touch cannot move
                // or release the pointer.
                if (m.fingerDown) break;
                m.fingerDown = true;
                m.finger = t.fingerId;
            } else if (!m.fingerDown || t.fingerId != m.finger) {
                break;
            } else if (e.type == SDL_FINGERUP) {
                m.fingerDown = false;
            }
            InputEvent::Type type = e.type == SDL_FINGERDOWN ? InputEvent::PointerDown
                                    : e.type == SDL_FINGERUP ? InputEvent::PointerUp
                                                             : InputEvent::PointerMove;
            Impl::pointer(frame, type, m.fromFinger(t.x, t.y));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: m.openPad(e.cdevice.which, frame); break;
        case SDL_CONTROLLERDEVICEREMOVED: m.closePad(e.cdevice.which, frame); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: m.onPadButton(e.cbutton, frame); break;
        case SDL_CONTROLLERAXISMOTION: m.onPadAxis(e.caxis); break;
        // A device reset loses the textures themselves, so the painter has to drop them; a targets
        // reset loses only what was drawn into targets, so drawing again is enough.
        case SDL_RENDER_DEVICE_RESET:
            m.painter->dropTextures();
            m.gate.invalidate();
            break;
        case SDL_RENDER_TARGETS_RESET: m.gate.invalidate(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                m.noteWindowed();
            // Anything that may have spoiled or resized the picture shown.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                m.gate.invalidate();
            break;
        default: break;
        }
    }
    // Set after the queue is drained, so pads that SDL announces in the first call do not count as
    // a change.
    m.polledOnce = true;
    // Compared after the whole queue, so movement on both axes becomes at most one event per call,
    // carrying the final position.
    if (!(m.stick == m.sentStick)) {
        m.sentStick = m.stick;
        InputEvent a{InputEvent::PadAxis};
        a.x = m.stick.x;
        a.y = m.stick.y;
        frame.events.push_back(a);
    }
    return !m.quit;
}

void Desktop::present(const DrawList& list) {
    Impl& m = *impl_;
    // When the gate declines, nothing is presented either, so such a call does not wait for the
    // display's refresh.
    if (!m.ren || !m.gate.needsDrawing(list)) return;
    m.painter->paint(list, m.view());
    SDL_RenderPresent(m.ren);
}

bool Desktop::setVsync(bool on) {
    Impl& m = *impl_;
    if (!m.ren) return false;
    SDL_RendererInfo info;
    // A software renderer, or one that cannot be queried, is recorded as not waiting.
    if (SDL_GetRendererInfo(m.ren, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return m.vsync = false;
    // If SDL refuses the change, the earlier state is kept and returned.
    if (SDL_RenderSetVSync(m.ren, on ? 1 : 0) == 0) m.vsync = on;
    return m.vsync;
}

bool Desktop::vsync() const { return impl_->vsync; }

std::string Desktop::rendererName() const {
    SDL_RendererInfo info;
    if (!impl_->ren || SDL_GetRendererInfo(impl_->ren, &info) != 0 || !info.name) return "";
    return info.name;
}

int Desktop::refreshRate() const {
    SDL_DisplayMode mode;
    if (!impl_->win || SDL_GetWindowDisplayMode(impl_->win, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Desktop::fullscreen() const {
    return impl_->win && (SDL_GetWindowFlags(impl_->win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Desktop::setFullscreen(bool on) {
    if (impl_->win) SDL_SetWindowFullscreen(impl_->win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowRect Desktop::windowRect() const {
    // Refreshes the stored rectangle even from a const method, as constness does not extend
    // through the unique_ptr.
    impl_->noteWindowed();
    return impl_->windowed;
}

bool Desktop::hasIcon() const { return impl_->icon; }

int Desktop::padMappingsAdded(std::string& err) const {
    err = impl_->mappingsError;
    return impl_->mappings;
}

int Desktop::windowScale() const {
    if (!impl_->ren) return 1;
    // The fraction is cut off, and a view scale below 1 is reported as 1.
    return std::max(1, int(impl_->view().scale));
}

}  // namespace eng::sdl
