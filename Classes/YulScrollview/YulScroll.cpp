/*
 * Lays out a list of items as a draggable row or column and moves the menu holding them in answer
 * to touches. init measures the items, derives half the strip's length and places the menu; those
 * half lengths then fix both resting ends in endPoint. A touch runs through touchBegan, which arms
 * the drag, touchMoved, which shifts the menu by the finger's step, and touchEnded, which snaps,
 * glides or leaves it. Snaps and glides are actions on the same menu that drags position directly,
 * so each of these stops the running actions first.
 */
#include "YulScrollview/YulScroll.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/scene/Director.h"

#include <optional>
#include <string>

namespace {

constexpr const char* kLockMarkerImage = "Circle_Intersect.png";
constexpr int kLockMarkerZ = 10;
constexpr const char* kLogTag = "YulScroll";

// A column slides in from above the window once made.
constexpr float kSlideInDelaySeconds = 1.0f;
constexpr float kSlideInSeconds = 1.0f;
constexpr float kGlideSeconds = 0.2f;
// How far a glide carries the row on, in last steps.
constexpr float kGlideStepFactor = 3.0f;
constexpr float kSnapSeconds = 0.1f;
// Nearly instant, but still an action: the menu has not moved yet when resetPosition returns.
constexpr float kResetSeconds = 0.001f;

engine::Size windowSize() {
    return engine::Director::shared().winSize();
}

} // namespace

YulScroll* YulScroll::create(const std::vector<engine::MenuItem*>& items, int gap, engine::Point point,
                             SlideDirection slideDirection) {
    return engine::createObject<YulScroll>(items, gap, point, slideDirection);
}

bool YulScroll::init(const std::vector<engine::MenuItem*>& items, int gap, engine::Point point,
                     SlideDirection direction) {
    if (!engine::Layer::init()) return false;
    itemGap = static_cast<float>(gap);
    stripPosition = point;
    // isRow and isColumn read this, so it has to be set before the layout below.
    slideDirection = direction;
    scrollBlocked = false;

    // Null items take no place here or in lockMarkers, so the numbering closes up: for {A, null,
    // B}, B has marker index 1 and lock number 2.
    std::vector<engine::MenuItem*> row;
    for (engine::MenuItem* item : items) {
        if (!item) {
            engine::logText("YulScroll: a null item in the list was skipped");
            continue;
        }
        const engine::Size size = item->contentSize();
        // Overwritten on each pass, so the last item sets the size used for the range and the
        // touch band. The margin enters only those; the alignment below gets the gap alone.
        itemWidth = size.width + kItemWidthMargin;
        itemHeight = size.height;
        row.push_back(item);

        engine::MenuItemImage* marker = engine::MenuItemImage::create(kLockMarkerImage, kLockMarkerImage);
        marker->setPosition(size.width / 2.0f, size.height / 2.0f);
        marker->setVisible(false);
        item->addChild(marker, kLockMarkerZ);
        lockMarkers.push_back(marker);
        engine::platformLog(engine::LogPriority::Debug, kLogTag, "Item " + std::to_string(lockMarkers.size() - 1));
    }
    itemCount = static_cast<float>(row.size());
    itemMenu.reset(YulScrollingMenu::createWithArray(row));
    if (!itemMenu) return false;

    const engine::Size window = windowSize();
    if (isRow()) {
        // With 5 items 100 wide and a gap of 20: 5 × (130 + 20) / 2 = 375. In a window 600 wide
        // the menu's x then rests between 225 (far end) and 375 (start).
        halfWidth = itemCount * (itemWidth + itemGap) / 2.0f;
        itemMenu->alignItemsHorizontallyWithPadding(itemGap);
        itemMenu->setPosition(halfWidth, stripPosition.y);
        addChild(itemMenu.get());
    } else if (isColumn()) {
        halfHeight = itemCount * (itemHeight + itemGap) / 2.0f;
        itemMenu->alignItemsVerticallyWithPadding(itemGap);
        itemMenu->setPosition(stripPosition.x, window.height);
        addChild(itemMenu.get());
        itemMenu->stopAllActions();
        // The slide ends at the point endPoint(false) gives for a column, so the strip comes to
        // rest at its start and the first touch end finds nothing to correct there.
        itemMenu->runAction(engine::Sequence::create({
            engine::DelayTime::create(kSlideInDelaySeconds),
            engine::MoveTo::create(kSlideInSeconds, {stripPosition.x, window.height - halfHeight}),
        }));
    }
    // Registered from enter to exit, whatever touchOff says: the strip still
    // snaps its row back at touch ends while its menu is off.
    setTouchEnabled(true);
    return true;
}

// --- Operations ------------------------------------------------------------------

void YulScroll::applyHidden(bool hidden) {
    if (itemMenu) itemMenu->setVisible(!hidden);
}

void YulScroll::touchOff(bool off) {
    if (itemMenu) itemMenu->setTouchEnabled(!off);
    touchBlocked = off;
}

void YulScroll::offScrolling(bool off) {
    scrollBlocked = off;
}

engine::MenuItemImage* YulScroll::lockMarker(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= lockMarkers.size()) return nullptr;
    return lockMarkers[static_cast<std::size_t>(index)];
}

void YulScroll::addLock(int from, int to) {
    // Equals lockMarkers.size(), since init adds one marker for each item it counts; that keeps
    // number - 1 a valid index.
    const int count = fetchCount();
    engine::engineAssert(to <= count && from >= 1, "Invalid Number - Please enter valid range");
    // The bounds are clamped again in case execution goes on after the report: addLock(0, 9) on 5
    // items shows markers 1 to 5.
    for (int number = from < 1 ? 1 : from; number <= to && number <= count; ++number)
        lockMarkers[static_cast<std::size_t>(number - 1)]->setVisible(true);
}

