// A seeded round of the germs and the sewing game through the headless
// runner, from the splash over the title and the map to the result, each
// touch decided from the scene's dump as a quick child would play it; and a
// round of each left alone after the level opens.

#include "game/care/RunnerSession.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using caretest::DumpNode;
using caretest::RunnerSession;

std::string point(float x, float y) {
    std::ostringstream out;
    out << x << " " << y;
    return out.str();
}

const DumpNode* find(const std::vector<DumpNode>& nodes, const std::function<bool(const DumpNode&)>& match) {
    for (const DumpNode& node : nodes)
        if (match(node)) return &node;
    return nullptr;
}

const DumpNode* withImage(const std::vector<DumpNode>& nodes, const std::string& image) {
    return find(nodes, [&](const DumpNode& n) { return n.content == image; });
}

// Steps in tenths of a second until a line holds `text`.
bool waitFor(RunnerSession& session, const std::string& text, double maxSeconds) {
    for (double waited = 0; waited < maxSeconds; waited += 0.1)
        for (const std::string& line : session.send("wait 0.1"))
            if (line.find(text) != std::string::npos) return true;
    return false;
}

// Steps a frame at a time until `ready` holds for the dump (at most `maxFrames`).
std::vector<DumpNode> frameUntil(RunnerSession& session, const std::function<bool(const std::vector<DumpNode>&)>& ready,
                                 int maxFrames = 300) {
    std::vector<DumpNode> nodes = session.dump();
    for (int frames = 0; !ready(nodes) && frames < maxFrames; ++frames) {
        session.send("frames 1");
        nodes = session.dump();
    }
    EXPECT_TRUE(ready(nodes)) << "waited " << maxFrames << " frames";
    return nodes;
}

struct RoundResult {
    std::string verdict; // the visible result label
    int score = -1;      // from the pop-up's "Score : N"
    std::map<std::string, std::string> stored;
};

class CareRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "care-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A runner with `completed` levels done, past the splash and the title,
    // the level map on screen.
    std::unique_ptr<RunnerSession> startAtMap(int seed, int completed) {
        auto session = std::make_unique<RunnerSession>(GRUBBLESTOMPS_SIM_PROGRAM, m_dir / "data", seed);
        session->send({"store-set Game_Level int " + std::to_string(completed), "wait 0.5", "tap 398 177", // splash
                       "wait 5", "tap 434 300",                                                            // Play
                       "wait 4"});
        return session;
    }

    // Taps the level's point on the map and waits for the game's Go.
    static void openLevel(RunnerSession& session, int level) {
        const std::vector<DumpNode> map = session.dump();
        const DumpNode* item =
            find(map, [&](const DumpNode& n) { return n.type == "MenuItemImage" && n.tag == 1000 + level; });
        ASSERT_NE(item, nullptr) << "level " << level;
        session.send("tap " + point(item->screenX, item->screenY));
        ASSERT_TRUE(waitFor(session, "\"Go.m4a\"", 12.0)) << session.log.substr(session.log.size() - 3000);
    }

    static RoundResult readResult(RunnerSession& session) {
        RoundResult result;
        for (const DumpNode& node : session.dump()) {
            if (node.type != "Label" || !node.visible) continue;
            if (node.content == "Level Completed" || node.content == "Level Failed") result.verdict = node.content;
            if (node.content.rfind("Score : ", 0) == 0) result.score = std::stoi(node.content.substr(8));
        }
        for (const std::string& line : session.send("store")) {
            std::istringstream in(line);
            std::string key, type, value;
            if (in >> key >> type >> value) result.stored[key] = value;
        }
        return result;
    }

    fs::path m_dir;
};

// --- Germs ---------------------------------------------------------------------------

bool isGerm(const DumpNode& node) {
    static const std::regex kGerm("Germs\\d_Char\\.png");
    return std::regex_match(node.content, kGerm);
}

