// The settings file under processes that die while they write it, and under
// two processes that write one data directory at once. Child processes do the
// writing (fork); the test process only reads, or lets a fresh child load.

#include "engine/base/Log.h"
#include "engine/store/JsonFileStore.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 32;

// Every key a writer sets for generation `g`, as "TYPE VALUE" the way the
// store lists it; the file's size changes with g so a cut shows.
std::map<std::string, std::string> valuesFor(int g, const std::string& writer) {
    std::map<std::string, std::string> values;
    values["Kill_Generation"] = "int " + std::to_string(g);
    values["Kill_Writer"] = "string " + writer;
    values["Game_Level"] = "int " + std::to_string(g % 33);
    for (int level = 1; level <= kLevels; ++level) {
        values["Game" + std::to_string(level) + "_Star"] = "int " + std::to_string((g + level) % 4);
        values["Game" + std::to_string(level) + "_Score"] = "int " + std::to_string(g * 100 + level);
    }
    values["Kill_Padding"] = "string " + std::string(static_cast<std::size_t>((g * 37) % 3000), 'x');
    values["Kill_Flag"] = std::string("bool ") + (g % 2 ? "true" : "false");
    return values;
}

void setGeneration(engine::SettingsStore& store, int g, const std::string& writer) {
    for (const auto& [key, typeAndValue] : valuesFor(g, writer)) {
        std::size_t space = typeAndValue.find(' ');
        std::string type = typeAndValue.substr(0, space);
        std::string value = typeAndValue.substr(space + 1);
        if (type == "int")
            store.setInteger(key, std::stoi(value));
        else if (type == "bool")
            store.setBool(key, value == "true");
        else
            store.setString(key, value);
    }
}

std::map<std::string, std::string> listed(const engine::SettingsStore& store) {
    std::map<std::string, std::string> values;
    for (const auto& entry : store.entries()) {
        std::string value = entry.valueText;
        // Strings are listed quoted; the padding and writer names need no escapes.
        if (entry.typeName == "string" && value.size() >= 2) value = value.substr(1, value.size() - 2);
        values[entry.key] = entry.typeName + " " + value;
    }
    return values;
}

void writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// What a non-blocking pipe holds now.
void drain(int fd, std::string& into) {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        into.append(buffer, static_cast<std::size_t>(n));
}

std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Engine log lines of a child, sent to the test through a pipe.
class PipeLog final : public engine::LogSink {
public:
    explicit PipeLog(int fd) : m_fd(fd) {}
    void engineLog(std::string_view text) override { writeAll(m_fd, "log " + std::string(text) + "\n"); }
    void platformLog(engine::LogPriority, std::string_view tag, std::string_view text) override {
        writeAll(m_fd, "platform-log " + std::string(tag) + " " + std::string(text) + "\n");
    }
    void messageBox(std::string_view, std::string_view text) override {
        writeAll(m_fd, "messagebox " + std::string(text) + "\n");
    }

private:
    int m_fd;
};

struct Child {
    pid_t pid = -1;
    int fromChild = -1; // the child's reports
    int toChild = -1;   // closed by the test to tell the child to stop
};

// Runs `body(reportFd, stopFd)` in a child that then exits with its result.
template <typename Body> Child forkChild(Body body) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        int status = body(up[1], down[0]);
        _exit(status);
    }
    ::close(up[1]);
    ::close(down[0]);
    return {pid, up[0], down[1]};
}

int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Reads the child's report up to its "R": it has loaded the store and
// begins to write. What came before (the load's log lines) goes to `before`.
bool awaitReady(int fd, std::string* before = nullptr) {
    for (;;) {
        char byte = 0;
        ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return false;
        if (byte == 'R') return true;
        if (before) before->push_back(byte);
    }
}

// What a new process loads from the file, listed by a fresh child: the
// store's own reading, in a process that holds nothing else of it.
struct Loaded {
    bool ok = false;
    std::map<std::string, std::string> values;
    std::string log;
};

