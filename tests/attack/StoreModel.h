#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace attack {

// A broken rule, by the name of the check that saw it.
struct CheckFailure {
    std::string check;
    std::string detail;
};

// What one saved game holds, as the runner reports it: `store` listings
// ("KEY TYPE VALUE" lines) and the event lines `store set KEY TYPE VALUE` and
// `store flush`. Keeps the values in memory (current) and those on disk as of
// the last flush (committed), and checks the stored progress on the way:
//
//   star-in-range      every "GameN_Star" int is 0-3
//   level-in-range     "Game_Level" int is 0-32
//   best-never-drops   a best star or score (and "Game_Level") is never set lower
//   listing-matches    a listing shows what the sets left in memory
//   reload-matches     a relaunch loads what the last flush wrote
class StoreModel {
public:
    // KEY -> "TYPE VALUE", as listed.
    using Values = std::map<std::string, std::string>;

    // The KEY TYPE VALUE lines among `lines` (lines with a time prefix are
    // events, not listing lines).
    static Values parseListing(const std::vector<std::string>& lines);

    // A new process on this saved game: it must load what the last flush
    // wrote, unless `loadKnown` is false (a damaged file: whatever loads is
    // where the saved game goes on from).
    void relaunch(bool loadKnown);
    // One event line from the runner; other lines are ignored.
    void event(const std::string& line, std::vector<CheckFailure>& failures);
    // A listing taken in the process. The first one after relaunch() checks
    // the load (reload-matches) and, when the load was unknown, adopts it.
    void listing(const Values& listed, std::vector<CheckFailure>& failures);

    const Values& current() const { return m_current; }
    const Values& committed() const { return m_committed; }
    std::size_t sets() const { return m_sets; }

    // Whether KEY is a progress key and which: "GameN_Star" (level N), ...
    static std::optional<int> starLevel(const std::string& key);
    static std::optional<int> scoreLevel(const std::string& key);

private:
    void checkValue(const std::string& key, const std::string& typeAndValue, const char* where,
                    std::vector<CheckFailure>& failures, bool isSet);

    Values m_current;
    Values m_committed;
    bool m_checkLoad = false;
    bool m_loadKnown = true;
    // The best value each progress key has held in this saved game.
    std::map<std::string, long> m_best;
    std::size_t m_sets = 0;
};

// "KEY TYPE VALUE" lines for a message.
std::string describeValues(const StoreModel::Values& values);
// The keys whose values differ, with both sides, for a message.
std::string describeDifference(const StoreModel::Values& expected, const StoreModel::Values& actual);

} // namespace attack
