#pragma once
// Desktop back end on SDL2. The only place SDL is used; the simulation never
// sees it. Logical screen 640 x 360, y up; SDL's y down is converted here.
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/render.h"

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
// letterboxed. F11 and Alt+Enter toggle fullscreen.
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
    int play(ClipId clip, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    bool playing(int voice) const override;
    void setMaster(float volume) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
