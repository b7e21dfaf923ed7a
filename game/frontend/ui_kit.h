#pragma once
// The UI kit every scene builds its screens with (menu, panels, service
// views, pause, video break, the battle's HUD and defeat screens): objects
// placed by their centre, images and texts, white-framed boxes in the battle
// box's style, buttons, labels in the player's language, text access and
// keyboard focus.
#include <functional>
#include <string>

#include "engine/core.h"
#include "engine/input.h"
#include "engine/ui.h"

namespace eng { class World; }

namespace game::ui {

inline constexpr eng::Color kWhite = eng::Color::rgb(240, 240, 240);
inline constexpr eng::Color kGrey = eng::Color::rgb(120, 120, 132);
inline constexpr eng::Color kDim = eng::Color::rgb(80, 80, 92);
inline constexpr eng::Color kBlack = eng::Color::rgb(0, 0, 0);
inline constexpr eng::Color kOrange = eng::Color::rgb(255, 160, 40);
inline constexpr eng::Color kYellow = eng::Color::rgb(255, 230, 60);
inline constexpr eng::Color kGoldText = eng::Color::rgb(255, 204, 64);

// A UI object at world position `pos` (the centre of its rectangle).
eng::GameObject& node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, int order);
// An image on `o`: the sprite of that name ("" for a plain colour).
eng::Image& addImage(eng::GameObject& o, const std::string& spriteName, eng::Color c);
// A text on `o`.
eng::Text& addText(eng::GameObject& o, const std::string& s, int fontSize, eng::Color c, int halign = 1,
                   int valign = 1);
// The size of a sprite drawn at `scale` (8 x 8 for a missing one).
eng::Vec2 spriteSize(eng::SpriteId id, float scale);
// A sprite of that name at its own size times `scale`.
eng::GameObject& picture(eng::World& w, const std::string& name, eng::GameObject* parent, const std::string& spr,
                         eng::Vec2 pos, float scale, int order, eng::Color c = kWhite);
// A plain filled rectangle.
eng::GameObject& fill(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, int order, eng::Color c);
// A black box with a white frame `border` units thick; returns the frame object.
eng::GameObject& frame(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                       eng::Vec2 size, int order, int border = 2);
eng::Text& label(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                 eng::Vec2 size, int order, const std::string& text, int fontSize,
                 eng::Color c = kWhite, int halign = 1);
// A panel of the main menu's right side titled `title` (its label "<name>Title"); a
// press on it stays on it.
eng::GameObject& menuPanel(eng::World& w, const std::string& name, const std::string& title, int order);
// A button: a white frame "<name>Frame" around the black button object
// `name`, which carries the caption.
eng::Button& button(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                    eng::Vec2 size, int order, const std::string& caption, int fontSize,
                    std::function<void()> onClick);
// A thin frame around `parent` drawn as four bars, so its line keeps its
// width whatever the size.
void outline(eng::World& w, eng::GameObject& parent, eng::Vec2 size, float thick, int order, eng::Color c);
// Makes `o` a button that calls `op` on the component behind `ref` while it lives.
template <class T, class F>
eng::Button& onClick(eng::GameObject& o, eng::Ref<T> ref, F op) {
    auto& b = o.add<eng::Button>();
    b.onClick = [ref, op] {
        if (T* t = ref.get()) op(*t);
    };
    return b;
}
// Greys a button out (or back) and makes it (not) interactable.
void setButtonEnabled(eng::Button& b, bool on);
// A full-screen dimmer that swallows every press, so nothing underneath reacts;
// the keyboard stays on its buttons and starts on the top-left one.
eng::GameObject& shield(eng::World& w, const std::string& name, eng::GameObject* parent, int order,
                        eng::Color c = eng::Color::rgb(0, 0, 0, 190));

// A text that shows a line of a text table in the player's language when it
// starts: Russian unless "Rus" is 0, as the fight interface reads the flag.
class LocalText : public eng::ComponentT<LocalText> {
public:
    std::string table, key;
    void Start() override;
};
eng::Text& localText(eng::GameObject& o, const std::string& table, const std::string& key, int fontSize,
                     eng::Color c, int halign = 1, int valign = 1);

// The text of an object, or of its first descendant that has one.
eng::Text* textOf(eng::GameObject* o);
void setText(const eng::ObjRef& o, const std::string& s);
std::string textIn(const eng::ObjRef& o);
void setActive(const eng::ObjRef& o, bool on);
// Active in the hierarchy (false for a gone object).
bool isActive(const eng::ObjRef& o);

bool isWithin(const eng::GameObject& o, const eng::GameObject& root);
// X, Escape or the gamepad's B: one step back.
bool backPressed(const eng::Input& in);

}  // namespace game::ui
