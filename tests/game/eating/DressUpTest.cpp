// The dress-up game: the wardrobe around the girl, the category buttons and
// their strips, putting items on and taking them off, and the end of the
// round, under the manual clock with scripted random draws (0 unless pushed).

#include "game/rig/RigFixture.h"

#include "YulScrollview/YulScroll.h"
#include "eating/DressUp_PlayArea.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Point;
using rigtest::imageOf;
using rigtest::near;
using Wardrobe = DressUp_PlayArea::Wardrobe;

// Where a thumb sits while its strip stands at its start, and the buttons.
Point thumbPoint(int index) {
    return {230.0f + 160.0f * static_cast<float>(index), 60.0f};
}
constexpr Point kButtonPoints[4] = {{640, 570}, {640, 450}, {640, 320}, {640, 195}};

bool isPraiseLine(const std::string& file) {
    return std::find(kPraiseLines.begin(), kPraiseLines.begin() + 14, file) != kPraiseLines.begin() + 14;
}

long indexIn(const engine::Node* parent, const engine::Node* child) {
    const auto& children = parent->children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<long>(i);
    return -1;
}

class DressUpTest : public rigtest::RigFixture {
protected:
    DressUp_PlayArea* openDressUp(int world = 1) {
        auto* game = dynamic_cast<DressUp_PlayArea*>(open(GameKind::DressUp, world));
        EXPECT_NE(game, nullptr);
        return game;
    }
    static WardrobeCategory& category(DressUp_PlayArea* game, Wardrobe wardrobe) {
        switch (wardrobe) {
        case Wardrobe::Dress:
            return game->dressCategory;
        case Wardrobe::Goggals:
            return game->goggalsCategory;
        case Wardrobe::Cap:
            return game->capCategory;
        case Wardrobe::Shoes:
            break;
        }
        return game->shoesCategory;
    }
    // The strips shown and taking touches, by category index.
    static std::vector<int> liveStrips(DressUp_PlayArea* game) {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) {
            YulScroll* strip = category(game, static_cast<Wardrobe>(i)).strip;
            if (strip->menu()->isVisible() && strip->menu()->isTouchEnabled() && !strip->touchBlocked) out.push_back(i);
        }
        return out;
    }
    void tapThumb(int index) {
        tap(thumbPoint(index));
        step();
    }
    void pressButton(Wardrobe wardrobe) {
        tap(kButtonPoints[static_cast<int>(wardrobe)]);
        step();
    }
};

