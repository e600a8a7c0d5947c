/*
 * Puts the score board, the round clock with its ring and the countdown digit on a game layer, and
 * keeps their starting numbers in public members. The class's FrameValues supply the points, z
 * orders and first values, so one build serves both the layouts with one hook line and those with
 * two. After the build, startTimerRing and showScore are the only methods; each checks its node
 * first and does nothing before the build. The labels do not follow the score and secondsLeft
 * members by themselves.
 */
#include "frame/RoundHud.h"

#include "engine/effects/ProgressActions.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"
#include "frame/FrameTables.h"
#include "frame/SceneHelpers.h"

#include <string>

namespace {

using SceneHelpers::addSprite;

constexpr const char* kHookLineImage = "Hook_Line.png";
constexpr const char* kScoreBoardImage = "Score_Board.png";
constexpr const char* kTimerWoodImage = "Timer_Wood.png";
constexpr const char* kTimerLabelBackImage = "Timer_Lbl_Back.png";
constexpr const char* kTimerCountImage = "Timer_Count.png";
constexpr const char* kCountdownImage = "Count_1.png";
constexpr const char* kScoreTitleText = "SCORE";

constexpr float kScoreTitleSize = 25;
constexpr float kScoreSize = 40;
constexpr engine::Color3B kScoreTitleColour{50, 16, 0};
constexpr engine::Color3B kScoreColour{39, 68, 87};
constexpr engine::Color3B kClockColour{0, 0, 0};
constexpr float kFullRingPercent = 100;
// The top bar's hook line is anchored at the middle of its right edge.
constexpr engine::Point kTopBarHookAnchor{1.0f, 0.5f};

engine::Label* addLabel(engine::Node* layer, const std::string& text, const char* font, float size,
                        engine::Color3B colour, engine::Point point, int z) {
    engine::Label* label = engine::Label::create(text, font, size);
    label->setColor(colour);
    label->setPosition(point);
    label->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    layer->addChild(label, z);
    return label;
}

} // namespace

// Expects a layer that exists, since it is used without a check. Building twice would add a second
// set of nodes and leave the members pointing at the newer one.
void RoundHud::buildRoundHud(engine::Node* layer, const FrameValues& values) {
    const HudPoints& points = hudPoints(values.layout);
    const HudZOrders& z = values.hudZ;

    hookLine = engine::Sprite::create(kHookLineImage);
    hookLine->setPosition(points.hookLine);
    // With one hook line, points.hookLine is where the middle of the sprite's right edge goes;
    // with two, the sprite keeps its default anchor and the point refers to that.
    if (!points.twoHookLines) hookLine->setAnchorPoint(kTopBarHookAnchor);
    hookLine->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
    layer->addChild(hookLine, z.hookLines);
    // In the layouts with one hook line hookLine2 stays null, so code that uses it must check
    // first.
    if (points.twoHookLines) {
        hookLine2 = engine::Sprite::create(kHookLineImage);
        hookLine2->setPosition(points.hookLine2);
        hookLine2->setScale(DesignSpace::scaleX, DesignSpace::scaleY);
        layer->addChild(hookLine2, z.hookLines);
    }

    // addSprite applies the average scale to both axes. The hook lines are built by hand because
    // they are scaled separately in x and y.
    scoreBoard = addSprite(layer, kScoreBoardImage, points.scoreBoard, z.board);
    scoreTitle =
        addLabel(layer, kScoreTitleText, kScoreFont, kScoreTitleSize, kScoreTitleColour, points.scoreTitle, z.board);
    // The member is set before the label is made from it, so the number on screen and the stored
    // score start out equal. secondsLeft and clockLabel follow the same order below.
    score = values.firstScore;
    scoreLabel =
        addLabel(layer, std::to_string(score), kScoreFont, kScoreSize, kScoreColour, points.scoreLabel, z.board);

    timerWood = addSprite(layer, kTimerWoodImage, points.timerWood, z.board);
    timerLabelBack = addSprite(layer, kTimerLabelBackImage, points.timerLabelBack, z.timerLabelBack);
    secondsLeft = values.roundSeconds;
    clockLabel = addLabel(layer, std::to_string(secondsLeft), kClockFont, static_cast<float>(values.clockFontSize),
                          kClockColour, points.clockLabel, z.board);

    // The timer wraps the ring's sprite, so position and scale are set on the timer and not on the
    // sprite inside it.
    timerBar = engine::ProgressTimer::create(engine::Sprite::create(kTimerCountImage));
    timerBar->setType(engine::ProgressTimer::Type::Radial);
    timerBar->setPercentage(kFullRingPercent);
    timerBar->setReverseDirection(false);
    timerBar->setPosition(points.timerBar);
    timerBar->setScale(DesignSpace::scaleAvg);
    layer->addChild(timerBar, z.board);

    // The count starts at 3 although the sprite is made from Count_1.png. Opacity 0 keeps that
    // image from being seen until the sprite is faded in.
    countdownValue = 3;
    countdownSprite = engine::Sprite::create(kCountdownImage);
    countdownSprite->setPosition(values.countdownPoint);
    countdownSprite->setScale(DesignSpace::scaleAvg);
    countdownSprite->setOpacity(0);
    layer->addChild(countdownSprite, z.countdownSprite);
}

// Replacing timerBarAction only releases the reference to the earlier action; it does not stop
// that action on the ring.
void RoundHud::startTimerRing(float seconds) {
    if (!timerBar) return;
    timerBarAction.reset(engine::ProgressTo::create(seconds, kFullRingPercent));
    timerBar->runAction(timerBarAction.get());
}

// Has to be called after each change of score, because the label holds a text copy of the number.
void RoundHud::showScore() {
    if (scoreLabel) scoreLabel->setString(std::to_string(score));
}
