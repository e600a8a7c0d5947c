#include "support/RunnerSession.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace runner {

RunnerSession::RunnerSession(const std::filesystem::path& dataDir, std::optional<int> seed) {
    // A runner that ends early must fail the test, not kill it.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    if (pipe(fromChild) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    const std::string seedText = seed ? std::to_string(*seed) : std::string();
    const std::string dir = dataDir.string();
    m_pid = fork();
    if (m_pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        if (seed)
            execl(GRUBBLESTOMPS_SIM_PROGRAM, GRUBBLESTOMPS_SIM_PROGRAM, "--seed", seedText.c_str(), "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
        else
            execl(GRUBBLESTOMPS_SIM_PROGRAM, GRUBBLESTOMPS_SIM_PROGRAM, "--data-dir", dir.c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (m_pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    m_in = toChild[1];
    m_out = fromChild[0];
}

RunnerSession::~RunnerSession() {
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) {
        // Drained, so a runner writing its last lines is never stuck on a full pipe.
        char buffer[65536];
        while (read(m_out, buffer, sizeof buffer) > 0) {
        }
        close(m_out);
    }
    if (m_pid > 0 && !m_finished) waitpid(m_pid, nullptr, 0);
}

std::vector<DumpNode> RunnerSession::dump() {
    return parseDump(exchange({"dump"}, false));
}

std::vector<std::string> RunnerSession::exchange(const std::vector<std::string>& commands, bool logged) {
    if (!ok()) return {};
    const std::string marker = "echo runner-sync " + std::to_string(++m_markers);
    std::string text;
    for (const std::string& command : commands)
        text += command + "\n";
    text += marker + "\n";
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(m_in, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    const std::string ending = "] " + marker;
    std::vector<std::string> lines;
    for (std::string line; readLine(line);) {
        if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            return lines;
        if (logged) keep(line);
        lines.push_back(line);
    }
    m_ended = true;
    ADD_FAILURE() << "the runner ended before \"" << marker << "\"; its last lines:\n"
                  << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    return lines;
}

std::string RunnerSession::run(const std::string& lines) {
    std::vector<std::string> commands;
    std::size_t start = 0;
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
    const char command[] = "quit\n";
    if (write(m_in, command, sizeof command - 1) < 0) return -1;
    close(m_in);
    m_in = -1;
    for (std::string line; readLine(line);)
        keep(line);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_finished = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RunnerSession::readLine(std::string& line) {
    line.clear();
    for (;;) {
        const std::size_t end = m_buffer.find('\n', m_bufferStart);
        if (end != std::string::npos) {
            line.assign(m_buffer, m_bufferStart, end - m_bufferStart);
            m_bufferStart = end + 1;
            return true;
        }
        // Only a part line is left: keep it at the front and read on.
        m_buffer.erase(0, m_bufferStart);
        m_bufferStart = 0;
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
    if (!line.empty() && line.front() == '[' && close != std::string::npos && line.find(']') == close)
        m_sceneStart = log.size();
    log += line;
    log += '\n';
}

} // namespace runner
