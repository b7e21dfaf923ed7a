/*
 * Checks the game's content after loading: sounds, music, sprites and the folder they come from.
 * Content is loaded into asset tables shared by the whole process, and names or sound numbers are
 * turned into ids, with -1 for a name that is not known. The sound tests go from an id to the made
 * samples and measure length, loudness and pitch, while the sprite tests read the files themselves
 * and look each one up by name. Some tests change shared state, such as the log's echo or an
 * environment variable, and put it back before they finish.
 */
#include "game/content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/log.h"
#include "engine/spritegrid.h"
#include "game/sound_recipes.h"

namespace {

// An index outside the list throws from at(). A clip that cannot be had is recorded as a failure,
// and an empty one stands in so the caller can go on.
const eng::Clip& clipOf(int index) {
    const std::vector<eng::ClipId>& ids = game::soundClips();
    const eng::Clip* c = eng::assets().clip(ids.at(size_t(index)));
    EXPECT_NE(c, nullptr) << index;
    static const eng::Clip none;
    return c ? *c : none;
}

// Fundamental frequency by normalised autocorrelation: the shortest lag that
// correlates almost as well as the best one (so octaves above do not win).
double pitchOf(const eng::Clip& c) {
    std::vector<double> x(c.samples.begin(), c.samples.end());
    // Searches pitches from 2000 down to 50 Hz, which at 44100 samples a second means lags of 22
    // to 882. The lag also stays within half the clip, so at least half the samples overlap.
    const size_t minLag = size_t(c.rate / 2000), maxLag = std::min(size_t(c.rate / 50), x.size() / 2);
    std::vector<double> r(maxLag + 1, 0);
    double best = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i + lag < x.size(); ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        // Dividing by the energy of both stretches makes the value independent of loudness.
        // Silence gives 0 instead of a division by zero.
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        best = std::max(best, r[lag]);
    }
    // A tone of 441 Hz repeats after 100 samples and again after 200. Going upwards and taking the
    // first peak within 85 percent of the best finds 100, not the 200 that would read as 220.5 Hz.
    for (size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return double(c.rate) / double(lag);
    return 0;
}

TEST(Content, EverySoundIndexHasAShortClip) {
    game::loadContent();
    ASSERT_EQ(game::soundClips().size(), size_t(game::kSoundCount));
    ASSERT_EQ(game::kSoundCount, 36);
    for (int i = 0; i < game::kSoundCount; ++i) {
        const eng::Clip& c = clipOf(i);
        char name[8];
        std::snprintf(name, sizeof name, "sfx%02d", i);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.rate, 44100);
        EXPECT_GT(c.samples.size(), 100u) << i;
        EXPECT_LT(c.length(), 3.0) << i;
        int16_t loudest = 0;
        for (int16_t s : c.samples) loudest = std::max<int16_t>(loudest, int16_t(std::abs(s)));
        EXPECT_GT(loudest, 3000) << i << " is nearly silent";
    }
}

// Lengths are known before the samples are made (a headless run makes none),
// and they are the lengths the made samples have.
TEST(Content, ClipLengthsKnownUpFrontMatchTheMadeClips) {
    game::loadContent();
    std::vector<eng::ClipId> ids = game::soundClips();
    for (const std::string& m : game::musicNames()) ids.push_back(game::music(m));
    for (eng::ClipId id : ids) {
        // The length has to be asked for before clip() is called, as that call hands out the made
        // samples and the two could no longer be told apart.
        double before = eng::assets().clipLength(id);
        const eng::Clip* c = eng::assets().clip(id);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(before, 0) << c->name;
        EXPECT_DOUBLE_EQ(before, c->length()) << c->name;
    }
}

TEST(Content, WingFlapLoopsWithoutASeam) {
    const eng::Clip& c = clipOf(35);
    // Both ends lie close to zero, so the jump from the last sample back to the first is too small
    // to click.
    EXPECT_LT(std::abs(c.samples.front()), 300);
    EXPECT_LT(std::abs(c.samples.back()), 300);
}

TEST(Content, SpeakersSoundDifferent) {
    struct Voice {
        const char* speaker;
        double pitch;
    };
    std::vector<Voice> voices;
    for (const game::SpeakerBlips& s : game::speakerBlips()) {
        for (int idx : {s.voice, s.end}) {
            const eng::Clip& c = clipOf(idx);
            EXPECT_LT(c.length(), 0.08) << s.speaker << " blip " << idx << " plays per character";
        }
        double p = pitchOf(clipOf(s.voice));
        EXPECT_GT(p, 0) << s.speaker;
        voices.push_back({s.speaker, p});
    }
    ASSERT_EQ(voices.size(), 7u);
    // Compares every pair once: seven voices give 21 pairs, and in each the higher pitch must be
    // more than a tenth above the lower.
    for (size_t i = 0; i < voices.size(); ++i)
        for (size_t j = i + 1; j < voices.size(); ++j) {
            double ratio = std::max(voices[i].pitch, voices[j].pitch) /
                           std::min(voices[i].pitch, voices[j].pitch);
            EXPECT_GT(ratio, 1.1) << voices[i].speaker << " (" << voices[i].pitch << " Hz) vs "
                                  << voices[j].speaker << " (" << voices[j].pitch << " Hz)";
        }
}

TEST(Content, FirstBossSpeaksLowerThanTheNarration) {
    // A factor of four is two octaves, so clip 14 must lie more than that below clip 2.
    EXPECT_LT(pitchOf(clipOf(14)) * 4, pitchOf(clipOf(2)));
}

