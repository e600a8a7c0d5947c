// GameOverAction: the star rules at their boundaries, the result texts and
// voices, and the stored progress (best stars and score kept, "Game_Level"
// stepping only from n - 1, one flush).

#include "FrameFixture.h"

#include "care/Germs_PlayArea.h"
#include "care/Iron_PlayArea.h"
#include "care/Sewing_PlayArea.h"
#include "care/Washing_PlayArea.h"
#include "eating/EatingCompition_PlayArea.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/text/Label.h"

#include <cctype>
#include <functional>

using frametest::FrameFixture;

namespace {

// One finished round and its expected result. The test opens the kind in the given world, lets
// setUp change the open game, and then calls GameOverAction, so setUp can override whatever
// opening the scene set. The text in what also becomes part of the test's name, so two rows must
// still differ once their spaces and punctuation have turned into underscores.
struct StarCase {
    const char* what;
    GameKind kind;
    int world;
    std::function<void(PlayArea&)> setUp;
    int stars;
    bool completed;
};

// Iron's or Washing's garments all done.
void allGarments(PlayArea& game) {
    // The casts give null for other kinds, so a call on another game changes nothing.
    if (auto* washing = dynamic_cast<Washing_PlayArea*>(&game)) washing->unloaded.fill(true);
    if (auto* iron = dynamic_cast<Iron_PlayArea*>(&game)) iron->garmentDone.fill(true);
}

// Rows sit at or near the limits: a sports score of 59 earns no star and 60 earns one, 249 earns
// two and 250 three. The same dress-up score of 200 gives two stars in world 1 but one in world 2.
// In the table a round is completed exactly when it has at least one star.
const StarCase kStarCases[] = {
    {"sports 59", GameKind::Rugby, 1, [](PlayArea& g) { g.score = 59; }, 0, false},
    {"sports 60", GameKind::Rugby, 1, [](PlayArea& g) { g.score = 60; }, 1, true},
    {"sports 249", GameKind::Tennis, 2, [](PlayArea& g) { g.score = 249; }, 2, true},
    {"sports 250", GameKind::BasketBall, 4, [](PlayArea& g) { g.score = 250; }, 3, true},
    {"dress-up world 2 at 200", GameKind::DressUp, 2, [](PlayArea& g) { g.score = 200; }, 1, true},
    {"dress-up world 1 at 200", GameKind::DressUp, 1, [](PlayArea& g) { g.score = 200; }, 2, true},
    {"dress-up world 4 at 149", GameKind::DressUp, 4, [](PlayArea& g) { g.score = 149; }, 0, false},
    {"race tie", GameKind::EatingCompition, 1,
     [](PlayArea& g) {
         // The static casts in this table rely on the row's kind column; changing the kind without
         // the cast would be undefined behaviour.
         auto& race = static_cast<EatingCompition_PlayArea&>(g);
         race.childBar = race.girlBar = 60;
     },
     0, false},
    {"race lead below 40", GameKind::EatingCompition, 1,
     [](PlayArea& g) {
         // The child leads 39 to 10 and still gets no star: a lead doesn't count below 40. At 65
         // to 64 a lead of one is enough for two stars.
         auto& race = static_cast<EatingCompition_PlayArea&>(g);
         race.childBar = 39;
         race.girlBar = 10;
     },
     0, false},
    {"race lead at 65", GameKind::EatingCompition, 1,
     [](PlayArea& g) {
         auto& race = static_cast<EatingCompition_PlayArea&>(g);
         race.childBar = 65;
         race.girlBar = 64;
     },
     2, true},
    {"washing finished with 45 left", GameKind::Washing, 1,
     [](PlayArea& g) {
         allGarments(g);
         g.secondsLeft = 45;
     },
     2, true},
    {"washing done at time-up", GameKind::Washing, 1,
     [](PlayArea& g) {
         // Finished garments still earn one star with no time left, while the next row, with the
         // garments undone, earns none.
         allGarments(g);
         g.secondsLeft = 0;
     },
     1, true},
    {"washing undone at time-up", GameKind::Washing, 1, [](PlayArea& g) { g.secondsLeft = 0; }, 0, false},
    {"germs score without the tasks", GameKind::Germs, 1, [](PlayArea& g) { g.score = 130; }, 0, false},
    {"germs tasks at 95", GameKind::Germs, 1,
     [](PlayArea& g) {
         // The three task flags decide whether the score counts at all: 130 without them gives no
         // star, 95 with them gives one.
         auto& germs = static_cast<Germs_PlayArea&>(g);
         germs.germsCleared = germs.dustDone = germs.sprayDone = 1;
         g.score = 95;
     },
     1, true},
    {"sewing spots with 30 left", GameKind::Sewing, 1,
     [](PlayArea& g) {
         for (unsigned char& done : static_cast<Sewing_PlayArea&>(g).spotDone)
             done = 1;
         g.secondsLeft = 30;
     },
     2, true},
};

// GoogleTest finds this overload by argument type and prints the row's text in failure messages
// instead of the struct's raw bytes.
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.what;
}

