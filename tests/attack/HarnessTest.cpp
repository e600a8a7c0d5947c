// The random player's hands, eyes and memory: the runner session it shares
// with the game tests (what it tells of a runner that ended or hung, and how
// it lets random play watch and stop a game's player), where a dumped node
// is on screen, and which stored-progress changes it reports.

#include "attack/RoundInvariants.h"
#include "attack/StoreModel.h"
#include "support/RunnerDump.h"
#include "support/RunnerSession.h"
#include "support/TempDirTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using attack::CheckFailure;
using attack::StoreModel;

// Writes the table, loads it and returns it by value, so no test depends on the temporary
// directory after this call. Each row is name, width and height in pixels, split by tabs, with "#"
// starting a comment row.
runner::ImageSizes sizes() {
    const runner::TempDir temp("attack-harness");
    const auto path = temp.path() / "sizes.tsv";
    // The stream is an unnamed temporary: it is flushed and closed at the end of this statement,
    // so the load below reads a complete file. A named stream could still hold the rows in its
    // buffer.
    std::ofstream(path) << "# test sizes\nMap_Blank.png\t96\t96\nBall.png\t50\t40\n";
    runner::ImageSizes table;
    EXPECT_TRUE(table.load(path.string()));
    return table;
}

class RunnerSessionTest : public runner::TempDirTest {};

TEST_F(RunnerSessionTest, ARunnerThatEndsIsToldFromOneThatHangs) {
    runner::RunnerOptions options;
    options.errorFile = m_dir / "stderr.txt";
    // Far more than a script error needs, so a slow machine does not turn the runner's end into a
    // reported hang.
    options.answerSeconds = 60;
    {
        // A script error ends the runner; its message is kept in the file.
        runner::RunnerSession session(m_dir / "data", options);
        // send() reports a lost runner as a test failure of its own. The macro catches that
        // failure and requires exactly one, containing this text; unlike the fatal form, it may
        // use local variables such as the session.
        EXPECT_NONFATAL_FAILURE(session.send("no-such-command"), "the runner ended");
        EXPECT_FALSE(session.ok());
        EXPECT_FALSE(session.hung());
        // The script error makes Simulator::run return 2, which main passes on as the exit status.
        EXPECT_EQ(session.exitDescription(), "exit 2");
        EXPECT_THAT(runner::readAll(options.errorFile), testing::HasSubstr("unknown command \"no-such-command\""));
    }
    {
        // A billion frames take far longer than the half second allowed.
        options.answerSeconds = 0.5;
        runner::RunnerSession session(m_dir / "data", options);
        EXPECT_NONFATAL_FAILURE(session.send("frames 1000000000"), "the runner stopped answering");
        EXPECT_TRUE(session.hung());
        EXPECT_EQ(session.exitDescription(), "killed after it stopped answering");
        // Not wrapped in a failure macro, so this also requires that a send after the kill returns
        // nothing without reporting a second failure.
        EXPECT_TRUE(session.send("echo after").empty());
    }
}

TEST_F(RunnerSessionTest, AWatcherSeesEveryBatchAndLineAndCanHoldThePlayer) {
    runner::RunnerSession session(m_dir / "data");
    std::vector<std::string> printed; // the echoes
    // The first callback gets each batch before it goes out and may change it; the second gets
    // each line the runner prints. Inserting at the front makes the extra echo the first one
    // printed for every batch.
    session.watch({[](std::vector<std::string>& batch) { batch.insert(batch.begin(), "echo mixed in"); },
                   [&](const std::string& line) {
                       // Searches for the end of the time stamp as well, so text that merely
                       // contains "echo" does not match. Skipping the two characters "] " turns "[
                       // 0.000] echo one" into "echo one".
                       const std::size_t echo = line.find("] echo ");
                       if (echo != std::string::npos) printed.push_back(line.substr(echo + 2));
                       // Called from inside the callback, while send() is still handing over
                       // lines, just as Monkey::printed holds a player when its round leaves the
                       // screen.
                       if (line.find("echo round over") != std::string::npos) session.hold();
                   }});
    session.send("echo one");
    EXPECT_EQ(printed, (std::vector<std::string>{"echo mixed in", "echo one"}));

    // Held: a player's next batches and looks come back empty, unsent.
    session.send("echo round over");
    // ok() is false for a held session as well as for an ended one, so a player that checks it
    // stops either way. Here the runner itself is still alive, which the check after release()
    // confirms.
    EXPECT_FALSE(session.ok());
    EXPECT_TRUE(session.send("echo two").empty());
    EXPECT_TRUE(session.dump().empty());
    session.release();
    ASSERT_TRUE(session.ok());

    // A dump after commands: the commands' lines are watched and logged, the
    // dump's are not.
    printed.clear();
    const runner::Dump nodes = session.dumpAfter({"frames 1", "echo three"});
    EXPECT_FALSE(nodes.empty());
    // The hook that edits batches applies to dumpAfter() too, hence the mixed-in echo; "frames 1"
    // adds no echo of its own.
    EXPECT_EQ(printed, (std::vector<std::string>{"echo mixed in", "echo three"}));
    EXPECT_EQ(session.log.find("Scene tag="), std::string::npos);
    // Still absent after the release: what is sent during a hold is dropped, not queued for later.
    EXPECT_EQ(session.log.find("echo two"), std::string::npos);
    EXPECT_EQ(session.quit(), 0);
}

