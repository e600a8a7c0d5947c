/*
 * Drives the level map through the shell fixture: progress goes into the settings store, a new map
 * scene is run, then taps, drags and simulated time are followed by checks on nodes and recorded
 * event lines. The map reads its progress as it opens, so the store must be written first. Timing
 * matters throughout: the glide ends before the highlight, drags work from the highlight on, and a
 * chosen level opens about two seconds after the choice. The expected level table is a separate
 * copy that also drives the test opening each game.
 */
#include "ShellTestSupport.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Sprite.h"
#include "shell/BuildSettings.h"
#include "shell/GP_Map.h"
#include "shell/LevelTable.h"
#include "shell/MapLayout.h"

#include <map>
#include <set>

namespace {

using shelltest::ShellFixture;

// This sound marks the moment of the highlight, so counting it tells whether that step has run
// yet.
const std::string kMagicSound = "audio effect play \"Gp_Map_Magical.m4a\" loop=0";
const std::string kClick = "audio effect play \"BtnpressSound.m4a\" loop=0";

class GP_MapTest : public ShellFixture {
protected:
    // A fresh map on the stored progress (written before the build).
    GP_Map* openMap() {
        runScene(GP_Map::scene());
        GP_Map* map = runningLayer<GP_Map>();
        EXPECT_NE(map, nullptr);
        return map;
    }
    // Matches by prefix because an event line can carry more text after the expected part, such as
    // the id=1 that follows loop=1 on the map's background loop.
    std::size_t count(const std::string& prefix) const { return eventsStartingWith(prefix).size(); }
    // A level's point on screen while the map sits where it is now.
    static engine::Point onScreen(GP_Map* map, int level) {
        // Levels count from 1 and the points from 0, so level 32 reads index 31. The result
        // includes the map layer's present scroll, so it goes stale once the layer moves; work it
        // out right before the tap.
        return map->mapLayer()->convertToWorldSpace(MapLayout::kLevelPoints[static_cast<std::size_t>(level - 1)]);
    }
};

// --- The level table ---------------------------------------------------------

struct LevelRow {
    int level;
    const char* gameClass;
    const char* voiceLine;
};

const std::vector<LevelRow> kExpectedLevels = {
    {1, "Rugby_PlayArea", "Rugby.m4a"},
    {2, "Germs_PlayArea", "Germs_Killing.m4a"},
    {3, "Washing_PlayArea", "Washing_Clothes.m4a"},
    {4, "Sewing_PlayArea", "Sewing_Time.m4a"},
    {5, "Iron_PlayArea", "Time_to_iron_your_cloths.m4a"},
    {6, "EatingFood_PlayArea", "Food_Eating.m4a"},
    {7, "EatingCompition_PlayArea", "Eating_Competition.m4a"},
    {8, "DressUp_PlayArea", "Its_Dress_Up_Time.m4a"},
    {9, "Tennis_PlayArea", "Tennis.m4a"},
    {10, "Iron_PlayArea", "Time_to_iron_your_cloths.m4a"},
    {11, "Washing_PlayArea", "Washing_Clothes.m4a"},
    {12, "DressUp_PlayArea", "Its_Dress_Up_Time.m4a"},
    {13, "Sewing_PlayArea", "Sewing_Time.m4a"},
    {14, "EatingFood_PlayArea", "Food_Eating.m4a"},
    {15, "EatingCompition_PlayArea", "Eating_Competition.m4a"},
    {16, "Germs_PlayArea", "Germs_Killing.m4a"},
    {17, "FootBall_PlayArea", "Football.m4a"},
    {18, "Sewing_PlayArea", "Sewing_Time.m4a"},
    {19, "EatingFood_PlayArea", "Food_Eating.m4a"},
    {20, "EatingCompition_PlayArea", "Eating_Competition.m4a"},
    {21, "Germs_PlayArea", "Germs_Killing.m4a"},
    {22, "DressUp_PlayArea", "Its_Dress_Up_Time.m4a"},
    {23, "Washing_PlayArea", "Washing_Clothes.m4a"},
    {24, "Iron_PlayArea", "Time_to_iron_your_cloths.m4a"},
    {25, "BasketBall_PlayArea", "Basketball.m4a"},
    {26, "Germs_PlayArea", "Germs_Killing.m4a"},
    {27, "Iron_PlayArea", "Time_to_iron_your_cloths.m4a"},
    {28, "EatingCompition_PlayArea", "Eating_Competition.m4a"},
    {29, "Washing_PlayArea", "Washing_Clothes.m4a"},
    {30, "Sewing_PlayArea", "Sewing_Time.m4a"},
    {31, "DressUp_PlayArea", "Its_Dress_Up_Time.m4a"},
    {32, "EatingFood_PlayArea", "Food_Eating.m4a"},
};

TEST_F(GP_MapTest, LevelTableRowsAndWorlds) {
    // A fatal check, because a table of another length would make the row-by-row comparison below
    // misleading.
    ASSERT_EQ(kLevelTable.size(), kExpectedLevels.size());
    std::map<std::string, std::vector<int>> worldsOfGame;
    for (const LevelRow& row : kExpectedLevels) {
        const LevelEntry* entry = levelEntry(row.level);
        ASSERT_NE(entry, nullptr) << row.level;
        EXPECT_EQ(entry->level, row.level);
        // STREQ compares the characters; EXPECT_EQ on two const char pointers would compare
        // addresses.
        EXPECT_STREQ(entry->gameClass, row.gameClass) << row.level;
        EXPECT_STREQ(entry->voiceLine, row.voiceLine) << row.level;
        // Eight levels make a world, by integer division: level 8 gives 7 / 8 + 1 = 1, level 9
        // gives 8 / 8 + 1 = 2, and level 32 gives 31 / 8 + 1 = 4.
        EXPECT_EQ(entry->world, (row.level - 1) / 8 + 1) << row.level;
        EXPECT_NE(entry->sceneFunction, nullptr);
        // Rows are visited in level order, so each game's worlds are collected in rising order and
        // can be compared with {1, 2, 3, 4} directly.
        worldsOfGame[row.gameClass].push_back(entry->world);
    }
    // Each sports game at one level, each of the seven others once per world.
    EXPECT_EQ(worldsOfGame.size(), 11u);
    const std::set<std::string> sports = {"Rugby_PlayArea", "Tennis_PlayArea", "FootBall_PlayArea",
                                          "BasketBall_PlayArea"};
    for (const auto& [game, worlds] : worldsOfGame) {
        // A sports game is compared with a list holding just its own first world. That accepts
        // whichever world it is in, but fails if the game appears a second time.
        const std::vector<int> expected =
            sports.count(game) ? std::vector<int>{worlds.front()} : std::vector<int>{1, 2, 3, 4};
        EXPECT_EQ(worlds, expected) << game;
    }
    // The numbers just outside 1 to 32 give null and not a neighbouring row.
    EXPECT_EQ(levelEntry(0), nullptr);
    EXPECT_EQ(levelEntry(33), nullptr);
}

TEST_F(GP_MapTest, ChoosingEachLevelAnnouncesItsGameAndOpensItInItsWorld) {
    // With 32 levels completed none is locked, so each row can be chosen.
    store().setInteger("Game_Level", 32);
    for (const LevelRow& row : kExpectedLevels) {
        SCOPED_TRACE(row.level);
        // Each row needs a new map: a choice switches off the level items and then leaves the
        // scene.
        GP_Map* map = openMap();
        clearEvents();
        // Calls the action directly, since most of the levels are off screen at any one scroll
        // position and a tap could not reach them.
        map->Level_Selection_Point_Action(map->levelItem(row.level));
        EXPECT_EQ(map->chosenLevel(), row.level);
        // The stop has to come before the voice line, or it would cut off the line it makes room
        // for.
        EXPECT_EQ(events().front(), "audio effect stop-all");
        EXPECT_EQ(count("audio effect play \"" + std::string(row.voiceLine) + "\" loop=0"), 1u);
        // The two checks bracket the two-second delay: at 1.95 s the map is still running, and 0.1
        // s later the game's scene is.
        advance(1.95);
        EXPECT_EQ(runningSceneName(), "GP_Map");
        // The washing and ironing scenes are built here.
        withSeededDraws([&] { advance(0.1); });
        EXPECT_EQ(Char_Selection_Global, (row.level - 1) / 8 + 1);
        // The order matters here: the promotions are hidden before the game's scene takes over.
        EXPECT_TRUE(eventsInOrder({"java main-activity hideMore ()L" + std::string(shell::kMainActivityClass) + ";",
                                   "scene " + std::string(row.gameClass)}));
        EXPECT_EQ(runningSceneName(), row.gameClass);
    }
}

// --- Locks, highlight and stars ---------------------------------------------

struct LockCase {
    const char* name;
    // A function and not a number, so that a case can store an int, a string or nothing at all.
    std::function<void(engine::SettingsStore&)> stored;
    int newestOpen;   // the highest open level
    bool highlighted; // whether that level gets the highlight
};

TEST_F(GP_MapTest, LockAndHighlightFollowTheStoredLevelClampedToTheMap) {
    // The newest open level is the stored count plus one, held within 1 to 32: 5 opens 6 and 31
    // opens 32. With 32 or more stored there is no next level, so nothing is highlighted. Negative
    // values and values of another type count as 0.
    const std::vector<LockCase> cases = {
        {"first launch", [](engine::SettingsStore&) {}, 1, true},
        {"0", [](engine::SettingsStore& s) { s.setInteger("Game_Level", 0); }, 1, true},
        {"5", [](engine::SettingsStore& s) { s.setInteger("Game_Level", 5); }, 6, true},
        {"31", [](engine::SettingsStore& s) { s.setInteger("Game_Level", 31); }, 32, true},
        {"32", [](engine::SettingsStore& s) { s.setInteger("Game_Level", 32); }, 32, false},
        {"negative", [](engine::SettingsStore& s) { s.setInteger("Game_Level", -7); }, 1, true},
        {"too big", [](engine::SettingsStore& s) { s.setInteger("Game_Level", 1000000); }, 32, false},
        {"not an int", [](engine::SettingsStore& s) { s.setString("Game_Level", "lots"); }, 1, true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInteger("Game_Level", 0);
        c.stored(store());
        GP_Map* map = openMap();
        for (int level = 1; level <= 32; ++level) {
            const bool open = level <= c.newestOpen;
            EXPECT_EQ(map->levelItem(level)->isEnabled(), open) << level;
            // A locked level stays on the map, dimmed to opacity 50 of 255, while its number and
            // star are hidden.
            EXPECT_EQ(map->levelMenu(level)->opacity(), open ? 255 : 50) << level;
            EXPECT_EQ(map->levelNumber(level)->isVisible(), open) << level;
            EXPECT_EQ(map->levelStar(level)->isVisible(), open) << level;
        }
        EXPECT_FALSE(map->isTouchEnabled());
        advance(2.6); // past every row's highlight delay
        EXPECT_TRUE(map->isTouchEnabled());
        // The sound is expected in the cases without a highlight too, because the same step also
        // turns touch on.
        EXPECT_EQ(count(kMagicSound), 1u);
        if (c.highlighted) {
            ASSERT_NE(map->levelOpenEffect(), nullptr);
            // As a child of the map layer the effect scrolls with its level. Its z-order of 9
            // keeps it behind the level menus, which are at 10.
            EXPECT_EQ(map->levelOpenEffect()->parent(), map->mapLayer());
            EXPECT_EQ(map->levelOpenEffect()->position(), map->levelMenu(c.newestOpen)->position());
            EXPECT_EQ(map->levelOpenEffect()->zOrder(), 9);
        } else {
            EXPECT_EQ(map->levelOpenEffect(), nullptr);
        }
        clearEvents();
    }
}

TEST_F(GP_MapTest, StarsShowTheStoredCountWithinZeroToThree) {
    // 31 completed levels open the whole map, so level 32, which gets no stored star below, is
    // open as well.
    store().setInteger("Game_Level", 31);
    // Position i holds the value for level i + 1. The smallest int is written as -2147483647 - 1
    // because 2147483648 does not fit an int before the minus is applied. Both int limits must
    // clamp like the nearer values -1 and 7.
    const std::vector<std::pair<int, const char*>> stored = {
        {0, "Star_0.png"},
        {1, "Star_1.png"},
        {2, "Star_2.png"},
        {3, "Star_3.png"},
        {-1, "Star_0.png"},
        {7, "Star_3.png"},
        {-2147483647 - 1, "Star_0.png"},
        {2147483647, "Star_3.png"},
    };
    for (std::size_t i = 0; i < stored.size(); ++i)
        store().setInteger("Game" + std::to_string(i + 1) + "_Star", stored[i].first);
    GP_Map* map = openMap();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        engine::Sprite* star = map->levelStar(static_cast<int>(i + 1));
        ASSERT_NE(star->texture(), nullptr);
        EXPECT_EQ(star->texture()->fileName(), stored[i].second) << "stored " << stored[i].first;
    }
    // Nothing is stored for this level, so it shows the same picture as a stored 0.
    EXPECT_EQ(map->levelStar(32)->texture()->fileName(), "Star_0.png");
    // A value out of range is reported; one in range is not.
    EXPECT_TRUE(hasEvent("log Stored Game6_Star 7 is outside 0-3; showing Star_3.png"));
    EXPECT_TRUE(eventsStartingWith("log Stored Game4_Star").empty());
}

TEST_F(GP_MapTest, ProgressStoredAsAnotherTypeReadsAsNoneAndIsReportedOnce) {
    // Both strings hold digits, so a read that parsed them would open levels up to 25 and show
    // three stars.
    store().setString("Game_Level", "24");
    store().setString("Game1_Star", "3");
    clearEvents();
    GP_Map* map = openMap();
    // Runs past the glide and the highlight, so that a second report from a later read would be in
    // the log by now.
    advance(2.6);
    EXPECT_TRUE(map->levelItem(1)->isEnabled());
    EXPECT_FALSE(map->levelItem(2)->isEnabled());
    EXPECT_EQ(map->levelStar(1)->texture()->fileName(), "Star_0.png");
    // Game_Level is read twice (the lock step and the glide), logged once.
    EXPECT_EQ(eventsStartingWith("log store: Game_Level is stored as string \"24\", read as int").size(), 1u);
    EXPECT_EQ(eventsStartingWith("log store: Game1_Star is stored as string \"3\", read as int").size(), 1u);
}

TEST_F(GP_MapTest, LockedLevelHidesItsStarWhateverIsStored) {
    // Game_Level is left unset, so level 5 is locked although it has three stars stored. The
    // star's picture is still chosen; the lock just hides it.
    store().setInteger("Game5_Star", 3);
    GP_Map* map = openMap();
    EXPECT_EQ(map->levelStar(5)->texture()->fileName(), "Star_3.png");
    EXPECT_FALSE(map->levelStar(5)->isVisible());
    EXPECT_FALSE(map->levelItem(5)->isEnabled());
}

// --- Build, auto-scroll and drag ---------------------------------------------

TEST_F(GP_MapTest, BuildCallsOutAndPlacesTheLevels) {
    GP_Map* map = openMap();
    EXPECT_TRUE(eventsInOrder({
        "java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_GP_Map\"",
        "java engine-activity showInterstitialAd ()V",
        "java main-activity showMore ()L" + std::string(shell::kMainActivityClass) + ";",
        "audio effect play \"Gp_Map_Bg.m4a\" loop=1 id=1",
    }));
    // Tags run from 1001 to 1032, which is 1000 plus the level, so after 32 levels the next one is
    // 1033. The level action turns a tag back into a level by the same offset.
    EXPECT_EQ(map->nextLevelTag(), 1033);
    for (int level = 1; level <= 32; ++level) {
        EXPECT_EQ(map->levelItem(level)->tag(), 1000 + level);
        EXPECT_EQ(map->levelMenu(level)->position(), MapLayout::kLevelPoints[static_cast<std::size_t>(level - 1)]);
        EXPECT_EQ(map->levelMenu(level)->parent(), map->mapLayer());
        EXPECT_EQ(map->levelMenu(level)->zOrder(), 10);
    }
    // Before its first frame the map is at its top end.
    engine::Scene* fresh = GP_Map::scene();
    EXPECT_EQ(dynamic_cast<GP_Map*>(fresh->children().front().get())->mapLayer()->position(), engine::Point(0, -2960));
    // The item's parent is its menu, and the menu's parent is the map itself, not the scrolling
    // layer.
    EXPECT_EQ(map->homeItem()->parent()->parent(), map) << "the home button does not scroll";
}

struct ScrollCase {
    int completedLevels;
    float glideSeconds;
    float targetY;
    float highlightSeconds;
};

TEST_F(GP_MapTest, AutoScrollGlidesToTheNewestLevelsRegionThenHighlights) {
    // The cases sit on both sides of each change of row: 6 and 7, 12 and 13, 16 and 17, 20 and 21,
    // 24 and 25. In each row the highlight comes 0.5 s after the glide ends. The last two cases
    // lie outside 0 to 32.
    const std::vector<ScrollCase> cases = {
        {0, 2.0f, 0, 2.5f},      {6, 2.0f, 0, 2.5f},      {7, 1.8f, -600, 2.3f},   {12, 1.8f, -600, 2.3f},
        {13, 1.6f, -1300, 2.1f}, {16, 1.6f, -1300, 2.1f}, {17, 1.4f, -1700, 1.9f}, {20, 1.4f, -1700, 1.9f},
        {21, 1.4f, -2200, 1.9f}, {24, 1.4f, -2200, 1.9f}, {25, 1.0f, -2960, 1.5f}, {32, 1.0f, -2960, 1.5f},
        {-40, 2.0f, 0, 2.5f},    {77, 1.0f, -2960, 1.5f},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.completedLevels);
        // The table gets the clamped count while the store below gets the raw one, so -40 and 77
        // also show that the map clamps for itself.
        const MapLayout::AutoScrollRow& row = MapLayout::autoScrollRow(std::clamp(c.completedLevels, 0, 32));
        EXPECT_FLOAT_EQ(row.glideSeconds, c.glideSeconds);
        EXPECT_FLOAT_EQ(row.target.y, c.targetY);
        EXPECT_FLOAT_EQ(row.highlightDelaySeconds, c.highlightSeconds);

        store().setInteger("Game_Level", c.completedLevels);
        GP_Map* map = openMap();
        clearEvents();
        advance(c.glideSeconds);
        EXPECT_NEAR(map->mapLayer()->positionY(), c.targetY, 1e-2);
        // Stops 0.05 s short of the highlight; with a 2.0 s glide and a 2.5 s highlight that is
        // another 0.45 s. The 0.1 s step further down then crosses it.
        advance(c.highlightSeconds - c.glideSeconds - 0.05);
        EXPECT_EQ(count(kMagicSound), 0u);
        EXPECT_FALSE(map->isTouchEnabled());
        advance(0.1);
        EXPECT_EQ(count(kMagicSound), 1u);
        EXPECT_TRUE(map->isTouchEnabled());
    }
}