TEST_F(DressUpTest, BuildsTheWardrobeAroundTheGirlInDressOne) {
    DressUp_PlayArea* game = openDressUp();

    // She wears dress 1 and nothing else; the worn pieces are her own
    // dress and cap (the expressions move the cap from capRest).
    struct Worn {
        engine::Sprite* sprite;
        const char* image;
        engine::Node* container;
        int z;
        Point point;
        bool visible;
    };
    const Worn worn[] = {
        {game->dress, "DressUp_Girl_Dress1.png", game->bodyLayer, 0, {243, 395}, true},
        {game->shoes, "DressUp_Girl_Shoes1.png", game->bodyLayer, 0, {247, 167}, false},
        {game->goggals, "DressUp_Girl_Goggals1.png", game->faceLayer, 15, {245, 720}, false},
        {game->cap, "DressUp_Girl_Cap1.png", game->faceLayer, 15, {245, 870}, false},
    };
    for (const Worn& w : worn) {
        SCOPED_TRACE(w.image);
        ASSERT_NE(w.sprite, nullptr);
        EXPECT_EQ(imageOf(w.sprite), w.image);
        EXPECT_EQ(w.sprite->parent(), w.container);
        EXPECT_EQ(w.sprite->zOrder(), w.z);
        EXPECT_EQ(w.sprite->position(), w.point);
        EXPECT_EQ(w.sprite->isVisible(), w.visible);
    }
    EXPECT_EQ(game->capRest, Point(245, 870));
    // Shoes, then the dress, after the girl's own parts of the body container.
    EXPECT_GT(indexIn(game->bodyLayer, game->shoes), indexIn(game->bodyLayer, game->body));
    EXPECT_GT(indexIn(game->bodyLayer, game->dress), indexIn(game->bodyLayer, game->shoes));

    // On the game layer at z 0: the girl, the button shelf, the four buttons, the bottom shelf.
    EXPECT_EQ(game->buttonShelf->position(), Point(630, 435));
    EXPECT_EQ(game->bottomShelf->position(), Point(384, 0));
    EXPECT_EQ(game->bottomShelf->anchorPoint(), Point(0.5f, 0.0f));
    // The shelf draws over the girl, so it must end below her worn shoes.
    EXPECT_LE(game->bottomShelf->boundingBox().maxY(), game->shoes->boundingBox().minY());
    long previous = indexIn(game, game->faceLayer);
    for (engine::Node* node :
         {static_cast<engine::Node*>(game->buttonShelf), static_cast<engine::Node*>(game->categoryButtons[0].menu),
          static_cast<engine::Node*>(game->categoryButtons[3].menu), static_cast<engine::Node*>(game->bottomShelf)}) {
        EXPECT_GT(indexIn(game, node), previous);
        EXPECT_EQ(node->zOrder(), 0);
        previous = indexIn(game, node);
    }
    const char* buttonImages[4] = {"Dressup_Dress_Btn.png", "Dressup_Goggals_Btn.png", "Dressup_Cap_Btn.png",
                                   "Dressup_Shoes_Btn.png"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(game->categoryButtons[static_cast<std::size_t>(i)].menu->position(), kButtonPoints[i]);
        EXPECT_EQ(game->categoryButtons[static_cast<std::size_t>(i)].item->describeContent(), buttonImages[i]);
    }

    // Four strips of ten thumbs along y = 60 at z 15, tagged base to base + 9.
    const struct {
        Wardrobe wardrobe;
        const char* firstThumb;
        int tagBase;
    } strips[] = {
        {Wardrobe::Dress, "DressUp_Girl_Dress1_Thumb.png", 1001},
        {Wardrobe::Goggals, "DressUp_Girl_Goggals1_Thumb.png", 4001},
        {Wardrobe::Cap, "DressUp_Girl_Cap1_Thumb.png", 5001},
        {Wardrobe::Shoes, "DressUp_Girl_Shoes1_Thumb.png", 6001},
    };
    for (const auto& s : strips) {
        SCOPED_TRACE(s.firstThumb);
        WardrobeCategory& record = category(game, s.wardrobe);
        ASSERT_NE(record.strip, nullptr);
        EXPECT_EQ(record.strip->parent(), game);
        EXPECT_EQ(record.strip->zOrder(), 15);
        EXPECT_EQ(record.strip->menu()->position(), Point(950, 60));
        ASSERT_EQ(record.items.size(), 10u);
        EXPECT_EQ(record.thumbs[0]->describeContent(), s.firstThumb);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(record.thumbs[static_cast<std::size_t>(i)]->tag(), s.tagBase + i);
        EXPECT_EQ(record.thumbs[10], nullptr);
        EXPECT_EQ(record.nextTag, s.tagBase + 10);
        EXPECT_EQ(record.selectedTag, 0);
    }
    EXPECT_EQ(liveStrips(game), std::vector<int>{0});
    EXPECT_EQ(effects().front(), "Cool_Dresses.m4a");
    for (engine::Node* container : {game->backLayer, game->bodyLayer, game->faceLayer})
        EXPECT_EQ(container->scaleX(), 1.0f);
    EXPECT_TRUE(game->isScheduled(&DressUp_PlayArea::RandomExpression));
    EXPECT_EQ(game->levelItem->tag(), 1001);
}