void YulScroll::removeLock(int index) {
    if (engine::MenuItemImage* marker = lockMarker(index)) marker->setVisible(false);
}

void YulScroll::removeLocks() {
    for (engine::MenuItemImage* marker : lockMarkers)
        marker->setVisible(false);
}

std::optional<engine::Point> YulScroll::endPoint(bool farEnd) const {
    const engine::Size window = windowSize();
    if (isRow()) return engine::Point(farEnd ? window.width - halfWidth : halfWidth, stripPosition.y);
    // y grows upwards, so a column's start has the smaller y: with a window height of 1024 and
    // halfHeight 600 it starts at 424 and its far end is at 600.
    if (isColumn()) return engine::Point(stripPosition.x, farEnd ? halfHeight : window.height - halfHeight);
    return std::nullopt;
}

void YulScroll::snapTo(float seconds, bool farEnd) {
    const std::optional<engine::Point> target = endPoint(farEnd);
    if (!target || !itemMenu) return;
    // Moves add up: an earlier snap or glide still running would carry the
    // row past this end.
    itemMenu->stopAllActions();
    itemMenu->runAction(engine::MoveTo::create(seconds, *target));
}

void YulScroll::glideTo(engine::Point target) {
    // Uses itemMenu unchecked; touchEnded, the caller, has tested it.
    itemMenu->stopAllActions();
    itemMenu->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kGlideSeconds, target)));
}

void YulScroll::resetPosition() {
    snapTo(kResetSeconds, false);
}

void YulScroll::moveToNextPage() {
    snapTo(kSnapSeconds, true);
}

void YulScroll::moveToPreviousPage() {
    snapTo(kSnapSeconds, false);
}

// --- Touches ------------------------------------------------------------------------

void YulScroll::registerWithTouchDispatcher() {
    engine::Director::shared().touchDispatcher().addTargetedDelegate(this, this, kTouchPriority, false);
}

// Also stores the band as a side effect, so the fields change with every call. A line at 200 with
// halfSpan 50 gives 150 to 250, and a point exactly at 150 is outside.
bool YulScroll::inBand(engine::Point point, float halfSpan) {
    const float line = isRow() ? stripPosition.y : stripPosition.x;
    const float across = isRow() ? point.y : point.x;
    bandLow = line - halfSpan;
    bandHigh = line + halfSpan;
    return across > bandLow && across < bandHigh;
}

bool YulScroll::touchBegan(engine::Touch* touch) {
    const engine::Point point = touch->location();
    const float halfItem = (isRow() ? itemHeight : itemWidth) / 2.0f;
    if (inBand(point, halfItem)) dragActive = true;
    lastTouch = point;
    // Touches off the strip are claimed too, so that their end reaches touchEnded and can bring
    // back a row left past an end.
    return true;
}

void YulScroll::touchMoved(engine::Touch* touch) {
    if (touchBlocked || !dragActive || scrollBlocked) return;
    const engine::Point point = touch->location();
    // Set before the band test, so it also grows while the finger is off the strip: lastTouch
    // stays put there, and the step spans the whole distance since the last point inside.
    lastStep = lastTouch - point;
    const float halfItem = (isRow() ? itemHeight : itemWidth) / 2.0f;
    // Off the strip the row stays, and the next step is measured from the
    // last point on it.
    if (!inBand(point, halfItem)) return;
    if (itemMenu) {
        // The finger takes the row: a snap or glide still running would add
        // its rest to the drag.
        itemMenu->stopAllActions();
        // Adding the finger's step, not jumping to the finger, keeps the grabbed spot under it: a
        // move from 300 to 320 shifts the row by 20.
        engine::Point at = itemMenu->position();
        if (isRow())
            at.x += point.x - lastTouch.x;
        else if (isColumn())
            at.y += point.y - lastTouch.y;
        itemMenu->setPosition(at);
    }
    lastTouch = point;
}

void YulScroll::touchEnded(engine::Touch* touch) {
    // dragActive is not asked here, so any touch end may snap the row. A glide needs a last step,
    // which only a drag leaves.
    if (!scrollBlocked && itemMenu) {
        const engine::Point point = touch->location();
        const engine::Point at = itemMenu->position();
        const engine::Size window = windowSize();
        // The full item size across the strip this time.
        const float fullItem = isRow() ? itemHeight : itemWidth;
        // The ends are tested before the glide, so a fast swipe released past an end snaps back.
        // Otherwise a last step from 300 to 320 gives lastStep.x = -20, and the row glides 60
        // further right.
        if (isRow()) {
            if (at.x > halfWidth)
                moveToPreviousPage();
            else if (at.x < window.width - halfWidth)
                moveToNextPage();
            else if (inBand(point, fullItem) && (lastStep.x > kGlideMinStep || lastStep.x < -kGlideMinStep))
                glideTo({at.x - kGlideStepFactor * lastStep.x, at.y});
        } else if (isColumn()) {
            // The comparisons are mirrored from the row's, because a column past its far end
            // stands too high, above halfHeight.
            if (at.y > halfHeight)
                moveToNextPage();
            else if (at.y < window.height - halfHeight)
                moveToPreviousPage();
            else if (inBand(point, fullItem) && (lastStep.y > kGlideMinStep || lastStep.y < -kGlideMinStep))
                glideTo({at.x, at.y - kGlideStepFactor * lastStep.y});
        }
    }
    // Cleared even while scrolling is blocked; a step left over would make a later plain tap on
    // the strip start a glide.
    lastStep = engine::Point();
    dragActive = false;
}

void YulScroll::touchCancelled(engine::Touch* touch) {
    touchEnded(touch);
}
