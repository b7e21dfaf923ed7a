// Scenes: a registry of builders; loading ends every object of the old scene
// at the end of the tick that asked for it.
#include <stdexcept>

#include "engine/log.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

// Duplicates are kept: both lookups scan from the front, so the first entry added answers for a
// shared index or name.
void SceneRegistry::add(int index, std::string name, Builder b) {
    entries_.push_back({index, std::move(name), std::move(b)});
}
// A negative index never matches, even for an entry added with one; that scene is reached by name
// only.
const SceneRegistry::Entry* SceneRegistry::find(int index) const {
    for (auto& e : entries_)
        if (e.index == index && index >= 0) return &e;
    return nullptr;
}
const SceneRegistry::Entry* SceneRegistry::find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}
bool SceneRegistry::has(int index) const { return find(index) != nullptr; }
bool SceneRegistry::has(const std::string& name) const { return find(name) != nullptr; }

// One request is held at a time, so a second call before runSceneLoad replaces the first.
void World::loadScene(int index) { pendingScene_ = std::make_pair(index, std::string()); }
void World::loadScene(const std::string& name) { pendingScene_ = std::make_pair(-1, name); }

// The lookup comes first, so an unknown scene throws with the current one untouched.
void World::loadSceneNow(int index) {
    if (auto* e = scenes_.find(index)) st_->doLoad(*e);
    else throw std::runtime_error("no scene with build index " + std::to_string(index));
}
void World::loadSceneNow(const std::string& name) {
    if (auto* e = scenes_.find(name)) st_->doLoad(*e);
    else throw std::runtime_error("no scene named " + name);
}

void WorldState::runSceneLoad() {
    if (!w.pendingScene_) return;
    auto req = *w.pendingScene_;
    // Emptied before the load, so a loadScene made by the builder or a hook stays queued for the
    // next run.
    w.pendingScene_.reset();
    const SceneRegistry::Entry* e = req.first >= 0 ? w.scenes_.find(req.first) : w.scenes_.find(req.second);
    if (e) doLoad(*e);
    else logLine("scene not found: " + (req.first >= 0 ? std::to_string(req.first) : req.second));
}

void WorldState::clearScene() {
    clearRoutines();
    clearSchedules();
    contacts.clear();
    clearObjects();
    // These lists hold raw pointers into the old scene, so they must be empty before the next
    // builder runs.
    colliders.clear();
    listening.clear();
    clearUi();
}

void WorldState::doLoad(const SceneRegistry::Entry& e) {
    // Called before anything is cleared, so the hook still sees the old objects and scene name.
    if (w.onSceneLeaving && !w.sceneName_.empty()) w.onSceneLeaving(w);
    clearScene();
    w.sceneName_ = e.name;
    w.sceneIndex_ = e.index;
    e.build(w);
    if (w.onSceneLoaded) w.onSceneLoaded(w);
}

}  // namespace eng