TEST(Content, MusicLoopsAreSeamless) {
    for (const std::string& name : game::musicNames()) {
        eng::ClipId id = game::music(name);
        const eng::Clip* c = eng::assets().clip(id);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->name, "music_" + name);
        EXPECT_GE(c->length(), 8.0) << name;
        EXPECT_LE(c->length(), 16.0) << name;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_LT(std::abs(c->samples[i]), 1500) << name << " start " << i;
            EXPECT_LT(std::abs(c->samples[c->samples.size() - 1 - i]), 1500) << name << " end " << i;
        }
    }
    for (const char* name : {"battle", "menu", "arena", "boss2", "ending"})
        EXPECT_GE(game::music(name), 0) << name;
}

TEST(Content, EachTuneHasItsOwnClip) {
    std::set<eng::ClipId> ids;
    for (const std::string& name : game::musicNames()) ids.insert(game::music(name));
    EXPECT_EQ(ids.size(), game::musicNames().size());
    // An unknown tune would give -1, which could pass as one more distinct id, so it is excluded
    // by itself.
    EXPECT_EQ(ids.count(-1), 0u);
}

TEST(Content, NoRecipeOutsideTheTable) {
    // Indices just below and just above the valid range give an empty recipe instead of failing.
    EXPECT_TRUE(game::soundRecipe(-1).layers.empty());
    EXPECT_TRUE(game::soundRecipe(game::kSoundCount).layers.empty());
    EXPECT_TRUE(game::musicScore("polka").parts.empty());
}

TEST(Content, LoadingTwiceAddsNothing) {
    game::loadContent();
    size_t sprites = eng::assets().spriteCount(), clips = eng::assets().clipCount();
    std::vector<eng::ClipId> ids = game::soundClips();
    game::loadContent();
    EXPECT_EQ(eng::assets().spriteCount(), sprites);
    EXPECT_EQ(eng::assets().clipCount(), clips);
    EXPECT_EQ(game::soundClips(), ids);
}

TEST(Content, EverySpriteFileParses) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(game::assetDir()) / "sprites";
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        ++files;
        eng::SpriteGridResult r = eng::loadSpriteGridFile(e.path().string());
        EXPECT_TRUE(r.ok) << e.path().filename() << ": " << r.error;
        EXPECT_GT(r.sprite.w * r.sprite.h, 0) << e.path().filename();
        // The name written inside the file must be registered too, so a file that parses but was
        // not loaded is caught.
        EXPECT_GE(game::sprite(r.sprite.name), 0) << e.path().filename();
    }
    EXPECT_GE(files, 30);
}

TEST(Content, SpritesTheGameAsksFor) {
    for (const char* name :
         {"heart", "heart_hit", "bread", "note", "heron", "fly", "plate", "blaster", "beam", "boom",
          "shot", "drop", "plane", "warning", "firework", "block", "figure", "stick_base",
          "stick_knob", "trophy", "sound_on", "sound_off", "title_heart", "boss1", "boss1_hurt",
          "food", "food_tea", "food_cake", "food_apple", "food_pie"})
        EXPECT_GE(game::sprite(name), 0) << name;
    const eng::SpriteAsset* heart = eng::assets().sprite(game::sprite("heart"));
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->name, "heart");
    EXPECT_FLOAT_EQ(heart->ppu, 1);
    // Its centre pixel is opaque red.
    uint32_t centre = heart->rgba[size_t(heart->h / 2 * heart->w + heart->w / 2)];
    EXPECT_EQ(centre & 0xff, 0xffu);
    EXPECT_GT(centre >> 24, 0xc0u);
    // Big projectiles are drawn small and scaled up in the scene.
    EXPECT_FLOAT_EQ(eng::assets().sprite(game::sprite("bread"))->ppu, 100);
    const eng::SpriteAsset* beam = eng::assets().sprite(game::sprite("beam"));
    // Width in pixels over pixels per unit gives the drawn width, 640 units.
    EXPECT_FLOAT_EQ(beam->w / beam->ppu, 640);
}

TEST(Content, MissingNamesGiveMinusOneAndOneLogLine) {
    // Loading comes first, so that lines it may log are not counted among the two expected below.
    game::loadContent();
    bool echo = eng::debugLog().echo;
    eng::debugLog().echo = false;
    size_t before = eng::debugLog().lines().size();
    EXPECT_EQ(game::sprite("no_such_sprite"), -1);
    EXPECT_EQ(game::sprite("no_such_sprite"), -1);
    EXPECT_EQ(game::music("no_such_tune"), -1);
    EXPECT_EQ(game::music("no_such_tune"), -1);
    const auto& lines = eng::debugLog().lines();
    // Four failed lookups may add only two lines, one for each name. That needs names which
    // nothing else in the process has asked for before.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_NE(lines[before].find("no_such_sprite"), std::string::npos);
    EXPECT_NE(lines[before + 1].find("no_such_tune"), std::string::npos);
    eng::debugLog().echo = echo;
}

TEST(Content, AssetDirFollowsTheEnvironment) {
    const char* old = std::getenv("HEARTBOX_ASSETS");
    // The value is copied, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    setenv("HEARTBOX_ASSETS", "/somewhere/else", 1);
    EXPECT_EQ(game::assetDir(), "/somewhere/else");
    if (old) setenv("HEARTBOX_ASSETS", saved.c_str(), 1);
    else unsetenv("HEARTBOX_ASSETS");
    // Looked up again after the variable is restored, which shows that the folder is worked out
    // anew and the changed value did not stick.
    EXPECT_TRUE(std::filesystem::is_directory(game::assetDir() + "/sprites"));
}

}  // namespace
