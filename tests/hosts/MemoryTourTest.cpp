// Memory of the headless runner on a tour of every level with drawing: each
// level is opened from the map and left with the back key, and every scene on
// the way is drawn (a shot), so its images are decoded and handed to the
// renderer. The runner is driven line by line through a pipe and its resident
// memory read after each visit.

#include "support/RunnerRound.h"
#include "support/RunnerSession.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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

// Into `level` from the map showing it as its newest open level, and back;
// the map it returns to shows `nextLevel`. The map and the level are drawn
// once each (a shot), so their images are decoded and handed to the renderer.
std::string visitLevel(runner::RunnerSession& session, int level, int nextLevel) {
    const std::size_t from = session.log.size();
    session.send("shot /dev/null");
    runner::openLevel(session, level);
    session.send({"shot /dev/null", "wait 1.05", "store-set Game_Level int " + std::to_string(nextLevel - 1), "back",
                  "frames 1"});
    return session.log.substr(from);
}

long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

class MemoryTourTest : public runner::TempDirTest {};

TEST_F(MemoryTourTest, EveryLevelWithDrawingStaysUnderTheLimitAndFlatOverAHundredSceneChanges) {
    runner::RunnerSession runner(1, m_dir / "data");
    ASSERT_TRUE(runner.ok());
    ASSERT_TRUE(runner::startAtMap(runner, 0)) << runner.log;

    // Every level once, then the first ones again: 100 scene changes from
    // the first map on.
    constexpr int kVisits = 50;
    std::vector<long> residentKilobytes;
    for (int visit = 1; visit <= kVisits; ++visit) {
        const int level = (visit - 1) % 32 + 1;
        const int nextLevel = visit % 32 + 1;
        const std::string out = visitLevel(runner, level, nextLevel);
        ASSERT_NE(out.find("_PlayArea\n"), std::string::npos) << "level " << level << " did not open:\n" << out;
        ASSERT_NE(out.find("] scene GP_Map\n"), std::string::npos) << "level " << level << " was not left";
        residentKilobytes.push_back(statusKilobytes(runner.pid(), "VmRSS"));
    }
    const long peak = statusKilobytes(runner.pid(), "VmHWM");
    runner.quit();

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

} // namespace
