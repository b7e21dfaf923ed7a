#include "game/content.h"

#include <cstdlib>
#include <set>

#include "engine/log.h"
#include "engine/spritegrid.h"
#include "engine/synth.h"
#include "game/heart/sound_recipes.h"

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

std::string assetDir() {
    const char* env = std::getenv("HEARTBOX_ASSETS");
    if (env && *env) return env;
    return HB_ASSET_DIR;
}

void loadContent() {
    Content& c = content();
    if (c.loaded) return;
    c.loaded = true;
    eng::loadSpriteDir(assetDir() + "/sprites");
    c.sounds.clear();
    for (int i = 0; i < kSoundCount; ++i)
        c.sounds.push_back(eng::assets().addClip(eng::synth::makeClip(soundClipName(i), soundRecipe(i))));
    for (const std::string& name : musicNames())
        eng::assets().addClip(eng::synth::buildLoop(musicClipName(name), musicScore(name)));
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