TEST(RunnerDumpTest, PlacesNestedNodesAsTheEngineDoes) {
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
    // Ten lines give eight nodes: the scene event at the start and the loose log line at the end
    // are passed over. The indexes below follow the order of the node lines, with Scene at 0 and
    // the label at 7.
    const runner::Dump dump = runner::parseDump(lines, sizes());
    ASSERT_EQ(dump.size(), 8u);
    EXPECT_EQ(runner::layerClass(dump), "GP_Map");

    const runner::DumpNode& button = dump[4];
    EXPECT_EQ(button.tag, 1001);
    EXPECT_TRUE(button.shown);
    EXPECT_FLOAT_EQ(button.box.centerX(), 224);
    // Positions add up through the parents: the layer's -500 plus the menu's 656 plus the button's
    // 0 is 156. The width of 96 checked next comes from the size table, as the dump line gives no
    // size.
    EXPECT_FLOAT_EQ(button.box.centerY(), 156);
    EXPECT_FLOAT_EQ(button.box.width(), 96);

    // Placed in the button's own box: its middle.
    const runner::DumpNode& number = dump[5];
    EXPECT_FALSE(number.shown);
    // The button's box is 96 × 96 around (224,156), so its lower left corner is (176,108), and
    // adding (48,48) gives the middle again. Adding to the button's centre instead would give
    // (272,204).
    EXPECT_FLOAT_EQ(number.screenX, 224);
    EXPECT_FLOAT_EQ(number.screenY, 156);

    // 50 × 40 scaled (2, 0.5) is 100 × 20, turned a quarter: 20 wide, 100 high.
    const runner::DumpNode& ball = dump[6];
    // Compared with a tolerance because the sine and cosine of a quarter turn are not exact in
    // floating point. The ball hangs on GP_Map, not on the scrolled layer, so its centre stays at
    // (100,200).
    EXPECT_NEAR(ball.box.width(), 20, 1e-3);
    EXPECT_NEAR(ball.box.height(), 100, 1e-3);
    EXPECT_NEAR(ball.box.centerX(), 100, 1e-3);
    EXPECT_NEAR(ball.box.centerY(), 200, 1e-3);

    // The dump escapes the inner quotes with backslashes. The parser has to read past them to the
    // closing quote and give the text back without the backslashes.
    EXPECT_TRUE(runner::showsLabel(dump, "Level \"Completed\""));
    EXPECT_FALSE(runner::onScreen(10000, 10000));
}

// Feeds a StoreModel and gathers its failures over all calls. checks() joins their names with
// spaces in the order found, so comparing it with one name also proves that nothing else was
// reported, and an empty string means no rule broke.
struct ModelRun {
    StoreModel model;
    std::vector<CheckFailure> failures;
    // The model takes lines as the runner prints them, so the text gets a time stamp in front; the
    // time itself plays no part in these tests.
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
    // The range cases sit just past the limit: a star of 3 is accepted in the damaged-file test
    // below while 4 is named here, and the map has 32 levels. The Scale_Ratio case drops from 1 to
    // 0.9 without a failure, since the rule against dropping covers progress and not every key.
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
        // True means the next listing has to match the last flush. Nothing has been flushed yet,
        // so the empty listing below matches and each case starts from an empty store.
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
    // Within a run the listing shows what has been set, flushed or not, so the score belongs here.
    // After the relaunch below it must be gone, while the flushed star remains.
    run.listing({"Game1_Score int 70", "Game1_Star int 2"});
    EXPECT_EQ(run.checks(), "");

    run.model.relaunch(true);
    run.listing({"Game1_Star int 2"});
    EXPECT_EQ(run.checks(), "");

    run.model.relaunch(true);
    // The star was flushed and has to survive, so an empty store after a relaunch is a loss of
    // saved progress.
    run.listing({});
    EXPECT_EQ(run.checks(), "reload-matches");

