#pragma once
// The hit map: a small overlay over the battle box that marks where each hit
// of a run landed, coloured by what struck (blue moving, orange still, any
// other plain), and lists the hits with their times. Practice shows it after
// an attack with a way to watch the seconds before each hit; the defeat
// screens of every mode show it as it is.
#include <functional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/math.h"
#include "game/heart/heart_controller.h"

namespace eng {
class World;
}

namespace game::hitmap {

enum class Kind { Blue, Orange, Plain };
Kind kindOf(const std::string& tag);
// The kind's colour in the palette in use (the colour-blind one when that
// comfort option is on).
eng::Color colourOf(Kind k);

// The box as its walls stand now (centre and size); a zero size when the
// scene has no walls.
struct Box {
    eng::Vec2 centre{};
    eng::Vec2 size{};
};
Box currentBox(const eng::World& w);

// At most this many hits are listed (all are marked); the rest are counted.
inline constexpr size_t kListed = 8;

struct Options {
    int order = 40;           // canvas order of the overlay
    bool rus = true;
    int highlight = -1;       // a hit drawn larger (the one just watched)
    // When set, each listed hit is a button that calls it with its index.
    std::function<void(int)> onWatch;
    // Over a screen that hides the box (a defeat screen): the box is drawn
    // small on a card of its own under the list, the hits marked in it.
    bool miniature = false;
};

// Builds the overlay as the object "HitMap" (under `parent` when given):
// markers "HitMark<i>" at the hits, the box's outline, the title
// "HitMapTitle", one row "HitRow<i>" per listed hit and the legend.
eng::GameObject& build(eng::World& w, eng::GameObject* parent, const std::vector<HeartHit>& hits, Box box,
                       const Options& o);

// "1  12.4 s": a row's caption.
std::string rowText(size_t index, const HeartHit& h, bool rus);

// On a defeat screen: while the screen is shown, keeps a hit map of the
// heart's hits so far over it (rebuilt when a revive brings more).
class HitMapOnDefeat : public eng::ComponentT<HitMapOnDefeat> {
public:
    int Order = 400;
    int Shown = -1;  // how many hits the map shows; -1 before the first
    void Update() override;

private:
    eng::ObjRef map_;
    eng::Ref<HeartController> heart_;
};

// The defeat screen's hook: one call where the screen is built.
void addToDefeatScreen(eng::GameObject& screen, int order);

}  // namespace game::hitmap
