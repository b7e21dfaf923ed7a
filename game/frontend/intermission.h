#pragma once
// The stand-in for a rewarded video: a short full-screen break over whatever
// runs, skippable after a moment. It counts real seconds, so it ends even while
// the game is frozen. Like a real video it holds the game still while it
// shows (time scale 0) and gives the previous time scale back when it ends.
#include "engine/core.h"
#include "engine/ui.h"

namespace eng { class World; }

namespace game {

class Intermission : public eng::ComponentT<Intermission> {
public:
    static constexpr double kSkippableAfter = 2.0;
    static constexpr double kLength = 5.0;

    double startedAt = 0;  // real seconds
    float heldScale = 1;   // the time scale to give back
    bool rus = true;
    eng::Ref<eng::Text> countdown;
    eng::Ref<eng::Button> skip;

    // Builds the overlay in `w`; while one is showing, returns that one.
    static eng::GameObject& begin(eng::World& w);

    void Update() override;
    void finish();
    double elapsed() const;
    bool skippable() const;
};

}  // namespace game
