// What a child's touches meet in the four clothes-care games, through the
// headless runner: taps again and again while a tool slides, a tool taken
// again while it slides home, a tool let go outside the view or held when the
// clock runs out, and a touch the phone cancels in the middle of a drag. Each
// tool must come to rest where the game puts it.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using runner::Dump;
using runner::DumpNode;
using runner::point;
using runner::RunnerSession;

constexpr const char* kTimeUpVoice = "\"Lets_See_Who_Is_The_Best.m4a\"";

class CareTouchRunnerTest : public runner::TempDirTest {
protected:
    // The level's game after its Go.
    std::unique_ptr<RunnerSession> openAtGo(int seed, int level) {
        auto session = std::make_unique<RunnerSession>(seed, m_dir / "data");
        EXPECT_TRUE(runner::startAtMap(*session, level - 1));
        EXPECT_NE(runner::openLevel(*session, level), "") << "level " << level;
        EXPECT_TRUE(runner::waitForGo(*session, 12.0)) << session->log.substr(session->log.size() - 3000);
        return session;
    }

    static const DumpNode& one(const Dump& nodes, const std::string& image) {
        const DumpNode* node = runner::withImage(nodes, image);
        if (!node) throw std::runtime_error("no " + image + " in the dump");
        return *node;
    }

    // The node is at (x, y) and no action moves it any more.
    static void expectAtRest(const DumpNode& node, float x, float y) {
        EXPECT_NEAR(node.x, x, 0.5) << node.content;
        EXPECT_NEAR(node.y, y, 0.5) << node.content;
        EXPECT_EQ(node.actions, 0) << node.content;
    }

    // A finger held down through the end of the round, then the result's
    // first second.
    static void holdThroughTimeUp(RunnerSession& session) {
        ASSERT_TRUE(runner::waitFor(session, kTimeUpVoice, 150));
        session.send("wait 1");
    }
};

// --- Germs -------------------------------------------------------------------------------

TEST_F(CareTouchRunnerTest, GermsSprayComesInToItsPlaceThroughTapsEveryFiftiethOfASecond) {
    auto session = openAtGo(31, 2);
    runner::killGerms(*session);
    // The lift that clears the dust starts the spray's move-in; every later
    // touch end starts it again.
    runner::rubDust(*session);
    session->send(runner::tapsEvery(600, 120, 1.5));
    session->send("wait 1.2");
    const Dump nodes = session->dump();
    expectAtRest(one(nodes, "Germs_Spray_Move.png"), 100, 200);
    expectAtRest(one(nodes, "Germs_Towel_Move.png"), -100, 200);
    EXPECT_EQ(session->quit(), 0);
}

TEST_F(CareTouchRunnerTest, GermsTapExactlyOnAShrunkGermKillsNothing) {
    auto session = openAtGo(32, 2);
    // Every germ starts shrunk to nothing and waits before it grows.
    const Dump nodes = runner::frameUntil(*session, [](const Dump& n) {
        return runner::findNode(n, [](const DumpNode& g) {
                   return runner::imageNumber(g.content, "Germs", "_Char.png") && g.scaleX == 0 && g.scaleY == 0;
               }) != nullptr;
    });
    const DumpNode* germ = runner::findNode(nodes, [](const DumpNode& g) {
        return runner::imageNumber(g.content, "Germs", "_Char.png") && g.scaleX == 0 && g.scaleY == 0;
    });
    ASSERT_NE(germ, nullptr);
    const std::size_t before = session->log.size();
    session->send({"tap " + point(germ->screenX, germ->screenY), "frames 1"});
    EXPECT_EQ(session->log.find("\"Germs_Kill.m4a\"", before), std::string::npos) << session->log.substr(before);
    const Dump after = session->dump();
    for (const DumpNode& node : after) {
        if (node.x == germ->x && node.y == germ->y && node.content == germ->content) {
            EXPECT_EQ(node.opacity, 255);
        }
    }
    EXPECT_EQ(session->quit(), 0);
}