void playGerms(RunnerSession& session) {
    // Tap each germ while it shows, looking again every tenth of a second.
    for (int looks = 0; looks < 300; ++looks) {
        bool anyLeft = false;
        std::vector<std::string> taps;
        for (const DumpNode& node : session.dump()) {
            if (!isGerm(node) || node.opacity != 255) continue;
            anyLeft = true;
            if (node.scaleX >= 0.8f && node.scaleY >= 0.8f) taps.push_back("tap " + point(node.screenX, node.screenY));
        }
        if (!anyLeft) break;
        taps.push_back("wait 0.1");
        session.send(taps);
    }

    // The towel comes in: rub it over the dust until it is gone.
    session.send("wait 0.6");
    std::vector<DumpNode> nodes = session.dump();
    const DumpNode* towel = withImage(nodes, "Germs_Towel_Move.png");
    const DumpNode* dust = withImage(nodes, "Germs_Char1_Dust_Cloth.png");
    ASSERT_NE(towel, nullptr);
    ASSERT_NE(dust, nullptr);
    // The towel hangs from the finger (anchor (0.3, 1)): take it by its top.
    std::vector<std::string> rub = {"down " + point(towel->screenX, towel->screenY - 40)};
    for (int i = 0; i < 90; ++i) {
        rub.push_back("move " + point(dust->screenX + (i % 2 ? 20.0f : -20.0f), dust->screenY + 50));
        rub.push_back("frames 1");
    }
    rub.push_back("up " + point(dust->screenX, dust->screenY + 50));
    session.send(rub);
    nodes = session.dump();
    ASSERT_EQ(withImage(nodes, "Germs_Char1_Dust_Cloth.png")->opacity, 0);

    // The spray comes in: hold it and move it about for a little over 3 s.
    session.send("wait 1.1");
    nodes = session.dump();
    const DumpNode* spray = withImage(nodes, "Germs_Spray_Move.png");
    ASSERT_NE(spray, nullptr);
    std::vector<std::string> hold = {"down " + point(spray->screenX, spray->screenY)};
    for (int i = 0; i < 200; ++i) {
        hold.push_back("move " + point(300.0f + 5.0f * static_cast<float>(i % 20), 500));
        hold.push_back("frames 1");
    }
    hold.push_back("up 300 500");
    session.send(hold);
}

TEST_F(CareRunnerTest, GermsPlayedFromTheDumpReachThreeStars) {
    auto session = startAtMap(20242, 1);
    openLevel(*session, 2);
    playGerms(*session);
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

bool pickerBackdropShown(const std::vector<DumpNode>& nodes) {
    const DumpNode* item = withImage(nodes, "Sewing_Board_Bg.png");
    return item && nodes[static_cast<std::size_t>(item->parent)].visible;
}

void stitchAndPatch(RunnerSession& session, int sticker) {
    // The next torn spot, once the last picker's backdrop has gone.
    std::vector<DumpNode> nodes = frameUntil(session, [](const auto& n) { return !pickerBackdropShown(n); });
    const DumpNode* spot = find(nodes, [](const DumpNode& n) {
        return n.content == "SewingAnimation0.png" && n.visible && n.depth > 2; // in the girl's dress
    });
    ASSERT_NE(spot, nullptr);
    session.send({"tap " + point(spot->screenX, spot->screenY), "wait 0.5"});

    // Take the needle in the close-up and pass the five strokes' arrows in order.
    nodes = session.dump();
    const DumpNode* needle = withImage(nodes, "Needles.png");
    ASSERT_NE(needle, nullptr);
    session.send("down " + point(needle->screenX, needle->screenY));
    std::string last = point(needle->screenX, needle->screenY);
    for (int stroke = 1; stroke <= 5; ++stroke) {
        nodes = frameUntil(session, [](const auto& n) {
            int shown = 0;
            for (const DumpNode& node : n)
                shown += node.content == "Arrow_Hint.png" && node.visible;
            return shown == 5;
        });
        std::vector<std::string> swipe;
        for (const DumpNode& node : nodes) {
            if (node.content != "Arrow_Hint.png") continue;
            last = point(node.screenX, node.screenY);
            swipe.push_back("move " + last);
            swipe.push_back("frames 1");
        }
        session.send(swipe);
    }
    session.send("up " + last);

    // The picker pops up; tap the sticker once it has grown enough.
    const std::string thumbImage = "Sewing_Clothes" + std::to_string(sticker) + "_Thumb.png";
    const float grownEnough = sticker == 1 ? 0.95f : 0.3f;
    nodes = frameUntil(
        session,
        [&](const auto& n) {
            const DumpNode* thumb = withImage(n, thumbImage);
            return thumb && thumb->scaleX >= grownEnough;
        },
        400);
    const DumpNode* thumb = withImage(nodes, thumbImage);
    ASSERT_NE(thumb, nullptr);
    // Sticker 1's left part lies under the next-game button: its right part.
    session.send("tap " + point(thumb->screenX + (sticker == 1 ? 40.0f : 0.0f), thumb->screenY));
}

TEST_F(CareRunnerTest, SewingPlayedFromTheDumpReachesThreeStars) {
    auto session = startAtMap(20244, 3);
    openLevel(*session, 4);
    for (int sticker : {1, 6, 11, 16, 6})
        stitchAndPatch(*session, sticker);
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
