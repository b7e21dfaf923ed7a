#include "game/story/boss.h"

#include "engine/render.h"
#include "engine/ui.h"
#include "game/attacks/common/attack_base.h"
#include "game/story/global_controller.h"

namespace game {

bool BossDescription::isEndless(int attNum) const {
    return !endless.empty() && attNum >= int(turns.size()) && attNum < parked;
}

const BossTurn* BossDescription::turnFor(int attNum) const {
    return attNum >= 0 && attNum < int(turns.size()) ? &turns[size_t(attNum)] : nullptr;
}

Attack* BossDescription::attackFor(int attNum, int draw) const {
    if (const BossTurn* t = turnFor(attNum)) return t->attack.get();
    if (isEndless(attNum) && draw >= 0 && draw < int(endless.size())) return endless[size_t(draw)].get();
    return nullptr;
}

void BossDescription::fill(const TurnTable& attacks) {
    for (size_t i = 0; i < attacks.size() && i < turns.size(); ++i) turns[i].attack = attacks[i];
}

BossDescription boss1Description() {
    BossDescription d;
    // Attack3, Attack0, Attack2, Attack9, Attack5, Attack6, Attack12, Attack1, Attack10,
    // Attack8, Attack11, Attack7, Attack16, Attack4, Attack13, Attack14, Attack17.
    d.turns.resize(17);
    return d;
}

BossDescription boss2Description() {
    BossDescription d;
    d.name = "Capitan";
    // To_ugol, Samolyoti, Plane3, Plane2, KrestNaKrest, Oprosi, Ship_obstrel, Proriv,
    // Oprosi, Proriv2, Tea_break, Toliet, X_attack, MassFork, Parad, Examen, SingSuka,
    // PlaneHard, Lyaguha, UndyneStyle.
    d.turns.resize(20);
    // Another speaker takes over while the boss hides behind its shield.
    d.turns[11].before = [](GlobalController& c) {
        c.PolkovnikWas = true;
        c.setVoice(26, 25);
    };
    d.turns[11].after = [](GlobalController& c) {
        c.OldBossHp = c.BossHp;
        c.BossHp = 150000;
    };
    // The exam: the boss's own voice, the shield off and its second picture.
    d.turns[15].before = [](GlobalController& c) {
        c.setVoice(28, 27);
        c.BossHp = c.OldBossHp;
        if (c.Skins.size() > 1)
            if (eng::GameObject* b = c.Boss.get()) {
                if (auto* sr = b->get<eng::SpriteRenderer>()) sr->sprite = c.Skins[1];
                if (auto* img = b->get<eng::Image>()) img->sprite = c.Skins[1];
            }
    };
    // PlaneHard, UndyneStyle, Lyaguha.
    d.endless.resize(3);
    d.parked = 100500;
    return d;
}

}  // namespace game
