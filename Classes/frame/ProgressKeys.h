#pragma once

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <array>

// Keys of the stored progress in the user-defaults store. Only GameOverAction
// writes them; the level map reads them.
namespace ProgressKeys {

inline constexpr int kLevelCount = 32;

// The number of levels completed along the map's order (0-32).
inline constexpr const char* Game_Level = "Game_Level";

// Best star count (0-3) of level n is under GameStar[n - 1] ("Game1_Star" ...).
inline constexpr std::array<const char*, kLevelCount> GameStar = {
    "Game1_Star",  "Game2_Star",  "Game3_Star",  "Game4_Star",  "Game5_Star",  "Game6_Star",  "Game7_Star",
    "Game8_Star",  "Game9_Star",  "Game10_Star", "Game11_Star", "Game12_Star", "Game13_Star", "Game14_Star",
    "Game15_Star", "Game16_Star", "Game17_Star", "Game18_Star", "Game19_Star", "Game20_Star", "Game21_Star",
    "Game22_Star", "Game23_Star", "Game24_Star", "Game25_Star", "Game26_Star", "Game27_Star", "Game28_Star",
    "Game29_Star", "Game30_Star", "Game31_Star", "Game32_Star"};

// Best score of level n is under GameScore[n - 1] ("Game1_Score" ...).
inline constexpr std::array<const char*, kLevelCount> GameScore = {
    "Game1_Score",  "Game2_Score",  "Game3_Score",  "Game4_Score",  "Game5_Score",  "Game6_Score",  "Game7_Score",
    "Game8_Score",  "Game9_Score",  "Game10_Score", "Game11_Score", "Game12_Score", "Game13_Score", "Game14_Score",
    "Game15_Score", "Game16_Score", "Game17_Score", "Game18_Score", "Game19_Score", "Game20_Score", "Game21_Score",
    "Game22_Score", "Game23_Score", "Game24_Score", "Game25_Score", "Game26_Score", "Game27_Score", "Game28_Score",
    "Game29_Score", "Game30_Score", "Game31_Score", "Game32_Score"};

// "Game_Level" as stored, limited to 0-32 so that a corrupt value can never
// reach outside the 32 levels (a value of another type reads as 0).
inline int storedGameLevel() {
    const int stored = engine::settingsStore().getInteger(Game_Level, 0);
    const int level = std::clamp(stored, 0, kLevelCount);
    if (level != stored) engine::log("Stored Game_Level %d is outside 0-%d; reading %d", stored, kLevelCount, level);
    return level;
}

} // namespace ProgressKeys