TEST_F(GP_MapTest, DragFollowsTheFingerUnitByUnitWithinTheMap) {
    store().setInteger("Game_Level", 25); // stays at the top end; drag on at 1.5 s
    GP_Map* map = openMap();
    engine::Layer* mapLayer = map->mapLayer();

    // Before the highlight the layer takes no touch.
    down({400, 500});
    move({400, 540});
    up({400, 540});
    EXPECT_EQ(mapLayer->positionY(), -2960.0f);

    advance(1.6);
    struct Move {
        engine::Point to;
        float expectedY;
    };
    // Each move is measured from the one before, not from this first point, and whole units are
    // applied while fractions are dropped. From 501 to 503.9 is 2.9, so -2960 becomes -2958; 10
    // sideways gives -2948; 5 down gives -2953. The last move asks for 98 down but has just 7 left
    // to the bound.
    down({400, 500});
    const std::vector<Move> moves = {
        {{400, 501}, -2960},    // 1 unit: nothing
        {{400, 503.9f}, -2958}, // 2.9 units up: 2 steps
        {{410, 503.9f}, -2948}, // sideways counts as up
        {{410, 498.9f}, -2953}, // 5 down
        {{410, 400}, -2960},    // far down: held at the bottom bound
    };
    for (const Move& m : moves) {
        move(m.to);
        EXPECT_NEAR(mapLayer->positionY(), m.expectedY, 1e-3) << m.to.x << "," << m.to.y;
    }
    up({410, 400});
    // The touch point is kept in the map layer's space: with the layer at y = -2960, a screen y of
    // 400 becomes 3360.
    EXPECT_NEAR(map->mapTouchPoint().y, 400 + 2960, 1e-3);
}