Loaded loadInChild(const std::string& path) {
    Child child = forkChild([&](int report, int) {
        PipeLog sink(report);
        engine::setLogSink(&sink);
        engine::JsonFileStore store(path);
        std::string out = "values\n";
        for (const auto& [key, value] : listed(store))
            out += key + " " + value + "\n";
        writeAll(report, out);
        engine::setLogSink(nullptr);
        return 0;
    });
    ::close(child.toChild);
    std::string text = readAll(child.fromChild);
    ::close(child.fromChild);
    int status = reap(child.pid);
    Loaded loaded;
    loaded.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::size_t start = text.find("values\n");
    if (start == std::string::npos) {
        loaded.ok = false;
        loaded.log = text;
        return loaded;
    }
    loaded.log = text.substr(0, start);
    std::istringstream lines(text.substr(start + 7));
    for (std::string line; std::getline(lines, line);) {
        std::size_t space = line.find(' ');
        if (space != std::string::npos) loaded.values[line.substr(0, space)] = line.substr(space + 1);
    }
    return loaded;
}

std::optional<int> generationOf(const std::map<std::string, std::string>& values) {
    auto found = values.find("Kill_Generation");
    if (found == values.end() || found->second.rfind("int ", 0) != 0) return std::nullopt;
    return std::stoi(found->second.substr(4));
}

std::string writerOf(const std::map<std::string, std::string>& values) {
    auto found = values.find("Kill_Writer");
    return found == values.end() ? std::string() : found->second.substr(7);
}

bool anyCorruptCopy(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// A writer child: loads the store, reports ready, then writes generation
// after generation (each reported before it starts) until killed or told to
// stop; `first` is the generation it starts from.
Child startWriter(const std::string& path, int first, const std::string& writer, int stride, int maxGenerations) {
    return forkChild([=](int report, int stop) {
        PipeLog sink(report);
        engine::setLogSink(&sink);
        engine::JsonFileStore store(path);
        writeAll(report, "R");
        fcntl(stop, F_SETFL, O_NONBLOCK);
        for (int n = 0, g = first; n < maxGenerations; ++n, g += stride) {
            char byte;
            if (::read(stop, &byte, 1) == 0) break; // the test closed its end
            writeAll(report, "g " + std::to_string(g) + "\n");
            setGeneration(store, g, writer);
            store.flush();
        }
        engine::setLogSink(nullptr);
        return 0;
    });
}

// The highest generation a writer's report names.
int highestStarted(const std::string& report, int fallback) {
    int highest = fallback;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("g ", 0) == 0) highest = std::max(highest, std::stoi(line.substr(2)));
    return highest;
}

TEST(StoreKillTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValues) {
    const runner::TempDir dir("attack-store");
    ASSERT_FALSE(dir.path().empty());
    const std::string path = (dir.path() / "settings.json").string();
    constexpr int kKills = 520;
    std::mt19937_64 random(1303);

    int current = 0; // the generation the file holds; 0: no file yet
    int midFlush = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Child writer = startWriter(path, current + 1, "A", 1, 1000000);
        ASSERT_TRUE(awaitReady(writer.fromChild)) << "the writer didn't start";
        // Anywhere from before the first set to a few flushes in.
        auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random));
        std::this_thread::sleep_for(delay);
        ::kill(writer.pid, SIGKILL);
        int status = reap(writer.pid);
        ::close(writer.toChild);
        std::string report = readAll(writer.fromChild);
        ::close(writer.fromChild);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before the kill: " << report;
        int started = highestStarted(report, current);

        Loaded loaded = loadInChild(path);
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + ", file held generation " + std::to_string(current) +
                     ", the writer had begun " + std::to_string(started));
        ASSERT_TRUE(loaded.ok) << loaded.log;
        ASSERT_FALSE(anyCorruptCopy(dir.path())) << "the file did not load whole:\n" << loaded.log;
        std::optional<int> g = generationOf(loaded.values);
        if (current == 0 && !g) {
            ASSERT_TRUE(loaded.values.empty()) << "a first write left part of its values";
            continue;
        }
        ASSERT_TRUE(g.has_value()) << "the file lost its values:\n" << loaded.log;
        ASSERT_GE(*g, current) << "the file went back to an older generation";
        ASSERT_LE(*g, started) << "the file holds a generation that was never written";
        ASSERT_EQ(loaded.values, valuesFor(*g, "A")) << "the file mixes generations";
        if (*g < started) ++midFlush;
        current = *g;
    }
    std::printf("kills survived: %d (%d while a flush of newer values was under way); file at generation %d\n", kKills,
                midFlush, current);
    // Kills that never hit a flush would prove nothing.
    EXPECT_GT(midFlush, kKills / 100);
}

