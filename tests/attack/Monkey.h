#pragma once

#include "attack/SavedGames.h"
#include "attack/SceneDump.h"
#include "attack/SimProcess.h"
#include "attack/StoreModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace attack {

struct MonkeyConfig {
    std::string simProgram;
    std::string imageSizesPath;
    std::string workDir; // this player's own directory; emptied first
    uint64_t seed = 1;
    int64_t eventQuota = 10000;
    // Levels to steer into first, in this order, as soon as the map opens them.
    std::vector<int> levelsToVisit;
};

struct MonkeyStats {
    int64_t events = 0;
    std::map<std::string, int64_t> eventsByCommand;
    int launches = 0;
    int quits = 0;
    int kills = 0;
    std::map<std::string, int> savedGames; // by kind
    int rounds = 0;
    int roundsWon = 0;
    std::set<int> levelsEntered;
    std::set<int> levelsFinished; // played to their result
    std::set<int> levelsWon;
    void add(const MonkeyStats& other);
};

struct MonkeyFailure {
    std::string check;
    std::string detail;
    // Shell lines that replay the failing run (and the one before it, when
    // the failure is in what that one left behind).
    std::string replay;
};

// A seeded player of the headless runner, as a small child plays: taps,
// drags, rubs and traces, two fingers, the back key, the app sent to the
// background and back, the GL surface re-created, calls from the Java side.
// It reads the screen from `dump` and aims at what is there (buttons, and
// the sprites that move), steers through the title and the map into the
// levels, and relaunches its saved games (quitting, or killed in the
// background) to check they load back. Everything depends on the seed only,
// so a failure replays.
class Monkey {
public:
    explicit Monkey(MonkeyConfig config);

    // Random play until the event quota. False on the first failure.
    bool run();
    // The levels to visit (all 32 when none are given) from an all-open saved
    // game, each played to its result, in one process that then quits (a
    // leak checker reports at its exit).
    bool tour();

    const MonkeyStats& stats() const { return m_stats; }
    const std::optional<MonkeyFailure>& failure() const { return m_failure; }

private:
    enum class Mode { Random, Tour };
    struct LaunchRecord {
        uint64_t seed = 0;
        std::string savedGame;
        int launchNumber = 0;
        std::optional<std::string> startFile; // the settings file at launch
        std::vector<std::string> script;
        std::string ending;
    };
    struct Target {
        float x = 0, y = 0;
        double weight = 1;
        const DumpNode* node = nullptr;
    };

    // `extraEvents` > 0: one launch of that many events past the quota.
    bool playSavedGame(const SavedGame& game, int launches, int64_t extraEvents);
    bool launch(const SavedGame& game, bool first, int64_t eventBudget);
    bool endLaunch(bool kill);
    // Sends the queued lines, reads to the marker and applies the event lines.
    std::optional<std::vector<std::string>> exchange();
    bool step();
    bool checkStderr();
    bool fail(const std::string& check, const std::string& detail, bool withPrevious = false);

    void actOnShell(const SceneDump& dump);
    void actOnMap(const SceneDump& dump);
    void actInGame(const SceneDump& dump);
    void tapSomething(const std::vector<Target>& targets);
    void randomTap(const SceneDump& dump);
    void randomDrag(const SceneDump& dump);
    void twoFingers(const SceneDump& dump);
    // A finger put down on one thing and rubbed to and fro over another
    // (a towel over dust, a spray held about).
    void rub(const SceneDump& dump);
    // A finger put down on one thing and led through a row of alike things
    // in the order the dump lists them (a needle along arrow marks).
    void trace(const SceneDump& dump);
    void misc();
    void javaCall();

    std::vector<Target> buttons(const SceneDump& dump) const;
    std::vector<Target> sprites(const SceneDump& dump) const;
    // A random point on screen off every shown button, mostly.
    void freePoint(const SceneDump& dump, float& x, float& y);

    // One script line; input commands count as events.
    void command(const std::string& line);
    void frames(int count);
    double unit() { return std::uniform_real_distribution<double>(0, 1)(m_random); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    float coordinate(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }

    std::string replayOf(const LaunchRecord& record) const;
    std::string dataDir() const;

    MonkeyConfig m_config;
    Mode m_mode = Mode::Random;
    std::mt19937_64 m_random;
    ImageSizes m_sizes;
    SimProcess m_sim;
    StoreModel m_model;
    MonkeyStats m_stats;
    std::optional<MonkeyFailure> m_failure;
    std::vector<CheckFailure> m_checkFailures;
    LaunchRecord m_record;
    std::optional<LaunchRecord> m_previousRecord;
    int m_savedGameNumber = 0;
    int64_t m_launchEvents = 0;

    // What is on screen.
    std::string m_scene;
    int m_pendingLevel = 0; // tapped on the map, its scene not yet running
    int m_currentLevel = 0; // the level being played, 0 when not known
    bool m_resultSeen = false;
    int m_mapTarget = 0;
    int m_stepsOnScene = 0;
    std::set<int> m_visited;                          // by this player
    std::vector<std::pair<float, float>> m_handTrail; // the guiding hand's last places
};

} // namespace attack
