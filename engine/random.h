#pragma once
// Seeded generator with portable, inclusive ranges (no std distributions,
// whose output differs between standard libraries).
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        state_ = seed ? seed : 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 4; ++i) next();
    }
    uint32_t next() {
        // splitmix64 step, upper bits
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    // Uniform integer in [lo, hi], both ends included.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
        uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
        uint64_t v;
        do v = next(); while (v >= limit);
        return int(int64_t(lo) + int64_t(v % span));
    }
    // Uniform float in [lo, hi].
    float range(float lo, float hi) {
        double u = double(next()) / 4294967295.0;
        return float(lo + (hi - lo) * u);
    }
    bool chance() { return (next() & 1u) != 0; }
    // The whole state, so a run can be taken up again from a point in the middle.
    uint64_t state() const { return state_; }
    void setState(uint64_t s) { state_ = s; }

private:
    uint64_t state_ = 0;
};

}  // namespace eng
