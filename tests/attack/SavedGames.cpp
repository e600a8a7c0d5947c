/*
 * Makes the saved games that play starts from, with the choices drawn from the caller's generator,
 * so the same generator state gives the same game. Progress is first a list of integer keys and
 * values. The undamaged kinds turn that list into store-set lines, while the damaged kind writes
 * it as settings file text and passes it through one randomly picked damage. A fresh game leaves
 * both the lines and the file unset.
 */
#include "attack/SavedGames.h"

#include <functional>

namespace attack {

namespace {

// Both ends are included and low must not exceed high. The distribution is made anew for each
// draw, so no state lives outside the generator.
int uniform(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Progress of `completed` levels: a best star count 1-3 and a best score
// for each, as rounds would have left them.
std::vector<std::pair<std::string, int>> progress(int completed, std::mt19937_64& random) {
    std::vector<std::pair<std::string, int>> ints;
    ints.emplace_back("Game_Level", completed);
    for (int level = 1; level <= completed; ++level) {
        ints.emplace_back("Game" + std::to_string(level) + "_Star", uniform(random, 1, 3));
        ints.emplace_back("Game" + std::to_string(level) + "_Score", uniform(random, 5, 400));
    }
    return ints;
}

std::vector<std::string> storeSetLines(const std::vector<std::pair<std::string, int>>& ints) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : ints)
        lines.push_back("store-set " + key + " int " + std::to_string(value));
    return lines;
}

// One way a settings file gets damaged: a crash of another writer, a bad
// copy, an older or newer program, a child's fiddling with files.
struct Damage {
    const char* name;
    std::function<std::string(std::string, std::mt19937_64&)> apply;
};

// Text without a match comes back unchanged. A match may be a prefix: changing "value": 1 to
// "value": 180.0 in an entry holding 12 leaves the 2 behind and gives 180.02.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Built once, on the first call. The pick is by index, so adding or moving an entry changes which
// damage a given seed gets.
const std::vector<Damage>& damages() {
    static const std::vector<Damage> table = {
        {"cut short", [](std::string t, std::mt19937_64& r) { return t.substr(0, uniform(r, 0, int(t.size()) - 1)); }},
        {"bytes changed",
         [](std::string t, std::mt19937_64& r) {
             // Places may repeat and a new byte may equal the old one, so fewer bytes than drawn
             // can end up different.
             for (int n = uniform(r, 1, 4); n > 0; --n)
                 t[uniform(r, 0, int(t.size()) - 1)] = static_cast<char>(uniform(r, 0, 255));
             return t;
         }},
        {"an int written as a real",
         [](std::string t, std::mt19937_64&) { return replaceFirst(t, "\"value\": 1", "\"value\": 180.0"); }},
        {"an unknown type", [](std::string t, std::mt19937_64&) { return replaceFirst(t, "\"int\"", "\"long\""); }},
        {"a byte-order mark", [](std::string t, std::mt19937_64&) { return "\xEF\xBB\xBF" + t; }},
        {"bytes after the end", [](std::string t, std::mt19937_64&) { return t + "\n}garbage\x01"; }},
        {"a key twice",
         [](std::string t, std::mt19937_64&) {
             // Only the opening brace is followed by a newline, so the extra entry lands first:
             // Game_Level reads 0, then appears again with its real count.
             return replaceFirst(t, "{\n", "{\n \"Game_Level\": {\"type\": \"int\", \"value\": 0},\n");
         }},
        {"Game_Level as a string",
         [](std::string t, std::mt19937_64&) {
             const std::string entry = "\"Game_Level\": {\"type\": \"int\", \"value\": ";
             std::size_t at = t.find(entry);
             // A missing entry passes npos on to end, so the one check below covers both failed
             // searches.
             std::size_t end = at == std::string::npos ? at : t.find('}', at);
             if (end == std::string::npos) return t;
             std::string number = t.substr(at + entry.size(), end - at - entry.size());
             // The range stops before the closing brace, which stays in place: 12 becomes "12"
             // with the type string.
             return t.replace(at, end - at, "\"Game_Level\": {\"type\": \"string\", \"value\": \"" + number + "\"");
         }},
        {"a key with a newline",
         [](std::string t, std::mt19937_64&) {
             // The file gets a backslash and an n, which JSON decodes to a real line break inside
             // the key. What follows the break has the form of a key, type and value.
             return replaceFirst(t, "{\n", "{\n \"Odd\\nGame1_Star int 3\": {\"type\": \"int\", \"value\": 7},\n");
         }},
        {"empty", [](std::string, std::mt19937_64&) { return std::string(); }},
        {"not an object", [](std::string, std::mt19937_64&) { return std::string("[1, 2, 3]\n"); }},
        {"binary junk",
         [](std::string t, std::mt19937_64& r) {
             for (char& c : t)
                 c = static_cast<char>(uniform(r, 0, 255));
             return t;
         }},
    };
    return table;
}

} // namespace

const char* savedGameName(SavedGameKind kind) {
    switch (kind) {
    case SavedGameKind::Fresh:
        return "fresh";
    case SavedGameKind::AllOpen:
        return "all-open";
    case SavedGameKind::MidProgress:
        return "mid-progress";
    case SavedGameKind::Damaged:
        return "damaged";
    }
    return "?";
}

// Keys are written unescaped, so they must hold no quotes or backslashes. An empty list gives just
// the two braces, each on its own line.
std::string settingsFileText(const std::vector<std::pair<std::string, int>>& ints) {
    std::string text = "{\n";
    for (std::size_t i = 0; i < ints.size(); ++i) {
        text += " \"" + ints[i].first + "\": {\"type\": \"int\", \"value\": " + std::to_string(ints[i].second) + "}";
        text += i + 1 < ints.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

SavedGame makeSavedGame(SavedGameKind kind, std::mt19937_64& random) {
    SavedGame game;
    game.kind = kind;
    switch (kind) {
    case SavedGameKind::Fresh:
        break;
    case SavedGameKind::AllOpen:
        game.storeSetLines = storeSetLines(progress(32, random));
        break;
    // Stops at 31 so that at least one of the 32 levels is still to be completed.
    case SavedGameKind::MidProgress:
        game.storeSetLines = storeSetLines(progress(uniform(random, 1, 31), random));
        break;
    case SavedGameKind::Damaged: {
        // The damage is drawn before the progress it is applied to, and its own draws come last.
        // Changing this order changes the game a seed produces.
        const Damage& damage = damages()[static_cast<std::size_t>(uniform(random, 0, int(damages().size()) - 1))];
        game.damage = damage.name;
        game.settingsFile = damage.apply(settingsFileText(progress(uniform(random, 1, 32), random)), random);
        break;
    }
    }
    return game;
}

} // namespace attack
