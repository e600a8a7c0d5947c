#include "attack/Monkey.h"

#include "support/GamePlayers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace attack {

using runner::Dump;
using runner::DumpNode;
using runner::kDesignHeight;
using runner::kDesignWidth;
using runner::onScreen;

namespace {

// A line whose first word is in this list counts as an event. The rest of the script, such as
// frames, wait and store, is recorded but uses up no quota.
const char* const kInputCommands[] = {"tap",  "down",  "move",   "up",      "drag",
                                      "back", "pause", "resume", "surface", "java"};

// The empty name counts as a shell scene, so nothing is taken for a round before the first scene
// line has been printed.
bool isShellScene(const std::string& name) {
    return name == "SplashActivity" || name == "HelloWorld" || name == "GP_Map" || name.empty();
}

// The map's level buttons carry their level as tag 1000 + level.
constexpr int kLevelTagBase = 1000;
constexpr int kLevelCount = 32;
// A level button at full opacity is open; locked ones are dimmed.
constexpr int kOpenOpacity = 200;
// The rounds' guiding hand.
constexpr const char* kHandImage = "Hand_Hint.png";
// Steps a tour gives one visit of a level to reach its result.
constexpr int kTourStepsPerAttempt = 1500;
// Steps past its event budget that a launch gives a handed round to reach
// its result.
constexpr int kStepsToAResult = 1500;
// How long one exchange with the runner may take, in seconds.
constexpr double kAnswerSeconds = 120;
// The share of the rounds it enters that random play hands to the game's
// player, and how many random events a simulated second of such a round
// gets mixed in, on average.
constexpr double kHandedShare = 0.35;
constexpr double kMixedEventsPerSecond = 0.5;
// Frames of the runner's simulated second.
constexpr double kFramesPerSecond = 60;
// The share of random drags that pass through a point far off the screen,
// and such points (finite floats, as the runner takes them).
constexpr double kFarOffShare = 0.03;
constexpr float kFarOffPoints[] = {3e38f, -3e38f, 1e6f, -1e6f, 5000.0f, -5000.0f};

// How much simulated time a script line takes, in seconds.
double lineSeconds(const std::string& line) {
    // Lines that take no simulated time, or whose number can't be read, give 0. For example
    // "frames 30" gives 0.5 and "wait 2.000" gives 2.
    std::istringstream words(line);
    std::string name;
    words >> name;
    double value = 0;
    if (name == "frames" && words >> value) return value / kFramesPerSecond;
    if (name == "wait" && words >> value) return value;
    if (name == "drag") {
        // Reads the four coordinates and then the duration into the same variable, so the fifth
        // number is what remains: "drag 10 20 30 40 0.5" gives 0.5.
        for (int skip = 0; skip < 5 && words >> value; ++skip) {
        }
        return value;
    }
    return name == "tap" ? 1 / kFramesPerSecond : 0;
}

// The finger a down, move or up line names (0 when it names none).
int fingerOf(const std::string& line) {
    // For "down 10 20" the last read finds nothing and leaves finger at 0, which is how the short
    // form means the first finger.
    std::istringstream words(line);
    std::string name;
    float x = 0, y = 0;
    int finger = 0;
    words >> name >> x >> y >> finger;
    return finger;
}

// One decimal for coordinates, as in 12.34 to "12.3". The rounded text is both sent and recorded,
// so a replay uses the very same point.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// A far-off coordinate in full ("3e+38"), which "%.1f" would spell out.
std::string farNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Three decimals for durations, as in 0.05 to "0.050"; at one decimal the short pauses and drags
// would be rounded away.
std::string seconds(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// A file that can't be opened gives nullopt, while an empty file gives an empty string. replayOf
// needs the difference: one start has no settings file, the other has an empty one.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Packs three bytes into four digits and pads a short last group with '='. The single byte "A"
// (0x41) becomes chunk 0x410000, whose first two digits are both number 16, so the result is
// "QQ==".
std::string base64(const std::string& data) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the rest
        // of the chunk where char is signed.
        uint32_t chunk = static_cast<uint8_t>(data[i]) << 16;
        if (i + 1 < data.size()) chunk |= static_cast<uint8_t>(data[i + 1]) << 8;
        if (i + 2 < data.size()) chunk |= static_cast<uint8_t>(data[i + 2]);
        out += digits[(chunk >> 18) & 63];
        out += digits[(chunk >> 12) & 63];
        out += i + 1 < data.size() ? digits[(chunk >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[chunk & 63] : '=';
        // 76 digits are 19 groups, so a full line holds 57 bytes.
        if ((column += 4) >= 76) {
            out += '\n';
            column = 0;
        }
    }
    // Non-empty output has to end in a newline, or the closing EOF of the here-document in
    // replayOf would not stand on its own line.
    if (column != 0) out += '\n';
    return out;
}

// The lines of a sanitizer report or runner error in a standard error text.
std::optional<std::string> stderrProblem(const std::string& text) {
    // Tried in this order, not in the order they occur in the text: an AddressSanitizer error is
    // picked over a "SUMMARY: " line even if the summary comes first.
    const char* const markers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                   "runtime error:",          "SUMMARY: ",
                                   "grubblestomps-sim:",      "AddressSanitizer:DEADLYSIGNAL"};
    for (const char* marker : markers) {
        std::size_t at = text.find(marker);
        if (at == std::string::npos) continue;
        // Back up to the start of the line that holds the marker, so that what precedes it on that
        // line, such as a source position, is kept.
        std::size_t start = text.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        return text.substr(start, 6000);
    }
    return std::nullopt;
}

} // namespace

void RoundCounts::add(const RoundCounts& other) {
    entered += other.entered;
    handed += other.handed;
    finished += other.finished;
    won += other.won;
    wonByPlayer += other.wonByPlayer;
}

