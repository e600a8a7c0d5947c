#include "attack/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace attack {

namespace {

const char* const kInputCommands[] = {"tap",  "down",  "move",   "up",      "drag",
                                      "back", "pause", "resume", "surface", "java"};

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

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string seconds(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string base64(const std::string& data) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        uint32_t chunk = static_cast<uint8_t>(data[i]) << 16;
        if (i + 1 < data.size()) chunk |= static_cast<uint8_t>(data[i + 1]) << 8;
        if (i + 2 < data.size()) chunk |= static_cast<uint8_t>(data[i + 2]);
        out += digits[(chunk >> 18) & 63];
        out += digits[(chunk >> 12) & 63];
        out += i + 1 < data.size() ? digits[(chunk >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[chunk & 63] : '=';
        if ((column += 4) >= 76) {
            out += '\n';
            column = 0;
        }
    }
    if (column != 0) out += '\n';
    return out;
}

// The lines of a sanitizer report or runner error in a standard error text.
std::optional<std::string> stderrProblem(const std::string& text) {
    const char* const markers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                   "runtime error:",          "SUMMARY: ",
                                   "grubblestomps-sim:",      "AddressSanitizer:DEADLYSIGNAL"};
    for (const char* marker : markers) {
        std::size_t at = text.find(marker);
        if (at == std::string::npos) continue;
        std::size_t start = text.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        return text.substr(start, 6000);
    }
    return std::nullopt;
}

} // namespace

void MonkeyStats::add(const MonkeyStats& other) {
    events += other.events;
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
}

Monkey::Monkey(MonkeyConfig config) : m_config(std::move(config)), m_random(m_config.seed) {
    m_sizes.load(m_config.imageSizesPath);
}

std::string Monkey::dataDir() const {
    return (fs::path(m_config.workDir) / ("game-" + std::to_string(m_savedGameNumber))).string();
}

// --- Saved games and launches ---------------------------------------------------

bool Monkey::run() {
    m_mode = Mode::Random;
    std::error_code ec;
    fs::remove_all(m_config.workDir, ec);
    fs::create_directories(m_config.workDir, ec);
    auto pending = [this] {
        return std::any_of(m_config.levelsToVisit.begin(), m_config.levelsToVisit.end(),
                           [&](int level) { return !m_visited.count(level); });
    };
    while (m_stats.events < m_config.eventQuota) {
        // Levels still to visit need a saved game that opens them; past a
        // third of the quota, make sure one comes.
        // The first saved game's kind goes by the seed, so players of
        // consecutive seeds start from every kind.
        SavedGameKind kind;
        double r = unit();
        if (m_savedGameNumber == 0)
            kind = kSavedGameKinds[m_config.seed % std::size(kSavedGameKinds)];
        else if (pending() && m_stats.events > m_config.eventQuota / 3)
            kind = SavedGameKind::AllOpen;
        else
            kind = r < 0.2    ? SavedGameKind::Fresh
                   : r < 0.5  ? SavedGameKind::AllOpen
                   : r < 0.75 ? SavedGameKind::MidProgress
                              : SavedGameKind::Damaged;
        SavedGame game = makeSavedGame(kind, m_random);
        if (!playSavedGame(game, between(1, 4), 0)) return false;
    }
    // Levels the quota did not reach: a few more launches that open them all.
    for (int extra = 0; extra < 4 && pending(); ++extra)
        if (!playSavedGame(makeSavedGame(SavedGameKind::AllOpen, m_random), 1, 4000)) return false;
    return true;
}

bool Monkey::tour() {
    m_mode = Mode::Tour;
    std::error_code ec;
    fs::remove_all(m_config.workDir, ec);
    fs::create_directories(m_config.workDir, ec);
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
    return endLaunch(false);
}

