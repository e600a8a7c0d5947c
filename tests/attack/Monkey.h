#pragma once

#include "attack/RoundInvariants.h"
#include "attack/SavedGames.h"
#include "attack/StoreModel.h"
#include "support/RunnerSession.h"

#include <gtest/gtest-spi.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace attack {

struct MonkeyConfig {
    std::string workDir; // this player's own directory; emptied first
    uint64_t seed = 1;
    int64_t eventQuota = 10000; // random events; the game players' come on top
    // Levels to steer into first, in this order, as soon as the map opens them.
    std::vector<int> levelsToVisit;
};

// The rounds of one kind of game ("sports", "care", "eating", "dress-up").
struct RoundCounts {
    int entered = 0;
    int handed = 0;   // played by the game's player, random events mixed in
    int finished = 0; // to their result
    int won = 0;
    int wonByPlayer = 0; // of the handed ones
    void add(const RoundCounts& other);
};

struct MonkeyStats {
    int64_t events = 0;       // every input event sent
    int64_t playerEvents = 0; // of them, those the game players chose
    std::map<std::string, int64_t> eventsByCommand;
    int launches = 0;
    int quits = 0;
    int kills = 0;
    std::map<std::string, int> savedGames; // by kind
    int rounds = 0;
    int roundsWon = 0;
    std::map<std::string, RoundCounts> roundsByKind;
    std::set<int> levelsEntered;
    std::set<int> levelsFinished; // played to their result
    std::set<int> levelsWon;
    int64_t randomEvents() const { return events - playerEvents; }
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
// background) to check they load back. A share of the rounds it enters it
// hands to the game's own player (support/GamePlayers.h), which plays to
// win while random events go on around it, so rounds of every kind are won.
// The quota counts the random events. Everything depends on the seed only,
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
        const runner::DumpNode* node = nullptr;
    };

    // Empties the work directory and plays in that mode.
    bool play(Mode mode);
    bool playRandomly();
    bool playTour();
    // `extraEvents` > 0: one launch of that many events past the quota.
    bool playSavedGame(const SavedGame& game, int launches, int64_t extraEvents);
    bool launch(const SavedGame& game, bool first, int64_t eventBudget);
    bool endLaunch(bool kill);
    // Sends the queued lines; their event lines have been applied by
    // printed(). Nothing once a check failed or the runner is gone.
    std::optional<std::vector<std::string>> exchange();
    // Each batch the session sends: recorded and counted; while a game's
    // player plays, random events are mixed in.
    void sending(std::vector<std::string>& batch);
    // Each line the runner printed: the store's events and the scenes.
    void printed(const std::string& line);
    bool step();
    // The game's player plays the round on screen, under random events.
    bool playHanded(const runner::Dump& dump);
    // One random event among the player's lines, at a random place.
    void mixIn(std::vector<std::string>& batch);
    bool runnerGone();
    bool checkStderr();
    bool fail(const std::string& check, const std::string& detail, bool withPrevious = false);

    void actOnShell(const runner::Dump& dump);
    void actOnMap(const runner::Dump& dump);
    void actInGame(const runner::Dump& dump);
    void tapSomething(const std::vector<Target>& targets);
    void randomTap(const runner::Dump& dump);
    void randomDrag(const runner::Dump& dump);
    void twoFingers(const runner::Dump& dump);
    // A finger put down on one thing and rubbed to and fro over another
    // (a towel over dust, a spray held about).
    void rub(const runner::Dump& dump);
    // A finger put down on one thing and led through a row of alike things
    // in the order the dump lists them (a needle along arrow marks).
    void trace(const runner::Dump& dump);
    void misc();
    void javaCall();

    std::vector<Target> buttons(const runner::Dump& dump) const;
    std::vector<Target> sprites(const runner::Dump& dump) const;
    // A random point on screen off every shown button; now and then, when
    // `anywhere`, any point at all.
    void freePoint(const runner::Dump& dump, float& x, float& y, bool anywhere = true);

    // Queues one script line for the next exchange.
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
    // What the game players and the sessions report as test failures (a
    // player that gives up on a disturbed round) stays here, unprinted.
    testing::TestPartResultArray m_quietFailures;
    std::unique_ptr<runner::RunnerSession> m_session;
    std::vector<std::string> m_queue; // lines for the next exchange
    StoreModel m_model;
    RoundInvariants m_invariants;
    bool m_touchEndedSinceDump = false; // a tap, up or drag sent since the last dump
    MonkeyStats m_stats;
    std::optional<MonkeyFailure> m_failure;
    std::vector<CheckFailure> m_checkFailures;
    LaunchRecord m_record;
    std::optional<LaunchRecord> m_previousRecord;
    int m_savedGameNumber = 0;
    int64_t m_launchEvents = 0;      // random events sent in this launch
    int64_t m_launchStartEvents = 0; // random events before it

    // What is on screen.
    std::string m_scene;
    int m_pendingLevel = 0; // tapped on the map, its scene not yet running
    int m_currentLevel = 0; // the level being played, 0 when not known
    bool m_resultSeen = false;
    int m_mapTarget = 0;
    int m_stepsOnScene = 0;
    std::set<int> m_visited;                          // by this player
    std::vector<std::pair<float, float>> m_handTrail; // the guiding hand's last places

    // A round handed to the game's player.
    std::string m_kind;         // of the game on screen; empty on the shell's scenes
    bool m_handed = false;      // this round goes to the player, who has not started
    bool m_roundHanded = false; // this round went to the player
    bool m_playing = false;     // the player is playing it now
    bool m_fingerDown = false;  // the player holds its finger on the screen
    runner::Dump m_handedDump;  // the screen the player started on
};

} // namespace attack
