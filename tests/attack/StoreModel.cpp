/*
 * Keeps a second copy of a key-value store, rebuilt from log lines, and compares the store's own
 * listings with it. event() replays sets into m_current and copies that to m_committed at a flush;
 * relaunch() goes back to m_committed and makes the next listing() count as a load. Sets and
 * listings both pass through checkValue(), which holds the rules for single values. Events must be
 * fed in log order and before the listing that follows them, or the comparison is made against the
 * wrong state.
 */
#include "attack/StoreModel.h"

#include <cstdlib>

namespace attack {

namespace {

// N of "Game{N}{suffix}" for 1 <= N <= 32.
std::optional<int> levelOf(const std::string& key, const std::string& suffix) {
    const std::string prefix = "Game";
    // The <= demands at least one character between prefix and suffix: "Game_Star" has 9 = 4 + 5
    // and is refused, while "Game12_Star" has 11 and leaves "12".
    if (key.size() <= prefix.size() + suffix.size() || key.rfind(prefix, 0) != 0) return std::nullopt;
    if (key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    std::string digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    // Refusing a leading zero gives each level a single spelling, so "Game07_Star" is no level
    // key.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int level = std::atoi(digits.c_str());
    if (level < 1 || level > 32) return std::nullopt;
    return level;
}

// The value of an "int VALUE" text.
std::optional<long> intValue(const std::string& typeAndValue) {
    if (typeAndValue.rfind("int ", 0) != 0) return std::nullopt;
    const char* text = typeAndValue.c_str() + 4;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "int 12x" stops at the x, and "int " leaves end where it
    // began.
    if (end == text || *end != '\0') return std::nullopt;
    return value;
}

// Keys whose value a later set must not lower.
bool isBestKey(const std::string& key) {
    return key == "Game_Level" || StoreModel::starLevel(key) || StoreModel::scoreLevel(key);
}

} // namespace

std::optional<int> StoreModel::starLevel(const std::string& key) {
    return levelOf(key, "_Star");
}

std::optional<int> StoreModel::scoreLevel(const std::string& key) {
    return levelOf(key, "_Score");
}

StoreModel::Values StoreModel::parseListing(const std::vector<std::string>& lines) {
    Values values;
    for (const std::string& line : lines) {
        // Event lines can stand between the listed values; their bracket tells them apart.
        if (line.empty() || line[0] == '[') continue;
        std::size_t space = line.find(' ');
        if (space == std::string::npos || space == 0) continue;
        // Only the first space splits, so "K string a b" gives key K with "string a b". A repeated
        // key keeps its last value.
        values[line.substr(0, space)] = line.substr(space + 1);
    }
    return values;
}

void StoreModel::relaunch(bool loadKnown) {
    // Sets that no flush wrote are gone with the old process.
    m_current = m_committed;
    m_loadKnown = loadKnown;
    m_checkLoad = true;
}

void StoreModel::checkValue(const std::string& key, const std::string& typeAndValue, const char* where,
                            std::vector<CheckFailure>& failures, bool isSet) {
    // Values of other types pass unchecked, since the rules below compare numbers.
    std::optional<long> value = intValue(typeAndValue);
    if (!value) return;
    if (starLevel(key) && (*value < 0 || *value > 3))
        failures.push_back({"star-in-range", std::string(where) + " " + key + " " + typeAndValue});
    if (key == "Game_Level" && (*value < 0 || *value > 32))
        failures.push_back({"level-in-range", std::string(where) + " " + key + " " + typeAndValue});
    if (!isBestKey(key)) return;
    auto best = m_best.find(key);
    // Only a set is judged against the best. A listing may show less, as after a relaunch that
    // lost unflushed sets.
    if (isSet && best != m_best.end() && *value < best->second)
        failures.push_back({"best-never-drops", std::string(where) + " " + key + " " + typeAndValue +
                                                    " after it held " + std::to_string(best->second)});
    // A lower value leaves the best in place: after 500, a set of 300 fails and a following 400
    // fails too.
    if (best == m_best.end() || *value > best->second) m_best[key] = *value;
}

void StoreModel::event(const std::string& line, std::vector<CheckFailure>& failures) {
    std::size_t close = line.find("] ");
    if (line.empty() || line[0] != '[' || close == std::string::npos) return;
    std::string text = line.substr(close + 2);
    if (text == "store flush") {
        // From here on a relaunch falls back to this state; later sets stay in m_current alone
        // until the next flush.
        m_committed = m_current;
        return;
    }
    const std::string setPrefix = "store set ";
    if (text.rfind(setPrefix, 0) != 0) return;
    std::string rest = text.substr(setPrefix.size());
    std::size_t space = rest.find(' ');
    if (space == std::string::npos) return;
    std::string key = rest.substr(0, space);
    std::string typeAndValue = rest.substr(space + 1);
    checkValue(key, typeAndValue, "set", failures, true);
    // Recorded even if a check failed, because the model follows what the store holds, not what it
    // should hold.
    m_current[key] = typeAndValue;
    ++m_sets;
}

void StoreModel::listing(const Values& listed, std::vector<CheckFailure>& failures) {
    for (const auto& [key, typeAndValue] : listed)
        checkValue(key, typeAndValue, "listed", failures, false);
    if (m_checkLoad) {
        m_checkLoad = false;
        // With unknown file contents there is nothing to compare, so both copies start from the
        // listing.
        if (!m_loadKnown) {
            // Whatever a damaged file gave is where this saved game starts.
            m_current = m_committed = listed;
            return;
        }
        // The load must match what was on disk; the sets made since (the
        // runner's store-set lines) came after it.
        if (listed != m_current)
            failures.push_back({"reload-matches", "after a relaunch the store lists\n" + describeValues(listed) +
                                                      "but the last flush wrote\n" + describeValues(m_current) +
                                                      "difference: " + describeDifference(m_current, listed)});
        // Taking over the listing keeps a difference reported here from being reported again by
        // the next one.
        m_current = listed;
        return;
    }
    // Within one run a set counts at once, flushed or not, so the comparison is with m_current.
    if (listed != m_current)
        failures.push_back({"listing-matches", "the store lists\n" + describeValues(listed) + "but the sets left\n" +
                                                   describeValues(m_current) +
                                                   "difference: " + describeDifference(m_current, listed)});
}

std::string describeValues(const StoreModel::Values& values) {
    std::string out;
    for (const auto& [key, typeAndValue] : values)
        out += "  " + key + " " + typeAndValue + "\n";
    if (values.empty()) out = "  (nothing)\n";
    return out;
}

// The first pass finds missing and changed keys, the second extra ones. Expected A "int 1" against
// actual A "int 2" and B "int 3" gives "A is int 2 (expected int 1); B unexpected (int 3); ".
std::string describeDifference(const StoreModel::Values& expected, const StoreModel::Values& actual) {
    std::string out;
    for (const auto& [key, value] : expected) {
        auto found = actual.find(key);
        if (found == actual.end())
            out += key + " missing (expected " + value + "); ";
        else if (found->second != value)
            out += key + " is " + found->second + " (expected " + value + "); ";
    }
    for (const auto& [key, value] : actual)
        if (!expected.count(key)) out += key + " unexpected (" + value + "); ";
    return out;
}

} // namespace attack