    // A damaged file: whatever loads is where the saved game goes on from,
    // and a best it held may not drop afterwards.
    ModelRun damaged;
    // False lifts the comparison with the last flush: the next listing becomes the starting point.
    // The star of 3 it holds then counts as the best, so setting 1 is a drop, and that is the one
    // failure expected.
    damaged.model.relaunch(false);
    damaged.listing({"Game2_Star int 3", "odd line"});
    damaged.event("store set Game2_Star int 1");
    EXPECT_EQ(damaged.checks(), "best-never-drops");
}

// --- The invariants of every screen -----------------------------------------------

struct InvariantsRun {
    // Keeps its state across calls, so the order of event() and screen() calls in a test is the
    // order in which the round is seen to happen.
    attack::RoundInvariants invariants;
    std::vector<CheckFailure> failures;
    void event(const std::string& text) { invariants.line("[   1.000] " + text, failures); }
    // A game scene with its layer and `nodes` (lines at depth 2) on it.
    void screen(const std::string& layer, const std::vector<std::string>& nodes, bool fingerDown = false,
                bool touchEnded = true) {
        // Builds the scene and its layer at depths 0 and 1; each node line is indented by four
        // spaces, two per level, to become a child of the layer.
        std::vector<std::string> lines = {"Scene tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
                                          "  " + layer +
                                              " tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0"};
        for (const std::string& node : nodes)
            lines.push_back("    " + node);
        invariants.dump(runner::parseDump(lines), fingerDown, touchEnded, failures);
    }
    std::string checks() const {
        std::string out;
        for (const CheckFailure& f : failures)
            out += (out.empty() ? "" : " ") + f.check;
        return out;
    }
};

// The position is passed as text, so a case can put "nan,200" into the dump line. An `actions`
// above 0 stands for a thing that is still moving by itself.
std::string sprite(const std::string& image, const std::string& pos, int actions = 0) {
    return "Sprite tag=-1 pos=(" + pos + ") scale=1 rot=0 z=10 visible=true opacity=255 \"" + image +
           "\" actions=" + std::to_string(actions);
}

const std::string kResultLabel =
    "Label tag=-1 pos=(384,700) scale=1 rot=0 z=55 visible=true opacity=255 \"Level Completed\" actions=0";