TEST_F(GP_MapTest, DragUpStopsAtTheLevelOneEnd) {
    GP_Map* map = openMap(); // Game_Level 0: glides to (0, 0)
    advance(2.6);
    // The finger moves up 300 units while the layer is already at its upper bound of 0, so the
    // layer must stay there.
    down({400, 100});
    move({400, 400});
    EXPECT_EQ(map->mapLayer()->positionY(), 0.0f);
    up({400, 400});
}

TEST_F(GP_MapTest, AHugeMoveScrollsToTheBoundAtOnce) {
    GP_Map* map = openMap(); // Game_Level 0: glides to (0, 0)
    advance(2.6);
    struct Move {
        engine::Point from, to;
        float expectedY;
    };
    const Move moves[] = {
        {{400, 500}, {400, -1e9f}, -2960},  // a billion units down
        {{400, 500}, {400, 3e9f}, 0},       // more than an int holds
        {{400, 500}, {400, -3e38f}, -2960}, // near the largest float
        {{-3e38f, 500}, {3e38f, 500}, 0},   // sideways: an infinite distance
    };
    // Each case starts where the last one ended, and the expected value alternates between the two
    // bounds, so a move that did nothing would fail. The sideways case spans 6e38, more than a
    // float can hold, so its distance becomes infinite.
    for (const Move& m : moves) {
        down(m.from);
        move(m.to);
        EXPECT_EQ(map->mapLayer()->positionY(), m.expectedY) << m.to.x << "," << m.to.y;
        up(m.to);
    }
}