TEST_F(DressUpTest, StarThresholdsFollowTheWorld) {
    const struct {
        int world;
        std::array<int, 3> thresholds;
    } cases[] = {
        {1, {100, 200, 300}}, {2, {150, 275, 375}}, {3, {100, 200, 300}},
        {4, {150, 275, 375}}, {0, {100, 200, 300}}, {6, {100, 200, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        EXPECT_EQ(openDressUp(c.world)->starThresholds, c.thresholds);
    }
}

TEST_F(DressUpTest, OneStripIsShownAtATimeAndKeepsItsPlace) {
    DressUp_PlayArea* game = openDressUp();
    const struct {
        Wardrobe wardrobe;
        const char* voice;
    } buttons[] = {
        {Wardrobe::Shoes, "Wow_Shoes.m4a"},
        {Wardrobe::Goggals, "Funky_Sunglasses.m4a"},
        {Wardrobe::Cap, "Cool_Cap.m4a"},
        {Wardrobe::Cap, "Cool_Cap.m4a"}, // the shown one again: its voice again, the same strip
        {Wardrobe::Dress, "Cool_Dresses.m4a"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.voice);
        clearEvents();
        pressButton(b.wardrobe);
        EXPECT_EQ(liveStrips(game), std::vector<int>{static_cast<int>(b.wardrobe)});
        const auto played = effects();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.back(), b.voice);
        // Every effect stops first.
        const auto events = lines("audio effect");
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2], "audio effect stop-all");
        // The button takes the touch: no ripple.
        EXPECT_EQ(game->rippleSprite->position(), DesignSpace::parkingPoint);
    }

    // The Dress strip dragged to its far end, hidden and shown again, is still there.
    YulScroll* dresses = game->dressCategory.strip;
    touchBegin({700, 60});
    for (float x = 680; x >= -700; x -= 20) {
        touchMove({x, 60});
        step();
    }
    touchEnd({-700, 60});
    wait(0.3);
    EXPECT_EQ(dresses->menu()->position().x, 768 - 950);
    pressButton(Wardrobe::Shoes);
    pressButton(Wardrobe::Dress);
    EXPECT_EQ(dresses->menu()->position().x, 768 - 950);
    EXPECT_EQ(game->dressCategory.selectedTag, 0) << "the drag put nothing on";
}

TEST_F(DressUpTest, ThumbTapsPutItemsOnForTenAndTakeThemOffForNothing) {
    DressUp_PlayArea* game = openDressUp();
    random->push(3); // the first magic sound: random(4) + 1 = 4

    // Dress 1 counts as a put-on although she shows it from the start.
    clearEvents();
    tapThumb(0);
    EXPECT_EQ(game->score, 10);
    EXPECT_EQ(game->scoreLabel->string(), "10");
    EXPECT_EQ(effects(), std::vector<std::string>{"DressUp_Magical_4.m4a"});
    EXPECT_EQ(game->dressCategory.selectedTag, 1001);
    EXPECT_TRUE(game->dress->isVisible());
    EXPECT_EQ(imageOf(game->dress), "DressUp_Girl_Dress1.png");
    engine::ParticleSystem* change = game->changeParticles[0];
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->parent(), game);
    EXPECT_EQ(change->position(), game->dress->position());
    EXPECT_EQ(change->zOrder(), 0);
    // The thumb pops and settles back.
    engine::MenuItemImage* thumb = game->dressCategory.thumbs[0];
    EXPECT_GT(thumb->scale(), 1.0f);
    wait(0.4);
    EXPECT_NEAR(thumb->scale(), 1.0f, 1e-4);

    // Again: off, for nothing and in silence.
    clearEvents();
    tapThumb(0);
    EXPECT_FALSE(game->dress->isVisible());
    EXPECT_EQ(game->dressCategory.selectedTag, 0);
    EXPECT_EQ(game->score, 10);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(game->changeParticles[0], change);

    // A third time: on again, 10 more, with the praise at 20.
    clearEvents();
    tapThumb(0);
    EXPECT_TRUE(game->dress->isVisible());
    EXPECT_EQ(game->score, 20);
    EXPECT_EQ(effects(), (std::vector<std::string>{"DressUp_Magical_1.m4a", "Awesome.m4a"}));
    EXPECT_NE(game->changeParticles[0], change);
    EXPECT_EQ(indexIn(game, change) >= 0, true) << "earlier effects stay";

    // Another thumb swaps the dress at once, no take-off between.
    tapThumb(2);
    EXPECT_EQ(game->score, 30);
    EXPECT_EQ(imageOf(game->dress), "DressUp_Girl_Dress3.png");
    EXPECT_EQ(game->dressCategory.selectedTag, 1003);

    // Another category keeps the dress and shows its own piece.
    pressButton(Wardrobe::Cap);
    tapThumb(4);
    EXPECT_EQ(game->score, 40);
    EXPECT_TRUE(game->cap->isVisible());
    EXPECT_EQ(imageOf(game->cap), "DressUp_Girl_Cap5.png");
    EXPECT_EQ(game->changeParticles[2]->position(), game->cap->position());
    EXPECT_EQ(imageOf(game->dress), "DressUp_Girl_Dress3.png");
    EXPECT_EQ(game->capCategory.selectedTag, 5005);
}