TEST(RoundInvariantsTest, AThingLeftOutOfReachWithNoFingerOnItIsNamed) {
    struct Case {
        const char* name;
        std::vector<std::string> first, second; // two dumps in a row
        bool fingerDown;
        bool touchEnded;
        const char* checks;
    };
    const std::string towel = "Germs_Towel_Move.png";
    // The "out of view, twice" case is the one that breaks the rule: x = 900 lies beyond the 768
    // wide screen, with no finger down, no action running, the same place in both dumps and a
    // touch ended between. The cases from "half out" to "no touch ended" each change one of these
    // conditions, and each must then pass.
    const Case cases[] = {
        {"in view", {sprite(towel, "100,200")}, {sprite(towel, "100,200")}, false, true, ""},
        {"at the place it waits at", {sprite(towel, "-100,200")}, {sprite(towel, "-100,200")}, false, true, ""},
        {"parked", {sprite(towel, "10000,10000")}, {sprite(towel, "10000,10000")}, false, true, ""},
        {"out of view, twice",
         {sprite(towel, "900,200")},
         {sprite(towel, "900,200")},
         false,
         true,
         "things-rest-in-view"},
        {"half out, reachable", {sprite(towel, "760,200")}, {sprite(towel, "760,200")}, false, true, ""},
        {"out of view but gliding home", {sprite(towel, "900,200", 1)}, {sprite(towel, "900,200", 1)}, false, true, ""},
        {"out of view and moved on since", {sprite(towel, "900,200")}, {sprite(towel, "950,200")}, false, true, ""},
        {"held by a finger", {sprite(towel, "900,200")}, {sprite(towel, "900,200")}, true, true, ""},
        {"no touch ended between", {sprite(towel, "900,200")}, {sprite(towel, "900,200")}, false, false, ""},
        {"at a position that is not a number",
         {sprite(towel, "100,200")},
         {sprite(towel, "nan,200")},
         false,
         true,
         "no-non-finite-position"},
        {"not a thing of the game",
         {sprite("Germs_Bg_IPad.png", "900,200")},
         {sprite("Germs_Bg_IPad.png", "900,200")},
         false,
         true,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvariantsRun run;
        run.event("scene Germs_PlayArea");
        run.screen("Germs_PlayArea", c.first, c.fingerDown, true);
        // The second dump is the one that can complete the pattern, so the case's `touchEnded`
        // goes here; the first is given as true throughout.
        run.screen("Germs_PlayArea", c.second, c.fingerDown, c.touchEnded);
        EXPECT_EQ(run.checks(), c.checks);
    }
}

TEST(RoundInvariantsTest, TheRoundFallsQuietAtItsResult) {
    // Has no "emitting" at the end, which stands for a stopped emitter; the cases append the word
    // for one that is running.
    const std::string emitter =
        "ParticleSystem tag=-1 pos=(300,300) scale=1 rot=0 z=5 visible=true opacity=255 \"Spray.plist\" actions=0";
    struct Case {
        const char* name;
        std::vector<std::string> events;   // after the scene starts
        std::vector<std::string> before;   // the last screen before the result
        std::vector<std::string> atResult; // with the result label
        const char* checks;
    };
    // A loop is followed by its id from play until a stop with that id or a stop-all. An emitter
    // counts as the round's when it was on the screen before the result, so the same emitting line
    // is a failure in one case and the result's own effect in the last.
    const Case cases[] = {
        {"a loop stopped in time",
         {"audio effect play \"Rub.m4a\" loop=1 id=4", "audio effect stop id=4"},
         {},
         {kResultLabel},
         ""},
        {"a loop playing on",
         {"audio effect play \"Rub.m4a\" loop=1 id=4"},
         {},
         {kResultLabel},
         "round-quiet-after-result"},
        {"all effects stopped",
         {"audio effect play \"Rub.m4a\" loop=1 id=4", "audio effect stop-all"},
         {},
         {kResultLabel},
         ""},
        {"a one-shot effect", {"audio effect play \"Tap.m4a\" loop=0 id=4"}, {}, {kResultLabel}, ""},
        {"an emitter of the round still emitting",
         {},
         {emitter + " emitting"},
         {kResultLabel, emitter + " emitting"},
         "round-quiet-after-result"},
        {"an emitter of the round stopped", {}, {emitter + " emitting"}, {kResultLabel, emitter}, ""},
        {"the result's own emitter", {}, {}, {kResultLabel, emitter + " emitting"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvariantsRun run;
        run.event("scene Germs_PlayArea");
        run.screen("Germs_PlayArea", {});
        for (const std::string& e : c.events)
            run.event(e);
        // This screen has to come before the one with the result label: it is what shows which
        // emitters belong to the round.
        run.screen("Germs_PlayArea", c.before);
        run.screen("Germs_PlayArea", c.atResult);
        EXPECT_EQ(run.checks(), c.checks);
    }

    // After the result: a loop the round starts is named as it starts; the
    // next scene's own loop, started as it is built, is its own.
    InvariantsRun run;
    run.event("scene Germs_PlayArea");
    run.screen("Germs_PlayArea", {kResultLabel});
    // The screen view is sent while the next scene is being built, ahead of its "scene" line. It
    // marks the loop that follows as the map's, although the finished round is still the current
    // scene.
    run.event("java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_GP_Map\"");
    run.event("audio effect play \"Gp_Map_Bg.m4a\" loop=1 id=9");
    run.event("scene GP_Map");
    EXPECT_EQ(run.checks(), "");
    run.event("scene Germs_PlayArea");
    run.screen("Germs_PlayArea", {kResultLabel});
    // No screen view comes first this time, so the loop is the round's and is named from the event
    // alone, without another dump. The single name expected also shows that the map's loop 9,
    // never stopped here, is not held against this round.
    run.event("audio effect play \"Rub.m4a\" loop=1 id=10");
    EXPECT_EQ(run.checks(), "round-quiet-after-result");
}

TEST(RoundInvariantsTest, EverySceneBuiltRuns) {
    const std::string mapView = "java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_GP_Map\"";
    const std::string ironView = "java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_Iron_PlayArea\"";
    struct Case {
        const char* name;
        std::vector<std::string> events;
        const char* checks;
    };
    // A screen view counts as a scene built and a "scene" line as one that runs. A built scene is
    // named once another is built or runs in its place; one still waiting when the events end is
    // not, as the run may simply have stopped there.
    const Case cases[] = {
        {"built, then run", {mapView, "scene GP_Map"}, ""},
        {"the splash sends no screen view", {"scene SplashActivity", mapView, "scene GP_Map"}, ""},
        {"built at the end of the run", {"scene GP_Map", ironView}, ""},
        {"two built, one ran", {mapView, ironView, "scene Iron_PlayArea"}, "no-scene-built-unrun"},
        {"built, another ran", {mapView, "scene Iron_PlayArea"}, "no-scene-built-unrun"},
        {"the director dropped one",
         {"log Director: GP_Map is already to run next; Iron_PlayArea is not run"},
         "no-scene-built-unrun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, so a scene left waiting by one case cannot be reported in the
        // next.
        InvariantsRun run;
        for (const std::string& e : c.events)
            run.event(e);
        EXPECT_EQ(run.checks(), c.checks);
    }
}

} // namespace
