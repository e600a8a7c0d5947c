// What every game scene builds of the round frame, class by class: names,
// levels by world, the clock and score board, the HUD's points and z orders,
// the in-play buttons and the next chain.

#include "FrameFixture.h"

#include "eating/DressUp_PlayArea.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

#include <array>
#include <filesystem>

using engine::Point;
using frametest::describe;
using frametest::FrameFixture;
using frametest::overlap;
using frametest::screenBox;

namespace {

// One row of expected values for a class. Both parameterised tests below read the same rows, so a
// changed value in the table can move either of them.
struct ExpectedBuild {
    GameKind kind;
    // Compared with typeName, the scene event line and the screen name sent to Java, and also used
    // as the test's name suffix. It must therefore stay unique and hold only letters, digits and
    // underscores, which is what googletest accepts there.
    const char* name;
    // Indexed by world minus one: Germs in world 3 reads levels[2], which is 21.
    std::array<int, 4> levels;
    int roundSeconds;
    float clockFontSize;
    int firstScore;
    // timerWood is also the expected position of timerBar, since the ring lies on the wood.
    Point hookLine, scoreBoard, clockLabel, timerWood;
    // boardZ is shared by six nodes: the score board, its title and number, the wood, the clock
    // label and the ring.
    int hookZ, labelBackZ, boardZ;
    // The place of levelBackMenu in the sports games and of levelMenu in the others.
    Point levelButton;
    int levelButtonZ;
    bool hasNext;
    // Read only when hasNext is true; rows without a next button carry kNone as filler.
    Point nextButton;
    Point countdown;
};

constexpr Point kTopHook{720, 895}, kTopBoard{475, 840}, kTopClock{635, 822.5f}, kTopWood{630, 825};
constexpr Point kNone{0, 0}, kMiddle{384, 512};

// One row a class on one line; the formatter leaves the table as it stands.
// clang-format off
const ExpectedBuild kBuilds[] = {
    {GameKind::Rugby, "Rugby_PlayArea", {1, 1, 1, 1}, 60, 40, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 0, 10, 10, {120, 865}, 20, false, kNone, kMiddle},
    {GameKind::Tennis, "Tennis_PlayArea", {9, 9, 9, 9}, 60, 40, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 0, 0, 0, {120, 865}, 20, false, kNone, kMiddle},
    {GameKind::FootBall, "FootBall_PlayArea", {17, 17, 17, 17}, 60, 40, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 0, 10, 10, {120, 865}, 20, false, kNone, kMiddle},
    {GameKind::BasketBall, "BasketBall_PlayArea", {25, 25, 25, 25}, 60, 40, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 10, 0, 10, {120, 865}, 20, false, kNone, kMiddle},
    {GameKind::Germs, "Germs_PlayArea", {2, 16, 21, 26}, 60, 40, 0, {720, 850}, {630, 615}, {635, 777.5f}, {630, 780}, 10, 10, 10, {120, 850}, 100, true, {120, 750}, kMiddle},
    {GameKind::Washing, "Washing_PlayArea", {3, 11, 23, 29}, 120, 35, 200, {0, 895}, {140, 665}, {140, 822.5f}, {135, 825}, 10, 10, 10, {650, 850}, 100, true, {650, 750}, kMiddle},
    {GameKind::Sewing, "Sewing_PlayArea", {4, 13, 18, 30}, 90, 35, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 10, 10, 10, {120, 850}, 100, true, {120, 750}, kMiddle},
    {GameKind::Iron, "Iron_PlayArea", {5, 10, 24, 27}, 120, 35, 0, {50, 895}, {140, 665}, {140, 822.5f}, {135, 825}, 10, 10, 10, {650, 850}, 100, true, {650, 750}, kMiddle},
    {GameKind::EatingFood, "EatingFood_PlayArea", {6, 14, 19, 32}, 60, 40, 0, {720, 795}, {630, 560}, {635, 722.5f}, {630, 725}, 10, 10, 10, {635, 875}, 100, true, {635, 775}, kMiddle},
    {GameKind::EatingCompition, "EatingCompition_PlayArea", {7, 15, 20, 28}, 60, 40, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 10, 10, 10, {120, 850}, 100, true, {120, 750}, kMiddle},
    {GameKind::DressUp, "DressUp_PlayArea", {8, 12, 22, 31}, 30, 40, 0, kTopHook, kTopBoard, kTopClock, kTopWood, 10, 10, 10, {170, 850}, 100, false, kNone, {50000, 50000}},
};
// clang-format on

void PrintTo(const ExpectedBuild& b, std::ostream* os) {
    *os << b.name;
}

// Each row runs as a test of its own, so SetUp gives every class a clean engine and an empty event
// list.
class FrameBuildTest : public FrameFixture, public ::testing::WithParamInterface<ExpectedBuild> {};

// open() has already stepped one frame when the checks start. No clock has ticked by then, not
// even DressUp's, which runs from the build and first ticks at one second, so the full round
// length is still expected.
TEST_P(FrameBuildTest, BuildsTheFramePiecesWithTheClassValues) {
    const ExpectedBuild& want = GetParam();
    PlayArea* game = open(want.kind);
    ASSERT_NE(game, nullptr);

    EXPECT_EQ(game->typeName(), want.name);
    EXPECT_TRUE(hasLine(std::string("scene ") + want.name));
    bool screenViewSent = false;
    // Other Java calls may be recorded too, so one match among the lines is enough. The quotes in
    // the pattern make the whole argument match, not just part of a longer name.
    for (const auto& line : lines("java "))
        screenViewSent |= line.find(std::string("\"Grubblestomps_") + want.name + "\"") != std::string::npos;
    EXPECT_TRUE(screenViewSent);

    EXPECT_EQ(game->secondsLeft, want.roundSeconds);
    EXPECT_EQ(game->clockLabel->string(), std::to_string(want.roundSeconds));
    EXPECT_EQ(game->clockLabel->fontSize(), want.clockFontSize);
    // Zero except for Washing, which starts at 200 and loses a point at each tick of its clock:
    // 120 ticks bring an untouched round down to 80.
    EXPECT_EQ(game->score, want.firstScore);
    EXPECT_EQ(game->scoreLabel->string(), std::to_string(want.firstScore));
    EXPECT_EQ(game->scoreTitle->string(), "SCORE");
    EXPECT_EQ(game->countdownValue, 3);

    EXPECT_EQ(game->hookLine->position(), want.hookLine);
    EXPECT_EQ(game->scoreBoard->position(), want.scoreBoard);
    EXPECT_EQ(game->clockLabel->position(), want.clockLabel);
    EXPECT_EQ(game->timerWood->position(), want.timerWood);
    EXPECT_EQ(game->timerBar->position(), want.timerWood);
    EXPECT_EQ(game->hookLine->zOrder(), want.hookZ);
    EXPECT_EQ(game->timerLabelBack->zOrder(), want.labelBackZ);
    for (engine::Node* node : std::initializer_list<engine::Node*>{game->scoreBoard, game->scoreTitle, game->scoreLabel,
                                                                   game->timerWood, game->clockLabel, game->timerBar})
        EXPECT_EQ(node->zOrder(), want.boardZ);
    // Full until Go; DressUp's ring runs from the build.
    if (want.kind != GameKind::DressUp) {
        // The comparison is exact, so even the single frame stepped by open() would matter for a
        // ring that is already running.
        EXPECT_EQ(game->timerBar->percentage(), 100.0f);
    }
    // DressUp plays no countdown, and its row expects the sprite far off screen at (50000, 50000).
    EXPECT_EQ(game->countdownSprite->position(), want.countdown);
    EXPECT_EQ(game->countdownSprite->zOrder(), 100);
    EXPECT_EQ(game->countdownSprite->opacity(), 0);

    // The sports games and the others keep this button in different fields, so the right one has
    // to be picked before position and z order are compared.
    engine::Menu* levelMenu = game->values().sports ? game->levelBackMenu : game->levelMenu;
    ASSERT_NE(levelMenu, nullptr);
    EXPECT_EQ(levelMenu->position(), want.levelButton);
    EXPECT_EQ(levelMenu->zOrder(), want.levelButtonZ);
    // Checks both directions: the menu must be missing in the sports games and DressUp, and
    // present in the six classes of the next chain.
    EXPECT_EQ(game->nextMenu != nullptr, want.hasNext);
    if (want.hasNext) {
        EXPECT_EQ(game->nextMenu->position(), want.nextButton);
    }

    // The ripple waits off screen; the pop-up is built hidden.
    EXPECT_EQ(game->rippleSprite->position(), DesignSpace::parkingPoint);
    EXPECT_EQ(game->rippleSprite->zOrder(), 50);
    EXPECT_FALSE(game->popUpBackdropItem->isVisible());
    EXPECT_FALSE(game->popUpBackdropItem->isEnabled());
    EXPECT_FALSE(game->resultLabel->isVisible());
    EXPECT_EQ(game->popUpSoundMenu->position(), DesignSpace::unreachablePoint);

    // The settings panel exists in the seven non-sports games, out of reach.
    EXPECT_EQ(game->gearMenu != nullptr, !game->values().sports);
    if (game->gearMenu) {
        EXPECT_EQ(game->gearMenu->position(), DesignSpace::unreachablePoint);
    }
}

// open() sets Char_Selection_Global before it builds the scene, so every pass gets a new round in
// its world. The sports rows repeat one level four times because their level does not depend on
// the world.
TEST_P(FrameBuildTest, PlaysAtTheLevelOfEachWorld) {
    const ExpectedBuild& want = GetParam();
    for (int world = 1; world <= 4; ++world) {
        PlayArea* game = open(want.kind, world);
        EXPECT_EQ(game->roundLevel(), want.levels[static_cast<std::size_t>(world - 1)]) << "world " << world;
    }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, FrameBuildTest, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

// The next button's fixed chain keeps the world, so the next game plays its
// own level of that world.
TEST_F(FrameFixture, NextButtonFollowsTheChainInTheSameWorld) {
    struct Hop {
        GameKind from;
        const char* to;
        // Equals the third entry of levels in the target's row of kBuilds, so the two tables must
        // be changed together.
        int levelInWorld3;
    };
    // Holds each class whose row has hasNext set; DressUp ends the chain.
    const Hop chain[] = {
        {GameKind::Germs, "Iron_PlayArea", 24},
        {GameKind::Iron, "Sewing_PlayArea", 18},
        {GameKind::Sewing, "Washing_PlayArea", 23},
        {GameKind::Washing, "EatingFood_PlayArea", 19},
        {GameKind::EatingFood, "EatingCompition_PlayArea", 20},
        {GameKind::EatingCompition, "DressUp_PlayArea", 22},
    };
    for (const Hop& hop : chain) {
        PlayArea* game = open(hop.from, 3);
        // The kind passed is the one being built, not the one being left. Washing and Iron need
        // draws that differ for their garment pile, so the hops into them run the tap and the
        // following frame on the seeded source.
        buildScene(frameValues(hop.from).next, [&] {
            tap(game->nextMenu->position());
            step();
        });
        EXPECT_EQ(sceneName(), hop.to);
        EXPECT_EQ(Char_Selection_Global, 3);
        // The old pointer belongs to the scene just replaced, so the layer is fetched again from
        // the running one.
        PlayArea* next = layer();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->roundLevel(), hop.levelInWorld3);
        // A fresh round: full length, countdown at 3, nothing finished.
        EXPECT_EQ(next->secondsLeft, next->values().roundSeconds);
        EXPECT_EQ(next->countdownValue, 3);
        EXPECT_FALSE(next->isGameOverDone());
    }
}

} // namespace

