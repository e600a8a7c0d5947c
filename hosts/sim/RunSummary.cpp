/*
 * Turns the engine's event lines, which arrive one by one as text, into short sentences stamped
 * with the clock's time. event() picks a line's kind by its prefix and either prints at once,
 * counts, or hands the rest to scene() or storeSet(). Results written while a game scene runs are
 * held in m_stars, m_points and m_openedUpTo until a flush, a scene change or finish() makes
 * tellRoundResult() print and clear them. m_inGame, which scene() sets, decides whether a store
 * write counts as a round result at all. finish() closes the run from the stored entries and the
 * counts of missing art, so it has to come after the last event.
 */
#include "hosts/sim/RunSummary.h"

#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "shell/LevelTable.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct SceneName {
    const char* className;
    const char* plainName;
};

// The scenes that are not games; a game scene is named by the levels it plays.
constexpr std::array<SceneName, 3> kShellScenes = {{
    {"SplashActivity", "the splash screen"},
    {"HelloWorld", "the title screen"},
    {"GP_Map", "the level map"},
}};

// Whatever follows these prefixes in the line is the image's or font's own text, so a match needs
// the prefix only.
constexpr std::string_view kMissingImage = "log Missing image ";
constexpr std::string_view kMissingFont = "log Missing font ";

// "Game12_Star" with `suffix` "_Star" gives 12; nothing for another key.
std::optional<int> levelOfKey(std::string_view key, std::string_view suffix) {
    // No suffix passed in begins with letters of "Game", so the two parts can't overlap and the
    // length below never wraps round. "Game12_Star" has 11 characters, and 11 - 4 - 5 leaves the 2
    // of "12".
    if (!key.starts_with("Game") || !key.ends_with(suffix)) return std::nullopt;
    const auto level = engine::host::parseInteger(key.substr(4, key.size() - 4 - suffix.size()));
    // A number that the level table doesn't hold is refused, so callers may look the result up
    // without another check.
    if (!level || !levelEntry(static_cast<int>(*level))) return std::nullopt;
    return static_cast<int>(*level);
}

// "the game of level 1", "the game of levels 2, 16, 21 and 26"; empty for a
// class that no level opens.
std::string levelsOfGame(const std::string& className) {
    std::vector<int> levels;
    // One class can serve several levels, so the whole table is walked, and the levels are listed
    // in table order.
    for (const LevelEntry& entry : kLevelTable)
        if (className == entry.gameClass) levels.push_back(entry.level);
    if (levels.empty()) return {};
    std::string text = levels.size() == 1 ? "the game of level " : "the game of levels ";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The last of several levels is joined with "and", the ones between with commas: 2, 16, 21
        // gives "2, 16 and 21".
        if (i > 0) text += i + 1 == levels.size() ? " and " : ", ";
        text += std::to_string(levels[i]);
    }
    return text;
}

std::string gameOfLevel(int level) {
    const LevelEntry* entry = levelEntry(level);
    return entry ? entry->gameClass : "no game";
}

} // namespace

RunSummary::RunSummary(std::FILE* stream, std::function<double()> clock)
    : m_stream(stream), m_clock(std::move(clock)) {}

void RunSummary::print(const std::string& text) {
    // A missing clock prints as 0.0, so a summary can be made without one.
    std::fprintf(m_stream, "%7.1f s  %s\n", m_clock ? m_clock() : 0.0, text.c_str());
}

void RunSummary::event(std::string_view line) {
    if (line.starts_with("scene ")) {
        scene(std::string(line.substr(6)));
    } else if (line.starts_with("store set ")) {
        // The number cut off is the length of the prefix just matched; here "store set " has 10
        // characters, and the key starts right after it.
        storeSet(line.substr(10));
    } else if (line == "store flush") {
        // The game writes its keys before it flushes, so at this point the round's values are
        // complete. Outside a game there is nothing to tell.
        if (m_inGame) tellRoundResult();
    } else if (line.starts_with("store flush failed ")) {
        print("progress not saved: " + std::string(line.substr(19)));
    } else if (line.starts_with("messagebox ")) {
        print("message box " + std::string(line.substr(11)));
    } else if (line.starts_with(kMissingImage)) {
        ++m_missingImages;
    } else if (line.starts_with(kMissingFont)) {
        ++m_missingFonts;
        // The text after the line's last slash is kept as the fallback font's name; a later line
        // replaces it, so finish() names the last one seen.
        if (const std::size_t using_ = line.rfind("/"); using_ != std::string_view::npos)
            m_fallbackFont = std::string(line.substr(using_ + 1));
    }
}

