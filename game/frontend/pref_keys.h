#pragma once
// Every key of the preferences store and the one type it holds. Each reader
// passes its own default, so none is kept here. Constant names are the key
// with a "k" in front.
#include <string_view>

namespace game::keys {

enum class Type { Int, String };

struct Key {
    const char* name;
    Type type;
};

inline constexpr const char* kRus = "Rus";    // language: 1 Russian, 0 English
inline constexpr const char* kWas = "Was";    // 1 once the main menu has started
inline constexpr const char* kSnd = "Snd";    // master volume, 1 or 0
inline constexpr const char* kCulM = "CulM";  // 1 cultured phrases, 0 crude
inline constexpr const char* kDf = "Df";      // difficulty 0, 1 or 2
inline constexpr const char* kJH = "JH";      // stick: 0 dynamic, 1 static
inline constexpr const char* kRec = "Rec";    // best timed arena time as the clock shows it
inline constexpr const char* kM = "m";        // its minutes
inline constexpr const char* kS = "s";        // its seconds
inline constexpr const char* kRNS = "RNS";    // best wave arena score
inline constexpr const char* kDC = "DC";      // defeat screen taps since the last video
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

inline constexpr const char* kTrophies[] = {kEz, kEk, kEg, kEb, kPh, kPf, kPnf, kPnd};

inline constexpr Key kAll[] = {
    {kRus, Type::Int}, {kWas, Type::Int}, {kSnd, Type::Int},    {kCulM, Type::Int}, {kDf, Type::Int},
    {kJH, Type::Int},  {kRec, Type::String}, {kM, Type::Int},   {kS, Type::Int},    {kRNS, Type::Int},
    {kDC, Type::Int},  {kGp, Type::Int},  {kEz, Type::Int},     {kEk, Type::Int},   {kEg, Type::Int},
    {kEb, Type::Int},  {kPh, Type::Int},  {kPf, Type::Int},     {kPnf, Type::Int},  {kPnd, Type::Int},
};

// The entry for `name`, or nullptr for a key the game never uses.
constexpr const Key* find(std::string_view name) {
    for (const Key& k : kAll)
        if (name == k.name) return &k;
    return nullptr;
}

}  // namespace game::keys
