// Memory of the headless runner on a tour of every level with drawing: each
// level is opened from the map and left with the back key, and every scene on
// the way is drawn (a shot), so its images are decoded and handed to the
// renderer. The runner is driven line by line through a pipe and its resident
// memory read after each visit.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false; // the sanitizer's shadow and quarantine dwarf the game
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

constexpr long kPeakLimitKilobytes = 100 * 1024;
// How much the second half of the run may sit above the first.
constexpr long kFlatMarginKilobytes = 6 * 1024;

struct LevelPoint {
    int x, y; // map space
};
// Where each level sits on the map (its picture scrolls under the screen).
constexpr std::array<LevelPoint, 32> kLevelPoints = {{
    {224, 156},  {414, 146},  {579, 236},  {621, 420},  {431, 525},  {246, 603},  {99, 713},   {165, 865},
    {510, 990},  {144, 1238}, {144, 1378}, {271, 1447}, {419, 1482}, {553, 1524}, {651, 1606}, {656, 1733},
    {263, 1870}, {582, 2159}, {621, 2294}, {468, 2370}, {314, 2434}, {172, 2508}, {91, 2614},  {168, 2737},
    {500, 2775}, {135, 3050}, {203, 3186}, {386, 3250}, {548, 3327}, {674, 3441}, {573, 3593}, {469, 3710},
}};

// Where the map glides to for a number of completed levels, and how long it takes.
struct Glide {
    int upToCompleted;
    double seconds;
    int scrollY;
};
constexpr std::array<Glide, 6> kGlides = {
    {{6, 2.0, 0}, {12, 1.8, -600}, {16, 1.6, -1300}, {20, 1.4, -1700}, {24, 1.4, -2200}, {32, 1.0, -2960}}};

const Glide& glideFor(int completed) {
    for (const Glide& g : kGlides)
        if (completed <= g.upToCompleted) return g;
    return kGlides.back();
}

// From the map showing `level` as its newest open level, into the level and
// back; the map it returns to shows `nextLevel`.
std::string visitScript(int level, int nextLevel, int visit) {
    const Glide& glide = glideFor(level - 1);
    const LevelPoint& point = kLevelPoints[level - 1];
    std::ostringstream s;
    s << "wait " << glide.seconds + 0.1 << "\nshot /dev/null\n";
    s << "tap " << point.x << " " << point.y + glide.scrollY << "\n";
    s << "wait 2.1\nshot /dev/null\nwait 1.05\n";
    s << "store-set Game_Level int " << nextLevel - 1 << "\n";
    s << "back\nframes 1\necho visit " << visit << "\n";
    return s.str();
}

long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// The runner reading its script from a pipe.
class PipedRunner {
public:
    explicit PipedRunner(const fs::path& dataDir) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[1]);
            close(fromChild[0]);
            execl(GRUBBLESTOMPS_SIM_PROGRAM, GRUBBLESTOMPS_SIM_PROGRAM, "--seed", "1", "--data-dir", dataDir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
    }
    ~PipedRunner() {
        if (m_in) std::fclose(m_in);
        if (m_out) std::fclose(m_out);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    bool started() const { return m_pid > 0 && m_in && m_out; }
    pid_t pid() const { return m_pid; }

    // Sends the lines and returns the output up to and including the line
    // that ends with `untilLine` (empty when the runner stopped first).
    std::string send(const std::string& lines, const std::string& untilLine) {
        std::fputs(lines.c_str(), m_in);
        std::fflush(m_in);
        std::string out;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, m_out)) {
            out += buffer;
            std::string line(buffer);
            if (line.size() >= untilLine.size() + 1 &&
                line.compare(line.size() - untilLine.size() - 1, untilLine.size(), untilLine) == 0)
                return out;
        }
        return {};
    }
    void finish() {
        std::fputs("quit\n", m_in);
        std::fclose(m_in);
        m_in = nullptr;
    }

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
};

TEST(MemoryTourTest, EveryLevelWithDrawingStaysUnderTheLimitAndFlatOverAHundredSceneChanges) {
    std::string pattern = (fs::temp_directory_path() / "hosts-memory-tour-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        PipedRunner runner(dir / "data");
        ASSERT_TRUE(runner.started());
        const std::string intro = "store-set Game_Level int 0\nwait 0.5\ntap 398 177\nwait 5\ntap 434 300\n"
                                  "frames 2\necho on the map\n";
        const std::string introOut = runner.send(intro, "] echo on the map");
        ASSERT_NE(introOut.find("] scene GP_Map\n"), std::string::npos) << introOut;

        // Every level once, then the first ones again: 100 scene changes from
        // the first map on.
        constexpr int kVisits = 50;
        std::vector<long> residentKilobytes;
        for (int visit = 1; visit <= kVisits; ++visit) {
            const int level = (visit - 1) % 32 + 1;
            const int nextLevel = visit % 32 + 1;
            const std::string out =
                runner.send(visitScript(level, nextLevel, visit), "] echo visit " + std::to_string(visit));
            ASSERT_NE(out.find("_PlayArea\n"), std::string::npos) << "level " << level << " did not open:\n" << out;
            ASSERT_NE(out.find("] scene GP_Map\n"), std::string::npos) << "level " << level << " was not left";
            residentKilobytes.push_back(statusKilobytes(runner.pid(), "VmRSS"));
        }
        const long peak = statusKilobytes(runner.pid(), "VmHWM");
        runner.finish();

        const long firstTour = *std::max_element(residentKilobytes.begin(), residentKilobytes.begin() + 32);
        const long afterwards = *std::max_element(residentKilobytes.begin() + 32, residentKilobytes.end());
        std::cout << "memory tour: peak " << peak / 1024 << " MB; most resident after a visit: " << firstTour / 1024
                  << " MB over the 32 levels, " << afterwards / 1024 << " MB over the 18 visits after them\n";
        RecordProperty("peak_kilobytes", std::to_string(peak));
        if (kMemoryIsMeasurable) {
            EXPECT_LT(peak, kPeakLimitKilobytes);
            EXPECT_LE(afterwards, firstTour + kFlatMarginKilobytes);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
