#pragma once
// The world: live objects and templates, the tick, the scheduler, routines,
// physics contacts, time, randomness and scene loading.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/input.h"
#include "engine/random.h"

namespace eng {

class Collider;
class Button;

// Scene builders by build index and name.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;
    void add(int index, std::string name, Builder b);
    bool has(int index) const;
    bool has(const std::string& name) const;
    struct Entry { int index; std::string name; Builder build; };
    const Entry* find(int index) const;
    const Entry* find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// How the draw list shows what the game leaves to the player's taste; the
// game sets it for each scene.
struct DrawStyle {
    // A blinking flag fades out and back once a second instead of flickering.
    bool gentleBlink = false;
    // Sprites of objects with `tag` take `color` (alpha times their own) and,
    // when `outline.a` > 0, a rim of that colour around their shape.
    struct TagLook {
        std::string tag;
        Color color;
        Color outline;
    };
    std::vector<TagLook> tags;
};

class World {
public:
    static constexpr double kTickSeconds = 1.0 / 60.0;

    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A template: inactive, outside the live scene, never updated or found.
    GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& source, Vec3 pos, Orient rot);
    GameObject& instantiate(const GameObject& source);
    void destroy(GameObject& o);
    void destroy(GameObject& o, double delay);
    GameObject* find(std::string_view name) const;  // active objects only
    // Interned name for lookups made every frame by many objects.
    struct Name {
        explicit Name(std::string n) : text(std::move(n)) {}
        std::string text;
        mutable uint64_t world = 0;
        mutable uint32_t id = 0;
    };
    GameObject* find(const Name& name) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* get(ObjId id) const;
    // Live objects in creation order.
    std::vector<GameObject*> objects() const;
    size_t objectCount() const;

    // One tick: input, contacts, Start, Update, scheduled calls, routines, end of tick.
    void tick(const InputFrame& in);
    void tick() { tick(InputFrame{}); }
    void ticks(int n) { for (int i = 0; i < n; ++i) tick(); }
    // Whether the contact pass may sweep with the wider vectors this processor
    // has (on by default). Off, every world sweeps four colliders at a time; the
    // contacts must be the same (tests compare the two). Not to be changed
    // during a tick.
    static void allowWideVectors(bool on);

    // Time.
    uint64_t tickCount() const { return tick_; }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return float(kTickSeconds * timeScale_); }
    // Puts the clocks where another run had them, so a run recorded from the
    // middle of a session plays back with the same times.
    void setClock(uint64_t tick, double time, double realTime, float scale);

    const Input& input() const { return input_; }
    // Which key the game sees for each key pressed (see KeyMap).
    void setKeyMap(const KeyMap& m) { input_.setKeyMap(m); }
    DrawStyle& drawStyle() { return drawStyle_; }
    const DrawStyle& drawStyle() const { return drawStyle_; }
    Random& random() { return random_; }
    Random& looks() { return looks_; }
    void reseed(uint64_t seed);

    // Scenes: loading happens at the end of the tick that asked for it.
    SceneRegistry& scenes() { return scenes_; }
    void loadScene(int index);
    void loadScene(const std::string& name);
    void loadSceneNow(int index);
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    void cancelSceneLoad() { pendingScene_.reset(); }
    // Called after a scene has been built (the program hooks pause overlays etc.).
    std::function<void(World&)> onSceneLoaded;
    // Called when a scene is about to be replaced, its objects still alive.
    std::function<void(World&)> onSceneLeaving;

    // Sees each tick's input before anything reads it and may replace it (a
    // game's own in-game replays); while it is set, `extraTicks` more ticks
    // run after each one, each through the hook with no live input, so a
    // replay can be fast-forwarded between two frames.
    std::function<void(InputFrame&)> inputHook;
    int extraTicks = 0;

    // Keyboard focus over interactable buttons (shown as an outline).
    Button* focusedButton() const;
    void setFocus(Button* b);
    // Moves the focus and shows its outline, as an arrow key would.
    void showFocus(Button* b);
    bool focusVisible() const;
    // True when this tick's key press had not been used yet; uses it up, so
    // later readers (the pause key, say) no longer see it.
    bool takeKey(Key k);
    // An active modal overlay holds the input this tick.
    bool inputBlocked() const;

private:
    friend struct detail::WorldState;
    friend GameObject* resolveObject(ObjId id);
    void step(const InputFrame& in);

    std::unique_ptr<detail::WorldState> st_;
    uint64_t tick_ = 0;
    double time_ = 0, realTime_ = 0;
    float timeScale_ = 1;
    Input input_;
    DrawStyle drawStyle_;
    Random random_, looks_;
    SceneRegistry scenes_;
    std::optional<std::pair<int, std::string>> pendingScene_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    World* previous_ = nullptr;
};

}  // namespace eng
