#pragma once
// Input scripts: one command per line, time moves only through wait and frames.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"

namespace app {

struct ScriptCommand {
    // Stay: from now on the run keeps the current scene; input that leaves it
    // finds it loaded afresh before the next tick (for soaks of one scene).
    enum Kind { PrefInt, PrefStr, Wait, Frames, Tap, TapAt, Down, Up, Move, Click, Key, Stick, Dump, Stay };
    Kind kind = Dump;
    int line = 0;
    std::string name;   // pref key or object name
    std::string text;   // pref str value
    int value = 0;      // pref int value
    uint64_t ticks = 0; // wait, frames
    float x = 0, y = 0;
    eng::Key key = eng::Key::None;
};

struct Script {
    std::string file;  // as named on the command line, for messages
    std::vector<ScriptCommand> commands;
};

// Parses the whole text; on a problem fills `err` with "FILE:LINE: problem".
bool parseScript(const std::string& text, const std::string& file, Script& out, std::string& err);
bool loadScript(const std::string& path, Script& out, std::string& err);

}  // namespace app