// --- Home button, back key and the level choice ------------------------------

TEST_F(GP_MapTest, HomeButtonClicksAndOpensTheTitleASecondLaterStoppingTheLoop) {
    GP_Map* map = openMap();
    advance(0.5);
    clearEvents();
    tap(MapLayout::kHomeMenuPoint);
    EXPECT_EQ(count(kClick), 1u);
    EXPECT_FALSE(map->homeItem()->isEnabled());
    advance(0.5);
    tap(MapLayout::kHomeMenuPoint); // disabled: no second click
    EXPECT_EQ(count(kClick), 1u);
    // With the 0.5 s before the second tap this makes about 0.95 s, just short of the one-second
    // delay; the next 0.1 s crosses it.
    advance(0.45);
    EXPECT_EQ(runningSceneName(), "GP_Map");
    advance(0.1);
    EXPECT_TRUE(eventsInOrder({"audio effect stop-all", "scene HelloWorld"}));
    // The background sound loops without end, so unless it is stopped it would go on playing over
    // the title.
    EXPECT_TRUE(audio().playingLoopedEffects().empty());
}

TEST_F(GP_MapTest, BackKeyWaitsASecondThenStopsTheLoopAndOpensTheTitleWithoutAClick) {
    openMap();
    advance(0.9);
    // Pressed before the first second is over, so it must be ignored and not saved for later; the
    // two frames after it would show a change of scene.
    backKey();
    step(2);
    EXPECT_EQ(runningSceneName(), "GP_Map");
    advance(0.2);
    clearEvents();
    backKey();
    step();
    EXPECT_EQ(runningSceneName(), "HelloWorld");
    EXPECT_TRUE(eventsInOrder({"audio effect stop-all", "scene HelloWorld"}));
    EXPECT_EQ(count(kClick), 0u);
    EXPECT_TRUE(audio().playingLoopedEffects().empty());

    // Back on the map, one loop plays, not two.
    runScene(GP_Map::scene());
    EXPECT_EQ(audio().playingLoopedEffects().size(), 1u);
}