TEST_F(CareTouchRunnerTest, GermsSprayHeldAtTimeUpGoesHomeWithItsMistOff) {
    auto session = openAtGo(33, 2);
    runner::killGerms(*session);
    runner::rubDust(*session);
    session->send("wait 1.1");
    const DumpNode spray = one(session->dump(), "Germs_Spray_Move.png");
    session->send({"down " + point(spray.screenX, spray.screenY), "frames 1", "move 300 500", "frames 1"});
    holdThroughTimeUp(*session);
    const Dump nodes = session->dump();
    expectAtRest(one(nodes, "Germs_Spray_Move.png"), 100, 200);
    const DumpNode* mist = runner::withImage(nodes, "Germs_Spray_Particals.plist");
    ASSERT_NE(mist, nullptr);
    EXPECT_FALSE(mist->visible);
    // Held short of the flowers' 3 s, and let go by the clock, not a finger:
    // the spray step stays undone.
    session->send("wait 3");
    EXPECT_EQ(runner::readResult(*session).verdict, "Level Failed");
    EXPECT_EQ(session->quit(), 0);
}

TEST_F(CareTouchRunnerTest, GermsTowelDragCancelledGoesBackAsALiftSendsIt) {
    auto session = openAtGo(34, 2);
    runner::killGerms(*session);
    session->send("wait 0.6");
    Dump nodes = session->dump();
    const DumpNode towel = one(nodes, "Germs_Towel_Move.png");
    const DumpNode dust = one(nodes, "Germs_Char1_Dust_Cloth.png");
    session->send(runner::cancelledDrag(towel.screenX, towel.screenY - 40, dust.screenX, dust.screenY + 50));
    session->send("wait 0.6");
    nodes = session->dump();
    const DumpNode& rested = one(nodes, "Germs_Towel_Move.png");
    // The wiggle stops at whatever angle it had; only the move home is left.
    EXPECT_NEAR(rested.x, 100, 0.5);
    EXPECT_NEAR(rested.y, 200, 0.5);
    EXPECT_EQ(rested.actions, 0);
    EXPECT_NE(session->log.find("audio effect stop-all"), std::string::npos);
    EXPECT_EQ(session->quit(), 0);
}

// --- Ironing -----------------------------------------------------------------------------

class IronTouchRunnerTest : public CareTouchRunnerTest {
protected:
    // The garments are the layer's children tagged 1001 to 4003.
    static const DumpNode* garmentTagged(const Dump& nodes, int tag) {
        return runner::findNode(nodes, [&](const DumpNode& n) { return n.depth == 2 && n.tag == tag; });
    }
    // The garment tagged `tag` lies still on the pile.
    static void expectOnPile(RunnerSession& session, int tag) {
        const Dump nodes = session.dump();
        const DumpNode* garment = garmentTagged(nodes, tag);
        ASSERT_NE(garment, nullptr);
        expectAtRest(*garment, 170, 125);
    }
    // The top garment of the pile, at the pile basket's point.
    static const DumpNode* topOfPile(const Dump& nodes) {
        const DumpNode* top = nullptr;
        for (const DumpNode& n : nodes)
            if (n.depth == 2 && n.tag > 1000 && n.tag < 5000 && n.x == 170 && n.y == 125 && n.scaleX != 0 &&
                (!top || n.z > top->z))
                top = &n;
        return top;
    }
};

TEST_F(IronTouchRunnerTest, GarmentTakenAgainWhileItSlidesBackOrCancelledRestsOnThePile) {
    auto session = openAtGo(41, 5);
    session->send("wait 0.5");
    const Dump atStart = session->dump();
    const DumpNode* top = topOfPile(atStart);
    ASSERT_NE(top, nullptr);
    const int tag = top->tag;
    // Dropped beside the board: it slides back; taken again within 0.1 s.
    session->send({"drag 170 125 300 300 0.3", "frames 5", "down 170 125", "frames 1", "move 250 250", "frames 1",
                   "move 300 300", "wait 0.5"});
    const Dump holding = session->dump();
    const DumpNode* held = garmentTagged(holding, tag);
    ASSERT_NE(held, nullptr);
    expectAtRest(*held, 300, 300);
    session->send(std::vector<std::string>{"up 300 300", "wait 0.5"});
    expectOnPile(*session, tag);

    // Taps on the pile every 0.05 s while it slides back each time.
    session->send("drag 170 125 300 300 0.3");
    session->send(runner::tapsEvery(170, 125, 1.0));
    session->send("wait 0.5");
    expectOnPile(*session, tag);

    // A drag the phone cancels ends as a lift: back to the pile.
    session->send(runner::cancelledDrag(170, 125, 300, 300));
    session->send("wait 0.5");
    expectOnPile(*session, tag);
    EXPECT_EQ(session->quit(), 0);
}

