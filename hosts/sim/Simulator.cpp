/*
 * Runs the game without a window, driven by a text script. setUp() puts the host's services in
 * place (event sink, data directory, random source, audio, Java bridge, renderer) and must succeed
 * before run(), which reads the script line by line and gives each to execute(). Commands act
 * through the same native entry points a device would call, and game time moves only when
 * stepFrame() runs. The game launches once, at the first command that needs it or at the script's
 * end, so store commands before that shape the saved game it reads. A bad line throws ScriptError,
 * which run() reports and turns into exit code 2.
 */
#include "hosts/sim/Simulator.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/EventSink.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/EngineNatives.h"
#include "engine/platform/InboundCalls.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/SettingsStore.h"
#include "hosts/HostSetUp.h"
#include "hosts/sim/NodeDump.h"
#include "hosts/sim/ScriptLine.h"
#include "shell/NativeEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "grubblestomps-sim";

// Frames in a span of seconds, to the nearest frame.
uint64_t framesIn(double seconds) {
    // Expects a span that secondsArgument() has checked: a negative one would wrap to a huge count
    // in the cast.
    return static_cast<uint64_t>(std::llround(seconds / Simulator::kFrameSeconds));
}

void expectArguments(const ScriptLine& line, std::size_t count, const char* shape) {
    // An exact count, so a stray extra word is an error and not silently ignored.
    if (line.argumentCount() != count) throw ScriptError(line.command() + " takes " + shape);
}

double numberArgument(const ScriptLine& line, std::size_t index) {
    const std::string& word = line.argument(index);
    auto value = engine::host::parseNumber(word);
    // Infinity and NaN can parse as numbers but would spoil every sum made with them later, so
    // they are refused here for all callers.
    if (!value || !std::isfinite(*value)) throw ScriptError("bad number \"" + word + "\"");
    return *value;
}

// A design coordinate: a number that is finite as the float a touch carries
// (1e39 is a double but an infinite float, and would reach the game as one).
float coordinateArgument(const ScriptLine& line, std::size_t index) {
    double value = numberArgument(line, index);
    if (std::fabs(value) > std::numeric_limits<float>::max())
        throw ScriptError("bad number \"" + line.argument(index) + "\"");
    return static_cast<float>(value);
}

double secondsArgument(const ScriptLine& line, std::size_t index) {
    double seconds = numberArgument(line, index);
    // The upper limit also keeps the frame count that framesIn() makes from it within range.
    if (seconds < 0 || seconds > 1e7) throw ScriptError("bad duration \"" + line.argument(index) + "\"");
    return seconds;
}

} // namespace

// Both clocks capture this, so the object must stay where it is for as long as its printer or
// summary is in use.
Simulator::Simulator(SimOptions options)
    : m_options(std::move(options)), m_eventPrinter(stdout, [this] { return nowSeconds(); }),
      m_summary(stdout, [this] { return nowSeconds(); }), m_logSink(std::make_unique<engine::EventLogSink>()),
      m_javaBridge(std::make_shared<engine::RecordingJavaBridge>()) {}

Simulator::~Simulator() {
    // The director holds a plain pointer to the renderer this object owns; it has to be taken back
    // before the members are destroyed.
    engine::Director::shared().setRenderer(nullptr);
    std::fflush(stdout);
}

Simulator::TemporaryDataDir::~TemporaryDataDir() {
    // An empty path means that no directory was made, so there is nothing to remove.
    if (m_path.empty() || m_keep) return;
    std::error_code ec;
    // The form with an error code is used because a destructor must not throw; a failure is only
    // reported.
    fs::remove_all(m_path, ec);
    if (ec) std::fprintf(stderr, "grubblestomps-sim: can't remove %s: %s\n", m_path.c_str(), ec.message().c_str());
}

bool Simulator::TemporaryDataDir::make(bool keepAtExit) {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR both fall back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/grubblestomps-sim-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so afterwards pattern is the real
    // path. m_path is set only on success, which keeps the destructor away from a directory that
    // was never made.
    if (!mkdtemp(pattern.data())) return false;
    m_path = pattern;
    m_keep = keepAtExit;
    return true;
}

