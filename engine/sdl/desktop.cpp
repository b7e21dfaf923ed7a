#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/sdl/backend.h"
#include "engine/sdl/display.h"
#include "engine/sdl/painter.h"

namespace eng::sdl {

namespace {

constexpr float kDeadZone = 0.15f;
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
    for (const auto& [code, key] : kRest)
        if (code == sc) return key;
    return Key::None;
}

Key padKeyFor(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    default: return Key::None;
    }
}

float stickValue(Sint16 raw) {
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    float mag = std::fabs(v);
    if (mag < kDeadZone) return 0;
    // Rescaled past the dead zone so the stick still starts from zero.
    return std::copysign((mag - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace

struct Desktop::Impl {
    bool sdl = false;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    std::unique_ptr<Painter> painter;
    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
    Vec2 stick, sentStick;
    std::array<bool, size_t(Key::Count)> padHeld{};
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    std::array<bool, SDL_NUM_SCANCODES> swallowed{};
    bool quit = false;

    ~Impl() {
        painter.reset();
        if (pad) SDL_GameControllerClose(pad);
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        if (sdl) SDL_QuitSubSystem(kSubsystems);
    }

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
        float sx = ww > 0 ? float(ow) / ww : 1, sy = wh > 0 ? float(oh) / wh : 1;
        return view().toLogical(wx * sx, wy * sy);
    }

    Vec2 fromFinger(float fx, float fy) const {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(ren, &ow, &oh);
        return view().toLogical(fx * ow, fy * oh);
    }

    static void pointer(InputFrame& f, InputEvent::Type type, Vec2 p) {
        // Only the latest position of a run of moves matters.
        if (type == InputEvent::PointerMove && !f.events.empty() &&
            f.events.back().type == InputEvent::PointerMove) {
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
        if (int(sc) >= SDL_NUM_SCANCODES) return;
        bool down = k.type == SDL_KEYDOWN;
        if (!down && swallowed[size_t(sc)]) {
            swallowed[size_t(sc)] = false;
            return;
        }
        if (k.repeat) return;
        bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        if (down && enter && (k.keysym.mod & KMOD_ALT)) {
            toggleFullscreen();
            swallowed[size_t(sc)] = true;
            return;
        }
        if (down && sc == SDL_SCANCODE_F11) toggleFullscreen();
        Key key = keyFor(sc);
        if (key != Key::None) Impl::key(f, down, key);
    }

    void openPad(int deviceIndex) {
        if (pad || !SDL_IsGameController(deviceIndex)) return;
        pad = SDL_GameControllerOpen(deviceIndex);
        if (pad) padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    }

    void closePad(SDL_JoystickID id, InputFrame& f) {
        if (!pad || id != padId) return;
        SDL_GameControllerClose(pad);
        pad = nullptr;
        padId = -1;
        // Let go of everything the lost controller was holding.
        for (size_t k = 0; k < padHeld.size(); ++k)
            if (padHeld[k]) {
                padHeld[k] = false;
                key(f, false, Key(k));
            }
        stick = {};
    }

    void onPadButton(const SDL_ControllerButtonEvent& b, InputFrame& f) {
        if (b.which != padId) return;
        Key k = padKeyFor(b.button);
        if (k == Key::None) return;
        bool down = b.type == SDL_CONTROLLERBUTTONDOWN;
        if (padHeld[size_t(k)] == down) return;
        padHeld[size_t(k)] = down;
        key(f, down, k);
    }

    void onPadAxis(const SDL_ControllerAxisEvent& a) {
        if (a.which != padId) return;
        if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = stickValue(a.value);
        else if (a.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -stickValue(a.value);
    }
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}
Desktop::~Desktop() = default;

bool Desktop::open(const WindowOptions& opt, std::string& err) {
    Impl& m = *impl_;
    if (m.win) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        err = std::string("Cannot start SDL: ") + SDL_GetError();
        return false;
    }
    m.sdl = true;
    int scale = std::max(1, opt.scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (kLogicalW * scale > usable.w || kLogicalH * scale > usable.h)) --scale;
    Uint32 flags = (windowResizable() ? SDL_WINDOW_RESIZABLE : 0) | SDL_WINDOW_ALLOW_HIGHDPI |
                   (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m.win = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kLogicalW * scale, kLogicalH * scale, flags);
    if (!m.win) {
        err = std::string("Cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m.win, kLogicalW / 4, kLogicalH / 4);
    // Nobody sees an offscreen or dummy window: the software renderer draws it without
    // loading a GL driver (tens of megabytes and a good part of the start-up), and
    // without SDL's own GL probe for backing the window surface with a texture.
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m.ren = SDL_CreateRenderer(m.win, -1,
                               invisible ? SDL_RENDERER_SOFTWARE
                                         : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m.ren) m.ren = SDL_CreateRenderer(m.win, -1, SDL_RENDERER_SOFTWARE);
    if (!m.ren) {
        err = std::string("Cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(m.win);
        m.win = nullptr;
        return false;
    }
    SDL_Window* win = m.win;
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
            if (t.touchId == SDL_MOUSE_TOUCHID) break;
            // The first finger down is the pointer until it lifts.
            if (e.type == SDL_FINGERDOWN) {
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
        case SDL_CONTROLLERDEVICEADDED: m.openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: m.closePad(e.cdevice.which, frame); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: m.onPadButton(e.cbutton, frame); break;
        case SDL_CONTROLLERAXISMOTION: m.onPadAxis(e.caxis); break;
        case SDL_RENDER_DEVICE_RESET: m.painter->dropTextures(); break;
        default: break;
        }
    }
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
    if (!m.ren) return;
    m.painter->paint(list, m.view());
    SDL_RenderPresent(m.ren);
}

bool Desktop::fullscreen() const {
    return impl_->win && (SDL_GetWindowFlags(impl_->win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Desktop::setFullscreen(bool on) {
    if (impl_->win) SDL_SetWindowFullscreen(impl_->win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int Desktop::windowScale() const {
    if (!impl_->ren) return 1;
    return std::max(1, int(impl_->view().scale));
}

}  // namespace eng::sdl