TEST_F(IronTouchRunnerTest, SprayHeldAtTimeUpGoesHomeWithItsMistOff) {
    auto session = openAtGo(43, 5);
    session->send("wait 0.5");
    Dump nodes = session->dump();
    // A garment on the board, then the spray taken and held over it.
    auto boxes = runner::allWithImage(nodes, "Hand_Hint.png", 0);
    ASSERT_EQ(boxes.size(), 2u);
    const DumpNode board = *boxes[1];
    const DumpNode spray = one(nodes, "Iron_Spray_Move.png");
    session->send(std::vector<std::string>{"drag 170 125 " + point(board.x, board.y) + " 0.3", "frames 20"});
    session->send({"down " + point(spray.x, spray.y), "frames 1", "move " + point(board.x, board.y), "frames 1"});
    holdThroughTimeUp(*session);
    nodes = session->dump();
    expectAtRest(one(nodes, "Iron_Spray_Move.png"), 250, 830);
    for (const DumpNode& n : nodes) {
        if (n.content.find("Spray") != std::string::npos && n.content.find(".plist") != std::string::npos) {
            EXPECT_FALSE(n.visible) << n.content;
        }
    }
    EXPECT_EQ(session->quit(), 0);
}

TEST_F(IronTouchRunnerTest, IronAndItsBoxTakenAgainWhileTheySlideHomeOrHeldAtTimeUpComeToRestTogether) {
    auto session = openAtGo(47, 5);
    session->send("wait 0.5");
    Dump nodes = session->dump();
    // The two hidden hands at z 0 are the iron's box (built first) and the board's.
    const auto ironBox = [](const Dump& n) { return *runner::allWithImage(n, "Hand_Hint.png", 0).at(0); };
    const DumpNode board = *runner::allWithImage(nodes, "Hand_Hint.png", 0).at(1);
    session->send(std::vector<std::string>{"drag 170 125 " + point(board.x, board.y) + " 0.3", "frames 20"});
    runner::sprayTheBoard(*session);
    session->send("wait 0.5");
    const std::string onBoard = point(board.x, board.y);
    session->send({"down 500 830", "frames 1", "move 480 700", "frames 1", "move " + onBoard, "frames 1",
                   "up " + onBoard, "frames 4"});
    // Taken again where its box is, 0.07 s into the slide home.
    const DumpNode box = ironBox(session->dump());
    session->send({"down " + point(box.x, box.y), "frames 1", "move " + onBoard, "wait 0.5"});
    nodes = session->dump();
    expectAtRest(ironBox(nodes), board.x, board.y);
    expectAtRest(one(nodes, "Iron.png"), board.x, board.y);
    session->send({"up " + onBoard, "wait 0.5"});
    nodes = session->dump();
    expectAtRest(ironBox(nodes), 500, 830);
    expectAtRest(one(nodes, "Iron.png"), 500, 830);

    session->send({"down 500 830", "frames 1", "move 480 700", "frames 1", "move " + onBoard, "frames 1"});
    holdThroughTimeUp(*session);
    nodes = session->dump();
    expectAtRest(ironBox(nodes), 500, 830);
    expectAtRest(one(nodes, "Iron.png"), 500, 830);
    EXPECT_EQ(session->quit(), 0);
}

// --- Sewing ------------------------------------------------------------------------------