// FrameFixture already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class StarRuleTest : public FrameFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRuleTest, ScoresStarsAndTheResult) {
    const StarCase& c = GetParam();
    PlayArea* game = open(c.kind, c.world);
    c.setUp(*game);
    game->GameOverAction();
    const int level = game->roundLevel();

    // A missing key reads as 0, so the rows without stars pass whether a 0 was stored or nothing
    // was.
    EXPECT_EQ(stored(("Game" + std::to_string(level) + "_Star").c_str()), c.stars);
    EXPECT_EQ(game->resultLabel->string(), c.completed ? "Level Completed" : "Level Failed");
    EXPECT_EQ(game->resultLabel->fontSize(), 50);
    EXPECT_EQ(game->completeParticles != nullptr, c.completed);
    EXPECT_EQ(effectCount("Level_Fail.m4a"), c.completed ? 0 : 1);
    EXPECT_EQ(effectCount("You_Can_Do_Better.m4a"), c.completed ? 0 : 1);
    // Just the earned stars are animated: with two stars, indices 0 and 1 have running actions and
    // index 2 has none.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game->filledStars[static_cast<std::size_t>(i)]->numberOfRunningActions() > 0, i < c.stars)
            << "star " << i + 1;
    EXPECT_TRUE(game->popUpReplayItem->isVisible());
    EXPECT_TRUE(game->popUpReplayItem->isEnabled());
}

