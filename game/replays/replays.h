#pragma once
// The kept runs as the menu shows them, and the requests the menu makes of
// the program that keeps them: watch one, export one. The program answers
// between ticks; the game never sees how runs are stored.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world.h"

namespace game::replays {

struct Entry {
    std::string id;      // what the library knows the run by
    std::string mode;    // "boss1", "boss2", "timed", "wave", "practice"
    std::string date;    // "YYYY-MM-DD HH:MM"
    std::string result;  // "score", "time", "ending", "hits", "defeat" or ""
    std::string value;
    uint64_t length = 0;  // ticks
    bool shared = false;  // put in the shared folder by the player, not kept by the game
};

class Library {
public:
    virtual ~Library() = default;
    // Newest first.
    virtual std::vector<Entry> list() = 0;
    // Asks for the run to be played; the program takes it up after this tick.
    virtual void watch(const std::string& id) = 0;
    // Writes the run as one shareable file; its path, or "" when that failed.
    virtual std::string exportRun(const std::string& id) = 0;
    // Where the player puts runs shared with them ("" when nowhere).
    virtual std::string sharedFolder() = 0;
    // Why the last watch did not start ("" when it did or none was asked), then forgets it.
    virtual std::string takeRefusal() = 0;
};

// The program's library; none (nullptr) where runs are not kept.
void setLibrary(Library* l);
Library* library();

// The menu opens on the replays panel once after a watched run.
void markReturn();
bool takeReturn();

// One line of the list: mode, date, result and length in the player's language.
std::string describe(const Entry& e, bool rus);

// The panel: one row per kept run (watch it), its export button, a line for messages.
eng::GameObject& buildReplaysPanel(eng::World& w, bool rus);

}  // namespace game::replays
