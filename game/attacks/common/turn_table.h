#pragma once
// One row of a mode's turn table: the attack a turn runs, the builder that
// adds it (with its templates) to the mode's attack host, its envelope and its
// title. Every mode lists its rows as data; its scene adds the rows in order
// and hands each attack its envelope, practice lists the rows, the tests check
// them. A new attack is its class, its builder and its row.
#include <span>

#include "game/attacks/common/attack_base.h"

namespace game {

template <class Kit>
struct TurnRow {
    int num = -1;  // the turn (or attack number) the row is; -1: no row
    // Adds the attack and the templates only it uses to the host; what several
    // attacks share comes from `Kit`.
    Attack& (*build)(Kit&, const TurnRow&) = nullptr;
    AttackEnvelope env{};
    const char* title = "";  // its key in the practice titles' text table
    int endlessSlot = -1;    // its place in the endless cycle, -1 when not in it
};

// The row numbered `num`, an empty row (num -1) for a number without one.
template <class Kit>
const TurnRow<Kit>& rowOf(std::span<const TurnRow<Kit>> rows, int num) {
    static const TurnRow<Kit> none{};
    for (const TurnRow<Kit>& r : rows)
        if (r.num == num) return r;
    return none;
}

// How many rows belong to the endless cycle, and the number at `slot` of it
// (-1 outside it).
template <class Kit>
int endlessCycleLength(std::span<const TurnRow<Kit>> rows) {
    int n = 0;
    for (const TurnRow<Kit>& r : rows) n += r.endlessSlot >= 0;
    return n;
}
template <class Kit>
int endlessAttack(std::span<const TurnRow<Kit>> rows, int slot) {
    for (const TurnRow<Kit>& r : rows)
        if (r.endlessSlot >= 0 && r.endlessSlot == slot) return r.num;
    return -1;
}

// Adds every row's attack, in the rows' order (the order the scene creates
// them in), puts it at its number in `table` and hands it its envelope;
// `wire(attack)` connects it to the mode's battle.
template <class Kit, class Wire>
void addRows(std::span<const TurnRow<Kit>> rows, Kit& kit, TurnTable& table, Wire wire) {
    for (const TurnRow<Kit>& r : rows) {
        Attack& a = r.build(kit, r);
        wire(a);
        a.setEnvelope(r.env);
        if (table.size() <= size_t(r.num)) table.resize(size_t(r.num) + 1);
        table[size_t(r.num)] = a.ref<Attack>();
    }
}

}  // namespace game
