#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace attack {

// The saved games random play starts from.
enum class SavedGameKind {
    Fresh,       // first launch: nothing stored
    AllOpen,     // every level completed, with stars and scores
    MidProgress, // some levels completed
    Damaged,     // a settings file from an earlier run, damaged on disk
};
inline constexpr SavedGameKind kSavedGameKinds[] = {SavedGameKind::Fresh, SavedGameKind::AllOpen,
                                                    SavedGameKind::MidProgress, SavedGameKind::Damaged};
const char* savedGameName(SavedGameKind kind);

struct SavedGame {
    SavedGameKind kind = SavedGameKind::Fresh;
    // Runner lines that lay the saved game out before the first launch.
    std::vector<std::string> storeSetLines;
    // The settings file to plant in the data directory, when the kind has one.
    std::optional<std::string> settingsFile;
    // How the file was damaged, for the report.
    std::string damage;
};

SavedGame makeSavedGame(SavedGameKind kind, std::mt19937_64& random);

// A settings file in the store's format ({"KEY": {"type": "int", "value": V}}).
std::string settingsFileText(const std::vector<std::pair<std::string, int>>& ints);

} // namespace attack
