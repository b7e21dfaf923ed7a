/*
 * A request is checked against the clip array, logged by index, then played on a fresh copy of the
 * sfx template, which is destroyed after its clip's length. The log is one list for the whole
 * process, shared by all AudioManagare objects, and it grows until takePlayedSounds swaps it for
 * an empty one.
 */
#include "game/heart/audio_manager.h"

#include <string>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/content.h"

namespace game {

namespace {
std::vector<int>& played() {
    static std::vector<int> v;
    return v;
}
}  // namespace

std::vector<int> takePlayedSounds() {
    std::vector<int> out;
    out.swap(played());
    return out;
}
const std::vector<int>& playedSounds() { return played(); }

void AudioManagare::SoundPlay(int soundNum) {
    // An index outside the clip array would read past it: refuse it loudly.
    if (soundNum < 0 || size_t(soundNum) >= Sound.size()) {
        eng::logLine("sound index out of range: " + std::to_string(soundNum));
        return;
    }
    // Logged before the template check, so an index is listed even when the template is gone.
    played().push_back(soundNum);
    eng::GameObject* tmpl = sfx.get();
    if (!tmpl) return;
    eng::World& w = eng::world();
    eng::GameObject& copy = w.instantiate(*tmpl, {0, 0, 0}, eng::Orient::identity());
    // How long the copy lives when its clip is not loaded.
    double length = 0.05;
    if (auto* src = copy.get<eng::AudioSource>()) {
        src->clip = Sound[size_t(soundNum)];
        src->play();
        if (eng::assets().hasClip(src->clip)) length = eng::assets().clipLength(src->clip);
    }
    w.destroy(copy, length);
}

AudioManagare& addAudioManagare(eng::World& w) {
    eng::GameObject& t = w.createTemplate("sfx");
    t.add<eng::AudioSource>();
    eng::GameObject& o = w.create("AudioManagare");
    auto& am = o.add<AudioManagare>();
    am.sfx = t.ref();
    am.Sound = soundClips();
    return am;
}

}  // namespace game