bool Simulator::setUp() {
    // The sinks go in first, so that events and log lines from the steps below already reach them.
    if (m_options.summary)
        engine::setEventSink(&m_summary);
    else
        engine::setEventSink(&m_eventPrinter);
    engine::setLogSink(m_logSink.get());

    // Everything an option can get wrong is checked before a temporary data
    // directory is made, so a bad command line leaves nothing behind.
    const auto resourceDirs = hostsetup::resourceDirs(m_options.resourcesDir, kProgram);
    if (!resourceDirs) return false;
    if (m_options.draw) {
        m_softwareRenderer =
            engine::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight, engine::Size(kFrameWidth, kFrameHeight));
        if (!m_softwareRenderer) {
            std::fprintf(stderr, "grubblestomps-sim: --draw: no software renderer\n");
            return false;
        }
    }

    std::string dataDir = m_options.dataDir.value_or(std::string());
    // An empty directory name is treated like none given, and gets a temporary directory too.
    if (dataDir.empty()) {
        if (!m_temporaryDataDir.make(m_options.keepDataDir)) {
            std::fprintf(stderr, "grubblestomps-sim: can't make a temporary data directory\n");
            return false;
        }
        dataDir = m_temporaryDataDir.path();
    }
    if (!hostsetup::useDataDir(dataDir, kProgram)) return false;
    engine::FileUtils::shared().setSearchPaths(*resourceDirs);
    // Without a seed the random source already in place is left alone.
    if (m_options.seed) engine::setRandomSource(std::make_shared<engine::SeededRandomSource>(*m_options.seed));
    engine::setAudioEngine(std::make_shared<engine::RecordingAudioEngine>());
    // The bridge is shared: the engine and this object hold the same one, and the answer mode is
    // set before the engine can use it.
    m_javaBridge->setAnswerNotFound(m_options.noJava);
    engine::setJavaBridge(m_javaBridge);
    // Without --draw nothing looks at the frames: the draw pass is skipped. A
    // shot draws its frame itself, render textures draw with their own renderer.
    engine::Director::shared().setRenderer(m_softwareRenderer.get());
    std::fflush(stdout);
    return true;
}

// Returns 0 when the script ran to its end or to quit, and 2 when a line or the reading failed.
// Stops at the first bad line; what earlier lines did stays done.
int Simulator::run(std::istream& script, const std::string& scriptName, Flush flush) {
    std::string text;
    int lineNumber = 0;
    bool goOn = true;
    // Sharing one ScriptLine is fine because execute() is finished with it before the next line is
    // assigned.
    ScriptLine line; // one for all lines: its room is kept
    while (goOn && std::getline(script, text)) {
        ++lineNumber;
        try {
            line.assign(text);
            if (!line.isBlank()) goOn = execute(line);
        } catch (const ScriptError& error) {
            // What the script printed so far goes out before the error, so the two streams read in
            // order when they share a terminal.
            std::fflush(stdout);
            std::fprintf(stderr, "grubblestomps-sim: %s line %d: %s\n", scriptName.c_str(), lineNumber, error.what());
            std::fprintf(stderr, "  %s\n", text.c_str());
            return 2;
        }
        // With nothing left in the buffer, the next read may wait for whoever writes the script,
        // and they need to see the answers first. A script read from a file can go on without a
        // flush at each line.
        if (flush == Flush::EachLine || script.rdbuf()->in_avail() <= 0) std::fflush(stdout);
    }
    // Reaching the end of the input also stops the loop; only bad() tells a real read error from
    // that.
    if (script.bad()) {
        std::fflush(stdout);
        std::fprintf(stderr, "grubblestomps-sim: %s: read error after line %d\n", scriptName.c_str(), lineNumber);
        return 2;
    }
    // Every run launches the game, even one whose script never needed it.
    startGame();
    // Comes after startGame(), so the summary's closing lines stand behind anything the launch
    // itself reports.
    if (m_options.summary) m_summary.finish(engine::settingsStore().entries());
    std::fflush(stdout);
    return 0;
}