// Counts are summed but level sets are united, so a level entered by two players still counts as
// one level.
void MonkeyStats::add(const MonkeyStats& other) {
    events += other.events;
    playerEvents += other.playerEvents;
    for (const auto& [name, count] : other.eventsByCommand)
        eventsByCommand[name] += count;
    launches += other.launches;
    quits += other.quits;
    kills += other.kills;
    for (const auto& [name, count] : other.savedGames)
        savedGames[name] += count;
    rounds += other.rounds;
    roundsWon += other.roundsWon;
    levelsEntered.insert(other.levelsEntered.begin(), other.levelsEntered.end());
    levelsFinished.insert(other.levelsFinished.begin(), other.levelsFinished.end());
    levelsWon.insert(other.levelsWon.begin(), other.levelsWon.end());
    for (const auto& [kind, counts] : other.roundsByKind)
        roundsByKind[kind].add(counts);
}

// The seed is read from m_config because config has been moved from by then. This needs m_config
// to be declared ahead of m_random, as members are initialized in the order of declaration.
Monkey::Monkey(MonkeyConfig config) : m_config(std::move(config)), m_random(m_config.seed) {}

// Depends on m_savedGameNumber, so the number has to be raised before a saved game's files are
// written or its runner starts. The first saved game lives in "game-1".
std::string Monkey::dataDir() const {
    return (fs::path(m_config.workDir) / ("game-" + std::to_string(m_savedGameNumber))).string();
}

// --- Saved games and launches ---------------------------------------------------

bool Monkey::run() {
    return play(Mode::Random);
}

bool Monkey::tour() {
    return play(Mode::Tour);
}

// Deletes everything in workDir first, so two players must not share one. The reporter holds back
// GoogleTest failures raised on this thread while playing; the caller learns of a failure from the
// result and m_failure.
bool Monkey::play(Mode mode) {
    m_mode = mode;
    testing::ScopedFakeTestPartResultReporter quiet(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &m_quietFailures);
    std::error_code ec;
    fs::remove_all(m_config.workDir, ec);
    fs::create_directories(m_config.workDir, ec);
    return mode == Mode::Tour ? playTour() : playRandomly();
}

// Plays saved games until the random events reach the quota. Events chosen by a game's player in a
// handed round don't use it up. Returns false at the first failure.
bool Monkey::playRandomly() {
    auto pending = [this] {
        return std::any_of(m_config.levelsToVisit.begin(), m_config.levelsToVisit.end(),
                           [&](int level) { return !m_visited.count(level); });
    };
    while (m_stats.randomEvents() < m_config.eventQuota) {
        // Levels still to visit need a saved game that opens them; past a
        // third of the quota, make sure one comes.
        // The first saved game's kind goes by the seed, so players of
        // consecutive seeds start from every kind.
        SavedGameKind kind;
        // Drawn on each pass, even when the kind is forced below. Otherwise the shares are 20%
        // Fresh, 30% AllOpen, 25% MidProgress and 25% Damaged.
        double r = unit();
        if (m_savedGameNumber == 0)
            kind = kSavedGameKinds[m_config.seed % std::size(kSavedGameKinds)];
        else if (pending() && m_stats.randomEvents() > m_config.eventQuota / 3)
            kind = SavedGameKind::AllOpen;
        else
            kind = r < 0.2    ? SavedGameKind::Fresh
                   : r < 0.5  ? SavedGameKind::AllOpen
                   : r < 0.75 ? SavedGameKind::MidProgress
                              : SavedGameKind::Damaged;
        SavedGame game = makeSavedGame(kind, m_random);
        // The 0 means no budget of its own: these launches stop at the overall quota, whereas the
        // extra ones below get 4000 events each.
        if (!playSavedGame(game, between(1, 4), 0)) return false;
    }
    // Levels the quota did not reach: a few more launches that open them all.
    for (int extra = 0; extra < 4 && pending(); ++extra)
        if (!playSavedGame(makeSavedGame(SavedGameKind::AllOpen, m_random), 1, 4000)) return false;
    // Levels still not visited after the four extra launches are no failure; they are just missing
    // from levelsEntered.
    return true;
}

// An empty levelsToVisit stands for all 32 levels. The list is filled in m_config because actOnMap
// picks its targets from there.
bool Monkey::playTour() {
    if (m_config.levelsToVisit.empty())
        for (int level = 1; level <= kLevelCount; ++level)
            m_config.levelsToVisit.push_back(level);
    auto toFinish = [this] {
        return std::count_if(m_config.levelsToVisit.begin(), m_config.levelsToVisit.end(),
                             [&](int level) { return !m_stats.levelsFinished.count(level); });
    };
    SavedGame game = makeSavedGame(SavedGameKind::AllOpen, m_random);
    m_model = StoreModel();
    ++m_savedGameNumber;
    m_stats.savedGames[savedGameName(game.kind)]++;
    if (!launch(game, true, 0)) return false;
    // One process for the whole tour: what it leaks adds up to its exit.
    const int kMaxStepsPerLevel = 4 * kTourStepsPerAttempt + 2000;
    auto left = toFinish();
    // steps counts from the last level that was finished, not from the start. With 4 * 1500 + 2000
    // = 8000 steps allowed, a level can use up several attempts before the tour is called stuck.
    for (int steps = 0; toFinish() > 0; ++steps) {
        if (toFinish() != left) {
            left = toFinish();
            steps = 0;
        }
        if (steps > kMaxStepsPerLevel) {
            std::string levels;
            for (int level : m_config.levelsToVisit)
                if (!m_stats.levelsFinished.count(level)) levels += " " + std::to_string(level);
            return fail("tour-reaches-every-result",
                        "the tour got stuck in " + m_scene + "; not played to their result:" + levels);
        }
        if (!step()) return false;
    }
    // Ends with a quit and not a kill, since leaks are reported when the process exits by itself.
    return endLaunch(false);
}

