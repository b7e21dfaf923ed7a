#pragma once
// The HP bar of the story battle: a slider that follows the controller's HP,
// never past the value it started with.
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/heart/hp_owner.h"

namespace game {

class HealthBar : public eng::ComponentT<HealthBar> {
public:
    int Hp = 0;
    eng::Color color = eng::Color::rgb(255, 0, 0);
    int width = 4;
    eng::Ref<eng::Slider> slider;
    bool isRight = false;
    // Whose HP the bar shows: the scene links it, or the bar takes the
    // controller on "Canvas" when it starts.
    eng::Ref<HpOwner> Can;
    bool IsArena = false;
    int current = 0;

    void Start() override;
    void Update() override;
    // After the controller's opening has set the HP.
    int executionOrder() const override { return 10; }
    ENG_FIELDS(HealthBar, ENG_FIELD(Hp), ENG_FIELD(width), ENG_FIELD(isRight), ENG_FIELD(IsArena),
               ENG_FIELD(current));

    void UpdateUI();
    // Lays the bar out for a screen `screenWidth` pixels wide.
    void UpdateUI(int screenWidth);
    int currentValue() const { return current; }
    void AdjustCurrentValue(int adjust) { current += adjust; }
};

// The logical screen width the bar divides.
inline constexpr int kScreenWidth = 640;

}  // namespace game
