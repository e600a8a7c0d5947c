// A full seeded round of each sport through the headless runner: from the
// splash over the title and the map to the level, the StarterBall, a minute
// of taps over the field, the result and the stored keys.

#include "hosts/SimRunnerSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Round {
    const char* className;
    int level;
    // The level's point on the screen once the map has glided to it.
    int levelX;
    int levelY;
    // Where the StarterBall lands.
    int starterX;
    int starterY;
};

const Round kRounds[] = {
    {"Rugby_PlayArea", 1, 224, 156, 630, 430},
    {"Tennis_PlayArea", 9, 510, 390, 384, 450},
    {"FootBall_PlayArea", 17, 263, 570, 630, 430},
    {"BasketBall_PlayArea", 25, 500, 575, 630, 430},
};

// Names the round in test output.
void PrintTo(const Round& round, std::ostream* out) {
    *out << round.className;
}

// Taps one point a frame along two rows across the lower field, where the
// throws come down, for `seconds`; clear of the throwers and the buttons.
std::string fieldTaps(double seconds) {
    std::string out;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        int column = i % 9;
        int row = (i / 9) % 2;
        out += "tap " + std::to_string(60 + 80 * column) + " " + std::to_string(row ? 180 : 300) + "\n";
    }
    return out;
}

std::string roundScript(const Round& round) {
    std::ostringstream s;
    s << "store-set Game_Level int " << round.level - 1 << "\n";
    s << "wait 0.5\ntap 398 177\n"; // the splash's play picture
    s << "wait 5\ntap 434 300\n";   // the title's Play button
    s << "wait 4\ntap " << round.levelX << " " << round.levelY << "\n";
    s << "wait 4.5\necho starter\ntap " << round.starterX << " " << round.starterY << "\n";
    s << "wait 4.1\necho play\n";
    s << fieldTaps(62.0);
    s << "wait 5\necho result\ndump\nstore\nquit\n";
    return s.str();
}

class SportsRunnerTest : public simtest::SimRoundTest, public ::testing::WithParamInterface<Round> {};

TEST_P(SportsRunnerTest, ASeededRoundRunsToItsResultAndStoresIt) {
    const Round& round = GetParam();
    const std::string out = run(roundScript(round), 20240 + round.level);
    const std::string level = std::to_string(round.level);

    ASSERT_NE(out.find(std::string("] scene ") + round.className + "\n"), std::string::npos) << out.substr(0, 4000);
    std::size_t play = out.find("] echo play\n");
    std::size_t result = out.find("] echo result\n");
    ASSERT_NE(play, std::string::npos);
    ASSERT_NE(result, std::string::npos);
    // The countdown ran out before the taps; the round ended at time-up.
    const std::string beforePlay = out.substr(0, play);
    EXPECT_NE(beforePlay.find("\"Whistel.m4a\""), std::string::npos) << "the StarterBall was not tapped";
    EXPECT_NE(out.find("\"Lets_See_Who_Is_The_Best.m4a\"", play), std::string::npos);

    // The pop-up's score, then the stored keys.
    std::smatch match;
    const std::string tail = out.substr(result);
    ASSERT_TRUE(std::regex_search(tail, match, std::regex("\"Score : (\\d+)\""))) << tail.substr(0, 2000);
    const int score = std::stoi(match[1]);
    EXPECT_GT(score, 0) << "a minute of taps hit nothing";
    const int stars = score >= 250 ? 3 : score >= 120 ? 2 : score >= 60 ? 1 : 0;

    std::map<std::string, std::string> stored = simtest::storedIntegers(tail);
    EXPECT_EQ(stored["Game" + level + "_Score"], std::to_string(score));
    if (stars > 0)
        EXPECT_EQ(stored["Game" + level + "_Star"], std::to_string(stars));
    else
        EXPECT_EQ(stored.count("Game" + level + "_Star"), 0u);
    EXPECT_EQ(stored["Game_Level"], std::to_string(stars > 0 ? round.level : round.level - 1));
    EXPECT_NE(tail.find(stars > 0 ? "\"Level Completed\"" : "\"Level Failed\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sports, SportsRunnerTest, ::testing::ValuesIn(kRounds),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.className;
                             return name.substr(0, name.find('_'));
                         });

} // namespace
