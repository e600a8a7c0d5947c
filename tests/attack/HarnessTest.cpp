// The random player's own eyes and memory: where a dumped node is on screen,
// and which stored-progress changes it reports.

#include "attack/SceneDump.h"
#include "attack/StoreModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using attack::CheckFailure;
using attack::SceneDump;
using attack::StoreModel;

attack::ImageSizes sizes() {
    auto path = std::filesystem::temp_directory_path() / "attack-harness-sizes.tsv";
    std::ofstream(path) << "# test sizes\nMap_Blank.png\t96\t96\nBall.png\t50\t40\n";
    attack::ImageSizes table;
    EXPECT_TRUE(table.load(path.string()));
    std::filesystem::remove(path);
    return table;
}

TEST(SceneDumpTest, PlacesNestedNodesAsTheEngineDoes) {
    // A map layer scrolled down by 500, a menu on it, a level button in the
    // menu, and the button's number sprite in the button's own box; a ball
    // scaled and rotated on a half-height scene.
    const std::vector<std::string> lines = {
        "[   5.567] scene GP_Map",
        "Scene tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
        "  GP_Map tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
        "    Layer tag=-1 pos=(0,-500) scale=1 rot=0 z=0 visible=true opacity=255 actions=1",
        "      Menu tag=-1 pos=(224,656) scale=1 rot=0 z=10 visible=true opacity=255 actions=0",
        "        MenuItemImage tag=1001 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 \"Map_Blank.png\" "
        "actions=0",
        "          Sprite tag=-1 pos=(48,48) scale=1 rot=0 z=1 visible=false opacity=255 \"No_1_Lvl.png\" actions=0",
        "    Sprite tag=-1 pos=(100,200) scale=(2,0.5) rot=90 z=30 visible=true opacity=255 \"Ball.png\" actions=1",
        "    Label tag=-1 pos=(384,700) scale=1 rot=0 z=55 visible=true opacity=255 \"Level \\\"Completed\\\"\" "
        "actions=0",
        "a log line that continues an event",
    };
    SceneDump dump = SceneDump::parse(lines, sizes());
    ASSERT_EQ(dump.nodes().size(), 8u);
    EXPECT_EQ(dump.layerClass(), "GP_Map");

    const attack::DumpNode& button = dump.nodes()[4];
    EXPECT_EQ(button.tag, 1001);
    EXPECT_TRUE(button.shown);
    EXPECT_FLOAT_EQ(button.box.centerX(), 224);
    EXPECT_FLOAT_EQ(button.box.centerY(), 156);
    EXPECT_FLOAT_EQ(button.box.width(), 96);

    const attack::DumpNode& number = dump.nodes()[5];
    EXPECT_FALSE(number.shown);
    EXPECT_FLOAT_EQ(number.anchorX, 224);
    EXPECT_FLOAT_EQ(number.anchorY, 156);

    // 50 × 40 scaled (2, 0.5) is 100 × 20, turned a quarter: 20 wide, 100 high.
    const attack::DumpNode& ball = dump.nodes()[6];
    EXPECT_NEAR(ball.box.width(), 20, 1e-3);
    EXPECT_NEAR(ball.box.height(), 100, 1e-3);
    EXPECT_NEAR(ball.box.centerX(), 100, 1e-3);
    EXPECT_NEAR(ball.box.centerY(), 200, 1e-3);

    EXPECT_TRUE(dump.showsLabel("Level \"Completed\""));
    EXPECT_FALSE(SceneDump::onScreen(10000, 10000));
}

struct ModelRun {
    StoreModel model;
    std::vector<CheckFailure> failures;
    void event(const std::string& text) { model.event("[   1.000] " + text, failures); }
    void listing(const std::vector<std::string>& lines) { model.listing(StoreModel::parseListing(lines), failures); }
    std::string checks() const {
        std::string out;
        for (const CheckFailure& f : failures)
            out += (out.empty() ? "" : " ") + f.check;
        return out;
    }
};

TEST(StoreModelTest, NamesEachBrokenProgressRule) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        const char* checks;
    };
    const Case cases[] = {
        {"a round that improves",
         {"store set Game3_Star int 1", "store set Game3_Star int 2", "store set Game3_Score int 40",
          "store set Game_Level int 3", "store flush"},
         ""},
        {"a star of four", {"store set Game3_Star int 4"}, "star-in-range"},
        {"a level of 33", {"store set Game_Level int 33"}, "level-in-range"},
        {"a best star that drops", {"store set Game3_Star int 2", "store set Game3_Star int 1"}, "best-never-drops"},
        {"a best score that drops",
         {"store set Game7_Score int 90", "store set Game7_Score int 80"},
         "best-never-drops"},
        {"other keys come and go", {"store set Scale_Ratio float 1", "store set Scale_Ratio float 0.9"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRun run;
        run.model.relaunch(true);
        run.listing({});
        for (const std::string& e : c.events)
            run.event(e);
        EXPECT_EQ(run.checks(), c.checks);
    }
}

TEST(StoreModelTest, ARelaunchMustLoadWhatTheLastFlushWrote) {
    ModelRun run;
    run.model.relaunch(true);
    run.listing({});
    run.event("store set Game1_Star int 2");
    run.event("store flush");
    run.event("store set Game1_Score int 70"); // never flushed: gone at the relaunch
    run.listing({"Game1_Score int 70", "Game1_Star int 2"});
    EXPECT_EQ(run.checks(), "");

    run.model.relaunch(true);
    run.listing({"Game1_Star int 2"});
    EXPECT_EQ(run.checks(), "");

    run.model.relaunch(true);
    run.listing({});
    EXPECT_EQ(run.checks(), "reload-matches");

    // A damaged file: whatever loads is where the saved game goes on from,
    // and a best it held may not drop afterwards.
    ModelRun damaged;
    damaged.model.relaunch(false);
    damaged.listing({"Game2_Star int 3", "odd line"});
    damaged.event("store set Game2_Star int 1");
    EXPECT_EQ(damaged.checks(), "best-never-drops");
}

} // namespace