// Launches of one saved game share a data directory, so each later one starts from the file the
// one before it left. The directory goes away after success; on a failure it stays.
bool Monkey::playSavedGame(const SavedGame& game, int launches, int64_t extraEvents) {
    ++m_savedGameNumber;
    m_stats.savedGames[savedGameName(game.kind)]++;
    m_model = StoreModel();
    m_previousRecord.reset();
    std::error_code ec;
    fs::create_directories(dataDir(), ec);
    if (game.settingsFile) std::ofstream(fs::path(dataDir()) / "settings.json", std::ios::binary) << *game.settingsFile;
    // A bound on the total of random events, not a count for this game: with 500 events so far and
    // 4000 extra, play ends at 4500.
    const int64_t until = extraEvents > 0 ? m_stats.randomEvents() + extraEvents : m_config.eventQuota;
    for (int n = 0; n < launches && m_stats.randomEvents() < until; ++n) {
        // Several launches per player, however small its quota.
        int longest = static_cast<int>(std::clamp<int64_t>(m_config.eventQuota / 3, 300, 4000));
        int64_t budget =
            extraEvents > 0 ? extraEvents : std::min<int64_t>(between(150, longest), until - m_stats.randomEvents());
        if (!launch(game, n == 0, budget)) return false;
        // About three launches in ten end in a kill, the rest in a quit.
        if (!endLaunch(unit() < 0.3)) return false;
    }
    fs::remove_all(dataDir(), ec);
    return true;
}

bool Monkey::launch(const SavedGame& game, bool first, int64_t eventBudget) {
    if (!first) m_previousRecord = m_record;
    m_record = LaunchRecord();
    m_record.seed = m_random() % 1000000000 + 1; // short, to read and type back
    m_record.savedGame = savedGameName(game.kind);
    if (!game.damage.empty()) m_record.savedGame += " (" + game.damage + ")";
    m_record.launchNumber = first ? 1 : (m_previousRecord ? m_previousRecord->launchNumber + 1 : 1);
    m_record.startFile = readFile(fs::path(dataDir()) / "settings.json");

    runner::RunnerOptions how;
    how.seed = m_record.seed;
    how.errorFile = fs::path(m_config.workDir) / "stderr.txt";
    how.answerSeconds = kAnswerSeconds;
    m_session = std::make_unique<runner::RunnerSession>(dataDir(), how);
    if (!m_session->ok()) return fail("runner-starts", "the runner could not be started");
    m_session->watch({[this](std::vector<std::string>& batch) { sending(batch); },
                      [this](const std::string& line) { printed(line); }});
    ++m_stats.launches;
    m_launchEvents = 0;
    m_launchStartEvents = m_stats.randomEvents();
    m_scene.clear();
    m_pendingLevel = m_currentLevel = 0;
    m_resultSeen = false;
    m_mapTarget = 0;
    m_stepsOnScene = 0;
    m_kind.clear();
    m_handed = m_roundHanded = m_playing = m_fingerDown = false;

    // A damaged file loads as whatever the store makes of it; anything else
    // must load as the last flush left it.
    m_model.relaunch(!(first && game.kind == SavedGameKind::Damaged));
    m_invariants.relaunch();
    m_touchEndedSinceDump = false;
    if (first)
        for (const std::string& line : game.storeSetLines)
            command(line);
    command("store");
    auto lines = exchange();
    if (!lines) return false;
    m_model.listing(StoreModel::parseListing(*lines), m_checkFailures);
    if (!m_checkFailures.empty())
        return fail(m_checkFailures.front().check, m_checkFailures.front().detail,
                    m_checkFailures.front().check == "reload-matches");

    if (m_mode == Mode::Tour) return true;
    // A round handed to a game's player goes on to its result before the
    // launch ends (random rounds are cut short by the kill or quit).
    for (int extraSteps = 0;
         m_launchEvents < eventBudget || (m_roundHanded && !m_resultSeen && extraSteps < kStepsToAResult);
         extraSteps += m_launchEvents >= eventBudget)
        if (!step()) return false;
    return true;
}

// Actions queued by the last step have not been sent yet; they go out ahead of the lines queued
// here. A kill leaves just the standard error to check, while a quit also checks the store, the
// last output and the exit code.
bool Monkey::endLaunch(bool kill) {
    if (kill) {
        // As the system ends an app it sent to the background.
        command("pause");
        command("wait " + seconds(between(1, 30)));
        if (!exchange()) return false;
        m_session->kill();
        m_record.ending = "killed with SIGKILL after the last line";
        ++m_stats.kills;
        return checkStderr();
    }
    // A last full comparison of the store with the model while the runner can still answer.
    command("store");
    auto lines = exchange();
    if (!lines) return false;
    m_model.listing(StoreModel::parseListing(*lines), m_checkFailures);
    if (!m_checkFailures.empty()) return fail(m_checkFailures.front().check, m_checkFailures.front().detail);
    // The quit is not queued through command, so it is added to the script by hand.
    m_record.script.push_back("quit");
    // What it prints on the way out (the last flush) still counts.
    const int exitCode = m_session->quit();
    m_record.ending = "quit";
    ++m_stats.quits;
    // Checked a second time because printed may have added failures during quit.
    if (!m_checkFailures.empty()) return fail(m_checkFailures.front().check, m_checkFailures.front().detail);
    // Looked at before the exit code: only the first failure is kept, and a sanitizer report tells
    // more than the code it ends with.
    if (!checkStderr()) return false;
    if (exitCode != 0) return fail("runner-exits-cleanly", "the runner ended with " + m_session->exitDescription());
    return true;
}

// A missing file counts as no problem.
bool Monkey::checkStderr() {
    auto text = readFile(fs::path(m_config.workDir) / "stderr.txt");
    if (!text) return true;
    if (auto problem = stderrProblem(*text)) return fail("no-sanitizer-report", *problem);
    return true;
}

// Sends the queue without choosing a next action. On nullopt the failure has already been
// recorded, so callers just return false.
std::optional<std::vector<std::string>> Monkey::exchange() {
    std::vector<std::string> batch;
    batch.swap(m_queue);
    std::vector<std::string> lines = m_session->send(batch);
    // A dead or hung runner goes first, as its lines may be incomplete and not worth judging.
    if (!m_session->ok()) {
        runnerGone();
        return std::nullopt;
    }
    if (!m_checkFailures.empty()) {
        fail(m_checkFailures.front().check, m_checkFailures.front().detail);
        return std::nullopt;
    }
    return lines;
}

