/*
 * Keeps sprites and clips in lists whose indexes are the ids, so replacing content under a known
 * name keeps its id. Both forms of addClip() build an entry and pass it to put(), which swaps or
 * appends it under clipsMutex_ and wakes the worker. Samples are made either in clip() or in
 * backgroundLoop(), and the entry's once flag lets one of them do the work while the other waits.
 */
#include "engine/assets.h"

#include <filesystem>
#include <system_error>

namespace eng {

Assets& assets() {
    static Assets a;
    return a;
}

// The error_code overloads keep an unreadable path from throwing: it fails the test and the next
// candidate is tried. If the path cannot be made canonical, the candidate comes back as given.
std::string findFolderWith(const std::vector<std::string>& candidates, const std::string& marker) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& c : candidates)
        if (!c.empty() && fs::is_directory(fs::path(c) / marker, ec)) {
            fs::path p = fs::weakly_canonical(c, ec);
            return ec ? c : p.string();
        }
    return {};
}

// A new name may make the vector move its elements, so a pointer from sprite() must not be held
// across this call.
SpriteId Assets::addSprite(SpriteAsset s) {
    SpriteId existing = findSprite(s.name);
    if (existing >= 0) { sprites_[size_t(existing)] = std::move(s); return existing; }
    sprites_.push_back(std::move(s));
    return SpriteId(sprites_.size() - 1);
}
const SpriteAsset* Assets::sprite(SpriteId id) const {
    return id >= 0 && size_t(id) < sprites_.size() ? &sprites_[size_t(id)] : nullptr;
}
SpriteId Assets::findSprite(const std::string& name) const {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i].name == name) return SpriteId(i);
    return -1;
}
Assets::~Assets() {
    {
        std::lock_guard<std::mutex> lock(clipsMutex_);
        // Set under the lock, or the worker could check the flag, miss the notify and sleep on
        // while join() waits. A clip already being made is finished first.
        stopMaker_ = true;
    }
    clipAdded_.notify_all();
    if (maker_.joinable()) maker_.join();
}

ClipId Assets::put(std::shared_ptr<ClipEntry> e) {
    ClipId id = -1;
    {
        std::lock_guard<std::mutex> lock(clipsMutex_);
        for (size_t i = 0; i < clips_.size() && id < 0; ++i)
            if (clips_[i]->name == e->name) id = ClipId(i);
        // A replaced clip gets a new entry, so whoever holds the old samples keeps them.
        if (id >= 0) {
            retired_.push_back(std::move(clips_[size_t(id)]));
            clips_[size_t(id)] = std::move(e);
        } else {
            clips_.push_back(std::move(e));
            id = ClipId(clips_.size() - 1);
        }
    }
    clipAdded_.notify_all();
    return id;
}

ClipId Assets::addClip(Clip c) {
    auto e = std::make_shared<ClipEntry>();
    e->name = c.name;
    e->rate = c.rate;
    e->frames = c.samples.size();
    e->clip = std::move(c);
    // Spends the flag on an empty call, so that clip() and the worker take the samples as made and
    // do not call the empty make.
    std::call_once(e->once, [] {});
    return put(std::move(e));
}

ClipId Assets::addClip(std::string name, int rate, size_t frames, std::function<Clip()> make) {
    auto e = std::make_shared<ClipEntry>();
    e->name = std::move(name);
    e->rate = rate;
    e->frames = frames;
    e->make = std::move(make);
    return put(std::move(e));
}

std::shared_ptr<Assets::ClipEntry> Assets::entry(ClipId id) const {
    std::lock_guard<std::mutex> lock(clipsMutex_);
    return id >= 0 && size_t(id) < clips_.size() ? clips_[size_t(id)] : nullptr;
}

const Clip* Assets::clip(ClipId id) const {
    std::shared_ptr<ClipEntry> e = entry(id);
    if (!e) return nullptr;
    ClipEntry* p = e.get();
    // Runs outside clipsMutex_, so a slow make holds up only those who want this same clip.
    std::call_once(p->once, [p] {
        p->clip = p->make();
        p->clip.name = p->name;
    });
    return &p->clip;
}

double Assets::clipLength(ClipId id) const {
    std::shared_ptr<ClipEntry> e = entry(id);
    // For example, 22050 frames at rate 44100 give 0.5.
    return e && e->rate > 0 ? double(e->frames) / e->rate : 0;
}

ClipId Assets::findClip(const std::string& name) const {
    std::lock_guard<std::mutex> lock(clipsMutex_);
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name == name) return ClipId(i);
    return -1;
}

size_t Assets::clipCount() const {
    std::lock_guard<std::mutex> lock(clipsMutex_);
    return clips_.size();
}

void Assets::makeClipsInBackground() {
    std::lock_guard<std::mutex> lock(clipsMutex_);
    if (maker_.joinable() || stopMaker_) return;
    try {
        maker_ = std::thread([this] { backgroundLoop(); });
    } catch (const std::system_error&) {
        // No threads here (a browser build without them): each clip is made when first played.
    }
}

void Assets::backgroundLoop() {
    size_t next = 0;
    for (;;) {
        std::shared_ptr<ClipEntry> e;
        {
            std::unique_lock<std::mutex> lock(clipsMutex_);
            clipAdded_.wait(lock, [&] { return stopMaker_ || next < clips_.size(); });
            if (stopMaker_) return;
            // Copied under the lock, as put() may move the vector once it is released.
            e = clips_[next++];
        }
        ClipEntry* p = e.get();
        std::call_once(p->once, [p] {
            p->clip = p->make();
            p->clip.name = p->name;
        });
    }
}

}  // namespace eng