void RunSummary::scene(const std::string& name) {
    // A scene left before its round's flush tells what it wrote all the same.
    if (m_inGame) tellRoundResult();
    // Shell scenes are tried first and end the search, which also turns off the collecting of
    // store writes until the next game scene.
    for (const SceneName& shell : kShellScenes) {
        if (name == shell.className) {
            m_inGame = false;
            print(std::string(shell.plainName) + " (" + name + ")");
            return;
        }
    }
    const std::string levels = levelsOfGame(name);
    // A class that no level opens is printed by its bare name and doesn't count as a game.
    m_inGame = !levels.empty();
    print(levels.empty() ? name : name + ", " + levels);
}

void RunSummary::storeSet(std::string_view rest) {
    // KEY int VALUE
    const std::size_t space = rest.find(' ');
    // Only int entries carry results. With the first space at position p, the type starts at p + 1
    // and the value at p + 5, past "int ".
    if (space == std::string_view::npos || !rest.substr(space + 1).starts_with("int ")) return;
    const std::string_view key = rest.substr(0, space);
    const auto value = engine::host::parseInteger(rest.substr(space + 5));
    // A key written outside a game scene is no round result and is dropped.
    if (!value || !m_inGame) return;
    if (key == "Game_Level") {
        m_openedUpTo = static_cast<int>(*value);
    } else if (auto level = levelOfKey(key, "_Star")) {
        // A second write for the same level before the flush replaces the first, so only the last
        // value is told.
        m_stars[*level] = static_cast<int>(*value);
    } else if (auto level = levelOfKey(key, "_Score")) {
        m_points[*level] = static_cast<int>(*value);
    }
}

void RunSummary::tellRoundResult() {
    // Stars and points are merged by level, so a level with both gets one line, and the map's
    // order puts lower levels first.
    std::map<int, std::string> told;
    for (const auto& [level, stars] : m_stars)
        told[level] = engine::counted(stars, "star", "stars");
    for (const auto& [level, points] : m_points) {
        std::string& text = told[level];
        text += (text.empty() ? "" : " and ") + engine::counted(points, "point", "points");
    }
    for (const auto& [level, text] : told)
        print("level " + std::to_string(level) + " (" + gameOfLevel(level) + "): " + text + ", stored as its best");
    // Game_Level holds the highest completed level, so the one after it is open: 4 opens level 5.
    // At kLevelCount there is no next level to name.
    if (m_openedUpTo > 0 && m_openedUpTo < kLevelCount) {
        print("level " + std::to_string(m_openedUpTo + 1) + " (" + gameOfLevel(m_openedUpTo + 1) + ") is open now");
    } else if (m_openedUpTo == kLevelCount) {
        print("all " + std::to_string(kLevelCount) + " levels are completed");
    }
    // Emptied after telling, so that the next flush or scene change doesn't repeat the same round.
    m_stars.clear();
    m_points.clear();
    m_openedUpTo = 0;
}

void RunSummary::finish(const std::vector<engine::SettingsStore::Entry>& stored) {
    // A run can end inside a game with results not yet flushed; they are told before the closing
    // lines.
    if (m_inGame) tellRoundResult();
    m_inGame = false;
    if (m_missingImages > 0 || m_missingFonts > 0) {
        std::string text = "art isn't shipped: " + engine::counted(m_missingImages, "image drew as a labelled box",
                                                                   "images drew as labelled boxes");
        if (m_missingFonts > 0)
            text += "; " + engine::counted(m_missingFonts, "font", "fonts") + " fell back to " +
                    (m_fallbackFont.empty() ? std::string("the fallback font") : m_fallbackFont);
        print(text);
    }
    int completed = 0;
    std::string stars;
    for (const engine::SettingsStore::Entry& entry : stored) {
        const auto value = engine::host::parseInteger(entry.valueText);
        // Entries of other types, or whose text is not an integer, play no part in the progress.
        if (entry.typeName != "int" || !value) continue;
        if (entry.key == "Game_Level") {
            completed = static_cast<int>(*value);
        } else if (auto level = levelOfKey(entry.key, "_Star"); level && *value > 0) {
            stars += (stars.empty() ? "" : ", ") + std::string("level ") + std::to_string(*level) + " has " +
                     std::to_string(*value);
        }
    }
    // A stored value below 0 counts as 0, and the result stops at the last level: 0 leaves only
    // level 1 open, 3 opens levels 1 to 4.
    const int open = std::min(std::max(completed, 0) + 1, kLevelCount);
    print("progress: Game_Level " + std::to_string(completed) + ", so " +
          (open == 1 ? std::string("level 1 is open") : "levels 1 to " + std::to_string(open) + " are open") +
          "; best stars: " + (stars.empty() ? std::string("none yet") : stars));
}
