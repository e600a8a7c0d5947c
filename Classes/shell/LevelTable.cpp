#include "shell/LevelTable.h"

#include "frame/FrameTables.h"
#include "frame/GameScenes.h"

namespace {

// Each game's voice line, in GameKind order.
constexpr std::array<const char*, kGameKindCount> kVoiceLines = {
    "Rugby.m4a",                    // Rugby
    "Tennis.m4a",                   // Tennis
    "Football.m4a",                 // FootBall
    "Basketball.m4a",               // BasketBall
    "Germs_Killing.m4a",            // Germs
    "Washing_Clothes.m4a",          // Washing
    "Sewing_Time.m4a",              // Sewing
    "Time_to_iron_your_cloths.m4a", // Iron
    "Food_Eating.m4a",              // EatingFood
    "Eating_Competition.m4a",       // EatingCompition
    "Its_Dress_Up_Time.m4a",        // DressUp
};

// Level n opens the game whose frame row plays n in n's world: the rows say
// which level each game is in each world, and the map reads them from here.
LevelEntry entryOfLevel(int level) {
    const int world = worldOfLevel(level);
    for (const FrameValues& row : allFrameValues())
        if (row.levelByWorld[static_cast<std::size_t>(world - 1)] == level)
            return {level, world, row.className, gameSceneFunction(row.kind),
                    kVoiceLines[static_cast<std::size_t>(row.kind)]};
    return {level, world, nullptr, nullptr, nullptr};
}

} // namespace

const std::array<LevelEntry, kLevelCount> kLevelTable = [] {
    std::array<LevelEntry, kLevelCount> table{};
    for (int level = 1; level <= kLevelCount; ++level)
        table[static_cast<std::size_t>(level - 1)] = entryOfLevel(level);
    return table;
}();

const LevelEntry* levelEntry(int level) {
    // Checked before the subtraction: level 0 would otherwise become -1 and turn into a huge index
    // in the cast.
    if (level < 1 || level > kLevelCount) return nullptr;
    return &kLevelTable[static_cast<std::size_t>(level - 1)];
}