TEST_F(CareTouchRunnerTest, SewingNeedleTakenWhileItSlidesInAndLetGoBelowTheViewStaysWithinReach) {
    auto session = openAtGo(44, 4);
    Dump nodes = session->dump();
    const DumpNode* spot = runner::findNode(nodes, [](const DumpNode& n) {
        return n.content == "SewingAnimation0.png" && n.visible && n.depth > 2; // in the girl's dress
    });
    ASSERT_NE(spot, nullptr);
    // The close-up slides in from the right over 0.5 s; the needle is caught
    // once it is on the screen, still sliding.
    session->send({runner::tapAt(*spot), "frames 22"});
    const DumpNode needle = one(session->dump(), "Needles.png");
    ASSERT_LT(needle.screenX, 760);
    ASSERT_GT(needle.screenX, 440);
    session->send({"down " + point(needle.screenX, needle.screenY), "frames 1", "move 300 200", "frames 1",
                   "move 300 100", "wait 0.6"});
    nodes = session->dump();
    EXPECT_NEAR(one(nodes, "Needles.png").x, 300, 0.5);
    EXPECT_NEAR(one(nodes, "Needles.png").y, 100, 0.5);
    // Slid off the view onto the bar below it.
    session->send({"move 300 -60", "frames 1", "up 300 -60", "wait 0.5"});
    nodes = session->dump();
    const DumpNode& rested = one(nodes, "Needles.png");
    EXPECT_NEAR(rested.x, 300, 0.5);
    EXPECT_NEAR(rested.y, 0, 0.5);
    // It can be taken again there.
    session->send({"down 300 2", "frames 1", "move 320 150", "frames 1", "up 320 150", "frames 1"});
    nodes = session->dump();
    EXPECT_NEAR(one(nodes, "Needles.png").x, 320, 0.5);
    EXPECT_NEAR(one(nodes, "Needles.png").y, 150, 0.5);

    // A touch cancelled in the middle of a drag lets the needle go as a lift.
    session->send(runner::cancelledDrag(320, 150, 900, 500));
    session->send({"frames 1", "move 100 100", "frames 1"});
    nodes = session->dump();
    EXPECT_NEAR(one(nodes, "Needles.png").x, 768, 0.5);
    EXPECT_NEAR(one(nodes, "Needles.png").y, 500, 0.5);
    EXPECT_EQ(session->quit(), 0);
}

// --- Washing -----------------------------------------------------------------------------

class WashingTouchRunnerTest : public CareTouchRunnerTest {
protected:
    // The door opened, the scene as it then stands.
    Dump openDoor(RunnerSession& session) {
        session.send("wait 0.5");
        Dump nodes = session.dump();
        auto boxes = runner::allWithImage(nodes, "Hand_Hint.png", 0);
        EXPECT_EQ(boxes.size(), 2u);
        if (boxes.size() != 2u) return nodes;
        session.send({runner::tapAt(*boxes[0]), "frames 1"});
        return session.dump();
    }
    // The top garment in the basket: the highest z of those in play.
    static const DumpNode* topGarment(const Dump& nodes) {
        const DumpNode* top = nullptr;
        for (const DumpNode& n : nodes)
            if (n.depth == 2 && n.tag > 1000 && n.tag < 5000 && n.scaleX != 0 && (!top || n.z > top->z)) top = &n;
        return top;
    }
};

TEST_F(WashingTouchRunnerTest, GarmentCancelledTappedAtOrHeldAtTimeUpGoesHome) {
    auto session = openAtGo(45, 3);
    Dump nodes = openDoor(*session);
    const DumpNode basket = one(nodes, "Washing_Basket_Up.png");
    const DumpNode* top = topGarment(nodes);
    ASSERT_NE(top, nullptr);
    const DumpNode home = *top;
    const auto expectHome = [&](const char* what) {
        SCOPED_TRACE(what);
        const Dump now = session->dump();
        const DumpNode* garment =
            runner::findNode(now, [&](const DumpNode& n) { return n.depth == 2 && n.tag == home.tag; });
        ASSERT_NE(garment, nullptr);
        expectAtRest(*garment, home.x, home.y);
    };
    // Cancelled on the way to the drum, then the basket tapped every 0.05 s
    // while the garment slides home.
    session->send(runner::cancelledDrag(basket.x, basket.y, 600, 900));
    session->send(runner::tapsEvery(basket.x, basket.y, 1.0));
    session->send("wait 1.5");
    expectHome("cancel and taps");

    session->send({"down " + point(basket.x, basket.y), "frames 1", "move 600 900", "frames 1"});
    holdThroughTimeUp(*session);
    expectHome("time-up");
    EXPECT_EQ(session->quit(), 0);
}

} // namespace
