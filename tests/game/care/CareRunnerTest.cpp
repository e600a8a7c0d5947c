// A seeded round of the germs and the sewing game through the headless
// runner, from the splash over the title and the map to the result, each
// touch decided from the scene's dump as a quick child would play it; and a
// round of each left alone after the level opens.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <memory>

namespace fs = std::filesystem;

namespace {

using runner::DumpNode;
using runner::readResult;
using runner::RoundResult;
using runner::RunnerSession;

class CareRunnerTest : public runner::TempDirTest {
protected:
    // A runner with `completed` levels done, past the splash and the title,
    // the level map on screen.
    std::unique_ptr<RunnerSession> startAtMap(int seed, int completed) {
        auto session = std::make_unique<RunnerSession>(seed, m_dir / "data");
        EXPECT_TRUE(runner::startAtMap(*session, completed));
        return session;
    }

    // Taps the level's point on the map and waits for the game's Go.
    static void openLevel(RunnerSession& session, int level) {
        ASSERT_NE(runner::openLevel(session, level), "") << "level " << level;
        ASSERT_TRUE(runner::waitForGo(session, 12.0)) << session.log.substr(session.log.size() - 3000);
    }
};

// --- Germs ---------------------------------------------------------------------------

TEST_F(CareRunnerTest, GermsPlayedFromTheDumpReachThreeStars) {
    auto session = startAtMap(20242, 1);
    openLevel(*session, 2);
    runner::playGerms(*session);
    session->send("wait 3.5");
    RoundResult result = readResult(*session);
    EXPECT_EQ(session->quit(), 0);

    EXPECT_NE(session->log.find("] scene Germs_PlayArea\n"), std::string::npos);
    EXPECT_NE(session->log.find("\"Clean_Up_The_Dust_Please.m4a\""), std::string::npos);
    EXPECT_NE(session->log.find("\"Use_The_Spray_For_Fresh_Smell.m4a\""), std::string::npos);
    // Nine germs, and both steps with more than 40 s left.
    EXPECT_EQ(result.score, 150);
    EXPECT_EQ(result.verdict, "Level Completed");
    EXPECT_EQ(result.stored["Game2_Star"], "3");
    EXPECT_EQ(result.stored["Game2_Score"], "150");
    EXPECT_EQ(result.stored["Game_Level"], "2");
    // The round ended early: the clock never ran out.
    EXPECT_EQ(session->log.find("\"Lets_See_Who_Is_The_Best.m4a\""), std::string::npos);
}

// --- Sewing --------------------------------------------------------------------------

TEST_F(CareRunnerTest, SewingPlayedFromTheDumpReachesThreeStars) {
    auto session = startAtMap(20244, 3);
    openLevel(*session, 4);
    runner::playSewing(*session);
    const std::vector<DumpNode> patched = session->dump();
    session->send("wait 3.2");
    RoundResult result = readResult(*session);
    EXPECT_EQ(session->quit(), 0);

    int patches = 0;
    for (const DumpNode& node : patched)
        patches += node.visible && node.content.find("_Char.png") != std::string::npos &&
                   node.content.rfind("Sewing_Clothes", 0) == 0;
    EXPECT_EQ(patches, 5);
    EXPECT_NE(session->log.find("\"Wow_Its_Looking_Great.m4a\""), std::string::npos);
    // Five spots with more than 60 s left each, the last sticker with 60 s or more.
    EXPECT_EQ(result.score, 250);
    EXPECT_EQ(result.verdict, "Level Completed");
    EXPECT_EQ(result.stored["Game4_Star"], "3");
    EXPECT_EQ(result.stored["Game4_Score"], "250");
    EXPECT_EQ(result.stored["Game_Level"], "4");
}

// --- Left alone ------------------------------------------------------------------------

TEST_F(CareRunnerTest, LeftAloneEitherGameEndsAtTimeUpWithNoStar) {
    const struct {
        const char* scene;
        int level;
        const char* roundSeconds;
    } games[] = {{"Germs_PlayArea", 2, "61"}, {"Sewing_PlayArea", 4, "91"}};
    for (const auto& game : games) {
        SCOPED_TRACE(game.scene);
        auto session = startAtMap(7, game.level - 1);
        openLevel(*session, game.level);
        session->send({std::string("wait ") + game.roundSeconds, "wait 3.2"});
        RoundResult result = readResult(*session);
        EXPECT_EQ(session->quit(), 0);
        EXPECT_NE(session->log.find(std::string("] scene ") + game.scene + "\n"), std::string::npos);
        EXPECT_NE(session->log.find("\"Lets_See_Who_Is_The_Best.m4a\""), std::string::npos);
        EXPECT_EQ(result.verdict, "Level Failed");
        EXPECT_EQ(result.score, 0);
        const std::string level = std::to_string(game.level);
        EXPECT_EQ(result.stored.count("Game" + level + "_Star"), 0u);
        EXPECT_EQ(result.stored["Game_Level"], std::to_string(game.level - 1));
        std::error_code ec;
        fs::remove_all(m_dir / "data", ec);
    }
}

} // namespace
