#pragma once
// The HP bar of the story battle: a slider that follows the controller's HP,
// never past the value it started with.
#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class GlobalController;

class HealthBar : public eng::ComponentT<HealthBar> {
public:
    int Hp = 0;
    eng::Color color = eng::Color::rgb(255, 0, 0);
    int width = 4;
    eng::Ref<eng::Slider> slider;
    bool isRight = false;
    eng::Ref<GlobalController> Can;
    bool IsArena = false;
    static int current;

    void Start() override;
    void Update() override;
    // After the controller's opening has set the HP.
    int executionOrder() const override { return 10; }
    const char* typeName() const override { return "HealthBar"; }
    void fields(eng::Json& out) const override;

    void UpdateUI();
    // Lays the bar out for a screen `screenWidth` pixels wide.
    void UpdateUI(int screenWidth);
    static int currentValue() { return current; }
    static void AdjustCurrentValue(int adjust) { current += adjust; }
};

// The logical screen width the bar divides.
inline constexpr int kScreenWidth = 640;

}  // namespace game
