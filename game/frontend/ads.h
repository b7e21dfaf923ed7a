#pragma once
// The ads game identifier: one value for the whole game, so every mode
// initialises the video service the same way whichever scene opens first.
namespace game {

inline constexpr const char* kAdsGameId = "4410235";

}  // namespace game