// Returns false like fail. The detail gets the sanitizer's report if there is one, else the first
// 6000 characters of standard error.
bool Monkey::runnerGone() {
    std::string detail = m_session->endReason() + " (" + m_session->exitDescription() + ")";
    if (auto text = readFile(fs::path(m_config.workDir) / "stderr.txt")) {
        if (auto problem = stderrProblem(*text))
            detail += "\n" + *problem;
        else if (!text->empty())
            detail += "\nstandard error:\n" + text->substr(0, 6000);
    }
    return fail(m_session->hung() ? "runner-answers" : "runner-survives", detail);
}

void Monkey::sending(std::vector<std::string>& batch) {
    auto isInput = [](const std::string& line) {
        const std::string name = line.substr(0, line.find(' '));
        return std::find(std::begin(kInputCommands), std::end(kInputCommands), name) != std::end(kInputCommands);
    };
    // A handed round, while the player plays and after it until the result.
    if (m_playing) m_stats.playerEvents += std::count_if(batch.begin(), batch.end(), isInput);
    if (m_playing || (m_roundHanded && !m_resultSeen)) mixIn(batch);
    for (const std::string& line : batch) {
        m_record.script.push_back(line);
        if (!isInput(line)) continue;
        if (line.starts_with("tap ") || line.starts_with("up ") || line.starts_with("drag "))
            m_touchEndedSinceDump = true;
        ++m_stats.events;
        ++m_stats.eventsByCommand[line.substr(0, line.find(' '))];
    }
    // The random events of this launch: all that the player did not choose.
    m_launchEvents = m_stats.randomEvents() - m_launchStartEvents;
}

void Monkey::printed(const std::string& line) {
    if (line.empty() || line[0] != '[') return;
    m_model.event(line, m_checkFailures);
    m_invariants.line(line, m_checkFailures);
    // A player stops at a broken rule, and when its round leaves the screen.
    if (m_playing && !m_checkFailures.empty()) m_session->hold();
    std::size_t close = line.find("] ");
    if (close == std::string::npos) return;
    std::string text = line.substr(close + 2);
    if (text.rfind("scene ", 0) != 0) return;
    if (m_playing) m_session->hold();
    m_scene = text.substr(6);
    m_stepsOnScene = 0;
    m_handTrail.clear();
    m_resultSeen = false;
    m_kind = runner::gameKind(m_scene);
    m_handed = m_roundHanded = false;
    if (m_scene == "GP_Map") {
        m_currentLevel = 0;
        m_mapTarget = 0;
    } else if (!isShellScene(m_scene) && m_pendingLevel != 0) {
        m_currentLevel = m_pendingLevel;
        m_stats.levelsEntered.insert(m_currentLevel);
        m_visited.insert(m_currentLevel);
    } else if (isShellScene(m_scene)) {
        m_currentLevel = 0;
    }
    m_pendingLevel = 0;
    if (m_kind.empty()) return;
    RoundCounts& counts = m_stats.roundsByKind[m_kind];
    ++counts.entered;
    // The tour keeps to its own aiming, which must reach every result.
    m_handed = m_roundHanded = m_mode == Mode::Random && unit() < kHandedShare;
    counts.handed += m_handed;
}

// Returns false so that callers can write return fail(...). Each call ends the runner, but only
// the first failure is stored; later ones are often just its consequences.
bool Monkey::fail(const std::string& check, const std::string& detail, bool withPrevious) {
    if (m_session) m_session->kill();
    if (m_failure) return false;
    MonkeyFailure failure;
    failure.check = check;
    failure.detail = detail;
    // The earlier launch goes first, in the order in which they ran.
    if (withPrevious && m_previousRecord) failure.replay = replayOf(*m_previousRecord) + "\n";
    failure.replay += replayOf(m_record);
    m_failure = std::move(failure);
    return false;
}

// Each launch writes or removes its own start file, so the second of two blocks doesn't rely on
// the first having left the right one. The quoted 'EOF' keeps the shell from expanding anything in
// the lines, such as the JSON of a java command.
std::string Monkey::replayOf(const LaunchRecord& record) const {
    std::string out = "# launch " + std::to_string(record.launchNumber) + " of a saved game " + record.savedGame +
                      ", runner seed " + std::to_string(record.seed) + "\n";
    out += "mkdir -p replay-data\n";
    if (record.startFile)
        out += "base64 -d > replay-data/settings.json <<'EOF'\n" + base64(*record.startFile) + "EOF\n";
    else
        out += "rm -f replay-data/settings.json\n";
    out += std::string(runner::runnerProgram()) + " --seed " + std::to_string(record.seed) +
           " --data-dir replay-data <<'EOF'\n";
    for (const std::string& line : record.script)
        out += line + "\n";
    out += "EOF\n";
    // Written as a shell comment, because a kill has no line in the runner's input that could
    // repeat it.
    if (!record.ending.empty()) out += "# then: " + record.ending + "\n";
    return out;
}

// --- Commands -------------------------------------------------------------------

void Monkey::command(const std::string& line) {
    // Nothing is sent yet: lines wait, in order, for the next step or exchange.
    m_queue.push_back(line);
}

// A count of 0 queues nothing, so random pauses may be drawn as 0.
void Monkey::frames(int count) {
    if (count > 0) command("frames " + std::to_string(count));
}

// --- Playing --------------------------------------------------------------------

