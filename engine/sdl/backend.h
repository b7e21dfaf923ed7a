#pragma once
// Desktop back end on SDL2. The only place SDL is used; the simulation never
// sees it. Logical screen 640 x 360, y up; SDL's y down is converted here.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/sdl/display.h"

namespace eng::sdl {

constexpr int kLogicalW = 640;
constexpr int kLogicalH = 360;

// Finds the font file: `setting` when non-empty (must exist), else DejaVu Sans
// through fontconfig. Returns "" and fills `err` when none is found.
std::string findFont(const std::string& setting, std::string& err);

struct WindowOptions {
    std::string title;      // shown in the window's frame
    std::string fontFile;   // resolved path
    int scale = 2;          // initial whole-number window scale
    bool fullscreen = false;
    // Where the window was last, used instead of `scale` when it fits a present display.
    std::optional<WindowRect> place;
    SpriteAsset icon;  // the window's icon; none when empty
    // A file of extra gamepad mappings (SDL's gamecontrollerdb.txt format); "" for none.
    std::string padMappings;
    // "gl": SDL's accelerated renderer; "software": SDL's software one drawing
    // into the window's surface; "auto": accelerated unless the only OpenGL
    // there is rasterises in software (llvmpipe and the like), which costs far
    // more than drawing the picture ourselves.
    std::string renderer = "auto";
    bool vsync = true;  // wait for the display's refresh where it offers that
};

// True for the name (GL_RENDERER) of an OpenGL that rasterises on the CPU.
bool softwareGl(const std::string& glRenderer);

// A resizable window showing the logical screen scaled by whole numbers and
// letterboxed. F11 and Alt+Enter toggle fullscreen. Every gamepad plugged in is
// read; the one used last drives the stick, and plugging or pulling one out
// while playing is a one-tick press of Key::PadChanged.
class Desktop {
public:
    Desktop();
    ~Desktop();
    bool open(const WindowOptions& opt, std::string& err);
    // Gathers the events since the last call into `frame` (pointer positions in
    // logical coordinates). Returns false once the window was asked to close.
    bool poll(InputFrame& frame);
    void present(const DrawList& list);
    bool fullscreen() const;
    void setFullscreen(bool on);
    int windowScale() const;  // current whole-number scale of the logical screen
    // The window's place and size when windowed (as last windowed while fullscreen).
    WindowRect windowRect() const;
    bool hasIcon() const;     // an icon was given to the window
    // How many mappings the padMappings file added; -1 with `err` set when it could not be read.
    int padMappingsAdded(std::string& err) const;
    // Turns waiting for the display's refresh on or off; true when the renderer
    // now waits (a software renderer never does).
    bool setVsync(bool on);
    bool vsync() const;
    // The renderer in use ("software", "opengl", ...).
    std::string rendererName() const;
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Paints one frame with the software renderer into a PNG (no display needed).
// `scale` multiplies the logical size of the picture.
bool writeScreenshot(const DrawList& list, const std::string& fontFile, const std::string& pngPath,
                     int scale, std::string& err);

// Sound through SDL_mixer with many channels, so overlapping sounds all play.
// open() fails quietly (returns false) on a machine without an audio device.
class MixerAudio : public AudioDevice {
public:
    MixerAudio();
    ~MixerAudio() override;
    bool open();
    int play(ClipId clip, bool loop, float volume, AudioGroup group = AudioGroup::Effects) override;
    void stop(int voice) override;
    void release(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    bool playing(int voice) const override;
    void setMaster(float volume) override;
    void setGroupVolume(AudioGroup group, float volume) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
