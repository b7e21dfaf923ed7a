#pragma once
// FIGHT: a bar slides across the timing field; a tap stops it, and the zone it
// entered last sets the damage.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/heart/audio_manager.h"

namespace game {

class GlobalController;

class DmgCherta : public eng::ComponentT<DmgCherta> {
public:
    std::vector<eng::ObjRef> Disable;
    std::vector<eng::ObjRef> NewObj;
    float speed = -330;
    bool IsWork = false;
    eng::ObjRef Can;
    eng::Ref<GlobalController> CAN;
    eng::ObjRef Miss;
    bool WasAtck = true;
    eng::Ref<AudioManagare> Sp;
    bool IsOp = false;
    bool ItWas = false;
    int Dmg = 0;
    eng::ObjRef DmgText;
    eng::Ref<eng::Slider> slider;
    eng::Ref<AudioManagare> Sd;
    std::vector<eng::Ref<eng::Text>> ForBeta;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::ObjRef other) override;
    void OnTriggerExit(eng::ObjRef other) override;
    bool wantsContacts() const override { return true; }
    ENG_FIELDS(DmgCherta, ENG_FIELD(speed), ENG_FIELD(Dmg), ENG_FIELD(IsOp), ENG_FIELD(ItWas),
               ENG_FIELD(WasAtck));

    void PressedX();
    void TimeIsNool();
    void CapitanWasDameged();
};

class FightButton : public eng::ComponentT<FightButton> {
public:
    std::vector<eng::ObjRef> Disable;
    eng::ObjRef FButton;

    void ButtonF();
};

// The roll of a zone by its name; false for names that roll nothing.
bool zoneRoll(const std::string& zone, int& lo, int& hi);
// The damage number as the second boss's bar shows it: shortest form, at most 7 digits.
std::string damageText(float d);

}  // namespace game