// The eating games lay their shelf board over the background and DressUp its
// sparkles, both before the round display, so the display draws on top.
TEST_F(FrameFixture, BackdropPiecesComeBeforeTheRoundDisplay) {
    struct Backdrop {
        GameKind kind;
        const char* shelf; // null: DressUp's particles instead
    };
    for (const Backdrop& want :
         {Backdrop{GameKind::EatingFood, "EG_Shelf.png"}, Backdrop{GameKind::EatingCompition, "EC_Shelf.png"},
          Backdrop{GameKind::DressUp, nullptr}}) {
        PlayArea* game = open(want.kind);
        ASSERT_NE(game, nullptr);
        const auto& children = game->children();
        // Position in the layer's own child list, or -1 for a node that is not a direct child. It
        // hides the fixture's indexOf, which searches event lines.
        auto indexOf = [&](const engine::Node* node) {
            for (std::size_t i = 0; i < children.size(); ++i)
                if (children[i].get() == node) return static_cast<long>(i);
            return -1L;
        };
        const engine::Node* piece = nullptr;
        if (want.shelf) {
            // The shelf is recognised by its texture's file name. The loop does not stop at a
            // match, so a second shelf further on would be the one kept and would fail the index
            // check below.
            for (const auto& child : children)
                if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                    sprite && sprite->texture() && sprite->texture()->fileName() == want.shelf)
                    piece = sprite;
            ASSERT_NE(piece, nullptr) << want.shelf;
            EXPECT_EQ(piece->position(), Point(384, 100));
            EXPECT_EQ(piece->zOrder(), 10);
        } else {
            auto* dressUp = dynamic_cast<DressUp_PlayArea*>(game);
            ASSERT_NE(dressUp, nullptr);
            piece = dressUp->backgroundParticles;
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->position(), DesignSpace::centre);
            EXPECT_EQ(piece->zOrder(), 0);
        }
        EXPECT_EQ(indexOf(piece), 1) << "right after the background";
        // Also fails if the hook line is not a direct child, since its index would then be -1.
        EXPECT_LT(indexOf(piece), indexOf(game->hookLine));
    }
}