// GoogleTest accepts only letters, digits and underscores in these names, so "dress-up world 2 at
// 200" becomes "dress_up_world_2_at_200".
INSTANTIATE_TEST_SUITE_P(Boundaries, StarRuleTest, ::testing::ValuesIn(kStarCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

class StoredProgressTest : public FrameFixture {};

TEST_F(StoredProgressTest, KeepsTheBestStarsAndScoreAndFlushesOnce) {
    // Rugby in world 1 is level 1, hence the Game1_ keys. The stored bests beat the coming round,
    // whose score of 60 is worth one star.
    store->setInteger("Game1_Star", 3);
    store->setInteger("Game1_Score", 300);
    PlayArea* game = open(GameKind::Rugby);
    game->score = 60;
    clearEvents();
    game->GameOverAction();
    EXPECT_EQ(stored("Game1_Star"), 3);
    EXPECT_EQ(stored("Game1_Score"), 300);
    // The prefix covers this level's stars and score but not "Game_Level", which has a key of its
    // own.
    EXPECT_TRUE(lines("store set Game1_").empty());
    EXPECT_EQ(lines("store flush").size(), 1u);
    EXPECT_EQ(game->resultScoreLabel->string(), "Score : 60");
    EXPECT_EQ(game->highScoreLabel->string(), "High Score: 300");
    EXPECT_EQ(game->resultScoreLabel->fontSize(), 40);
    EXPECT_EQ(game->highScoreLabel->fontSize(), 40);
}

TEST_F(StoredProgressTest, ARoundThatEqualsTheBestWritesNoScoreAndAsksNothing) {
    store->setInteger("Game9_Score", 120);
    PlayArea* game = open(GameKind::Tennis, 2);
    game->score = 120;
    clearEvents();
    game->GameOverAction();
    // Waits 210 frames so that a question asked with a delay would also be caught.
    advance(3.5);
    EXPECT_TRUE(lines("store set Game9_Score").empty());
    EXPECT_EQ(effectCount("Is_This_Your_Best.m4a"), 0);
    EXPECT_EQ(game->highScoreLabel->string(), "High Score: 120");
}

TEST_F(StoredProgressTest, GameLevelStepsOnlyFromTheLevelBefore) {
    struct Case {
        const char* what;
        int gameLevelBefore;
        GameKind kind;
        int world;
        int storedStarsBefore; // under the round's level
        int score;
        int secondsLeft;
        bool garmentsDone;
        int gameLevelAfter;
    };
    // With n as the round's level, "Game_Level" moves only from n - 1 to n, and only if level n
    // has a star. Washing here is level 3, so 2 becomes 3; Iron is level 5, so 2 stays 2. From 4,
    // Iron's failed round still steps to 5 because of the three stars stored earlier, and without
    // them it stays at 4.
    const Case cases[] = {
        {"frontier round with a star", 2, GameKind::Washing, 1, 0, 200, 15, true, 3},
        {"ahead of the frontier", 2, GameKind::Iron, 1, 0, 0, 90, true, 2},
        {"frontier failed, star from before", 4, GameKind::Iron, 1, 3, 0, 0, false, 5},
        {"frontier without any star", 4, GameKind::Iron, 1, 0, 0, 0, false, 4},
        {"replay below the frontier", 5, GameKind::Germs, 1, 0, 130, 0, false, 5},
        {"the last level", 31, GameKind::EatingFood, 4, 0, 50, 0, false, 32},
        // A corrupt stored value reads as the map reads it (0 here), so the
        // frontier the map shows can still be unlocked.
        {"a corrupt negative value", -3, GameKind::Rugby, 1, 0, 80, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->setInteger("Game_Level", c.gameLevelBefore);
        PlayArea* game = open(c.kind, c.world);
        // Written after opening because the key needs roundLevel(). It also has to be written in
        // rows that expect no stars: three rows share Iron's level 5, and the 3 left by one would
        // otherwise unlock the level in the next.
        store->setInteger(("Game" + std::to_string(game->roundLevel()) + "_Star").c_str(), c.storedStarsBefore);
        game->score = c.score;
        game->secondsLeft = c.secondsLeft;
        if (c.garmentsDone) allGarments(*game);
        game->GameOverAction();
        EXPECT_EQ(stored("Game_Level"), c.gameLevelAfter);
    }
}

TEST_F(StoredProgressTest, AnIronRoundAheadStoresItsStarsUnderItsOwnLevel) {
    store->setInteger("Game_Level", 2);
    PlayArea* game = open(GameKind::Iron, 1);
    game->secondsLeft = 70;
    allGarments(*game);
    game->GameOverAction();
    // Stars go under the played level, 5, even though "Game_Level" stands at 2 and doesn't move.
    EXPECT_EQ(stored("Game5_Star"), 3);
    EXPECT_EQ(stored("Game_Level"), 2);
}

TEST_F(StoredProgressTest, GameOverRunsOnceAndTellsTheGames) {
    PlayArea* game = open(GameKind::Germs);
    EXPECT_FALSE(game->isGameOverDone());
    game->GameOverAction();
    EXPECT_TRUE(game->isGameOverDone());
    // The second call must return without effect; a repeat would show up as a second flush and a
    // second failure voice.
    game->GameOverAction();
    EXPECT_EQ(lines("store flush").size(), 1u);
    EXPECT_EQ(effectCount("Level_Fail.m4a"), 1);
}

TEST_F(StoredProgressTest, GameOverStopsTheGirlsRandomExpression) {
    auto* game = static_cast<Germs_PlayArea*>(open(GameKind::Germs));
    // Scheduled by hand so that a running timer is certain to exist when the round ends.
    game->schedule(&Germs_PlayArea::RandomExpression, 3.0f);
    game->GameOverAction();
    EXPECT_FALSE(game->isScheduled(&Germs_PlayArea::RandomExpression));
}

// The praise and level-complete tables by the scripted draw.
TEST_F(FrameFixture, VoiceLinesFollowTheDraw) {
    struct Case {
        GameKind kind;
        bool praise;
        uint32_t draw;
        const char* line;
    };
    // The same draw picks different lines by game: 16 gives "Cool" in Germs but "So_Yummy" in
    // EatingFood, and 3 gives different level-complete lines in Rugby and Sewing.
    const Case cases[] = {
        {GameKind::Germs, true, 0, "Awesome.m4a"},
        {GameKind::Germs, true, 16, "Cool.m4a"},
        {GameKind::EatingFood, true, 16, "So_Yummy.m4a"},
        {GameKind::EatingFood, true, 13, "Wow.m4a"},
        {GameKind::Rugby, false, 3, "You are a Champ.m4a"},
        {GameKind::Rugby, false, 13, "You are a shinning star.m4a"},
        {GameKind::Sewing, false, 3, "you are a winner.m4a"},
        {GameKind::DressUp, false, 11, "Fantastic Work.m4a"},
        {GameKind::Tennis, false, 0, "Keep up the good work.m4a"},
    };
    for (const Case& c : cases) {
        PlayArea* game = open(c.kind);
        clearEvents();
        // Queued only once the scene is open, so that no draw made while opening can use it up.
        random->push(c.draw);
        if (c.praise)
            game->Appreciation_Sound();
        else
            game->Level_Complete_Sound();
        // An assert, not an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(effects().size(), 1u);
        EXPECT_EQ(effects().front(), c.line) << frameValues(c.kind).className << " draw " << c.draw;
    }
}

} // namespace