// Reads the file as a second app would, straight from disk: it must always be
// one whole file in the store's format, every value of one generation.
std::optional<std::string> tornReason(const std::string& text, std::map<std::string, std::string>& values) {
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    if (!root) return "not whole JSON (" + std::string(error.text) + "), " + std::to_string(text.size()) + " bytes";
    values.clear();
    const char* key;
    json_t* entry;
    json_object_foreach(root, key, entry) {
        const char* type = json_string_value(json_object_get(entry, "type"));
        json_t* value = json_object_get(entry, "value");
        if (!type || !value) continue;
        std::string text;
        if (json_is_integer(value))
            text = std::to_string(json_integer_value(value));
        else if (json_is_boolean(value))
            text = json_is_true(value) ? "true" : "false";
        else if (json_is_string(value))
            text = json_string_value(value);
        values[key] = std::string(type) + " " + text;
    }
    json_decref(root);
    std::optional<int> g = generationOf(values);
    if (!g) return std::string("no generation in it");
    if (values != valuesFor(*g, writerOf(values))) return "values of more than one generation";
    return std::nullopt;
}

// Depends on the store holding a lock on its directory: today the second
// process writes as well, and each truncates the other's temporary file.
TEST(StoreTwoProcessesTest, TheSecondIsRefusedAndNoReadSeesATornFile) {
    const runner::TempDir dir("attack-store");
    ASSERT_FALSE(dir.path().empty());
    const std::string path = (dir.path() / "settings.json").string();

    // The first process writes odd generations, the second even ones.
    Child first = startWriter(path, 1, "A", 2, 1000000);
    ASSERT_TRUE(awaitReady(first.fromChild));
    Child second = startWriter(path, 2, "B", 2, 400);
    std::string firstReport, secondReport;
    ASSERT_TRUE(awaitReady(second.fromChild, &secondReport));

    // Reads go on while the second process runs, and for a while after as
    // the first goes on writing.
    constexpr int kMinReads = 3000;
    int reads = 0, torn = 0, fromSecond = 0;
    std::string firstTorn;
    // Both report every generation; read as they go so neither blocks.
    fcntl(first.fromChild, F_SETFL, O_NONBLOCK);
    fcntl(second.fromChild, F_SETFL, O_NONBLOCK);
    for (bool secondDone = false; !secondDone || reads < kMinReads;) {
        int status = 0;
        if (!secondDone && ::waitpid(second.pid, &status, WNOHANG) == second.pid) {
            secondDone = true;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process did not end cleanly";
            drain(second.fromChild, secondReport);
        }
        drain(first.fromChild, firstReport);
        drain(second.fromChild, secondReport);
        std::ifstream in(path, std::ios::binary);
        if (!in) continue; // not written yet
        std::ostringstream text;
        text << in.rdbuf();
        ++reads;
        std::map<std::string, std::string> values;
        if (auto reason = tornReason(text.str(), values)) {
            if (torn++ == 0) firstTorn = *reason;
        } else if (writerOf(values) == "B") {
            ++fromSecond;
        }
    }
    ::close(second.toChild);
    ::close(second.fromChild);
    ::close(first.toChild); // stop
    fcntl(first.fromChild, F_SETFL, 0);
    firstReport += readAll(first.fromChild);
    int firstStatus = reap(first.pid);
    ::close(first.fromChild);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);

    // The second process's first log lines say how it took the refusal.
    std::string secondLog;
    int logLines = 0;
    std::istringstream lines(secondReport);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("log ", 0) != 0 && line.rfind("platform-log ", 0) != 0) continue;
        if (++logLines <= 4) secondLog += "  " + line + "\n";
    }
    if (logLines > 4) secondLog += "  (" + std::to_string(logLines - 4) + " more)\n";
    std::printf("two processes: %d reads, %d torn, %d with the second's values; the second logged:\n%s", reads, torn,
                fromSecond, secondLog.c_str());

    EXPECT_EQ(torn, 0) << "[never-torn] " << torn << " of " << reads << " reads saw a torn file, first: " << firstTorn;
    EXPECT_EQ(fromSecond, 0) << "[second-refused] the second process's values reached the file in " << fromSecond
                             << " of " << reads << " reads";
    Loaded last = loadInChild(path);
    ASSERT_TRUE(last.ok) << last.log;
    EXPECT_EQ(writerOf(last.values), "A") << "[second-refused] the file ends with the second process's values";
    std::optional<int> g = generationOf(last.values);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(last.values, valuesFor(*g, "A")) << "[never-torn]";
    EXPECT_EQ(*g, highestStarted(firstReport, 0)) << "the first process's last flush is not on disk";
}

} // namespace
