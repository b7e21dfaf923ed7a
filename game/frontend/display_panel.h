#pragma once
// How the desktop draws, in the menu's settings: the renderer (taken at the
// next start), waiting for the display's refresh and the most frames a second
// (both at once). The desktop program reads them from the settings store.
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

class DisplayPanel : public eng::ComponentT<DisplayPanel> {
public:
    eng::Ref<eng::Text> Renderer, Vsync, FrameCap;
    bool rus = true;
    ENG_FIELDS(DisplayPanel);

    void SwitchRenderer();
    void SwitchVsync();
    void SwitchFrameCap();
    void refresh();
};

// The frame caps the switch steps through, in order.
inline constexpr int kFrameCaps[] = {30, 60, 120, 144, 240};

// The panel (hidden), named "DisplayPanel", at the menu's panel place.
eng::GameObject& buildDisplayPanel(eng::World& w, bool rus);

}  // namespace game