TEST_F(DressUpTest, PraiseComesAtMultiplesOfTwentyOrFifteen) {
    DressUp_PlayArea* game = openDressUp();
    pressButton(Wardrobe::Shoes);
    std::vector<int> praisedAt;
    for (int i = 0; i < 12; ++i) {
        clearEvents();
        tapThumb(i % 2);
        const auto played = effects();
        if (std::any_of(played.begin(), played.end(), isPraiseLine)) praisedAt.push_back(game->score);
    }
    EXPECT_EQ(game->score, 120);
    EXPECT_EQ(praisedAt, (std::vector<int>{20, 30, 40, 60, 80, 90, 100, 120}));
}

TEST_F(DressUpTest, DragAlongTheStripThatEndsOnAThumbPutsNothingOn) {
    DressUp_PlayArea* game = openDressUp();
    touchBegin(thumbPoint(2));
    for (int dx = 10; dx <= 60; dx += 10) {
        touchMove({thumbPoint(2).x - static_cast<float>(dx), 60});
        step();
    }
    touchEnd({thumbPoint(2).x - 60, 60});
    step();
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->dressCategory.selectedTag, 0);
}

TEST_F(DressUpTest, NothingIsPutOnOrScoredAfterTimeUp) {
    DressUp_PlayArea* game = openDressUp();
    tapThumb(1);
    ASSERT_EQ(game->score, 10);
    // A finger already down on a thumb when the time runs out.
    runUntil(30.9);
    touchBegin(thumbPoint(3));
    runUntil(31.5);
    ASSERT_EQ(effectCount("Lets_See_Who_Is_The_Best.m4a"), 1);
    touchEnd(thumbPoint(3));
    step();

    // The strips stay shown, but neither they nor the buttons take touches.
    for (int i = 0; i < 4; ++i) {
        YulScroll* strip = category(game, static_cast<Wardrobe>(i)).strip;
        EXPECT_TRUE(strip->touchBlocked);
        EXPECT_FALSE(strip->menu()->isTouchEnabled());
        EXPECT_EQ(strip->menu()->isVisible(), i == 0);
        EXPECT_FALSE(game->categoryButtons[static_cast<std::size_t>(i)].menu->isTouchEnabled());
    }
    EXPECT_TRUE(game->dress->isVisible());
    EXPECT_EQ(imageOf(game->dress), "DressUp_Girl_Dress2.png");

    clearEvents();
    const auto triesAfterTheEnd = [&] {
        tapThumb(4);
        pressButton(Wardrobe::Goggals);
        tapThumb(5);
    };
    triesAfterTheEnd(); // before the result
    runUntil(35);       // and under the result pop-up
    ASSERT_TRUE(game->isGameOverDone());
    triesAfterTheEnd();
    EXPECT_EQ(game->score, 10);
    EXPECT_EQ(game->dressCategory.selectedTag, 1002);
    EXPECT_EQ(game->goggalsCategory.selectedTag, 0);
    EXPECT_FALSE(game->goggals->isVisible());
    EXPECT_EQ(liveStrips(game), std::vector<int>{});
    for (const std::string& file : effects())
        EXPECT_EQ(file.rfind("DressUp_Magical", 0), std::string::npos) << file;
    EXPECT_EQ(effectCount("Funky_Sunglasses.m4a"), 0);
    EXPECT_EQ(stored("Game8_Score"), 10);
    EXPECT_EQ(stored("Game8_Star"), 0);
}

} // namespace
