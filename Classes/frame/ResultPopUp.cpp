/*
 * Lays the end-of-round pop-up out on a play layer, hidden from the start, and later turns on the
 * parts that every result shares. buildResultPopUp has to run first, because it fills the node
 * pointers the other two methods work on; until then those two find null pointers and do nothing.
 * Button touches go straight to PlayArea's own methods, so no result logic lives here. Filled
 * stars and the three labels are not touched by the opening step and have to be filled in and
 * shown separately.
 */
#include "frame/ResultPopUp.h"

#include "engine/menu/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"
#include "frame/PlayArea.h"
#include "shell/Globals.h"

namespace {

using engine::Point;

// The z orders stack the pop-up: the backdrop at 50 lies under the board and its contents at 55,
// and the filled stars at 60 lie over the blank ones.
constexpr int kBackdropZ = 50;
constexpr int kBoardZ = 55;
constexpr int kFilledStarZ = 60;

constexpr Point kLevelPoint{234, 300};
constexpr Point kReplayPoint{384, 290};
// Both star rows use these points, so index i means the same place in each. The middle star is
// offset by 35 in y from the outer two (565 against 530).
constexpr std::array<Point, 3> kStarPoints = {Point(218, 530), Point(384, 565), Point(550, 530)};

// firstText is only what the label is created with. The build hides the labels at its end, so the
// text has to be replaced before a label is shown.
struct LabelLook {
    const char* firstText;
    float size;
    engine::Color3B colour;
    Point point;
};
constexpr LabelLook kResultLook{"Level Completed", 50, {122, 67, 3}, {384, 700}};
constexpr LabelLook kScoreLook{"Score: 999", 40, {142, 89, 31}, {225, 400}};
constexpr LabelLook kHighScoreLook{"High Score: 999", 40, {211, 117, 5}, {500, 400}};

constexpr const char* kSoundOnImage = "PopUp_SoundOn.png";
constexpr const char* kSoundOffImage = "PopUp_SoundOff.png";

// The menu is what gets placed; the item's own position is left alone. The menu is returned so
// that the caller can store it and move it later, as the build does with the level, replay and
// sound menus.
engine::Menu* addMenu(engine::Node* layer, engine::MenuItemImage* item, Point point, int z) {
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(point);
    layer->addChild(menu, z);
    return menu;
}

// Labels are scaled separately in x and y like the board, while the stars and buttons use the
// average scale and keep their proportions.
engine::Label* addLabel(engine::Node* layer, const LabelLook& look) {
    engine::Label* label = engine::Label::create(look.firstText, ResultPopUp::kFont, look.size);
    label->setColor(look.colour);
    label->setPosition(look.point);
    label->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    layer->addChild(label, kBoardZ);
    return label;
}

} // namespace

void ResultPopUp::buildResultPopUp(PlayArea& layer) {
    // No target: a touch on the backdrop or the board is taken and does nothing.
    popUpBackdropItem = engine::MenuItemImage::create("Black_Bg.png", "Black_Bg.png");
    // The backdrop is the one item here that is given no scale.
    popUpBackdropMenu = addMenu(&layer, popUpBackdropItem, DesignSpace::centre, kBackdropZ);

    popUpBoardItem = engine::MenuItemImage::create("PopUp_Board.png", "PopUp_Board.png");
    popUpBoardItem->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    popUpBoardMenu = addMenu(&layer, popUpBoardItem, DesignSpace::centre, kBoardZ);

    popUpLevelItem =
        engine::MenuItemImage::create("PopUp_Level.png", "PopUp_Level.png", &layer, &PlayArea::PopUp_LevelAction);
    popUpLevelItem->setScale(DesignSpace::scaleAvg);
    popUpLevelMenu = addMenu(&layer, popUpLevelItem, Point(), kBoardZ);

    popUpReplayItem =
        engine::MenuItemImage::create("PopUp_Replay.png", "PopUp_Replay.png", &layer, &PlayArea::PopUp_ReplayAction);
    popUpReplayItem->setScale(DesignSpace::scaleAvg);
    popUpReplayMenu = addMenu(&layer, popUpReplayItem, Point(), kBoardZ);

    // The sound-on image is used whatever the setting is; showPopUpSoundState has to run
    // afterwards to match it to Sound_Check.
    popUpSoundItem = engine::MenuItemImage::create(kSoundOnImage, kSoundOnImage, &layer, &PlayArea::PopUp_SoundAction);
    popUpSoundItem->setScale(DesignSpace::scaleAvg);
    popUpSoundMenu = addMenu(&layer, popUpSoundItem, Point(), kBoardZ);

    popUpLevelMenu->setPosition(kLevelPoint);
    popUpReplayMenu->setPosition(kReplayPoint);
    popUpSoundMenu->setPosition(DesignSpace::unreachablePoint);

    for (std::size_t i = 0; i < kStarPoints.size(); ++i) {
        blankStars[i] = engine::Sprite::create("PopUp_Star_Blank.png");
        blankStars[i]->setPosition(kStarPoints[i]);
        blankStars[i]->setScale(DesignSpace::scaleAvg);
        layer.addChild(blankStars[i], kBoardZ);
    }
    // Each filled star sits exactly over its blank twin at a higher z, so showing filledStars[i]
    // is enough to light place i and the blank star need not be hidden.
    for (std::size_t i = 0; i < kStarPoints.size(); ++i) {
        filledStars[i] = engine::Sprite::create("PopUp_Star_Fill.png");
        filledStars[i]->setPosition(kStarPoints[i]);
        filledStars[i]->setScale(DesignSpace::scaleAvg);
        layer.addChild(filledStars[i], kFilledStarZ);
    }

    resultLabel = addLabel(&layer, kResultLook);
    resultScoreLabel = addLabel(&layer, kScoreLook);
    highScoreLabel = addLabel(&layer, kHighScoreLook);

    // The same five items are listed in openResultPopUp. An item listed only here would stay
    // disabled and hidden after the pop-up opens.
    engine::MenuItemImage* items[] = {popUpBackdropItem, popUpBoardItem, popUpLevelItem, popUpReplayItem,
                                      popUpSoundItem};
    for (engine::MenuItemImage* item : items)
        item->setEnabled(false);
    // The menus stay visible; hidden items are neither drawn nor touched.
    for (engine::MenuItemImage* item : items)
        item->setVisible(false);
    for (engine::Sprite* star : blankStars)
        star->setVisible(false);
    for (engine::Sprite* star : filledStars)
        star->setVisible(false);
    resultLabel->setVisible(false);
    resultScoreLabel->setVisible(false);
    highScoreLabel->setVisible(false);
}

// Only the value 1 counts as sound on; any other value gives the off image.
void ResultPopUp::showPopUpSoundState() {
    if (popUpSoundItem) popUpSoundItem->setNormalImage(Sound_Check == 1 ? kSoundOnImage : kSoundOffImage);
}

void ResultPopUp::openResultPopUp() {
    engine::MenuItemImage* items[] = {popUpBackdropItem, popUpBoardItem, popUpLevelItem, popUpReplayItem,
                                      popUpSoundItem};
    for (engine::MenuItemImage* item : items)
        if (item) item->setEnabled(true);
    for (engine::MenuItemImage* item : items)
        if (item) item->setVisible(true);
    for (engine::Sprite* star : blankStars)
        if (star) star->setVisible(true);
}
