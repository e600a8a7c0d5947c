#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace attack {

// One headless runner as a child process, driven line by line through a pipe:
// commands go to its standard input, its event log comes back from standard
// output, and standard error goes to a file (sanitizer reports land there).
class SimProcess {
public:
    struct Launch {
        std::string program;
        uint64_t seed = 1;
        std::string dataDir;
        std::string stderrPath;
    };

    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // False (with `error()` set) when the program can't be started.
    bool start(const Launch& launch);
    bool running() const { return m_pid > 0; }

    // Queues one script line; it is written at the next sync().
    void send(const std::string& line);
    // Writes the queued lines and an `echo` marker, then reads standard output
    // up to the marker's line. The lines before it (events, dump or store
    // listings) are returned; nothing when the runner ended, or stopped
    // answering for `timeoutSeconds`, first (see error()).
    std::optional<std::vector<std::string>> sync(double timeoutSeconds = 120.0);

    // Closes standard input (the script ends) and waits for the exit; the
    // wait status, or -1 when it had to be killed after `timeoutSeconds`.
    int finish(double timeoutSeconds = 120.0);
    // SIGKILL, as the system ends an app in the background; then reaped.
    void kill();

    const std::string& error() const { return m_error; }

private:
    bool writeAll(const std::string& text);
    // One line from standard output, without its newline; nothing at EOF,
    // on an error or after the deadline (monotonic seconds).
    std::optional<std::string> readLine(double deadline);
    void closePipes();

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_pending;
    std::string m_buffer;
    uint64_t m_syncCount = 0;
    std::string m_error;
};

// Monotonic seconds.
double monotonicSeconds();

// Describes a wait status: "exit 0", "exit 2", "signal 9 (Killed)".
std::string describeWaitStatus(int status);

} // namespace attack
