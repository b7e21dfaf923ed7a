#pragma once
// What the program needs of the game: start-up, the scene registry and the
// game's part of the state dump.
#include <string>

#include "engine/core.h"
#include "engine/world.h"
#include "game/frontend/ads.h"

namespace game {

struct Config {
    std::string dataDir;         // settings, services and records; empty: in memory only
    std::string adsProvider;     // "none" or "intermission"; empty: the stored or default choice
    bool debug = false;          // shows the story battle's debug panel
    std::string adsGameId = kAdsGameId;  // what every mode initialises the video service with
    std::string siteUrl = "";    // the About panel's link (https); empty: no link
};

// Opens the store and services, loads sprites and synthesises sounds. Safe to call again.
// The data folder is locked for this process; when another copy of the game
// holds it, this run reads the stored values but writes nothing (said once).
void init(const Config& cfg);
const Config& config();
// True when this run could not lock its data folder and so writes nothing.
bool dataFolderBusy();
// Registers every scene by build index and name.
void registerScenes(eng::SceneRegistry& reg);
// The scene a plain start opens.
std::string defaultScene();
// Adds "prefs", "achievements", "scores" and "sounds" to a dump; sounds played
// since the previous dump are listed once.
void dumpExtra(eng::Json& out);

}  // namespace game
