// grubble-monkey: random play of the headless runner by several seeded
// players at once, or (--tour) a tour of every level to its result, the
// levels shared out among the players.
//
//   grubble-monkey --work-dir DIR [--seed N] [--events N] [--players N] [--tour]
//
// It plays the runner it was built with. --events counts the random events;
// the rounds handed to the game players add theirs.
// GRUBBLESTOMPS_MONKEY_SEED and GRUBBLESTOMPS_MONKEY_EVENTS override --seed
// and --events, to try other seeds or a longer soak without a rebuild. Player
// p plays with seed N + p. Exit 0 when every check held; otherwise the failed
// check, the seed and a shell recipe that replays the failing run.

#include "attack/Monkey.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string workDir;
    uint64_t seed = 1;
    int64_t events = 10000;
    int players = 4;
    bool tour = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--tour") {
            options.tour = true;
        } else if ((arg == "--work-dir" || arg == "--seed" || arg == "--events" || arg == "--players") &&
                   (v = value())) {
            if (arg == "--work-dir") options.workDir = v;
            if (arg == "--seed") options.seed = std::strtoull(v, nullptr, 10);
            if (arg == "--events") options.events = std::strtoll(v, nullptr, 10);
            if (arg == "--players") options.players = std::atoi(v);
        } else {
            std::fprintf(stderr, "grubble-monkey: bad option %s\n", arg.c_str());
            return false;
        }
    }
    if (const char* seed = std::getenv("GRUBBLESTOMPS_MONKEY_SEED"); seed && *seed)
        options.seed = std::strtoull(seed, nullptr, 10);
    if (const char* events = std::getenv("GRUBBLESTOMPS_MONKEY_EVENTS"); events && *events)
        options.events = std::strtoll(events, nullptr, 10);
    if (options.workDir.empty() || options.players < 1 || options.events < 1) {
        std::fprintf(stderr, "grubble-monkey: --work-dir is needed; --players and --events at least 1\n");
        return false;
    }
    return true;
}

// The levels in (or, `missing`, not in) the set.
std::string levelList(const std::set<int>& levels, bool missing = true) {
    std::string out;
    for (int level = 1; level <= 32; ++level)
        if (levels.count(level) != missing) out += (out.empty() ? "" : " ") + std::to_string(level);
    return out.empty() ? "none" : out;
}

void printFailure(uint64_t seed, const attack::MonkeyFailure& failure) {
    std::printf("\nFAILED check %s (player seed %llu)\n%s\n", failure.check.c_str(),
                static_cast<unsigned long long>(seed), failure.detail.c_str());
    std::printf("--- replay (from an empty directory) ---\n%s--- end of replay ---\n", failure.replay.c_str());
}

// The kinds of game that random play must win rounds of.
constexpr const char* kGameKinds[] = {"sports", "care", "eating", "dress-up"};

void printStats(const attack::MonkeyStats& stats) {
    std::printf("  events %lld (random %lld, by the game players %lld):", static_cast<long long>(stats.events),
                static_cast<long long>(stats.randomEvents()), static_cast<long long>(stats.playerEvents));
    for (const auto& [name, count] : stats.eventsByCommand)
        std::printf(" %s %lld", name.c_str(), static_cast<long long>(count));
    std::printf("\n  launches %d (quit %d, killed %d); saved games:", stats.launches, stats.quits, stats.kills);
    for (const auto& [name, count] : stats.savedGames)
        std::printf(" %s %d", name.c_str(), count);
    std::printf("\n  rounds to their result %d, won %d (at levels %s)\n", stats.rounds, stats.roundsWon,
                levelList(stats.levelsWon, false).c_str());
    for (const char* kind : kGameKinds) {
        auto found = stats.roundsByKind.find(kind);
        const attack::RoundCounts counts = found == stats.roundsByKind.end() ? attack::RoundCounts() : found->second;
        std::printf("    %-8s rounds entered %d (handed to the player %d), to their result %d, won %d (by the "
                    "player %d)\n",
                    kind, counts.entered, counts.handed, counts.finished, counts.won, counts.wonByPlayer);
    }
    std::printf("  levels entered %zu/32 (missing: %s), played to their result %zu/32\n", stats.levelsEntered.size(),
                levelList(stats.levelsEntered).c_str(), stats.levelsFinished.size());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;

    // Each player gets its share of the levels to steer into first (on a
    // tour, to play to their results), and its share of the events.
    std::vector<attack::MonkeyStats> stats(static_cast<std::size_t>(options.players));
    std::vector<std::optional<attack::MonkeyFailure>> failures(stats.size());
    std::vector<std::thread> threads;
    for (int p = 0; p < options.players; ++p) {
        attack::MonkeyConfig config;
        config.workDir =
            (fs::path(options.workDir) / ((options.tour ? "tour-" : "player-") + std::to_string(p))).string();
        config.seed = options.seed + static_cast<uint64_t>(p);
        // The events split evenly; the rounding goes to the first players.
        config.eventQuota = options.events / options.players + (p < options.events % options.players ? 1 : 0);
        for (int level = p + 1; level <= 32; level += options.players)
            config.levelsToVisit.push_back(level);
        bool tour = options.tour;
        threads.emplace_back([config, p, tour, &stats, &failures] {
            attack::Monkey monkey(config);
            if (!(tour ? monkey.tour() : monkey.run())) failures[static_cast<std::size_t>(p)] = *monkey.failure();
            stats[static_cast<std::size_t>(p)] = monkey.stats();
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    attack::MonkeyStats total;
    for (const auto& each : stats)
        total.add(each);
    std::printf("%s: %d players, seeds %llu-%llu\n", options.tour ? "tour of every level" : "random play",
                options.players, static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed + static_cast<uint64_t>(options.players) - 1));
    printStats(total);

    int failed = 0;
    for (std::size_t p = 0; p < failures.size(); ++p)
        if (failures[p]) {
            printFailure(options.seed + p, *failures[p]);
            ++failed;
        }
    if (failed == 0) {
        // Checks on the whole run: the players reached every level (a tour:
        // played each to its result) and won rounds, so the play went where
        // the faults would be.
        if (options.tour && total.levelsFinished.size() != 32) {
            std::printf("\nFAILED check every-level-finished: missing %s\n", levelList(total.levelsFinished).c_str());
            ++failed;
        }
        if (total.levelsEntered.size() != 32) {
            std::printf("\nFAILED check every-level-entered: missing %s\n", levelList(total.levelsEntered).c_str());
            ++failed;
        }
        // Random play: rounds of every kind of game won (the tour's generic
        // aiming wins only some sports rounds).
        std::string unwon;
        for (const char* kind : kGameKinds) {
            auto found = total.roundsByKind.find(kind);
            if (found == total.roundsByKind.end() || found->second.won == 0) unwon += std::string(" ") + kind;
        }
        if (total.roundsWon == 0 || (!options.tour && !unwon.empty())) {
            std::printf("\nFAILED check rounds-are-won: %d rounds to their result, %d won; none won in:%s\n",
                        total.rounds, total.roundsWon, unwon.c_str());
            ++failed;
        }
    }
    std::printf("%d passed, %d failed\n", failed == 0 ? 1 : 0, failed == 0 ? 0 : 1);
    return failed == 0 ? 0 : 1;
}
