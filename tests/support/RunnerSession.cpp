/*
 * Drives one runner as a child process over two pipes: command lines go to its input, its printed
 * lines come back into a log. An exchange writes a whole batch closed by a numbered echo and reads
 * until that echo returns, which is how the end of an answer is known. Reading works against an
 * absolute deadline and marks a runner that passes it as hung; reaping collects the exit status
 * once and closes both pipes. The log, the read buffer and the pipe ends are shared by these steps
 * and nothing here locks them, so a session belongs to one thread at a time.
 */
#include "support/RunnerSession.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>

namespace runner {

namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Infinity compares later than any clock reading, so a deadline test never fires on it; reap() and
// readLine() also test for it to block instead of polling.
constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

// The thread's own processors before its first live SharedProcessor.
thread_local int t_sharedProcessors = 0;
thread_local cpu_set_t t_processorsBefore;
thread_local bool t_pinned = false;

} // namespace

// Pins the thread to the processor it is on. A child inherits its parent thread's affinity across
// fork and exec, so a runner started while this lives shares that processor. Objects nest by a
// per-thread count: of three alive, only the first saves the old set and pins.
SharedProcessor::SharedProcessor() {
    if (t_sharedProcessors++ > 0) return;
    const int processor = sched_getcpu();
    // On failure t_pinned stays false, so the destructor leaves the affinity alone; the count has
    // gone up either way and stays balanced.
    if (processor < 0 || pthread_getaffinity_np(pthread_self(), sizeof t_processorsBefore, &t_processorsBefore) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    // A thread that can't be pinned just runs slower.
    t_pinned = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
}

SharedProcessor::~SharedProcessor() {
    // Only the last object to go restores the saved set, whatever order they are destroyed in.
    if (--t_sharedProcessors > 0) return;
    if (t_pinned) pthread_setaffinity_np(pthread_self(), sizeof t_processorsBefore, &t_processorsBefore);
    t_pinned = false;
}

const char* runnerProgram() {
    return GRUBBLESTOMPS_SIM_PROGRAM;
}

RunnerSession::RunnerSession(const std::filesystem::path& dataDir, const RunnerOptions& options)
    : m_answerSeconds(options.answerSeconds) {
    // A runner that ends early must fail the test, not kill it.
    std::signal(SIGPIPE, SIG_IGN);
    // Close-on-exec, so a runner started at the same time from another thread
    // holds no copy of these pipes (its input would never end).
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    int errorFd = -1;
    if (!options.errorFile.empty()) {
        errorFd = open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (errorFd < 0) {
            ADD_FAILURE() << "open " << options.errorFile << ": " << std::strerror(errno);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
                close(fd);
            return;
        }
    }
    std::vector<std::string> args = {runnerProgram()};
    if (options.seed) args.insert(args.end(), {"--seed", std::to_string(*options.seed)});
    args.insert(args.end(), {"--data-dir", dataDir.string()});
    // These pointers lead into the strings of args, which must not change from here to execv.
    // Everything that allocates is done before the fork, because the child of a threaded process
    // may only make async-signal-safe calls.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // dup2 clears close-on-exec on the copies.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (errorFd >= 0) dup2(errorFd, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; the parent later sees exit code 127.
        _exit(127);
    }
    // The parent must drop the child's ends: while it held the write end of the output pipe
    // itself, reading would never come to an end after the runner exits.
    close(toChild[0]);
    close(fromChild[1]);
    if (errorFd >= 0) close(errorFd);
    if (m_pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    m_in = toChild[1];
    m_out = fromChild[0];
}

// Closing the input first tells the runner that no more commands come. Lines drained here are
// dropped, not logged, and draining and reaping each get a fresh deadline.
RunnerSession::~RunnerSession() {
    if (m_in >= 0) close(m_in);
    m_in = -1;
    if (m_out >= 0) {
        // Drained, so a runner writing its last lines is never stuck on a full pipe.
        const double until = deadline();
        for (std::string line; readLine(line, until);) {
        }
        if (m_out >= 0) close(m_out);
        m_out = -1;
    }
    if (m_pid > 0 && !m_reaped) reap(deadline());
}

// A point in time, not a duration: it is taken once per operation, so a runner that keeps printing
// without finishing still runs out of time. Zero or less in m_answerSeconds means no limit.
double RunnerSession::deadline() const {
    return m_answerSeconds > 0 ? monotonicSeconds() + m_answerSeconds : kNoDeadline;
}

std::vector<DumpNode> RunnerSession::dump() {
    return dumpAfter({});
}

// Commands and dump travel in one batch, which saves a round trip. The commands' own lines are not
// returned but still reach the log.
std::vector<DumpNode> RunnerSession::dumpAfter(const std::vector<std::string>& commands) {
    std::string text;
    exchange(commands, &text);
    return m_dumps.read(std::move(text));
}

// Returns the lines printed before the marker; with dumpText set, the dump's lines go there
// instead and are neither logged nor returned. A session that has already ended gives an empty
// answer without a further test failure.
std::vector<std::string> RunnerSession::exchange(const std::vector<std::string>& commands, std::string* dumpText) {
    if (!ok()) return {};
    const bool thenDump = dumpText != nullptr;
    std::vector<std::string> batch = commands;
    // The watcher is called before the dump and the marker are added, and not at all for a bare
    // dump.
    if (m_watch.sending && (!thenDump || !batch.empty())) m_watch.sending(batch);
    if (thenDump) batch.push_back("dump");
    const std::string marker = "echo runner-sync " + std::to_string(++m_markers);
    std::string text;
    for (const std::string& command : batch)
        text += command + "\n";
    text += marker + "\n";
    const std::string ending = "] " + marker;
    std::vector<std::string> lines;
    if (writeAll(text)) {
        const double until = deadline();
        // A dump's own lines begin with the scene's; what comes before (the
        // commands', or the game's first frame when the dump starts it) is
        // logged.
        bool inDump = false;
        for (std::string line; readLine(line, until);) {
            // Matched at the line's end, since a time stamp stands in front. The leading bracket
            // and the full text keep marker 2 from matching the line of marker 12.
            if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
                return lines;
            inDump = inDump || (thenDump && line.rfind("Scene tag=", 0) == 0);
            if (inDump) {
                // In one text: a dump has a line for every node, and is read thousands of times a round.
                dumpText->append(line);
                dumpText->push_back('\n');
                continue;
            }
            keep(line);
            lines.push_back(line);
        }
    }
    if (m_hung) {
        // Set before kill(), which fills in "killed" only when no reason is there yet.
        m_endReason = "the runner stopped answering";
        kill();
    } else {
        m_endReason = "the runner ended";
        reap(deadline());
    }
    ADD_FAILURE() << m_endReason << " before \"" << marker << "\" (" << exitDescription() << "); its last lines:\n"
                  << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    return lines;
}

// A pipe may take only part of the text, so the rest is sent from where the last write stopped.
// With SIGPIPE ignored, a runner that is gone shows as a failed write and gives false.
bool RunnerSession::writeAll(const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(m_in, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string RunnerSession::run(const std::string& lines) {
    std::vector<std::string> commands;
    std::size_t start = 0;
    // Empty lines are skipped: "a\n\nb" sends "a" and "b", and a last line needs no line break.
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        if (end > start) commands.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    for (const std::string& line : send(commands))
        out += line + "\n";
    return out;
}

int RunnerSession::quit() {
    if (!ok()) return -1;
    // One deadline covers both the last output and the exit. The result is the exit code, or -1
    // when the runner was ended by a signal or could not be reaped.
    const double until = deadline();
    const bool written = writeAll("quit\n");
    close(m_in);
    m_in = -1;
    if (written)
        for (std::string line; readLine(line, until);)
            keep(line);
    m_endReason = "quit";
    reap(until);
    return m_reaped && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void RunnerSession::kill() {
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        reap(kNoDeadline);
    }
    if (m_endReason.empty()) m_endReason = "killed";
}

// Waits for the exit, checking every 2 ms while there is a deadline. Past it the runner is killed
// and the wait turns into a blocking one, which SIGKILL brings to an end. Later calls do nothing,
// so the process id is never waited for twice.
void RunnerSession::reap(double until) {
    if (m_pid <= 0 || m_reaped) return;
    for (;;) {
        const pid_t done = waitpid(m_pid, &m_status, until == kNoDeadline ? 0 : WNOHANG);
        if (done == m_pid) break;
        if (done < 0 && errno != EINTR) return;
        if (done == 0 && monotonicSeconds() > until) {
            m_hung = true;
            ::kill(m_pid, SIGKILL);
            until = kNoDeadline;
        } else if (done == 0) {
            usleep(2000);
        }
    }
    m_reaped = true;
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
    m_in = m_out = -1;
}

std::string RunnerSession::exitDescription() const {
    if (!m_reaped) return "still running";
    // Asked before the signal, or a runner killed here for hanging would read as if it had died of
    // signal 9 by itself.
    if (m_hung) return "killed after it stopped answering";
    if (WIFEXITED(m_status)) return "exit " + std::to_string(WEXITSTATUS(m_status));
    if (WIFSIGNALED(m_status))
        return "signal " + std::to_string(WTERMSIG(m_status)) + " (" + strsignal(WTERMSIG(m_status)) + ")";
    return "status " + std::to_string(m_status);
}

// Gives the next full line without its line break; false at the end of output or past the
// deadline, and only the latter sets m_hung. Text after the last line break is never returned as a
// line.
bool RunnerSession::readLine(std::string& line, double until) {
    line.clear();
    for (;;) {
        const std::size_t end = m_buffer.find('\n', m_bufferStart);
        if (end != std::string::npos) {
            line.assign(m_buffer, m_bufferStart, end - m_bufferStart);
            // Moving an offset spares shifting the buffer for every line; it is trimmed only once
            // no full line is left.
            m_bufferStart = end + 1;
            return true;
        }
        // Only a part line is left: keep it at the front and read on.
        m_buffer.erase(0, m_bufferStart);
        m_bufferStart = 0;
        if (m_out < 0) return false;
        if (until != kNoDeadline) {
            const double left = until - monotonicSeconds();
            if (left <= 0) {
                m_hung = true;
                return false;
            }
            pollfd ready{m_out, POLLIN, 0};
            // The cast rounds down, so 1 is added: with 0.4 ms left, poll waits 1 ms rather than
            // spinning on 0. A timeout or an interruption goes round again, where the deadline is
            // checked.
            if (poll(&ready, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        }
        char chunk[65536];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void RunnerSession::keep(const std::string& line) {
    // An event line: "[   1.234] scene Germs_PlayArea".
    const std::size_t close = line.find("] scene ");
    // The first closing bracket must be the one before "scene", so a line like "[ 1.2] text [x]
    // scene y" doesn't count. The start is taken before the line is appended, so the scene's part
    // of the log begins with its own event line.
    if (!line.empty() && line.front() == '[' && close != std::string::npos && line.find(']') == close)
        m_sceneStart = log.size();
    log += line;
    log += '\n';
    // Called after the append, so the log already holds the line the watcher is given.
    if (m_watch.printed) m_watch.printed(line);
}

} // namespace runner
