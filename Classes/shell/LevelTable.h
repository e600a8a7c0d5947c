#pragma once

#include <array>

namespace engine {
class Scene;
}

// What each of the map's 32 levels opens. Level n belongs to world
// (n - 1) / 8 + 1; each game has one voice line, the same at all its levels.
// The rows come from the frame table, which gives each game its level in
// each world.
struct LevelEntry {
    int level;
    int world;
    // The game's class, as its analytics screen name and the event log show it.
    const char* gameClass;
    // Makes a new scene of the game; null when the game's layer can't be made.
    engine::Scene* (*sceneFunction)();
    // Played once when the child chooses the level.
    const char* voiceLine;
};

inline constexpr int kLevelCount = 32;
inline constexpr int kLevelsPerWorld = 8;

extern const std::array<LevelEntry, kLevelCount> kLevelTable;

// The world (1-4) of level n (1-32).
constexpr int worldOfLevel(int level) {
    return (level - 1) / kLevelsPerWorld + 1;
}

// The row of level n, or null outside 1-32.
const LevelEntry* levelEntry(int level);
