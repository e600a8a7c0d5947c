#pragma once

// The headless runner driven line by line through a pipe, as a player at the
// screen: send commands, read the event log up to an echo marker, and read the
// scene from `dump` to decide the next touch.

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace caretest {

// One line of `dump`, with its position on the screen (its own plus its
// ancestors'; the scenes driven here neither scale nor turn their containers).
struct DumpNode {
    int depth = 0;
    std::string type;
    int tag = -1;
    float x = 0, y = 0;
    float screenX = 0, screenY = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int z = 0;
    bool visible = true;
    int opacity = 255;
    std::string content;
    int parent = -1; // index of the parent line, -1 for the scene
};

inline std::vector<DumpNode> parseDump(const std::vector<std::string>& lines) {
    static const std::regex kNode(
        R"re(^( *)(\S+) tag=(-?\d+) pos=\(([^,]+),([^)]+)\) scale=(?:\(([^,]+),([^)]+)\)|(\S+)) rot=(\S+) z=(-?\d+) )re"
        R"re(visible=(true|false) opacity=(\d+)(?: "(.*)")? actions=\d+$)re");
    std::vector<DumpNode> nodes;
    std::vector<int> chain; // the last node at each depth
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_match(line, m, kNode)) continue;
        DumpNode node;
        node.depth = static_cast<int>(m[1].length() / 2);
        node.type = m[2];
        node.tag = std::stoi(m[3]);
        node.x = std::stof(m[4]);
        node.y = std::stof(m[5]);
        node.scaleX = std::stof(m[6].matched ? m[6].str() : m[8].str());
        node.scaleY = std::stof(m[7].matched ? m[7].str() : m[8].str());
        node.rotation = std::stof(m[9]);
        node.z = std::stoi(m[10]);
        node.visible = m[11] == "true";
        node.opacity = std::stoi(m[12]);
        node.content = m[13];
        chain.resize(static_cast<std::size_t>(node.depth));
        node.parent = chain.empty() ? -1 : chain.back();
        node.screenX = node.x;
        node.screenY = node.y;
        if (node.parent >= 0) {
            node.screenX += nodes[static_cast<std::size_t>(node.parent)].screenX;
            node.screenY += nodes[static_cast<std::size_t>(node.parent)].screenY;
        }
        chain.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(node);
    }
    return nodes;
}

class RunnerSession {
public:
    RunnerSession(const std::string& program, const std::filesystem::path& dataDir, int seed) {
        // A runner that ends early must fail the test, not kill it.
        std::signal(SIGPIPE, SIG_IGN);
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[0]);
            close(toChild[1]);
            close(fromChild[0]);
            close(fromChild[1]);
            const std::string seedText = std::to_string(seed);
            execl(program.c_str(), program.c_str(), "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fromChild[0];
        if (m_pid < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
    }
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;
    ~RunnerSession() {
        if (m_pid > 0 && !m_finished) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_in) fclose(m_in);
        if (m_out >= 0) close(m_out);
    }

    bool ok() const { return m_pid > 0 && m_in && !m_ended; }

    // Runs the commands and returns the lines they printed.
    std::vector<std::string> send(const std::vector<std::string>& commands) {
        if (!ok()) return {};
        const std::string marker = "echo marker " + std::to_string(++m_markers);
        for (const std::string& command : commands)
            std::fprintf(m_in, "%s\n", command.c_str());
        std::fprintf(m_in, "%s\n", marker.c_str());
        std::fflush(m_in);
        std::vector<std::string> lines;
        for (std::string line; readLine(line);) {
            if (line.size() >= marker.size() && line.compare(line.size() - marker.size(), marker.size(), marker) == 0)
                return lines;
            log += line + "\n";
            lines.push_back(line);
        }
        m_ended = true;
        ADD_FAILURE() << "the runner ended before \"" << marker << "\"";
        return lines;
    }
    std::vector<std::string> send(const std::string& command) { return send(std::vector<std::string>{command}); }

    std::vector<DumpNode> dump() { return parseDump(send("dump")); }

    // `quit`, then the runner's exit code.
    int quit() {
        if (!ok()) return -1;
        std::fprintf(m_in, "quit\n");
        std::fflush(m_in);
        for (std::string line; readLine(line);)
            log += line + "\n";
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_finished = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything the runner printed so far but the markers.
    std::string log;

private:
    bool readLine(std::string& line) {
        line.clear();
        for (;;) {
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            char chunk[65536];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    int m_out = -1;
    std::string m_buffer;
    int m_markers = 0;
    bool m_ended = false;
    bool m_finished = false;
};

} // namespace caretest
