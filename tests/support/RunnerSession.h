#pragma once

// The headless runner as a child process, driven line by line through two
// pipes as a player at the screen: commands go in, and what they printed
// comes back up to an echo marker that ends each batch, so the next move can
// be chosen from a `dump` of the scene.

#include "support/RunnerDump.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// The runner program the sessions start.
const char* runnerProgram();

struct RunnerOptions {
    std::optional<unsigned long long> seed; // the runner's --seed, when given
    // Where the runner's standard error goes (a sanitizer's report lands
    // there); empty: the test's own.
    std::filesystem::path errorFile;
    // How long one batch, or the exit after `quit`, may take before the
    // runner counts as hung and is killed; 0 waits as long as it takes.
    double answerSeconds = 0;
};

// What a session shows a watcher (see RunnerSession::watch).
struct RunnerWatch {
    // Each batch of send(), run() and dumpAfter() before it goes; it may add
    // lines to it (never to the dump). A bare dump() goes as it is.
    std::function<void(std::vector<std::string>& commands)> sending;
    // Each line that goes into the log, as it comes.
    std::function<void(const std::string& line)> printed;
};

// For as long as it lives, the thread that made it runs on one processor,
// the one it was on, and so does every process it starts meanwhile. Nested
// ones share the first one's processor; the last to go gives the thread back
// the processors it had.
class SharedProcessor {
public:
    SharedProcessor();
    ~SharedProcessor();
    SharedProcessor(const SharedProcessor&) = delete;
    SharedProcessor& operator=(const SharedProcessor&) = delete;
};

class RunnerSession {
public:
    // Starts the runner on `dataDir`.
    explicit RunnerSession(const std::filesystem::path& dataDir, const RunnerOptions& options = {});
    RunnerSession(int seed, const std::filesystem::path& dataDir) : RunnerSession(dataDir, seeded(seed)) {}
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;
    // A runner still going gets the end of its input and is waited for.
    ~RunnerSession();

    // Started, neither ended, killed nor quit, and not held.
    bool ok() const { return running() && !m_held; }
    pid_t pid() const { return m_pid; }

    // Runs the commands and returns the lines they printed; nothing once the
    // runner has gone (the first batch it did not finish fails the test), or
    // while the session is held.
    std::vector<std::string> send(const std::vector<std::string>& commands) { return exchange(commands, nullptr); }
    std::vector<std::string> send(const std::string& command) { return send(std::vector<std::string>{command}); }
    // The same for commands one a line; the printed lines each end in '\n'.
    std::string run(const std::string& lines);

    // The running scene, parsed; its node lines stay out of the log (a round
    // looks at the scene thousands of times).
    std::vector<DumpNode> dump();
    // The commands, then the dump, in one batch: what the commands print is
    // logged (and watched) as by send().
    std::vector<DumpNode> dumpAfter(const std::vector<std::string>& commands);

    // `quit`, then the runner's exit code (-1 when it did not exit by itself).
    int quit();
    // SIGKILL, as the system ends an app in the background, and the child
    // reaped.
    void kill();

    // Why the runner is gone: "" while it runs, else "the runner ended",
    // "the runner stopped answering" (it was killed), "killed" or "quit".
    const std::string& endReason() const { return m_endReason; }
    bool hung() const { return m_hung; }
    // How the process ended, for a message: "exit 0", "signal 6 (Aborted)".
    std::string exitDescription() const;

    // Calls the watcher's functions from now on (an empty watch: none).
    void watch(RunnerWatch watcher) { m_watch = std::move(watcher); }
    // Stops whoever drives the session at its next batch: until release(),
    // batches are not sent and come back empty, and ok() is false. For a
    // watcher that sees the scene change under a player.
    void hold() { m_held = true; }
    void release() { m_held = false; }

    // What the runner printed since the running scene came on screen (from
    // its "scene" line on), or everything before the first scene.
    std::string_view sceneLog() const { return std::string_view(log).substr(m_sceneStart); }

    // Everything the runner printed so far but the markers and dump(), a
    // line each.
    std::string log;

private:
    static RunnerOptions seeded(int seed) {
        RunnerOptions options;
        options.seed = static_cast<unsigned long long>(seed);
        return options;
    }
    bool running() const { return m_pid > 0 && m_in >= 0 && m_out >= 0 && m_endReason.empty(); }
    // The commands in one batch, then `dump` when `dumpText` is given: the
    // dump's lines go there, and the lines printed before it are returned.
    std::vector<std::string> exchange(const std::vector<std::string>& commands, std::string* dumpText);
    bool writeAll(const std::string& text);
    // False at the end of the output, or past the deadline (hung() then).
    bool readLine(std::string& line, double deadline);
    double deadline() const;
    // Waits for the child until the deadline, then kills it.
    void reap(double deadline);
    void keep(const std::string& line);

    // The test and its runner take turns, one waiting while the other works:
    // on one processor a turn is a plain switch, across two it wakes a
    // sleeping processor, which on a virtual machine costs more than most
    // turns' work. First, so it outlives the runner.
    SharedProcessor m_processor;
    double m_answerSeconds = 0;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer; // read but not yet taken from m_bufferStart on
    std::size_t m_bufferStart = 0;
    int m_markers = 0;
    std::string m_endReason;
    bool m_hung = false;
    bool m_reaped = false;
    int m_status = 0; // the wait status, once reaped
    bool m_held = false;
    RunnerWatch m_watch;
    std::size_t m_sceneStart = 0;
    DumpReader m_dumps;
};

} // namespace runner
