// The sound-effect player: each request plays on a copy of its template that
// lives as long as the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/heart/audio_manager.h"

namespace {

// Keeps the world's object order, which the clip comparison below relies on to match the order of
// the requests.
std::vector<eng::AudioSource*> copies(const eng::World& w) {
    std::vector<eng::AudioSource*> out;
    for (eng::GameObject* o : w.objects())
        if (o->name() == "sfx(Clone)")
            if (auto* s = o->get<eng::AudioSource>()) out.push_back(s);
    return out;
}

// An unknown clip counts as 0 seconds, so it can't be picked as the short sound.
double clipLength(eng::ClipId id) {
    const eng::Clip* c = eng::assets().clip(id);
    return c ? c->length() : 0;
}

// Rounds up, so a clip that ends partway through a tick counts that whole tick: 6.2 ticks become
// 7.
int ticksFor(double seconds) { return int(std::ceil(seconds / eng::World::kTickSeconds)); }

TEST(SoundPlay, EachRequestPlaysItsClipOnACopyThatGoesWhenTheClipEnds) {
    game::prefs().openMemory();
    eng::World w;
    game::AudioManagare& sd = game::addAudioManagare(w);
    // The game's longest sound and its shortest one that lasts a few ticks, overlapping.
    ASSERT_FALSE(sd.Sound.empty());
    size_t longSound = 0;
    for (size_t i = 0; i < sd.Sound.size(); ++i)
        if (clipLength(sd.Sound[i]) > clipLength(sd.Sound[longSound])) longSound = i;
    // Starting from the longest lets any clip of at least 0.1 s that is shorter replace it. If
    // there is none, both indices stay equal and the length check below stops the test.
    size_t shortSound = longSound;
    for (size_t i = 0; i < sd.Sound.size(); ++i)
        if (clipLength(sd.Sound[i]) >= 0.1 && clipLength(sd.Sound[i]) < clipLength(sd.Sound[shortSound]))
            shortSound = i;
    const eng::ClipId shortClip = sd.Sound[shortSound], longClip = sd.Sound[longSound];
    const double shortLen = clipLength(shortClip), longLen = clipLength(longClip);
    ASSERT_GT(longLen - shortLen, 0.1);
    const size_t before = w.objectCount();

    sd.SoundPlay(int(shortSound));
    sd.SoundPlay(int(longSound));
    std::vector<eng::AudioSource*> now = copies(w);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(w.objectCount(), before + 2);
    std::vector<eng::ClipId> clips;
    for (eng::AudioSource* s : now) {
        EXPECT_TRUE(s->isPlaying());
        clips.push_back(s->clip);
    }
    EXPECT_EQ(clips, (std::vector<eng::ClipId>{shortClip, longClip}));

    // Both still there just before the shorter clip ends, one just after it.
    w.ticks(ticksFor(shortLen) - 2);
    EXPECT_EQ(copies(w).size(), 2u);
    // Now one tick past the short clip's rounded length: with lengths of 10 and 40 ticks, 8 + 3 =
    // 11.
    w.ticks(3);
    ASSERT_EQ(copies(w).size(), 1u);
    EXPECT_EQ(copies(w)[0]->clip, longClip);
    EXPECT_TRUE(copies(w)[0]->isPlaying());
    // Lands one tick past the long clip's end: 11 + (40 - 10) = 41 in the same example.
    w.ticks(ticksFor(longLen) - ticksFor(shortLen));
    EXPECT_TRUE(copies(w).empty());
    // Back to the starting count, so the copied objects themselves are gone and not just their
    // audio sources.
    EXPECT_EQ(w.objectCount(), before);
}

TEST(SoundPlay, AnIndexOutsideTheClipsMakesNoCopy) {
    game::prefs().openMemory();
    eng::World w;
    game::AudioManagare& sd = game::addAudioManagare(w);
    const size_t before = w.objectCount();
    // The nearest bad index on either side: just below the first clip and one past the last.
    for (int bad : {-1, int(sd.Sound.size())}) sd.SoundPlay(bad);
    EXPECT_EQ(w.objectCount(), before);
}

}  // namespace
