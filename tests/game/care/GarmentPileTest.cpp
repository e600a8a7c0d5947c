// The garment pile of the washing and ironing games: the tags, the seeded
// draws of the stacking order and of the garments in play per world, the
// placement, and the pick-up rule that takes the top garment left wherever
// the finger is on the basket.

#include "GarmentFixture.h"

#include "engine/base/Random.h"
#include "frame/DesignSpace.h"

#include <algorithm>
#include <numeric>

using engine::Point;
using garmenttest::GarmentFixture;

namespace {

TEST(GarmentTagTest, KindAndNumberComeFromTheTagRanges) {
    struct Case {
        int tag;
        bool garment;
        GarmentKind kind;
        int number;
    };
    const Case cases[] = {
        {1001, true, GarmentKind::Pent, 1},
        {1004, true, GarmentKind::Pent, 4},
        {1005, false, {}, 0},
        {2004, true, GarmentKind::Shirts, 4},
        {3003, true, GarmentKind::Shocks, 3},
        {3004, false, {}, 0},
        {4003, true, GarmentKind::Shorts, 3},
        {4000, false, {}, 0},
        {5001, false, {}, 0},
        {-1, false, {}, 0},
    };
    for (const Case& c : cases) {
        auto garment = garmentOfTag(c.tag);
        ASSERT_EQ(garment.has_value(), c.garment) << c.tag;
        if (!garment) continue;
        EXPECT_EQ(garment->kind, c.kind) << c.tag;
        EXPECT_EQ(garment->number, c.number) << c.tag;
    }
    EXPECT_EQ(garmentPicture("Washing_", *garmentOfTag(3002), "_Clean.png"), "Washing_Shocks2_Clean.png");
    EXPECT_EQ(garmentPicture("Iron_", *garmentOfTag(2003), "_4_Folding.png"), "Iron_Shirts3_4_Folding.png");
}

class GarmentPileTest : public GarmentFixture {};

// Seeded builds (as the runner draws them) in every world of both games.
TEST_F(GarmentPileTest, EachWorldPlaysItsCountOfAPermutedPile) {
    struct Case {
        GameKind kind;
        std::array<int, 4> counts;
    };
    for (const Case& c : {Case{GameKind::Washing, {5, 9, 12, 14}}, Case{GameKind::Iron, {5, 8, 10, 12}}}) {
        for (int world = 1; world <= 4; ++world) {
            SCOPED_TRACE(std::string(frameValues(c.kind).className) + " world " + std::to_string(world));
            clearEvents();
            engine::setRandomSource(std::make_shared<engine::SeededRandomSource>(100 + world));
            PlayArea* layer = open(c.kind, world);
            engine::setRandomSource(random);
            auto& pile = dynamic_cast<GarmentPile&>(*layer);

            std::array<int, 14> order = pile.garmentZOrder;
            std::sort(order.begin(), order.end());
            std::array<int, 14> oneTo14{};
            std::iota(oneTo14.begin(), oneTo14.end(), 1);
            EXPECT_EQ(order, oneTo14);
            EXPECT_EQ(std::count(pile.garmentInPlay.begin(), pile.garmentInPlay.end(), true),
                      c.counts[static_cast<std::size_t>(world - 1)]);
            EXPECT_EQ(pile.heldIndex, GarmentPile::kNoGarment);

            auto* washing = dynamic_cast<Washing_PlayArea*>(layer);
            auto* iron = dynamic_cast<Iron_PlayArea*>(layer);
            for (std::size_t i = 0; i < 14; ++i) {
                engine::Sprite* garment = pile.garments[i];
                EXPECT_EQ(garment->zOrder(), pile.garmentZOrder[i]);
                const bool inPlay = pile.garmentInPlay[i];
                // Out of play: parked at scale 0 and already done.
                if (!inPlay) {
                    EXPECT_EQ(garment->position(), DesignSpace::parkingPoint);
                    EXPECT_EQ(garment->scale(), 0.0f);
                }
                if (washing) {
                    EXPECT_EQ(washing->loaded[i], !inPlay);
                    EXPECT_EQ(washing->unloaded[i], !inPlay);
                    if (inPlay) {
                        EXPECT_EQ(washing->homePoints[i], garment->position());
                        EXPECT_GE(garment->position().x, 500);
                        EXPECT_LT(garment->position().x, 650);
                        EXPECT_GE(garment->position().y, 75);
                        EXPECT_LT(garment->position().y, 150);
                    }
                } else {
                    EXPECT_EQ(iron->garmentDone[i], !inPlay);
                    if (inPlay) {
                        EXPECT_EQ(garment->position(), Point(170, 125));
                        EXPECT_EQ(garment->scale(), 0.65f);
                    }
                }
            }
            // Tags in kind order.
            EXPECT_EQ(pile.garments[0]->tag(), 1001);
            EXPECT_EQ(pile.garments[7]->tag(), 2004);
            EXPECT_EQ(pile.garments[8]->tag(), 3001);
            EXPECT_EQ(pile.garments[13]->tag(), 4003);
            const long order1 = indexOf("platform-log GarmentPile D Random No Generate Complete");
            const long order2 = indexOf("platform-log GarmentPile D Random Cloth Generate Complete");
            EXPECT_GE(order1, 0);
            EXPECT_GT(order2, order1);
        }
    }
}

// The stacking order is the distinct values in the order drawn, repeats
// drawn again; a world the map never sets plays world 1's count.
TEST_F(GarmentPileTest, RepeatedDrawsAreDrawnAgainAndABadWorldPlaysWorldOne) {
    for (uint32_t value : {5u, 5u, 19u, 0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 10u, 11u, 3u, 12u, 13u})
        random->push(value);
    for (uint32_t garment : {2u, 2u, 16u, 7u, 9u, 11u, 0u})
        random->push(garment);
    auto* game = dynamic_cast<Washing_PlayArea*>(open(GameKind::Washing, 7));
    ASSERT_NE(game, nullptr);
    // 19 % 14 = 5, taken; 16 % 14 = 2, taken.
    EXPECT_EQ(game->garmentZOrder, (std::array<int, 14>{6, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(game->inPlayCount, 5);
    std::vector<int> inPlay;
    for (int i = 0; i < 14; ++i)
        if (game->garmentInPlay[static_cast<std::size_t>(i)]) inPlay.push_back(i);
    EXPECT_EQ(inPlay, (std::vector<int>{0, 2, 7, 9, 11}));
    EXPECT_TRUE(hasLine("log World 7 is outside 1-4; playing world 1"));
}

// Washing's basket: the top garment left goes, whatever part of the basket
// the finger is on; nothing before the door opens, nothing outside the
// basket's box, nothing once the basket is empty.
TEST_F(GarmentPileTest, TheTopGarmentLeftIsTakenWhereverTheFingerIsOnTheBasket) {
    auto* game = openPile<Washing_PlayArea>(1, {13, 0, 5, 9, 12});
    const Point basketCorner{695, 20};
    const Point drum{405, 342};

    tap(basketCorner);
    EXPECT_FALSE(game->garmentHeld) << "the door is still shut";
    tap({505, 345});
    ASSERT_TRUE(game->doorOpened);

    // The garments lie at (500, 75); below the basket's lower edge (y 15)
    // a Pent's box still holds the point, the basket's does not.
    ASSERT_TRUE(game->garments[0]->boundingBox().containsPoint({505, 12}));
    touchDown({505, 12});
    EXPECT_FALSE(game->garmentHeld);
    touchUp({505, 12});
    step();

    std::vector<int> taken;
    for (int k = 0; k < 6; ++k) {
        touchDown(basketCorner);
        step();
        if (!game->garmentHeld) {
            touchUp(basketCorner);
            break;
        }
        taken.push_back(game->heldIndex);
        touchMove(drum);
        touchUp(drum);
        step(20);
    }
    // Falling z-order (garment i lies at z i + 1), skipping those not in play.
    EXPECT_EQ(taken, (std::vector<int>{13, 12, 9, 5, 0}));
    EXPECT_EQ(game->heldIndex, GarmentPile::kNoGarment);
    EXPECT_TRUE(game->allLoaded);
}

} // namespace
