#pragma once

// The headless runner as a child process, driven line by line through two
// pipes as a player at the screen: commands go in, and what they printed
// comes back up to an echo marker that ends each batch, so the next move can
// be chosen from a `dump` of the scene.

#include "support/RunnerDump.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

class RunnerSession {
public:
    // Starts the runner on `dataDir`, seeded when a seed is given.
    explicit RunnerSession(const std::filesystem::path& dataDir, std::optional<int> seed = std::nullopt);
    RunnerSession(int seed, const std::filesystem::path& dataDir) : RunnerSession(dataDir, std::optional<int>(seed)) {}
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;
    // A runner still going gets the end of its input and is waited for.
    ~RunnerSession();

    // Started, and neither ended nor quit.
    bool ok() const { return m_pid > 0 && m_in >= 0 && m_out >= 0 && !m_ended && !m_finished; }
    pid_t pid() const { return m_pid; }

    // Runs the commands and returns the lines they printed; nothing once the
    // runner has gone (the first batch it did not finish fails the test).
    std::vector<std::string> send(const std::vector<std::string>& commands) { return exchange(commands, true); }
    std::vector<std::string> send(const std::string& command) { return send(std::vector<std::string>{command}); }
    // The same for commands one a line; the printed lines each end in '\n'.
    std::string run(const std::string& lines);

    // The running scene, parsed; its lines stay out of the log (a round
    // looks at the scene thousands of times).
    std::vector<DumpNode> dump();

    // `quit`, then the runner's exit code (-1 when it did not exit by itself).
    int quit();

    // What the runner printed since the running scene came on screen (from
    // its "scene" line on), or everything before the first scene.
    std::string_view sceneLog() const { return std::string_view(log).substr(m_sceneStart); }

    // Everything the runner printed so far but the markers and dump(), a
    // line each.
    std::string log;

private:
    std::vector<std::string> exchange(const std::vector<std::string>& commands, bool logged);
    bool readLine(std::string& line);
    void keep(const std::string& line);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer; // read but not yet taken from m_bufferStart on
    std::size_t m_bufferStart = 0;
    int m_markers = 0;
    bool m_ended = false;
    bool m_finished = false;
    std::size_t m_sceneStart = 0;
};

} // namespace runner
