#pragma once

// The headless runner driven line by line through a pipe, as a player that
// looks at the screen: each batch of commands ends in an `echo`, and the
// output up to it comes back, so the next move can be chosen from a `dump`.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace simsession {

// One line of `dump`: a node with its place in the tree.
struct DumpNode {
    int depth = 0;
    std::string type;
    int tag = -1;
    float x = 0;
    float y = 0;
    float scale = 1;
    int z = 0;
    bool visible = true;
    std::string content;
    int actions = 0;
    int parent = -1; // index in the dump, -1 for the scene
};

inline std::vector<DumpNode> parseDump(const std::string& text) {
    static const std::regex kLine(
        R"re(^( *)(\S+) tag=(-?\d+) pos=\(([^,]+),([^)]+)\) scale=(\S+) rot=\S+ z=(-?\d+) visible=(true|false) )re"
        R"re(opacity=\d+(?: "(.*)")? actions=(\d+)$)re");
    std::vector<DumpNode> nodes;
    std::vector<int> lastAtDepth;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (!std::regex_match(line, m, kLine)) continue;
        DumpNode node;
        node.depth = static_cast<int>(m[1].length() / 2);
        node.type = m[2];
        node.tag = std::stoi(m[3]);
        node.x = std::stof(m[4]);
        node.y = std::stof(m[5]);
        const std::string scale = m[6];
        node.scale = scale.front() == '(' ? std::stof(scale.substr(1)) : std::stof(scale);
        node.z = std::stoi(m[7]);
        node.visible = m[8] == "true";
        node.content = m[9];
        node.actions = std::stoi(m[10]);
        lastAtDepth.resize(static_cast<std::size_t>(node.depth) + 1);
        node.parent = node.depth > 0 ? lastAtDepth[static_cast<std::size_t>(node.depth) - 1] : -1;
        lastAtDepth[static_cast<std::size_t>(node.depth)] = static_cast<int>(nodes.size());
        nodes.push_back(node);
    }
    return nodes;
}

class SimSession {
public:
    SimSession(const std::string& program, int seed, const std::filesystem::path& dataDir) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[1]);
            close(fromChild[0]);
            const std::string seedText = std::to_string(seed);
            const std::string dir = dataDir.string();
            execl(program.c_str(), program.c_str(), "--seed", seedText.c_str(), "--data-dir", dir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_in = toChild[1];
        m_out = fromChild[0];
    }
    ~SimSession() {
        if (m_in >= 0) {
            send("quit\n");
            close(m_in);
        }
        if (m_out >= 0) {
            char buffer[4096];
            while (read(m_out, buffer, sizeof buffer) > 0) {
            }
            close(m_out);
        }
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    bool alive() const { return m_pid > 0 && m_in >= 0 && m_out >= 0 && !m_ended; }

    // Runs the commands and returns what they printed; empty once the runner
    // has gone.
    std::string run(const std::string& commands) {
        if (!alive()) return {};
        const std::string marker = "echo sync " + std::to_string(++m_syncs);
        if (!send(commands + "\n" + marker + "\n")) return {};
        const std::string want = "] " + marker + "\n";
        std::string got;
        char buffer[65536];
        while (true) {
            const std::size_t at = m_pending.find(want);
            if (at != std::string::npos) {
                got = m_pending.substr(0, at);
                m_pending.erase(0, at + want.size());
                break;
            }
            const ssize_t n = read(m_out, buffer, sizeof buffer);
            if (n <= 0) {
                m_ended = true;
                got = m_pending;
                m_pending.clear();
                break;
            }
            m_pending.append(buffer, static_cast<std::size_t>(n));
        }
        m_log += got;
        return got;
    }
    std::vector<DumpNode> dump() { return parseDump(run("dump")); }
    // Everything printed so far.
    const std::string& log() const { return m_log; }

private:
    bool send(const std::string& text) {
        std::size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = write(m_in, text.data() + sent, text.size() - sent);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_ended = false;
    int m_syncs = 0;
    std::string m_pending;
    std::string m_log;
};

// The screen point of a node: its parents' positions added up (the game's
// layers and menus sit unscaled with their origin at their position).
inline std::pair<float, float> screenPoint(const std::vector<DumpNode>& nodes, int index) {
    float x = 0;
    float y = 0;
    for (int i = index; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        x += nodes[static_cast<std::size_t>(i)].x;
        y += nodes[static_cast<std::size_t>(i)].y;
    }
    return {x, y};
}

} // namespace simsession
