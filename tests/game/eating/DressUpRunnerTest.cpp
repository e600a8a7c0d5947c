// A full seeded dress-up round through the headless runner, played as a
// quick child would: from the splash over the title and the map to level 12
// (world 2, the higher thresholds 150 / 275 / 375), thumbs of every category
// tapped for 30 s with a drag along a strip on the way, then the result and
// the stored keys.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int kButtonX = 640;
constexpr int kButtonY[4] = {570, 450, 320, 195}; // Dress, Goggals, Cap, Shoes

std::string pressButton(int category) {
    return "tap " + std::to_string(kButtonX) + " " + std::to_string(kButtonY[category]) + "\nwait 0.3\n";
}

// Level 12 from the map, then ten put-ons in each category (the Dress strip
// first), a drag along the Dress strip and two more put-ons, then the result.
std::string playRound(runner::RunnerSession& session) {
    EXPECT_TRUE(runner::startAtMap(session, 11));
    EXPECT_EQ(runner::openLevel(session, 12), "DressUp_PlayArea");
    session.send("echo play");
    runner::playDressUp(session);
    // Back to the dresses: a quick drag to the left glides the row on by
    // three last steps, 500 + 3 × 500 / 30 = 550 in all, so thumbs 4 and 5
    // stand at 320 and 480.
    session.run(pressButton(0) + "drag 700 60 200 60 0.5\nwait 0.5\necho dragged\ndump\n");
    session.run("tap 320 60\nwait 0.25\ntap 480 60\nwait 0.25\n");
    session.run("wait 25\necho result\ndump\nstore\n");
    EXPECT_EQ(session.quit(), 0);
    return session.log;
}

class DressUpRunnerTest : public runner::TempDirTest {};

TEST_F(DressUpRunnerTest, QuickChildReachesThreeStarsInWorldTwo) {
    runner::RunnerSession session(20312, m_dir / "data");
    const std::string out = playRound(session);
    ASSERT_NE(out.find("] scene DressUp_PlayArea\n"), std::string::npos) << out.substr(0, 4000);
    const std::size_t play = out.find("] echo play\n");
    const std::size_t dragged = out.find("] echo dragged\n");
    const std::size_t result = out.find("] echo result\n");
    const std::size_t timeUp = out.find("\"Lets_See_Who_Is_The_Best.m4a\"");
    ASSERT_NE(play, std::string::npos);
    ASSERT_NE(dragged, std::string::npos);
    ASSERT_NE(result, std::string::npos);
    ASSERT_NE(timeUp, std::string::npos);
    // No countdown: the build names the first category itself.
    EXPECT_NE(out.substr(0, play).find("\"Cool_Dresses.m4a\""), std::string::npos);

    // Every tap put something on, each with its magic sound; none after time-up.
    auto count = [&](const std::string& text, std::size_t from, std::size_t to) {
        std::size_t n = 0;
        for (std::size_t at = out.find(text, from); at != std::string::npos && at < to; at = out.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"DressUp_Magical_", play, dragged), 40u);
    EXPECT_EQ(count("\"DressUp_Magical_", dragged, timeUp), 2u);
    EXPECT_EQ(count("\"DressUp_Magical_", timeUp, std::string::npos), 0u);
    // The drag left the Dress row glided on to x = 400, and thumbs 5 and 6 went on.
    const std::string afterDrag = out.substr(dragged, result - dragged);
    EXPECT_NE(afterDrag.find("YulScrollingMenu tag=-1 pos=(400,60) scale=1 rot=0 z=0 visible=true"), std::string::npos);
    EXPECT_NE(afterDrag.find("\"DressUp_Girl_Dress6.png\""), std::string::npos);

    // 42 put-ons: 420 points, three stars in world 2 (375 needed).
    const std::string tail = out.substr(result);
    EXPECT_NE(tail.find("\"Score : 420\""), std::string::npos) << tail.substr(0, 2000);
    EXPECT_NE(tail.find("\"Level Completed\""), std::string::npos);
    std::map<std::string, std::string> stored = runner::storedIntegers(tail);
    EXPECT_EQ(stored["Game12_Score"], "420");
    EXPECT_EQ(stored["Game12_Star"], "3");
    EXPECT_EQ(stored["Game_Level"], "12");
}

} // namespace

namespace {

// On a fresh game's map, where it first settles, a tap on level 8's point
// (locked) leaves the map on the screen: the fixed home button beside it at
// (120, 850) does not take it.
TEST_F(DressUpRunnerTest, LevelEightsPointIsNotTheHomeButtonAtTheMapsStart) {
    runner::RunnerSession session(8, m_dir / "data");
    ASSERT_TRUE(runner::startAtMap(session, 0));
    for (int i = 0; i < 40 && session.sceneLog().find("\"Gp_Map_Magical.m4a\"") == std::string_view::npos; ++i)
        session.send("frames 6");
    const runner::Dump map = session.dump();
    const runner::DumpNode* level8 = runner::findNode(map, [](const runner::DumpNode& n) {
        return n.type == "MenuItemImage" && n.tag == 1008 && n.content == "Map_Blank.png";
    });
    ASSERT_NE(level8, nullptr);
    ASSERT_NEAR(level8->screenX, 165, 1);
    ASSERT_NEAR(level8->screenY, 865, 1);
    const std::size_t before = session.log.size();
    session.send({runner::tapAt(*level8), "wait 2.5"});
    EXPECT_EQ(session.log.find("] scene ", before), std::string::npos) << session.log.substr(before);
    EXPECT_EQ(session.quit(), 0);
}

} // namespace