TEST_F(GP_MapTest, TapDuringTheGlideChoosesOnceAndTheHighlightMayStillCome) {
    // Five completed levels open 1 to 6, so both levels tapped below are unlocked and only the
    // earlier choice can block the second tap.
    store().setInteger("Game_Level", 5);
    GP_Map* map = openMap(); // glide ends at 2.0 s, highlight at 2.5 s
    // The glide has ended at y = 0, so the points computed below hold still, and the highlight is
    // still 0.4 s away.
    advance(2.1);
    clearEvents();
    tap(onScreen(map, 1));
    EXPECT_EQ(map->chosenLevel(), 1);
    EXPECT_EQ(count("audio effect play \"Rugby.m4a\""), 1u);
    for (int level = 1; level <= 32; ++level)
        EXPECT_FALSE(map->levelItem(level)->isEnabled());

    tap(onScreen(map, 2)); // open, but every item is off now
    EXPECT_EQ(map->chosenLevel(), 1);
    EXPECT_EQ(count("audio effect play \"Germs_Killing.m4a\""), 0u);

    advance(0.5);
    EXPECT_EQ(count(kMagicSound), 1u) << "the highlight plays over the voice line";
    // 0.5 + 1.6 = 2.1 s since the tap, just past the two-second delay before the game opens.
    advance(1.6);
    EXPECT_EQ(runningSceneName(), "Rugby_PlayArea");
    EXPECT_EQ(Char_Selection_Global, 1);
}

