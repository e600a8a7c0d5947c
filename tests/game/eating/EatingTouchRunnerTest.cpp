// What a child's touches meet in the two eating games and the dress-up
// game, through the headless runner: taps again and again while a food or a
// fruit slides back or a strip snaps to its end, two fingers lifting one
// frame apart, a fruit held when the clock runs out, and a touch the phone
// cancels in the middle of a drag. Each comes to rest where the game puts it.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using runner::Dump;
using runner::DumpNode;
using runner::RunnerSession;

class EatingTouchRunnerTest : public runner::TempDirTest {
protected:
    static bool openLevel(RunnerSession& session, int level, const std::string& className) {
        return runner::startAtMap(session, level - 1) && runner::openLevel(session, level) == className;
    }
    static void expectAtRest(const DumpNode& node, float x, float y) {
        EXPECT_NEAR(node.x, x, 0.5) << node.content;
        EXPECT_NEAR(node.y, y, 0.5) << node.content;
        EXPECT_EQ(node.actions, 0) << node.content;
    }
};

// --- Feeding game --------------------------------------------------------------------

constexpr float kPlateX = 434, kPlateY = 80;

// The food on the plate ("EG_FoodN_1_Anim.png" on the layer, shown).
const DumpNode* plateFood(const Dump& nodes) {
    return runner::findNode(nodes, [](const DumpNode& n) {
        return runner::imageNumber(n.content, "EG_Food", "_1_Anim.png") && n.visible && n.depth == 2;
    });
}

TEST_F(EatingTouchRunnerTest, FeedingPlateFoodComesBackToThePlateThroughGrabsCancelsAndTimeUp) {
    RunnerSession session(621, m_dir / "data");
    ASSERT_TRUE(openLevel(session, 6, "EatingFood_PlayArea"));
    // The tutorial's wished food tapped onto the plate.
    ASSERT_TRUE(runner::wishedFoodToPlate(session));
    Dump nodes = runner::frameUntil(
        session, [](const Dump& n) { return plateFood(n) && plateFood(n)->y == kPlateY && !plateFood(n)->actions; },
        600);
    ASSERT_NE(plateFood(nodes), nullptr);
    const auto expectOnPlate = [&](const char* what) {
        SCOPED_TRACE(what);
        session.send("wait 0.5");
        nodes = session.dump();
        ASSERT_NE(plateFood(nodes), nullptr);
        expectAtRest(*plateFood(nodes), kPlateX, kPlateY);
    };
    // Let go short of the mouth, then grabbed and lifted every 0.05 s while it slides back.
    session.send("drag 434 80 434 250 0.2");
    session.send(runner::tapsEvery(kPlateX, kPlateY + 60, 1.0));
    expectOnPlate("taps");

    // Cancelled halfway to the mouth: back onto the plate, as a lift sends it.
    session.send(runner::cancelledDrag(kPlateX, kPlateY, kPlateX, 250));
    expectOnPlate("cancel");

    // Fed, so the countdown runs; after Go the next wished food is held short
    // of the mouth until the clock runs out: back onto the plate.
    session.send("drag 434 130 434 430 0.3");
    ASSERT_TRUE(runner::waitForGo(session));
    ASSERT_TRUE(runner::wishedFoodToPlate(session));
    session.send({"wait 0.4", "down 434 130", "frames 1", "move 434 200", "frames 1", "move 434 250", "frames 1"});
    nodes = session.dump();
    ASSERT_NE(plateFood(nodes), nullptr);
    ASSERT_EQ(plateFood(nodes)->y, 250) << "the food was not taken";
    ASSERT_TRUE(runner::waitFor(session, "\"Lets_See_Who_Is_The_Best.m4a\"", 70));
    expectOnPlate("time-up");
    EXPECT_EQ(session.quit(), 0);
}

// --- Eating race ---------------------------------------------------------------------

constexpr float kBasketX = 635, kBasketY = 200;