bool Monkey::step() {
    std::vector<std::string> batch;
    batch.swap(m_queue);
    const Dump dump = m_session->dumpAfter(batch);
    if (!m_session->ok()) return runnerGone();
    m_invariants.dump(dump, m_fingerDown, m_touchEndedSinceDump, m_checkFailures);
    m_touchEndedSinceDump = false;
    if (!m_checkFailures.empty()) return fail(m_checkFailures.front().check, m_checkFailures.front().detail);
    ++m_stepsOnScene;
    std::string layer = runner::layerClass(dump);
    if (layer.empty()) {
        frames(1);
        return true;
    }
    if (layer == "GP_Map")
        actOnMap(dump);
    else if (isShellScene(layer))
        actOnShell(dump);
    else if (m_handed && layer == m_scene)
        return playHanded(dump);
    else
        actInGame(dump);
    return true;
}

bool Monkey::playHanded(const Dump& dump) {
    // Once a round; afterwards the round runs on to its result, random
    // events still mixed in (see actInGame).
    m_handed = false;
    // Without a player for this scene the round still counts as handed, and actInGame lets it run
    // on with mixed events.
    const runner::Player play = runner::playerFor(m_scene);
    if (!play) return true;
    // mixIn sees no dump of its own, so its touches avoid the buttons that were on the screen at
    // this moment.
    m_handedDump = dump;
    m_fingerDown = false;
    m_playing = true;
    testing::TestPartResultArray failures;
    {
        // A player that a random event threw off gives up with a test
        // failure or an exception; neither is a fault of the game.
        testing::ScopedFakeTestPartResultReporter quiet(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // Neither the collected test failures nor the exception is looked at. Faults of the game
        // show up in the session and m_checkFailures, both checked once the player is done.
        try {
            play(*m_session);
        } catch (const std::exception&) {
        }
    }
    m_playing = false;
    // Lifts the hold that printed may have set; the session has to take commands again for the
    // rest of the launch.
    m_session->release();
    if (!m_session->ok()) return runnerGone();
    if (!m_checkFailures.empty()) return fail(m_checkFailures.front().check, m_checkFailures.front().detail);
    return true;
}

// Adds at most one random event to a batch on its way out, without cutting into the player's own
// touches.
void Monkey::mixIn(std::vector<std::string>& batch) {
    double duration = 0;
    for (const std::string& line : batch)
        duration += lineSeconds(line);
    // The places in the batch where the player's finger is up: touches go
    // only there, so its own gestures stay whole.
    std::vector<std::size_t> fingerUp;
    // Index i is the place before line i, and the last one is the end of the batch. For "down",
    // "frames", "up" with the finger lifted at first, the places are 0 and 3.
    for (std::size_t i = 0; i <= batch.size(); ++i) {
        if (!m_fingerDown) fingerUp.push_back(i);
        if (i == batch.size()) break;
        const std::string& line = batch[i];
        const bool down = line.rfind("down ", 0) == 0;
        // Only finger 0 is followed. m_fingerDown outlasts the batch, as a gesture may be spread
        // over several, and it has to be updated even when no event is mixed in, hence before the
        // draw.
        if ((down || line.rfind("up ", 0) == 0) && fingerOf(line) == 0) m_fingerDown = down;
    }
    // The chance grows with the simulated time: 60 frames are 1 s and give 1 - exp(-0.5), about
    // 39%. A batch that takes no time gets nothing.
    if (unit() >= 1 - std::exp(-kMixedEventsPerSecond * duration)) return;
    std::vector<std::string> event;
    float x, y;
    freePoint(m_handedDump, x, y, false);
    const std::string place = number(x) + " " + number(y);
    const double r = unit();
    // Half of the events are taps and a fifth second fingers. If the finger is down throughout,
    // those draws fall through to the pause.
    const bool touch = r < 0.7 && !fingerUp.empty();
    if (touch && r < 0.5) {
        event = {"tap " + place};
    } else if (touch) {
        // A second finger put down, moved a little and lifted.
        event = {"down " + place + " 1", "frames " + std::to_string(between(0, 3)),
                 "move " + number(std::clamp(x + coordinate(-40, 40), 0.0f, kDesignWidth)) + " " + number(y) + " 1",
                 "frames " + std::to_string(between(0, 3)), "up " + place + " 1"};
    } else if (r < 0.85) {
        event = {"pause", "wait " + seconds(coordinate(0.05f, 5.0f)), "resume"};
    } else if (r < 0.995) {
        event = {"surface"};
    } else {
        // Leaves the round where the key is on.
        event = {"back"};
    }
    // Pauses, surface and back may land in the middle of a gesture, while touches keep to the
    // places found above.
    const std::size_t at = touch ? fingerUp[static_cast<std::size_t>(between(0, int(fingerUp.size()) - 1))]
                                 : static_cast<std::size_t>(between(0, static_cast<int>(batch.size())));
    batch.insert(batch.begin() + static_cast<std::ptrdiff_t>(at), event.begin(), event.end());
}

// Targets point into the dump, so they are valid only as long as it is.
std::vector<Monkey::Target> Monkey::buttons(const Dump& dump) const {
    std::vector<Target> targets;
    const float screenArea = kDesignWidth * kDesignHeight;
    for (const DumpNode& node : dump) {
        if (node.type.rfind("MenuItem", 0) != 0 || !node.shown || node.opacity == 0) continue;
        // Backdrops that are buttons only to swallow touches.
        if (node.box.width() * node.box.height() > 0.3f * screenArea) continue;
        // A button whose box has no width or height is aimed at by its node's position instead.
        float x = node.box.width() > 0 ? node.box.centerX() : node.screenX;
        float y = node.box.height() > 0 ? node.box.centerY() : node.screenY;
        if (!onScreen(x, y, 2)) continue;
        targets.push_back({x, y, 1.0, &node});
    }
    return targets;
}

// Finds the images worth touching. Labels, particles, hidden nodes and parts of buttons are left
// out, and so is anything over a quarter of the screen.
std::vector<Monkey::Target> Monkey::sprites(const Dump& dump) const {
    std::vector<Target> targets;
    const float screenArea = kDesignWidth * kDesignHeight;
    const auto& nodes = dump;
    for (const DumpNode& node : nodes) {
        if (node.content.empty() || node.type.rfind("MenuItem", 0) == 0 || node.type == "Label" ||
            node.type == "ParticleSystem" || !node.shown || node.opacity == 0)
            continue;
        // Part of a button: the button is the target.
        bool inButton = false;
        // Walks up the parents, which are indexes into the dump; a negative one means the top is
        // reached.
        for (int p = node.parent; p >= 0 && !inButton; p = nodes[static_cast<std::size_t>(p)].parent)
            inButton = nodes[static_cast<std::size_t>(p)].type.rfind("MenuItem", 0) == 0;
        if (inButton) continue;
        // Backgrounds and boards are no targets.
        if (node.box.width() * node.box.height() > 0.25f * screenArea) continue;
        float x = node.box.centerX();
        float y = node.box.centerY();
        if (!onScreen(x, y, 2)) continue;
        // What moves is what a child goes for; a bomb is what it learns to leave.
        double weight = node.actions > 0 ? 8.0 : 1.0;
        std::string lower = node.content;
        // The lambda takes unsigned char because tolower is undefined for negative values other
        // than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Set last, so a moving bomb also ends up at 0.05 and not at 8.
        if (lower.find("bomb") != std::string::npos) weight = 0.05;
        targets.push_back({x, y, weight, &node});
    }
    return targets;
}

// Picks by weight and queues one tap, or nothing if the list is empty. With weights 8, 1, 1 and a
// draw of 0.85, pick starts at 8.5, is 0.5 after the first target and below zero at the second,
// which is tapped.
void Monkey::tapSomething(const std::vector<Target>& targets) {
    double total = 0;
    for (const Target& target : targets)
        total += target.weight;
    double pick = unit() * total;
    for (const Target& target : targets) {
        pick -= target.weight;
        if (pick > 0) continue;
        // Near the middle, as a finger lands.
        float spreadX = std::min(12.0f, target.node->box.width() / 4);
        float spreadY = std::min(12.0f, target.node->box.height() / 4);
        float x = target.x + coordinate(-spreadX, spreadX + 1e-3f);
        float y = target.y + coordinate(-spreadY, spreadY + 1e-3f);
        command("tap " + number(x) + " " + number(y));
        return;
    }
}

// Finds a point at least 20 off the buttons. After 20 failed tries the last point is used all the
// same, so a screen full of buttons can't hang it.
void Monkey::freePoint(const Dump& dump, float& x, float& y, bool anywhere) {
    std::vector<Target> avoid = buttons(dump);
    for (int attempt = 0; attempt < 20; ++attempt) {
        x = coordinate(0, kDesignWidth);
        y = coordinate(0, kDesignHeight);
        // Now and then anywhere at all (not on the tour, which must not leave
        // a round early).
        if (anywhere && m_mode == Mode::Random && unit() < 0.03) return;
        bool onButton = std::any_of(avoid.begin(), avoid.end(), [&](const Target& t) {
            const runner::ScreenBox& b = t.node->box;
            return x >= b.minX - 20 && x <= b.maxX + 20 && y >= b.minY - 20 && y <= b.maxY + 20;
        });
        if (!onButton) return;
    }
}

void Monkey::randomTap(const Dump& dump) {
    float x, y;
    freePoint(dump, x, y);
    command("tap " + number(x) + " " + number(y));
}

void Monkey::randomDrag(const Dump& dump) {
    float x1, y1, x2, y2;
    std::vector<Target> targets = sprites(dump);
    if (!targets.empty() && unit() < 0.6) {
        const Target& from = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
        x1 = from.x;
        y1 = from.y;
        if (unit() < 0.5) {
            const Target& to = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
            x2 = to.x;
            y2 = to.y;
        } else {
            freePoint(dump, x2, y2);
        }
    } else {
        freePoint(dump, x1, y1);
        freePoint(dump, x2, y2);
    }
    if (unit() < kFarOffShare) {
        // Through a point no screen makes, as a faulty device reports one.
        const float far = kFarOffPoints[static_cast<std::size_t>(between(0, int(std::size(kFarOffPoints)) - 1))];
        const bool alongX = unit() < 0.5;
        command("down " + number(x1) + " " + number(y1));
        frames(1);
        command("move " + (alongX ? farNumber(far) + " " + number(y1) : number(x1) + " " + farNumber(far)));
        frames(between(0, 2));
        command("move " + number(x2) + " " + number(y2));
        frames(1);
        command("up " + number(x2) + " " + number(y2));
        return;
    }
    command("drag " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
            seconds(coordinate(0.02f, 0.9f)));
}

// Both fingers are lifted before it ends, so later actions start with none down.
void Monkey::twoFingers(const Dump& dump) {
    float ax, ay, bx, by;
    freePoint(dump, ax, ay);
    freePoint(dump, bx, by);
    command("down " + number(ax) + " " + number(ay) + " 0");
    frames(between(0, 3));
    command("down " + number(bx) + " " + number(by) + " 1");
    for (int moves = between(0, 6); moves > 0; --moves) {
        // The first finger only moves sideways and the second only up and down; the clamps keep
        // both on the screen.
        ax = std::clamp(ax + coordinate(-40, 40), 0.0f, kDesignWidth);
        by = std::clamp(by + coordinate(-40, 40), 0.0f, kDesignHeight);
        command("move " + number(ax) + " " + number(ay) + " 0");
        command("move " + number(bx) + " " + number(by) + " 1");
        frames(1);
    }
    // Either finger may lift first.
    if (unit() < 0.5) {
        command("up " + number(bx) + " " + number(by) + " 1");
        frames(between(0, 2));
        command("up " + number(ax) + " " + number(ay) + " 0");
    } else {
        command("up " + number(ax) + " " + number(ay) + " 0");
        frames(between(0, 2));
        command("up " + number(bx) + " " + number(by) + " 1");
    }
}

// Carries one sprite to another, perhaps itself, and scrubs over it. With no sprites it falls back
// to a drag.
void Monkey::rub(const Dump& dump) {
    std::vector<Target> targets = sprites(dump);
    if (targets.empty()) return randomDrag(dump);
    const Target& from = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
    const Target& over = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
    command("down " + number(from.x) + " " + number(from.y));
    float reach = coordinate(10, 40);
    for (int i = between(8, 24); i > 0; --i) {
        // The parity of i switches sides on each move: with over.x at 300 and a reach of 20, x
        // goes between 320 and 280.
        float x = std::clamp(over.x + (i % 2 ? reach : -reach), 0.0f, kDesignWidth);
        float y = std::clamp(over.y + coordinate(-reach, reach), 0.0f, kDesignHeight);
        command("move " + number(x) + " " + number(y));
        frames(1);
    }
    command("up " + number(over.x) + " " + number(over.y));
}

// Drags through sprites that share an image, in the order of the dump. It needs at least three
// alike and otherwise rubs. The rows point into targets, which therefore must not change while
// they are in use.
void Monkey::trace(const Dump& dump) {
    std::vector<Target> targets = sprites(dump);
    std::map<std::string, std::vector<const Target*>> alike;
    for (const Target& target : targets)
        alike[target.node->content].push_back(&target);
    std::vector<const std::vector<const Target*>*> rows;
    for (const auto& [image, row] : alike)
        if (row.size() >= 3) rows.push_back(&row);
    if (rows.empty()) return rub(dump);
    const auto& row = *rows[static_cast<std::size_t>(between(0, int(rows.size()) - 1))];
    const Target& from = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
    command("down " + number(from.x) + " " + number(from.y));
    frames(1);
    for (const Target* mark : row) {
        command("move " + number(mark->x) + " " + number(mark->y));
        frames(between(1, 3));
    }
    command("up " + number(row.back()->x) + " " + number(row.back()->y));
}

void Monkey::javaCall() {
    double r = unit();
    if (r < 0.5)
        command("java ScaleMyView " + std::to_string(between(70, 100)));
    else if (r < 0.65)
        command("java saveShareCallback");
    else if (r < 0.75)
        command(unit() < 0.5 ? "java isAdColonyAdAvailable" : "java AdColonyVideoShown");
    else
        command(R"(java NativeMessageEntry {"calling_method_name": "monkey", "calling_method_params": [1, "two"]})");
}

void Monkey::misc() {
    double r = unit();
    if (r < 0.45) {
        // The resume is queued along with the pause, so play never goes on with the game left
        // paused.
        command("pause");
        command("wait " + seconds(coordinate(0.05f, 20.0f)));
        command("resume");
    } else if (r < 0.8) {
        command("surface");
    } else {
        javaCall();
    }
}

void Monkey::actOnShell(const Dump& dump) {
    double r = unit();
    std::vector<Target> targets = buttons(dump);
    // Done before the sprites are added, so they keep their own weights: a button beats a still
    // image 3 to 1, but a moving one outweighs it.
    for (Target& target : targets)
        target.weight = 3;
    std::vector<Target> things = sprites(dump);
    targets.insert(targets.end(), things.begin(), things.end());
    // With nothing to tap, draws below 0.75 also end in a random tap. The tour stops at that
    // branch and so never goes back, drags or pauses here.
    if (r < 0.75 && !targets.empty())
        tapSomething(targets);
    else if (r < 0.85 || m_mode == Mode::Tour)
        randomTap(dump);
    else if (r < 0.9)
        command("back");
    else if (r < 0.95)
        randomDrag(dump);
    else
        misc();
    frames(between(5, 60));
}

// Chooses a level, then either taps its button or scrolls towards it; a far button takes several
// steps, with m_mapTarget kept between them.
void Monkey::actOnMap(const Dump& dump) {
    struct LevelButton {
        int level;
        const DumpNode* node;
        bool open;
    };
    std::vector<LevelButton> levels;
    // Locked and hidden buttons are listed too, marked as not open, so an empty list means the map
    // has no level buttons yet.
    for (const DumpNode& node : dump)
        if (node.type.rfind("MenuItem", 0) == 0 && node.tag > kLevelTagBase && node.tag <= kLevelTagBase + kLevelCount)
            levels.push_back({node.tag - kLevelTagBase, &node, node.shown && node.opacity >= kOpenOpacity});
    if (levels.empty()) {
        frames(10);
        return;
    }
    // A new goal on arrival, and when one can't be reached.
    auto isOpen = [&](int level) {
        return std::any_of(levels.begin(), levels.end(),
                           [&](const LevelButton& b) { return b.level == level && b.open; });
    };
    // The tour goes on to the next level not yet played to its result.
    const std::set<int>& done = m_mode == Mode::Tour ? m_stats.levelsFinished : m_visited;
    // The choice is made afresh every 40 steps. A target set by an earlier step may also have
    // stopped being open.
    if (m_mapTarget == 0 || !isOpen(m_mapTarget) || m_stepsOnScene % 40 == 0) {
        m_mapTarget = 0;
        // The first open level in the order of levelsToVisit wins. Levels still locked are passed
        // over until they open.
        for (int level : m_config.levelsToVisit)
            if (!done.count(level) && isOpen(level)) {
                m_mapTarget = level;
                break;
            }
        if (m_mapTarget == 0) {
            std::vector<int> open;
            for (const LevelButton& b : levels)
                if (b.open) open.push_back(b.level);
            if (open.empty()) {
                frames(10);
                return;
            }
            // Half the time the last open button in the dump, otherwise any open one.
            m_mapTarget = unit() < 0.5 ? open.back() : open[static_cast<std::size_t>(between(0, int(open.size()) - 1))];
        }
    }
    if (m_mode == Mode::Random && unit() < 0.06) {
        double r = unit();
        if (r < 0.3)
            randomTap(dump);
        else if (r < 0.6)
            randomDrag(dump);
        else if (r < 0.7)
            command("back");
        else
            misc();
        frames(between(1, 30));
        return;
    }
    // Can't stay null: m_mapTarget was either found open in levels or just chosen from there.
    const DumpNode* target = nullptr;
    for (const LevelButton& b : levels)
        if (b.level == m_mapTarget) target = b.node;
    float x = target->box.centerX();
    float y = target->box.centerY();
    if (onScreen(x, y, 70)) {
        command("tap " + number(x) + " " + number(y));
        // Set while the tap is still queued, so printed finds it when the scene line arrives.
        m_pendingLevel = m_mapTarget;
        // The level's game opens 2 s after the tap.
        frames(between(100, 140));
        return;
    }
    // Scroll it into view, dragging along the right edge where no level sits.
    float delta = std::clamp(512.0f - y, -800.0f, 800.0f);
    // The drag is as long as the target is from the middle, up to 800, and centred on 512. A
    // button at y 300 gives a delta of 212, so the drag goes from 406 to 618; one at 1500 goes
    // from 912 to 112.
    float fromY = std::clamp(512.0f - delta / 2, 20.0f, 1004.0f);
    float toY = std::clamp(512.0f + delta / 2, 20.0f, 1004.0f);
    command("drag 755 " + number(fromY) + " 755 " + number(toY) + " " + seconds(coordinate(0.25f, 0.6f)));
    frames(between(10, 30));
}

// A shown result comes first, then a handed round that just runs on, and only then an action of
// its own.
void Monkey::actInGame(const Dump& dump) {
    bool completed = runner::showsLabel(dump, "Level Completed");
    if (completed || runner::showsLabel(dump, "Level Failed")) {
        // The label stays up for many steps, but the round counts once; the next scene line clears
        // the flag.
        if (!m_resultSeen) {
            m_resultSeen = true;
            ++m_stats.rounds;
            if (completed) ++m_stats.roundsWon;
            // Level 0 means the round's level isn't known, so only the totals count it.
            if (m_currentLevel != 0) m_stats.levelsFinished.insert(m_currentLevel);
            if (m_currentLevel != 0 && completed) m_stats.levelsWon.insert(m_currentLevel);
            if (!m_kind.empty()) {
                RoundCounts& counts = m_stats.roundsByKind[m_kind];
                ++counts.finished;
                counts.won += completed;
                // Counts any win in a handed round, even if the player gave up early and the round
                // got there by itself.
                counts.wonByPlayer += completed && m_roundHanded;
            }
            // Look at the stars for a moment.
            frames(between(20, 120));
            return;
        }
        if (m_mode == Mode::Tour) {
            // Back to the map for the next level; a button if the key is off.
            if (m_stepsOnScene % 4 == 3)
                tapSomething(buttons(dump));
            else
                command("back");
            frames(30);
            return;
        }
        // Levels still to visit: back to the map (the key leaves the pop-up
        // for it) more often than a button that may replay.
        bool toVisit = std::any_of(m_config.levelsToVisit.begin(), m_config.levelsToVisit.end(),
                                   [&](int level) { return !m_visited.count(level); });
        std::vector<Target> choices = buttons(dump);
        // With levels to visit this makes about 63% back, 34% a button and 3% a random tap, if
        // there are buttons. With none left to visit, a button gets 85%.
        if (toVisit && unit() < 0.6)
            command("back");
        else if (!choices.empty() && unit() < 0.85)
            tapSomething(choices);
        else if (unit() < 0.5)
            command("back");
        else
            randomTap(dump);
        frames(between(10, 60));
        return;
    }
    // The player is done: the round runs on to its result, the random events
    // still mixed in around the frames.
    if (m_roundHanded) {
        frames(between(5, 30));
        return;
    }

    // The guiding hand shows the next step: where it has been lately is a
    // tap (it stayed) or a drag (it moved) to copy now and then.
    const DumpNode* hand = nullptr;
    for (const DumpNode& node : dump)
        if (node.shown && node.content == kHandImage && onScreen(node.screenX, node.screenY)) hand = &node;
    if (hand) {
        // Holds the last 40 positions seen at most. A new scene empties it, so a trail never spans
        // two rounds.
        m_handTrail.emplace_back(hand->screenX, hand->screenY);
        if (m_handTrail.size() > 40) m_handTrail.erase(m_handTrail.begin());
    }
    bool tour = m_mode == Mode::Tour;
    // A tour that can't get a round going leaves it and comes back for it.
    if (tour && m_stepsOnScene > kTourStepsPerAttempt) {
        command("back");
        frames(30);
        return;
    }
    double r = unit();
    // Two positions are the least that can tell a resting hand from a moving one.
    if (hand && m_handTrail.size() >= 2 && r < 0.12) {
        auto [x1, y1] = m_handTrail.front();
        auto [x2, y2] = m_handTrail.back();
        // From (100, 200) to (160, 280) is a distance of 100 and becomes a drag; to (110, 205) it
        // is about 11 and becomes a tap at the newest position.
        if (std::hypot(x2 - x1, y2 - y1) > 40)
            command("drag " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
                    seconds(coordinate(0.2f, 0.6f)));
        else
            command("tap " + number(x2) + " " + number(y2));
        m_handTrail.clear();
        frames(between(1, 10));
        return;
    }
    // Drawn anew: with a hand in view, getting past the test above mostly means r was 0.12 or
    // more, which would skew the shares below.
    r = unit();
    std::vector<Target> targets = sprites(dump);
    // Without sprites the first share goes to drags. Draws that match no branch, from 0.885 up or
    // from 0.87 on the tour, just let the game run for a few frames.
    if (r < 0.6 && !targets.empty())
        tapSomething(targets);
    else if (r < 0.69)
        randomDrag(dump);
    else if (r < 0.70)
        rub(dump);
    else if (r < 0.71)
        trace(dump);
    else if (r < 0.83)
        randomTap(dump);
    else if (r < 0.87)
        twoFingers(dump);
    else if (!tour && r < 0.8704)
        tapSomething(buttons(dump));
    else if (!tour && r < 0.8708)
        command("back");
    else if (!tour && r < 0.885)
        misc();
    frames(between(1, 10));
}

} // namespace attack