namespace {

enum class Command {
    Frames,
    Move,
    Wait,
    Tap,
    Down,
    Up,
    Dump,
    Drag,
    Cancel,
    Back,
    Shot,
    StoreSet,
    Store,
    Echo,
    Quit,
    Pause,
    Resume,
    Surface,
    Java
};

// Every command by name, the most frequent in scripts first (a drag's
// frames and moves): each line is looked up here once.
constexpr std::pair<std::string_view, Command> kCommands[] = {
    {"frames", Command::Frames}, {"move", Command::Move},     {"wait", Command::Wait},
    {"tap", Command::Tap},       {"down", Command::Down},     {"up", Command::Up},
    {"dump", Command::Dump},     {"drag", Command::Drag},     {"cancel", Command::Cancel},
    {"back", Command::Back},     {"shot", Command::Shot},     {"store-set", Command::StoreSet},
    {"store", Command::Store},   {"echo", Command::Echo},     {"quit", Command::Quit},
    {"pause", Command::Pause},   {"resume", Command::Resume}, {"surface", Command::Surface},
    {"java", Command::Java},
};

std::optional<Command> commandNamed(std::string_view name) {
    for (const auto& [known, command] : kCommands)
        if (known == name) return command;
    return std::nullopt;
}

// The commands that act as a finger or the back key, and so need a scene on screen to receive
// them.
bool isInput(Command c) {
    return c == Command::Tap || c == Command::Down || c == Command::Move || c == Command::Up || c == Command::Cancel ||
           c == Command::Drag || c == Command::Back;
}

} // namespace

