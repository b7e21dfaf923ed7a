#include "game/attacks/wave/wave_table.h"

#include <iterator>

namespace game {

namespace {

// Number 14 is the quiz round, which sizes its box from the questions' zones.
constexpr WaveEnvelope kRows[] = {
    {0, {13, 53}, {}, false, 25, -1},           // BlasterAttack: rows of blasters
    {1, {42, 102}, {60, -60}, true, 30, -1},    // CaplyAndFly: herons across the moved box
    {2, {38, 68}, {}, false, 0, -1},            // Shahki: the checkerboard, ended by its crossings
    {3, {11, 96}, {}, false, 25, -1},           // Runner: dives and runs
    {4, {16, 47}, {}, false, 30, -1},           // PlanesCircule: rings of planes (12 s after the captain)
    {5, {15, 61}, {30, 30}, true, 30, 0},       // MegaFork: the fork
    {6, {18, 60}, {}, false, 20, -1},           // PlaneAndVurdals: the figure's blow
    {7, {34.1f, 60}, {}, false, 30, -1},        // ToiletAndFly: toilets and flies
    {8, {11, 45}, {}, false, 30, -1},           // SratPlane: the circling dropper
    {9, {16, 47}, {0, 30}, true, 30, -1},       // Tryaska: the swaying backdrop
    {10, {20, 55}, {}, false, 20, -1},          // MassForkV2: the wandering ring
    {11, {43, 128}, {80, -60}, true, 30, -1},   // Kalovrat: the spiral among plates
    {12, {18, 63}, {0, -50}, true, 40, -1},     // PoluFork: the half fork
    {13, {14.4f, 48}, {}, false, 50, 2},        // PlaneAndMig: planes and blackouts
    {15, {45, 75}, {}, false, 30, -1},          // TarelkiAgain: stacks of plates
    {16, {12, 49}, {}, false, 30, -1},          // CircleBlasters
    {17, {45, 75}, {}, false, 30, 1},           // BlasterV2
    {18, {43, 78}, {}, false, 30, 4},           // PlaneKrest
    {19, {14.4f, 48}, {0, 50}, true, 0, 3},     // FinaleBlaster: ends after its last blaster
};

constexpr WaveEnvelope kNone{};

}  // namespace

const WaveEnvelope& waveEnvelope(int num) {
    for (const WaveEnvelope& r : kRows)
        if (r.num == num) return r;
    return kNone;
}

int waveEndlessCycleLength() {
    int n = 0;
    for (const WaveEnvelope& r : kRows) n += r.endlessSlot >= 0;
    return n;
}

int waveEndlessAttack(int slot) {
    for (const WaveEnvelope& r : kRows)
        if (r.endlessSlot >= 0 && r.endlessSlot == slot) return r.num;
    return -1;
}

}  // namespace game