TEST_F(GP_MapTest, ItemWithAForeignTagStopsSoundsAndChoosesNothing) {
    GP_Map* map = openMap();
    clearEvents();
    // The level is the tag minus 1000, so a tag of 5 gives -995, which has no row in the level
    // table.
    map->homeItem()->setTag(5);
    map->Level_Selection_Point_Action(map->homeItem());
    EXPECT_EQ(events(), (std::vector<std::string>{"audio effect stop-all"}));
    EXPECT_EQ(map->chosenLevel(), -995);
    // Longer than the two-second delay, so a game that had been scheduled would be open by now.
    advance(3.0);
    EXPECT_EQ(runningSceneName(), "GP_Map");
    EXPECT_EQ(Char_Selection_Global, 0);
}

// A map whose games can't be made, as when a game's layer fails to build.
class MapWithoutGames : public GP_Map {
protected:
    // Replaces the step in which the map makes the chosen game's scene, so the failure path runs
    // without needing a broken game.
    engine::Scene* makeGameScene(const LevelEntry&) override { return nullptr; }
};

TEST_F(GP_MapTest, AGameThatCannotBeOpenedLeavesTheMapChoosableAgain) {
    store().setInteger("Game_Level", 3);
    // The scene is put together by hand because GP_Map::scene() would hold a plain GP_Map and not
    // this subclass.
    engine::Scene* scene = engine::Scene::create();
    auto* map = engine::createObject<MapWithoutGames>();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    runScene(scene);

    map->Level_Selection_Point_Action(map->levelItem(2));
    advance(2.1);
    EXPECT_EQ(runningSceneName(), "GP_Map");
    // The failure is logged once, with the level and the class of its game.
    EXPECT_EQ(count("log Level 2: the Germs_PlayArea scene could not be created"), 1u);
    // Open as the lock step left them: levels 1 to 4, and no more.
    for (int level = 1; level <= GP_Map::kLevelCount; ++level)
        EXPECT_EQ(map->levelItem(level)->isEnabled(), level <= 4) << "level " << level;

    clearEvents();
    // A second choice must work in full after the failure, so the voice line is checked as well as
    // the chosen level.
    map->Level_Selection_Point_Action(map->levelItem(4));
    EXPECT_EQ(map->chosenLevel(), 4);
    EXPECT_EQ(count("audio effect play \"Sewing_Time.m4a\" loop=0"), 1u);
}

} // namespace
