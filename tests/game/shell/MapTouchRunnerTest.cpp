// What a child's touches meet on the level map, through the headless
// runner: taps every 0.05 s while the map glides to the newest level, then a
// drag the phone cancels. The map comes to rest where its glide puts it, and
// the cancelled drag leaves it where the finger left it, as a lift does.

#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

using runner::Dump;
using runner::DumpNode;
using runner::RunnerSession;

class MapTouchRunnerTest : public runner::TempDirTest {
protected:
    // The scrolling layer: the parent of the map's lower picture.
    static const DumpNode* mapLayer(const Dump& nodes) {
        const DumpNode* bottom = runner::withImage(nodes, "GP_Map_BG1.png");
        if (!bottom || bottom->parent < 0) return nullptr;
        return &nodes[static_cast<std::size_t>(bottom->parent)];
    }
};

TEST_F(MapTouchRunnerTest, TheMapComesToRestWhereItsGlidePutsItThroughTapsAndACancelledDrag) {
    RunnerSession session(3210, m_dir / "data");
    // Ten levels done: the map glides to y -600 over 1.8 s; touch comes on
    // with the newest level's highlight, 0.5 s later.
    ASSERT_TRUE(runner::startAtMap(session, 10));
    session.send(runner::tapsEvery(740, 990, 3.0));
    session.send("wait 0.5");
    Dump nodes = session.dump();
    ASSERT_EQ(runner::layerClass(nodes), "GP_Map");
    const DumpNode* layer = mapLayer(nodes);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->x, 0);
    EXPECT_EQ(layer->y, -600);
    EXPECT_EQ(layer->actions, 0);

    // Dragged down by 100 points, then cancelled: it stays there.
    session.send(runner::cancelledDrag(740, 700, 740, 600));
    session.send("wait 0.5");
    nodes = session.dump();
    ASSERT_EQ(runner::layerClass(nodes), "GP_Map");
    layer = mapLayer(nodes);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->y, -700);
    EXPECT_EQ(layer->actions, 0);
    EXPECT_EQ(session.quit(), 0);
}

} // namespace
