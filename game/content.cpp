#include "game/content.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/spritegrid.h"
#include "engine/synth.h"
#include "game/sound_recipes.h"

#ifndef HB_ASSET_DIR
#define HB_ASSET_DIR "assets"
#endif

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

void reportMissing(const std::string& what) {
    if (content().reportedMissing.insert(what).second) eng::logLine("content: no " + what);
}

}  // namespace

std::string findAssetDir(const std::string& env, const std::string& exeDir, const std::string& built) {
    if (!env.empty()) return env;
    if (!exeDir.empty()) {
        // An installed or moved build: the binary in bin/, its assets in share/heartbox/,
        // or the assets folder copied beside the binary.
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const fs::path& p : {fs::path(exeDir) / ".." / "share" / "heartbox" / "assets", fs::path(exeDir) / "assets"})
            if (fs::is_directory(p / "text", ec)) return fs::weakly_canonical(p, ec).string();
    }
    return built;
}

std::string assetDir() {
    static const std::string exeDir = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.parent_path().string();
    }();
    const char* env = std::getenv("HEARTBOX_ASSETS");
    return findAssetDir(env ? env : "", exeDir, HB_ASSET_DIR);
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