// The child's fruit: a fruit part above the girl's (z 30 and up), shown.
const DumpNode* childFruit(const Dump& nodes) {
    return runner::findNode(nodes, [](const DumpNode& n) {
        return n.visible && n.z >= 30 && n.content.rfind("EC_Fruit", 0) == 0 &&
               n.content.find("_Part") != std::string::npos;
    });
}

TEST_F(EatingTouchRunnerTest, RaceFruitComesBackToTheBasketThroughTakesCancelsAndTimeUp) {
    RunnerSession session(721, m_dir / "data");
    ASSERT_TRUE(openLevel(session, 7, "EatingCompition_PlayArea"));
    runner::playRace(session, true);
    ASSERT_TRUE(runner::waitForGo(session));
    // Let go short of the plate, then taken and let go every 0.05 s while it slides back.
    session.send("drag 635 200 500 400 0.2");
    session.send(runner::tapsEvery(kBasketX, kBasketY, 1.0));
    const auto expectInBasket = [&](const char* what) {
        SCOPED_TRACE(what);
        session.send("wait 0.3");
        const Dump nodes = session.dump();
        const DumpNode* fruit = childFruit(nodes);
        ASSERT_NE(fruit, nullptr);
        expectAtRest(*fruit, kBasketX, kBasketY);
    };
    expectInBasket("taps");

    session.send(runner::cancelledDrag(kBasketX, kBasketY, 500, 400));
    expectInBasket("cancel");

    // Held off the plate when the clock runs out: back behind the basket.
    session.send({"down 635 200", "frames 1", "move 560 300", "frames 1", "move 500 400", "frames 1"});
    {
        const Dump held = session.dump();
        ASSERT_NE(childFruit(held), nullptr);
        ASSERT_EQ(childFruit(held)->x, 500) << "the fruit was not taken";
    }
    ASSERT_TRUE(runner::waitFor(session, "\"Lets_See_Who_Is_The_Best.m4a\"", 90));
    expectInBasket("time-up");
    EXPECT_EQ(session.quit(), 0);
}

// --- Dress-up ------------------------------------------------------------------------

// The dress row's menu (the strip on y 60) and its left-end point: the
// first thumb at the left end.
constexpr float kRowY = 60, kRowLeftEndX = 950;

const DumpNode* dressRow(const Dump& nodes) {
    return runner::findNode(nodes, [](const DumpNode& n) { return n.type == "YulScrollingMenu" && n.y == kRowY; });
}

TEST_F(EatingTouchRunnerTest, DressRowSnapsToItsEndOnceThroughLiftsAFrameApartTapsAndCancels) {
    RunnerSession session(1221, m_dir / "data");
    ASSERT_TRUE(openLevel(session, 12, "DressUp_PlayArea"));
    session.send("wait 1");
    ASSERT_NE(dressRow(session.dump()), nullptr);
    struct Case {
        const char* what;
        std::vector<std::string> touches;
    };
    const Case cases[] = {
        // Past the left end with one finger, a second one down on the
        // screen; the two lift one frame apart, each snapping the row back.
        {"two fingers",
         {"down 300 60", "frames 1", "move 400 60", "frames 1", "move 500 60", "down 384 600 1", "frames 1",
          "up 500 60", "frames 1", "up 384 600 1"}},
        // A swipe past the end, then a tap one frame later.
        {"swipe and tap", {"drag 300 60 500 60 0.2", "frames 1", "tap 384 600"}},
        // Taps every 0.05 s while the snap and a glide run.
        {"taps", {"drag 300 60 500 60 0.2"}},
        // Cancelled past the end: it snaps back as a lift.
        {"cancel", runner::cancelledDrag(300, kRowY, 500, kRowY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.send(c.touches);
        if (std::string(c.what) == "taps") session.send(runner::tapsEvery(384, 600, 0.5));
        session.send("wait 0.5");
        const Dump nodes = session.dump();
        const DumpNode* row = dressRow(nodes);
        ASSERT_NE(row, nullptr);
        expectAtRest(*row, kRowLeftEndX, kRowY);
    }
    EXPECT_EQ(session.quit(), 0);
}

} // namespace