// Runs one line in two stages: first the commands that need no running game, then the launch and
// all the others. Returns false only for quit, which ends the script. The line must not be blank,
// since command() reads its first word.
bool Simulator::execute(const ScriptLine& line) {
    const std::string& command = line.command();
    const std::optional<Command> known = commandNamed(command);
    if (!known) throw ScriptError("unknown command \"" + command + "\"");

    // These work before the game starts, so a script can lay out a saved game
    // (store-set) that the launch then reads.
    switch (*known) {
    case Command::StoreSet:
        storeSet(line);
        return true;
    case Command::Store:
        expectArguments(line, 0, "no arguments");
        listStore();
        return true;
    case Command::Echo: {
        std::string text = line.restAfter(1);
        // Goes out as an event and not straight to stdout, so it takes its place among the game's
        // own events; the summary passes over it.
        engine::emitEvent(text.empty() ? std::string("echo") : "echo " + text);
        return true;
    }
    case Command::Quit:
        expectArguments(line, 0, "no arguments");
        startGame();
        return false;
    default:
        break;
    }

    // Does nothing after the first time, so each command from here on can rely on a launched game.
    startGame();
    // The first scene goes on screen in the first frame; input before it
    // would reach no one, so a script that starts with a touch or the back key
    // gets that frame first.
    if (m_frames == 0 && isInput(*known)) stepFrame();
    switch (*known) {
    case Command::Wait:
        expectArguments(line, 1, "SECONDS");
        stepFrames(framesIn(secondsArgument(line, 0)));
        break;
    case Command::Frames: {
        expectArguments(line, 1, "N");
        auto count = engine::host::parseInteger(line.argument(0));
        // The bounds are tested on the parsed value, before the cast would turn a negative count
        // into a huge one.
        if (!count || *count < 0 || *count > 1'000'000'000)
            throw ScriptError("bad frame count \"" + line.argument(0) + "\"");
        stepFrames(static_cast<uint64_t>(*count));
        break;
    }
    case Command::Tap: {
        expectArguments(line, 2, "X Y");
        // Both coordinates are read before the first touch, so a bad one can't leave a finger
        // down.
        float x = coordinateArgument(line, 0);
        float y = coordinateArgument(line, 1);
        touch('b', x, y);
        // The frame between lets the game run once with the finger down; began and ended would
        // otherwise fall in the same frame. A tap therefore costs one frame.
        stepFrame();
        touch('e', x, y);
        break;
    }
    case Command::Down:
    case Command::Move:
    case Command::Up:
    case Command::Cancel: {
        // The finger is optional and defaults to 0, the same finger that tap and drag use.
        if (line.argumentCount() != 2 && line.argumentCount() != 3) throw ScriptError(command + " takes X Y [FINGER]");
        int finger = 0;
        if (line.argumentCount() == 3) {
            auto id = engine::host::parseInteger(line.argument(2));
            if (!id || *id < 0 || *id > kMaxFinger) throw ScriptError("bad finger \"" + line.argument(2) + "\"");
            finger = static_cast<int>(*id);
        }
        const char phase = *known == Command::Down     ? 'b'
                           : *known == Command::Move   ? 'm'
                           : *known == Command::Cancel ? 'c'
                                                       : 'e';
        touch(phase, coordinateArgument(line, 0), coordinateArgument(line, 1), finger);
        break;
    }
    case Command::Drag: {
        expectArguments(line, 5, "X1 Y1 X2 Y2 SECONDS");
        double x1 = coordinateArgument(line, 0);
        double y1 = coordinateArgument(line, 1);
        double x2 = coordinateArgument(line, 2);
        double y2 = coordinateArgument(line, 3);
        // At least one frame, so a drag of 0 seconds still makes one move and the division below
        // never has a zero divisor.
        uint64_t frames = std::max<uint64_t>(1, framesIn(secondsArgument(line, 4)));
        touch('b', static_cast<float>(x1), static_cast<float>(y1));
        // Each step runs a frame and then moves, so the game sees every position for a frame
        // except the last, which is followed at once by the end. From x 0 to 100 in 4 frames the
        // moves go to 25, 50, 75 and 100.
        for (uint64_t i = 1; i <= frames; ++i) {
            stepFrame();
            // Worked out from the start each time, not added up, so rounding doesn't build up over
            // a long drag.
            double t = static_cast<double>(i) / static_cast<double>(frames);
            touch('m', static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t));
        }
        // Uses the end point itself, not the interpolated one, so the finger lifts exactly where
        // the script says.
        touch('e', static_cast<float>(x2), static_cast<float>(y2));
        break;
    }
    case Command::Back:
        expectArguments(line, 0, "no arguments");
        engine::natives::backKey();
        break;
    case Command::Pause:
        expectArguments(line, 0, "no arguments");
        engine::natives::pause();
        // From here stepFrame() still counts frames but no longer renders them, until resume.
        m_paused = true;
        break;
    case Command::Resume:
        expectArguments(line, 0, "no arguments");
        m_paused = false;
        engine::natives::resume();
        break;
    case Command::Surface:
        expectArguments(line, 0, "no arguments");
        // The same call as the launch, made again on a game that is already running, as when a
        // device creates its surface anew.
        RendererInitEntry(nullptr, nullptr, kFrameWidth, kFrameHeight);
        break;
    case Command::Shot: {
        // The whole rest of the line is the file's name, so it may hold blanks and needs no
        // quotes.
        std::string file = line.restAfter(1);
        if (file.empty()) throw ScriptError("shot takes FILE");
        shot(file);
        break;
    }
    case Command::Dump:
        expectArguments(line, 0, "no arguments");
        dump();
        break;
    case Command::Java:
        callJava(line);
        break;
    default:
        break;
    }
    return true;
}

void Simulator::startGame() {
    if (m_started) return;
    // Set before the call, so that the launch is attempted once only.
    m_started = true;
    RendererInitEntry(nullptr, nullptr, kFrameWidth, kFrameHeight);
}

void Simulator::stepFrames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i)
        stepFrame();
}

void Simulator::stepFrame() {
    // Counted even while paused, so wait and frames take up their full span whether or not the
    // game is rendering.
    ++m_frames;
    if (!m_paused) engine::natives::renderFrame();
}

void Simulator::touch(char phase, float designX, float designY, int finger) {
    // Scripts speak in design coordinates while the native touch calls take view ones, so every
    // touch is converted here.
    engine::Point view = engine::View::shared().convertToView(engine::Point(designX, designY));
    switch (phase) {
    case 'b':
        engine::natives::touchBegan(finger, view.x, view.y);
        break;
    case 'm':
        engine::natives::touchMoved(finger, view.x, view.y);
        break;
    case 'c':
        engine::natives::touchCancelled(finger, view.x, view.y);
        break;
    // Any letter other than 'b', 'm' and 'c' ends the touch; callers pass 'e'.
    default:
        engine::natives::touchEnded(finger, view.x, view.y);
        break;
    }
}