bool Monkey::playSavedGame(const SavedGame& game, int launches, int64_t extraEvents) {
    ++m_savedGameNumber;
    m_stats.savedGames[savedGameName(game.kind)]++;
    m_model = StoreModel();
    m_previousRecord.reset();
    std::error_code ec;
    fs::create_directories(dataDir(), ec);
    if (game.settingsFile) std::ofstream(fs::path(dataDir()) / "settings.json", std::ios::binary) << *game.settingsFile;
    const int64_t until = extraEvents > 0 ? m_stats.events + extraEvents : m_config.eventQuota;
    for (int n = 0; n < launches && m_stats.events < until; ++n) {
        // Several launches per player, however small its quota.
        int longest = static_cast<int>(std::clamp<int64_t>(m_config.eventQuota / 3, 300, 4000));
        int64_t budget =
            extraEvents > 0 ? extraEvents : std::min<int64_t>(between(150, longest), until - m_stats.events);
        if (!launch(game, n == 0, budget)) return false;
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

    SimProcess::Launch how;
    how.program = m_config.simProgram;
    how.seed = m_record.seed;
    how.dataDir = dataDir();
    how.stderrPath = (fs::path(m_config.workDir) / "stderr.txt").string();
    if (!m_sim.start(how)) return fail("runner-starts", m_sim.error());
    ++m_stats.launches;
    m_launchEvents = 0;
    m_scene.clear();
    m_pendingLevel = m_currentLevel = 0;
    m_resultSeen = false;
    m_mapTarget = 0;
    m_stepsOnScene = 0;

    // A damaged file loads as whatever the store makes of it; anything else
    // must load as the last flush left it.
    m_model.relaunch(!(first && game.kind == SavedGameKind::Damaged));
    if (first)
        for (const std::string& line : game.storeSetLines)
            command(line);
    m_sim.send("store");
    auto lines = exchange();
    if (!lines) return false;
    m_model.listing(StoreModel::parseListing(*lines), m_checkFailures);
    if (!m_checkFailures.empty())
        return fail(m_checkFailures.front().check, m_checkFailures.front().detail,
                    m_checkFailures.front().check == "reload-matches");

    if (m_mode == Mode::Tour) return true;
    while (m_launchEvents < eventBudget)
        if (!step()) return false;
    return true;
}

bool Monkey::endLaunch(bool kill) {
    if (kill) {
        // As the system ends an app it sent to the background.
        command("pause");
        command("wait " + seconds(between(1, 30)));
        if (!exchange()) return false;
        m_sim.kill();
        m_record.ending = "killed with SIGKILL after the last line";
        ++m_stats.kills;
        return checkStderr();
    }
    m_sim.send("store");
    auto lines = exchange();
    if (!lines) return false;
    m_model.listing(StoreModel::parseListing(*lines), m_checkFailures);
    if (!m_checkFailures.empty()) return fail(m_checkFailures.front().check, m_checkFailures.front().detail);
    m_record.script.push_back("quit");
    m_sim.send("quit");
    int status = m_sim.finish();
    m_record.ending = "quit";
    ++m_stats.quits;
    if (!checkStderr()) return false;
    if (status != 0) return fail("runner-exits-cleanly", "the runner ended with " + describeWaitStatus(status));
    return true;
}

bool Monkey::checkStderr() {
    auto text = readFile(fs::path(m_config.workDir) / "stderr.txt");
    if (!text) return true;
    if (auto problem = stderrProblem(*text)) return fail("no-sanitizer-report", *problem);
    return true;
}

std::optional<std::vector<std::string>> Monkey::exchange() {
    auto lines = m_sim.sync();
    if (!lines) {
        std::string why = m_sim.error();
        bool hung = why == "the runner stopped answering";
        std::string detail = why;
        if (hung)
            m_sim.kill();
        else
            detail += " (" + describeWaitStatus(m_sim.finish()) + ")";
        if (auto text = readFile(fs::path(m_config.workDir) / "stderr.txt")) {
            if (auto problem = stderrProblem(*text))
                detail += "\n" + *problem;
            else if (!text->empty())
                detail += "\nstandard error:\n" + text->substr(0, 6000);
        }
        fail(hung ? "runner-answers" : "runner-survives", detail);
        return std::nullopt;
    }
    for (const std::string& line : *lines) {
        if (line.empty() || line[0] != '[') continue;
        m_model.event(line, m_checkFailures);
        std::size_t close = line.find("] ");
        if (close == std::string::npos) continue;
        std::string text = line.substr(close + 2);
        if (text.rfind("scene ", 0) != 0) continue;
        m_scene = text.substr(6);
        m_stepsOnScene = 0;
        m_handTrail.clear();
        m_resultSeen = false;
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
    }
    if (!m_checkFailures.empty()) {
        fail(m_checkFailures.front().check, m_checkFailures.front().detail);
        return std::nullopt;
    }
    return lines;
}

bool Monkey::fail(const std::string& check, const std::string& detail, bool withPrevious) {
    if (m_sim.running()) m_sim.kill();
    if (m_failure) return false;
    MonkeyFailure failure;
    failure.check = check;
    failure.detail = detail;
    if (withPrevious && m_previousRecord) failure.replay = replayOf(*m_previousRecord) + "\n";
    failure.replay += replayOf(m_record);
    m_failure = std::move(failure);
    return false;
}

std::string Monkey::replayOf(const LaunchRecord& record) const {
    std::string out = "# launch " + std::to_string(record.launchNumber) + " of a saved game " + record.savedGame +
                      ", runner seed " + std::to_string(record.seed) + "\n";
    out += "mkdir -p replay-data\n";
    if (record.startFile)
        out += "base64 -d > replay-data/settings.json <<'EOF'\n" + base64(*record.startFile) + "EOF\n";
    else
        out += "rm -f replay-data/settings.json\n";
    out += m_config.simProgram + " --seed " + std::to_string(record.seed) + " --data-dir replay-data <<'EOF'\n";
    for (const std::string& line : record.script)
        out += line + "\n";
    out += "EOF\n";
    if (!record.ending.empty()) out += "# then: " + record.ending + "\n";
    return out;
}

// --- Commands -------------------------------------------------------------------

void Monkey::command(const std::string& line) {
    m_record.script.push_back(line);
    m_sim.send(line);
    std::string name = line.substr(0, line.find(' '));
    if (std::find(std::begin(kInputCommands), std::end(kInputCommands), name) != std::end(kInputCommands)) {
        ++m_stats.events;
        ++m_launchEvents;
        ++m_stats.eventsByCommand[name];
    }
}

void Monkey::frames(int count) {
    if (count > 0) command("frames " + std::to_string(count));
}

// --- Playing --------------------------------------------------------------------

bool Monkey::step() {
    m_sim.send("dump");
    auto lines = exchange();
    if (!lines) return false;
    SceneDump dump = SceneDump::parse(*lines, m_sizes);
    ++m_stepsOnScene;
    std::string layer = dump.layerClass();
    if (layer.empty()) {
        frames(1);
        return true;
    }
    if (layer == "GP_Map")
        actOnMap(dump);
    else if (isShellScene(layer))
        actOnShell(dump);
    else
        actInGame(dump);
    return true;
}

std::vector<Monkey::Target> Monkey::buttons(const SceneDump& dump) const {
    std::vector<Target> targets;
    const float screenArea = SceneDump::kDesignWidth * SceneDump::kDesignHeight;
    for (const DumpNode& node : dump.nodes()) {
        if (node.type.rfind("MenuItem", 0) != 0 || !node.shown || node.opacity == 0) continue;
        // Backdrops that are buttons only to swallow touches.
        if (node.box.width() * node.box.height() > 0.3f * screenArea) continue;
        float x = node.box.width() > 0 ? node.box.centerX() : node.anchorX;
        float y = node.box.height() > 0 ? node.box.centerY() : node.anchorY;
        if (!SceneDump::onScreen(x, y, 2)) continue;
        targets.push_back({x, y, 1.0, &node});
    }
    return targets;
}

std::vector<Monkey::Target> Monkey::sprites(const SceneDump& dump) const {
    std::vector<Target> targets;
    const float screenArea = SceneDump::kDesignWidth * SceneDump::kDesignHeight;
    const auto& nodes = dump.nodes();
    for (const DumpNode& node : nodes) {
        if (node.content.empty() || node.type.rfind("MenuItem", 0) == 0 || node.type == "Label" ||
            node.type == "ParticleSystem" || !node.shown || node.opacity == 0)
            continue;
        // Part of a button: the button is the target.
        bool inButton = false;
        for (int p = node.parent; p >= 0 && !inButton; p = nodes[static_cast<std::size_t>(p)].parent)
            inButton = nodes[static_cast<std::size_t>(p)].type.rfind("MenuItem", 0) == 0;
        if (inButton) continue;
        // Backgrounds and boards are no targets.
        if (node.box.width() * node.box.height() > 0.25f * screenArea) continue;
        float x = node.box.centerX();
        float y = node.box.centerY();
        if (!SceneDump::onScreen(x, y, 2)) continue;
        // What moves is what a child goes for; a bomb is what it learns to leave.
        double weight = node.actions > 0 ? 8.0 : 1.0;
        std::string lower = node.content;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("bomb") != std::string::npos) weight = 0.05;
        targets.push_back({x, y, weight, &node});
    }
    return targets;
}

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

