#pragma once
// The player's music and effects volumes: 0 to 100 % in steps of 10, kept in the
// preferences store. 100 % is the level the sounds are made at; the sound switch
// ("Snd") mutes over both and keeps its own meaning. Every scene applies them when
// it is built.
namespace game::volume {

enum class Kind { Music, Effects };

inline constexpr int kStep = 10;
inline constexpr int kMax = 100;

// The stored level of `k`, on the step grid (a value written by hand is rounded
// and held to 0..100); 100 when nothing is stored.
int level(Kind k);
// Stores `percent` (rounded to the step, held to 0..100) and applies it.
void setLevel(Kind k, int percent);
// One step up (+1) or down (-1), stopping at the ends. Returns the new level.
int step(Kind k, int direction);
// Gives the audio groups the stored levels.
void apply();
// The gain of a level: the square of its share, so the steps sound even.
float gainOf(int percent);

}  // namespace game::volume