// The clothes-care, eating and dress-up games drop the textures no node uses
// at every touch; the sports games leave the cache alone.
TEST_F(FrameFixture, TouchesDropUnusedTexturesOutsideTheSports) {
    struct Case {
        GameKind kind;
        bool drops;
    };
    for (const Case& c : {Case{GameKind::EatingFood, true}, Case{GameKind::Rugby, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        open(c.kind);
        // Added after the scene is open, so nothing in the build can have dropped it. Only the id
        // is kept: no node shows the texture, and the id can still be asked about once it is gone.
        const uint64_t unused = engine::TextureCache::shared().addImage("Nobody_Shows_This.png")->id();
        tap({384, 400}); // open floor: no menu takes it
        // Proves that the touch reached the layer. Without this the Rugby case would pass even if
        // the tap had gone nowhere.
        ASSERT_EQ(layer()->touchPoint, engine::Point(384, 400));
        EXPECT_EQ(engine::Texture2D::isLive(unused), !c.drops);
    }
}

// With the pictures' sizes from the resources, no in-play button (drawn above
// the display) covers any part of the clock or the score board, in any class.
TEST_F(FrameFixture, InPlayButtonsCoverNoneOfTheClockAndScore) {
    for (const FrameValues& values : allFrameValues()) {
        SCOPED_TRACE(values.className);
        PlayArea* game = open(values.kind);
        ASSERT_NE(game, nullptr);
        const std::pair<const char*, engine::Node*> display[] = {
            {"timerWood", game->timerWood},           {"timerBar", game->timerBar},
            {"timerLabelBack", game->timerLabelBack}, {"clockLabel", game->clockLabel},
            {"scoreBoard", game->scoreBoard},         {"scoreTitle", game->scoreTitle},
            {"scoreLabel", game->scoreLabel},
        };
        // A class leaves the items it does not have null, and the loop skips those.
        const std::pair<const char*, engine::Node*> buttons[] = {
            {"back", game->levelBackItem}, {"level", game->levelItem}, {"next", game->nextItem}};
        int checked = 0;
        for (const auto& [buttonName, button] : buttons) {
            if (!button) continue;
            ++checked;
            const engine::Rect buttonBox = screenBox(button);
            for (const auto& [partName, part] : display) {
                ASSERT_NE(part, nullptr) << partName;
                const engine::Rect partBox = screenBox(part);
                EXPECT_FALSE(overlap(buttonBox, partBox))
                    << buttonName << " " << describe(buttonBox) << " covers " << partName << " " << describe(partBox);
            }
        }
        // Guards against a pass with nothing compared: two buttons are expected where the class
        // has level and next, and one otherwise.
        EXPECT_EQ(checked, values.nav == NavKind::LevelAndNext ? 2 : 1);
    }
}