void Monkey::freePoint(const SceneDump& dump, float& x, float& y) {
    std::vector<Target> avoid = buttons(dump);
    for (int attempt = 0; attempt < 20; ++attempt) {
        x = coordinate(0, SceneDump::kDesignWidth);
        y = coordinate(0, SceneDump::kDesignHeight);
        // Now and then anywhere at all (not on the tour, which must not leave
        // a round early).
        if (m_mode == Mode::Random && unit() < 0.03) return;
        bool onButton = std::any_of(avoid.begin(), avoid.end(), [&](const Target& t) {
            const ScreenBox& b = t.node->box;
            return x >= b.minX - 20 && x <= b.maxX + 20 && y >= b.minY - 20 && y <= b.maxY + 20;
        });
        if (!onButton) return;
    }
}

void Monkey::randomTap(const SceneDump& dump) {
    float x, y;
    freePoint(dump, x, y);
    command("tap " + number(x) + " " + number(y));
}

void Monkey::randomDrag(const SceneDump& dump) {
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
    command("drag " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
            seconds(coordinate(0.02f, 0.9f)));
}

void Monkey::twoFingers(const SceneDump& dump) {
    float ax, ay, bx, by;
    freePoint(dump, ax, ay);
    freePoint(dump, bx, by);
    command("down " + number(ax) + " " + number(ay) + " 0");
    frames(between(0, 3));
    command("down " + number(bx) + " " + number(by) + " 1");
    for (int moves = between(0, 6); moves > 0; --moves) {
        ax = std::clamp(ax + coordinate(-40, 40), 0.0f, SceneDump::kDesignWidth);
        by = std::clamp(by + coordinate(-40, 40), 0.0f, SceneDump::kDesignHeight);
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

void Monkey::rub(const SceneDump& dump) {
    std::vector<Target> targets = sprites(dump);
    if (targets.empty()) return randomDrag(dump);
    const Target& from = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
    const Target& over = targets[static_cast<std::size_t>(between(0, int(targets.size()) - 1))];
    command("down " + number(from.x) + " " + number(from.y));
    float reach = coordinate(10, 40);
    for (int i = between(8, 24); i > 0; --i) {
        float x = std::clamp(over.x + (i % 2 ? reach : -reach), 0.0f, SceneDump::kDesignWidth);
        float y = std::clamp(over.y + coordinate(-reach, reach), 0.0f, SceneDump::kDesignHeight);
        command("move " + number(x) + " " + number(y));
        frames(1);
    }
    command("up " + number(over.x) + " " + number(over.y));
}

void Monkey::trace(const SceneDump& dump) {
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
        command("pause");
        command("wait " + seconds(coordinate(0.05f, 20.0f)));
        command("resume");
    } else if (r < 0.8) {
        command("surface");
    } else {
        javaCall();
    }
}

void Monkey::actOnShell(const SceneDump& dump) {
    double r = unit();
    std::vector<Target> targets = buttons(dump);
    for (Target& target : targets)
        target.weight = 3;
    std::vector<Target> things = sprites(dump);
    targets.insert(targets.end(), things.begin(), things.end());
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

void Monkey::actOnMap(const SceneDump& dump) {
    struct LevelButton {
        int level;
        const DumpNode* node;
        bool open;
    };
    std::vector<LevelButton> levels;
    for (const DumpNode& node : dump.nodes())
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
    if (m_mapTarget == 0 || !isOpen(m_mapTarget) || m_stepsOnScene % 40 == 0) {
        m_mapTarget = 0;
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
    const DumpNode* target = nullptr;
    for (const LevelButton& b : levels)
        if (b.level == m_mapTarget) target = b.node;
    float x = target->box.centerX();
    float y = target->box.centerY();
    if (SceneDump::onScreen(x, y, 70)) {
        command("tap " + number(x) + " " + number(y));
        m_pendingLevel = m_mapTarget;
        // The level's game opens 2 s after the tap.
        frames(between(100, 140));
        return;
    }
    // Scroll it into view, dragging along the right edge where no level sits.
    float delta = std::clamp(512.0f - y, -800.0f, 800.0f);
    float fromY = std::clamp(512.0f - delta / 2, 20.0f, 1004.0f);
    float toY = std::clamp(512.0f + delta / 2, 20.0f, 1004.0f);
    command("drag 755 " + number(fromY) + " 755 " + number(toY) + " " + seconds(coordinate(0.25f, 0.6f)));
    frames(between(10, 30));
}

void Monkey::actInGame(const SceneDump& dump) {
    bool completed = dump.showsLabel("Level Completed");
    if (completed || dump.showsLabel("Level Failed")) {
        if (!m_resultSeen) {
            m_resultSeen = true;
            ++m_stats.rounds;
            if (completed) ++m_stats.roundsWon;
            if (m_currentLevel != 0) m_stats.levelsFinished.insert(m_currentLevel);
            if (m_currentLevel != 0 && completed) m_stats.levelsWon.insert(m_currentLevel);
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

    // The guiding hand shows the next step: where it has been lately is a
    // tap (it stayed) or a drag (it moved) to copy now and then.
    const DumpNode* hand = nullptr;
    for (const DumpNode& node : dump.nodes())
        if (node.shown && node.content == kHandImage && SceneDump::onScreen(node.anchorX, node.anchorY)) hand = &node;
    if (hand) {
        m_handTrail.emplace_back(hand->anchorX, hand->anchorY);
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
    if (hand && m_handTrail.size() >= 2 && r < 0.12) {
        auto [x1, y1] = m_handTrail.front();
        auto [x2, y2] = m_handTrail.back();
        if (std::hypot(x2 - x1, y2 - y1) > 40)
            command("drag " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) + " " +
                    seconds(coordinate(0.2f, 0.6f)));
        else
            command("tap " + number(x2) + " " + number(y2));
        m_handTrail.clear();
        frames(between(1, 10));
        return;
    }
    r = unit();
    std::vector<Target> targets = sprites(dump);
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
