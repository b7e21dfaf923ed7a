#pragma once
// Every key of the preferences store: the one type it holds and the values it
// may hold (its domain). The settings read through the typed readers in
// prefs.h (language, sound, culture, difficulty, stick, defeat taps) and the desktop
// program's own keys list their one default here; the other keys' readers
// pass their own.
// Constant names are the key with a "k" in front.
#include <climits>
#include <span>
#include <string_view>

namespace game::keys {

enum class Type { Int, String };

// What a string key may hold.
enum class Text {
    Any,    // any text (within the store's length cap)
    Clock,  // the timed arena clock's text: "07:05", "125:00"
    Choice  // one of `choices`
};

struct Key {
    const char* name;
    Type type;
    int min = INT_MIN;  // Int: the domain is [min, max]
    int max = INT_MAX;
    Text text = Text::Any;
    std::span<const char* const> choices = {};
    bool counter = false;   // Int: steps saturate at the domain's ends
    bool desktop = false;   // kept by the desktop program, not read by the game
    int intDefault = 0;     // the one default of a key read through a typed reader
    const char* stringDefault = "";
};

inline constexpr const char* kRus = "Rus";    // language: 1 Russian, 0 English
inline constexpr const char* kWas = "Was";    // 1 once the first-run language choice was made
inline constexpr const char* kSnd = "Snd";    // master volume, 1 or 0
inline constexpr const char* kCulM = "CulM";  // 1 cultured phrases, 0 crude
inline constexpr const char* kDf = "Df";      // difficulty 0, 1 or 2
inline constexpr const char* kJH = "JH";      // stick: 0 dynamic, 1 static
inline constexpr const char* kRec = "Rec";    // best timed arena time as the clock shows it
inline constexpr const char* kM = "m";        // its minutes
inline constexpr const char* kS = "s";        // its seconds
inline constexpr const char* kRNS = "RNS";    // best wave arena score
inline constexpr const char* kDC = "DC";      // defeat screen taps since the last video; -1 right after one
inline constexpr const char* kGp = "Gp";      // 1 when the last sign-in worked
// Endings seen, in the order of the menu's trophy slots.
inline constexpr const char* kEz = "Ez";
inline constexpr const char* kEk = "Ek";
inline constexpr const char* kEg = "Eg";
inline constexpr const char* kEb = "Eb";
inline constexpr const char* kPh = "Ph";
inline constexpr const char* kPf = "Pf";
inline constexpr const char* kPnf = "Pnf";
inline constexpr const char* kPnd = "Pnd";
// Comfort options.
inline constexpr const char* kCalm = "Calm";        // 1: gentle fades instead of flashes
inline constexpr const char* kCbPal = "CbPal";      // 1: the colour-blind palette for blue and orange
inline constexpr const char* kPrSpeed = "PrSpeed";  // practice speed in percent: 50, 75 or 100
// Practice stats per attack, one JSON object: {"boss1_3": [tries, best clean
// run in tenths of a second, hits]}; none ("") before the first try.
inline constexpr const char* kPrStats = "PrStats";
// Volumes in percent, 0 to 100 in steps of 10; under the "Snd" mute. One reader
// each, so their default is listed.
inline constexpr const char* kMusicVol = "MusicVol";
inline constexpr const char* kSfxVol = "SfxVol";
// The player's keys per action, key names joined by ","; missing: today's keys.
inline constexpr const char* kKeyConfirm = "KeyConfirm";
inline constexpr const char* kKeyBack = "KeyBack";
inline constexpr const char* kKeyPause = "KeyPause";
inline constexpr const char* kKeyLeft = "KeyLeft";
inline constexpr const char* kKeyRight = "KeyRight";
inline constexpr const char* kKeyUp = "KeyUp";
inline constexpr const char* kKeyDown = "KeyDown";
// The desktop program's own.
inline constexpr const char* kAds = "Ads";                // rewarded-video provider
inline constexpr const char* kFont = "font";              // font file to use instead of the system's
inline constexpr const char* kWinScale = "WinScale";      // whole-number window scale
inline constexpr const char* kFullscreen = "Fullscreen";  // 1 fullscreen, 0 windowed
// The window's place and size when last windowed; a width of 0: none kept.
inline constexpr const char* kWinX = "WinX";
inline constexpr const char* kWinY = "WinY";
inline constexpr const char* kWinW = "WinW";
inline constexpr const char* kWinH = "WinH";
inline constexpr const char* kRenderer = "Renderer";      // auto, gl or software
inline constexpr const char* kVsync = "Vsync";            // 1: wait for the display's refresh
inline constexpr const char* kFrameCap = "FrameCap";      // most frames drawn per second

inline constexpr const char* kTrophies[] = {kEz, kEk, kEg, kEb, kPh, kPf, kPnf, kPnd};
inline constexpr const char* kAdsProviders[] = {"none", "intermission"};
inline constexpr const char* kRenderers[] = {"auto", "gl", "software"};

namespace detail {
constexpr Key flag(const char* name, int def = 0) {
    return {.name = name, .type = Type::Int, .min = 0, .max = 1, .intDefault = def};
}
}  // namespace detail

inline constexpr Key kAll[] = {
    detail::flag(kRus, 1),
    detail::flag(kWas),
    detail::flag(kSnd),  // a never-written value: see keys::FreshSound
    detail::flag(kCulM),
    {.name = kDf, .type = Type::Int, .min = 0, .max = 2},
    detail::flag(kJH),
    {.name = kRec, .type = Type::String, .text = Text::Clock},
    {.name = kM, .type = Type::Int, .min = 0},
    {.name = kS, .type = Type::Int, .min = 0, .max = 59},
    {.name = kRNS, .type = Type::Int},
    {.name = kDC, .type = Type::Int, .min = -1, .counter = true, .intDefault = 0},
    detail::flag(kGp),
    detail::flag(kEz),
    detail::flag(kEk),
    detail::flag(kEg),
    detail::flag(kEb),
    detail::flag(kPh),
    detail::flag(kPf),
    detail::flag(kPnf),
    detail::flag(kPnd),
    detail::flag(kCalm),
    detail::flag(kCbPal),
    {.name = kPrSpeed, .type = Type::Int, .min = 50, .max = 100},
    {.name = kPrStats, .type = Type::String},
    {.name = kMusicVol, .type = Type::Int, .min = 0, .max = 100, .intDefault = 100},
    {.name = kSfxVol, .type = Type::Int, .min = 0, .max = 100, .intDefault = 100},
    {.name = kKeyConfirm, .type = Type::String},
    {.name = kKeyBack, .type = Type::String},
    {.name = kKeyPause, .type = Type::String},
    {.name = kKeyLeft, .type = Type::String},
    {.name = kKeyRight, .type = Type::String},
    {.name = kKeyUp, .type = Type::String},
    {.name = kKeyDown, .type = Type::String},
    {.name = kAds, .type = Type::String, .text = Text::Choice, .choices = kAdsProviders, .desktop = true,
     .stringDefault = "intermission"},
    {.name = kFont, .type = Type::String, .desktop = true, .stringDefault = ""},
    {.name = kWinScale, .type = Type::Int, .min = 1, .max = 16, .desktop = true, .intDefault = 2},
    {.name = kFullscreen, .type = Type::Int, .min = 0, .max = 1, .desktop = true, .intDefault = 0},
    {.name = kWinX, .type = Type::Int, .min = -65536, .max = 65536, .desktop = true, .intDefault = 0},
    {.name = kWinY, .type = Type::Int, .min = -65536, .max = 65536, .desktop = true, .intDefault = 0},
    {.name = kWinW, .type = Type::Int, .min = 0, .max = 65536, .desktop = true, .intDefault = 0},
    {.name = kWinH, .type = Type::Int, .min = 0, .max = 65536, .desktop = true, .intDefault = 0},
    {.name = kRenderer, .type = Type::String, .text = Text::Choice, .choices = kRenderers, .desktop = true,
     .stringDefault = "auto"},
    {.name = kVsync, .type = Type::Int, .min = 0, .max = 1, .desktop = true, .intDefault = 1},
    {.name = kFrameCap, .type = Type::Int, .min = 30, .max = 240, .desktop = true, .intDefault = 60},
};

// The entry for `name`, or nullptr for a key the catalogue does not know.
constexpr const Key* find(std::string_view name) {
    for (const Key& k : kAll)
        if (name == k.name) return &k;
    return nullptr;
}

// The one default of `name`.
constexpr int intDefault(std::string_view name) { return find(name)->intDefault; }
constexpr const char* stringDefault(std::string_view name) { return find(name)->stringDefault; }

}  // namespace game::keys
