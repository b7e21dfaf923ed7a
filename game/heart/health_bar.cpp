/*
 * Takes the owner's HP at start as the slider's full value and then copies the current HP, clamped
 * to that range, into it on each update.
 */
#include "game/heart/health_bar.h"

namespace game {

void HealthBar::Start() {
    if (!Can) Can = hpOwnerOnCanvas();
    HpOwner* owner = Can.get();
    Hp = owner ? owner->Hp : 0;
    current = Hp;
    // The slider runs from empty to the full HP of this battle.
    if (eng::Slider* s = slider.get()) {
        s->minValue = 0;
        s->maxValue = float(Hp);
    }
    UpdateUI();
}

void HealthBar::Update() {
    HpOwner* c = Can.get();
    if (!c) return;
    current = c->Hp;
    if (current < 0) current = 0;
    if (current > Hp) current = Hp;
    if (eng::Slider* s = slider.get()) s->value = float(current);
}

void HealthBar::UpdateUI() { UpdateUI(kScreenWidth); }

void HealthBar::UpdateUI(int screenWidth) {
    eng::Slider* s = slider.get();
    if (!s) return;
    eng::GameObject& o = s->gameObject();
    int w = screenWidth / width;
    eng::Vec3 p = o.transform.localPosition;
    auto* rect = o.get<eng::UIRect>();
    float w0 = rect ? rect->size.x : 0;
    s->direction = isRight ? eng::Slider::Direction::RightToLeft : eng::Slider::Direction::LeftToRight;
    if (rect) rect->size.x = float(w);
    // On 640 with width 4 the bar is 160 wide; growing from 100 shifts it by 15, leftwards when
    // isRight is set. Repeating the same width shifts nothing, as w0 equals w.
    float f = isRight ? -0.25f : 0.25f;
    o.transform.localPosition = {p.x + (float(w) - w0) * f, p.y, p.z};
}

}  // namespace game
