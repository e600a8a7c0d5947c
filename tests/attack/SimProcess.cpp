/*
 * Drives a child program through two pipes and turns its stream of output into answers to batches
 * of commands. After start(), send() only queues text; sync() writes the queue with a numbered
 * echo behind it and collects lines until that echo returns, so the result covers what was queued
 * before it. Bytes read beyond a line wait in m_buffer for the next call. An m_pid above 0 means a
 * child that still has to be reaped, by finish(), kill() or the destructor.
 */
#include "attack/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace attack {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// finish() returns -1 in place of a wait status, so that value is sorted out before the W macros
// take the number apart.
std::string describeWaitStatus(int status) {
    if (status == -1) return "killed after it stopped answering";
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
}

SimProcess::~SimProcess() {
    if (m_pid > 0) kill();
    closePipes();
}

bool SimProcess::start(const Launch& launch) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the parent's ends out of the program. If it held its own copy of in[1],
    // closing m_toChild in finish() would never give it end of file.
    if (pipe2(in, O_CLOEXEC) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    int errFd = ::open(launch.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errFd < 0) {
        m_error = "open " + launch.stderrPath + ": " + std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1]})
            ::close(fd);
        return false;
    }
    std::string seed = std::to_string(launch.seed);
    std::vector<std::string> args = {launch.program, "--seed", seed, "--data-dir", launch.dataDir};
    // The pointers refer to the strings in args, which must stay unchanged until execv; the null
    // pointer ends the list.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) {
        m_error = std::string("fork: ") + std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1], errFd})
            ::close(fd);
        return false;
    }
    if (pid == 0) {
        // dup2 clears close-on-exec on the copies.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. start() still returns true in the parent, so the failure
        // shows as ended output and exit status 127, with this text in the stderr file.
        dprintf(STDERR_FILENO, "exec %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(errFd);
    m_pid = pid;
    m_toChild = in[1];
    m_fromChild = out[0];
    m_pending.clear();
    m_buffer.clear();
    m_error.clear();
    return true;
}

void SimProcess::send(const std::string& line) {
    m_pending += line;
    m_pending += '\n';
}

bool SimProcess::writeAll(const std::string& text) {
    // A runner that died leaves a closed pipe: EPIPE, not SIGPIPE, reports it.
    static const bool ignored = (signal(SIGPIPE, SIG_IGN), true);
    (void)ignored;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(m_toChild, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            m_error = std::string("write to the runner: ") + std::strerror(errno);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::optional<std::string> SimProcess::readLine(double deadline) {
    for (;;) {
        // The buffer is searched before the clock is read, so a line that has already arrived is
        // returned even after the deadline.
        std::size_t newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        double left = deadline - monotonicSeconds();
        if (left <= 0) {
            m_error = "the runner stopped answering";
            return std::nullopt;
        }
        pollfd fd{m_fromChild, POLLIN, 0};
        // The extra millisecond keeps a short remainder from becoming a zero wait that spins:
        // 0.0004 s left gives 0 + 1 = 1 ms.
        int ready = ::poll(&fd, 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[65536];
        ssize_t got = ::read(m_fromChild, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // Zero is end of file. An unfinished last line stays in m_buffer and is not returned.
        if (got <= 0) {
            m_error = "the runner ended";
            return std::nullopt;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

std::optional<std::vector<std::string>> SimProcess::sync(double timeoutSeconds) {
    if (m_pid <= 0) {
        m_error = "the runner is not running";
        return std::nullopt;
    }
    std::string marker = "sync " + std::to_string(++m_syncCount);
    send("echo " + marker);
    std::string text;
    // The swap empties the queue even when the write fails, so a batch is not sent twice.
    text.swap(m_pending);
    if (!writeAll(text)) return std::nullopt;
    // The echo's event line is "[    t.ttt] echo sync N".
    const std::string tail = "] echo " + marker;
    // One deadline covers the whole answer; lines that arrive do not extend it.
    double deadline = monotonicSeconds() + timeoutSeconds;
    std::vector<std::string> lines;
    for (;;) {
        std::optional<std::string> line = readLine(deadline);
        if (!line) return std::nullopt;
        // The size test also keeps front() off an empty line. Since the tail must end the line,
        // the marker "sync 1" does not match an echo of "sync 12".
        if (line->size() >= tail.size() && line->front() == '[' &&
            line->compare(line->size() - tail.size(), tail.size(), tail) == 0)
            return lines;
        lines.push_back(std::move(*line));
    }
}

int SimProcess::finish(double timeoutSeconds) {
    if (m_pid <= 0) return -1;
    if (!m_pending.empty()) writeAll(m_pending);
    m_pending.clear();
    ::close(m_toChild);
    m_toChild = -1;
    double deadline = monotonicSeconds() + timeoutSeconds;
    bool outputClosed = false;
    for (;;) {
        // Drains what it still prints, so it can't block on a full pipe.
        if (!outputClosed) {
            char chunk[65536];
            pollfd fd{m_fromChild, POLLIN, 0};
            // Reading only after poll reports something keeps this from blocking beyond 50 ms, so
            // the exit and the deadline are checked on each round.
            if (::poll(&fd, 1, 50) > 0 && ::read(m_fromChild, chunk, sizeof chunk) <= 0) outputClosed = true;
        } else {
            ::usleep(2000);
        }
        int status = 0;
        pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // Cleared once reaped, because the system may give the number to another process that
            // a later kill() would hit.
            m_pid = -1;
            closePipes();
            return status;
        }
        if (monotonicSeconds() > deadline) {
            kill();
            return -1;
        }
    }
}

void SimProcess::kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    closePipes();
}

// The -1 marks make a second call do nothing, as when the destructor follows finish(); a closed
// descriptor number may already belong to another file.
void SimProcess::closePipes() {
    if (m_toChild >= 0) ::close(m_toChild);
    if (m_fromChild >= 0) ::close(m_fromChild);
    m_toChild = m_fromChild = -1;
}

} // namespace attack
