#include "game/content.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/spritegrid.h"
#include "engine/synth.h"
#include "game/sound_recipes.h"

namespace game {

namespace {

struct Content {
    bool loaded = false;
    std::vector<eng::ClipId> sounds;
    std::set<std::string> reportedMissing;
};

Content& content() {
    static Content c;
    return c;
}

// insert reports true just the first time, so a picture asked for in every frame logs one line.
void reportMissing(const std::string& what) {
    if (content().reportedMissing.insert(what).second) eng::logLine("content: no " + what);
}

}  // namespace

std::vector<std::string> assetDirCandidates(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    // Installed with the games layout (games/ beside share/games/), with the plain one
    // (bin/ beside share/), or with the assets folder beside the binary: a copy, or the
    // build tree's link to the sources.
    namespace fs = std::filesystem;
    const fs::path exe(exeDir);
    return {(exe / ".." / "share" / "games" / "heartbox" / "assets").string(),
            (exe / ".." / "share" / "heartbox" / "assets").string(), (exe / "assets").string()};
}

std::string findAssetDir(const std::string& env, const std::string& exeDir, const std::string& built) {
    if (!env.empty()) return env;
    std::string found = eng::findFolderWith(assetDirCandidates(exeDir), "text");
    return found.empty() ? built : found;
}

namespace {

const std::string& exeDir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.parent_path().string();
    }();
    return dir;
}

std::string envAssets() {
    const char* env = std::getenv("HEARTBOX_ASSETS");
    return env ? env : "";
}

}  // namespace

// Where a build without a program folder (the browser's) packs its assets.
#ifndef HB_ASSET_DIR
#define HB_ASSET_DIR ""
#endif

std::string assetDir() { return findAssetDir(envAssets(), exeDir(), HB_ASSET_DIR); }

std::string assetProblem() {
    const std::string env = envAssets();
    std::vector<std::string> looked;
    if (!env.empty()) {
        // A folder named on purpose is the only place looked at.
        if (eng::findFolderWith({env}, "text").empty()) looked.push_back(env + " (HEARTBOX_ASSETS)");
    } else if (assetDir().empty()) {
        looked = assetDirCandidates(exeDir());
        if (looked.empty()) looked.push_back("(the program's own folder is unknown)");
    }
    if (looked.empty()) return {};
    std::string line = "no asset folder found; looked in ";
    for (size_t i = 0; i < looked.size(); ++i) line += (i ? ", " : "") + looked[i];
    return line + " (set HEARTBOX_ASSETS to the game's assets folder)";
}

void loadContent() {
    Content& c = content();
    if (c.loaded) return;
    c.loaded = true;
    eng::loadSpriteDir(assetDir() + "/sprites");
    c.sounds.clear();
    // Clips are made when first played (or by the back end's worker), not here:
    // a headless run never makes one.
    for (int i = 0; i < kSoundCount; ++i) {
        eng::synth::Recipe r = soundRecipe(i);
        std::string name = soundClipName(i);
        size_t frames = eng::synth::clipFrames(r);
        c.sounds.push_back(eng::assets().addClip(name, eng::synth::kRate, frames,
                                                 [name, r] { return eng::synth::makeClip(name, r); }));
    }
    for (const std::string& music : musicNames()) {
        eng::synth::LoopScore score = musicScore(music);
        std::string name = musicClipName(music);
        size_t frames = eng::synth::loopFrames(score);
        eng::ClipId id = eng::assets().addClip(name, eng::synth::kRate, frames,
                                               [name, score] { return eng::synth::buildLoop(name, score); });
        eng::audio().setClipGroup(id, eng::AudioGroup::Music);
    }
}

eng::SpriteId sprite(const std::string& name) {
    loadContent();
    eng::SpriteId id = eng::assets().findSprite(name);
    if (id < 0) reportMissing("sprite '" + name + "'");
    return id;
}

const std::vector<eng::ClipId>& soundClips() {
    loadContent();
    return content().sounds;
}

eng::ClipId music(const std::string& name) {
    loadContent();
    eng::ClipId id = eng::assets().findClip(musicClipName(name));
    if (id < 0) reportMissing("music '" + name + "'");
    return id;
}

}  // namespace game