void Simulator::shot(const std::string& file) {
    // Without --draw the renderer is made at the first shot, then kept for later ones.
    if (!m_softwareRenderer) {
        m_softwareRenderer =
            engine::SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight, engine::Size(kFrameWidth, kFrameHeight));
        if (!m_softwareRenderer) throw ScriptError("no software renderer for the shot");
    }
    engine::Director& director = engine::Director::shared();
    // Borrows the director for one drawing and gives it back its old renderer, which is null
    // without --draw, so later frames go on skipping the draw pass. Calls drawScene() directly, so
    // m_frames doesn't advance.
    engine::Renderer* previous = director.renderer();
    director.setRenderer(m_softwareRenderer.get());
    director.drawScene();
    bool saved = m_softwareRenderer->savePng(file);
    // Put back before the failure is thrown, so a shot that can't be written doesn't change how
    // later frames are drawn.
    director.setRenderer(previous);
    if (!saved) throw ScriptError("can't write \"" + file + "\"");
    engine::emitEvent("screenshot " + file);
}

void Simulator::dump() {
    if (m_options.summary) return;
    engine::Scene* scene = engine::Director::shared().runningScene();
    // Possible right after the launch, since the first scene appears only with the first frame. It
    // is logged and the script goes on.
    if (!scene) {
        engine::log("dump: no scene is running yet");
        return;
    }
    std::string text = dumpNodeTree(*scene);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Simulator::listStore() {
    // The summary keeps stdout for its own lines, so the listing is left out.
    if (m_options.summary) return;
    std::string text;
    for (const auto& entry : engine::settingsStore().entries())
        text += entry.key + " " + entry.typeName + " " + entry.valueText + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Simulator::storeSet(const ScriptLine& line) {
    // Three arguments at the least, so an empty string has to be written as "" to be accepted.
    if (line.argumentCount() < 3) throw ScriptError("store-set takes KEY TYPE VALUE");
    const std::string& key = line.argument(0);
    const std::string& type = line.argument(1);
    engine::SettingsStore& store = engine::settingsStore();

    if (type == "string") {
        // The rest of the line, or one quoted text as `store` lists it.
        std::string value = line.restAfter(3);
        // Skipping three words drops the command, key and type. Then "a b" in quotes stores a b
        // without them, while text that doesn't start with a quote is stored as it stands.
        if (!value.empty() && value.front() == '"') {
            auto text = unquote(value);
            if (!text) throw ScriptError("bad quoted text " + value);
            value = *text;
        }
        store.setString(key, value);
    } else {
        expectArguments(line, 3, "KEY TYPE VALUE");
        const std::string& word = line.argument(2);
        if (type == "int") {
            auto value = engine::host::parseInteger(word);
            // Tested before the cast, so a number too large for an int is an error and not a
            // different number.
            if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
                throw ScriptError("bad int \"" + word + "\"");
            store.setInteger(key, static_cast<int>(*value));
        } else if (type == "float" || type == "double") {
            auto value = engine::host::parseNumber(word);
            if (!value) throw ScriptError("bad number \"" + word + "\"");
            if (type == "float")
                store.setFloat(key, static_cast<float>(*value));
            else
                store.setDouble(key, *value);
        } else if (type == "bool") {
            auto value = engine::host::parseBool(word);
            if (!value) throw ScriptError("bad bool \"" + word + "\" (true, false, 1 or 0)");
            store.setBool(key, *value);
        } else {
            throw ScriptError("unknown type \"" + type + "\" (int, float, double, bool or string)");
        }
    }
    // On disk at once, as a saved game from an earlier run would be.
    store.flush();
}

void Simulator::callJava(const ScriptLine& line) {
    if (line.argumentCount() < 1) throw ScriptError("java takes NAME [ARG]");
    const std::string& name = line.argument(0);
    // Everything after the name is one argument with its inner blanks, and quotes in it are passed
    // on as written.
    std::string rest = line.restAfter(2);
    std::optional<std::string> arg;
    // With no second word the argument stays absent, which the native can tell from a given text.
    if (line.argumentCount() >= 2) arg = rest;
    if (!engine::InboundCalls::shared().call(name, arg)) throw ScriptError("unknown java native \"" + name + "\"");
}
