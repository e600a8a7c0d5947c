#pragma once

#include "engine/host/HostServices.h"
#include "engine/render/Renderer.h"
#include "hosts/sim/RunSummary.h"
#include "hosts/sim/SimOptions.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
class EventLogSink;
class RecordingJavaBridge;
class SdlRenderer;
} // namespace engine

class ScriptLine;

// A script line that can't be run; the runner names the line and exits 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The headless runner: installs the host's services, starts the game as the
// Java renderer's first call does (frame 768 × 1024), and runs script commands
// against it in fixed frames of 1/60 s. Simulated time is the number of frames
// stepped times 1/60 s; events carry the time at the end of the frame they
// happen in.
class Simulator {
public:
    // The renderer's frame in pixels, which is also the design size, so
    // design points map to view pixels by flipping y.
    static constexpr int kFrameWidth = 768;
    static constexpr int kFrameHeight = 1024;
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Simulator(SimOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Sets up every service. False (with a message on stderr) when the data
    // or resource directory can't be used, or --draw has no renderer; no
    // temporary data directory is made then. The first line of the event log
    // names the data directory.
    bool setUp();
    // When what the script's lines print goes out: after each line, so a
    // crash still leaves all lines before it; or only once no more of the
    // script is waiting, so whoever drives the runner through a pipe gets a
    // batch's answers in one write and never waits for what it has asked.
    enum class Flush { EachLine, WhenNoInputWaits };
    // Runs the script line by line as it arrives; returns the exit status:
    // 0 at its end or at `quit`, 2 on a script error (named on stderr).
    int run(std::istream& script, const std::string& scriptName, Flush flush = Flush::EachLine);

    double nowSeconds() const { return static_cast<double>(m_frames) * kFrameSeconds; }

private:
    // Runs one line; false for `quit`. Throws ScriptError.
    bool execute(const ScriptLine& line);
    void startGame();
    void stepFrames(uint64_t count);
    void stepFrame();
    // Design point (origin bottom-left) to view pixels (origin top-left).
    // `tap` and `drag` use finger 0; `down`, `move`, `up` and `cancel` may
    // name another, so a script can hold two fingers down at once. Phases:
    // 'b' began, 'm' moved, 'e' ended, 'c' cancelled (the system took the touch).
    void touch(char phase, float designX, float designY, int finger = 0);
    static constexpr int kMaxFinger = 9;
    void shot(const std::string& file);
    void dump();
    void listStore();
    void storeSet(const ScriptLine& line);
    void callJava(const ScriptLine& line);

    // A data directory the runner made for this run: removed with its
    // contents when the runner goes (after the store below has had its last
    // write), unless the options keep it.
    class TemporaryDataDir {
    public:
        TemporaryDataDir() = default;
        TemporaryDataDir(const TemporaryDataDir&) = delete;
        TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
        ~TemporaryDataDir();
        // A new private directory under $TMPDIR (or /tmp); false on failure.
        bool make(bool keepAtExit);
        const std::string& path() const { return m_path; }

    private:
        std::string m_path;
        bool m_keep = false;
    };

    SimOptions m_options;
    // Declared before the services so it goes after them.
    TemporaryDataDir m_temporaryDataDir;
    // Declared first of the services so it goes last: it takes the sinks and
    // engines below out of the engine before they are destroyed.
    engine::host::ServicesReset m_servicesReset;
    engine::host::TimedEventPrinter m_eventPrinter;
    // Takes the events instead of the printer with --summary.
    RunSummary m_summary;
    std::unique_ptr<engine::EventLogSink> m_logSink;
    std::shared_ptr<engine::RecordingJavaBridge> m_javaBridge;
    std::unique_ptr<engine::SdlRenderer> m_softwareRenderer;
    uint64_t m_frames = 0;
    bool m_started = false;
    // Between `pause` and `resume` the Java renderer gets no frames: time goes
    // on, the engine is not stepped.
    bool m_paused = false;
};
