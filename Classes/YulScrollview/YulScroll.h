#pragma once

#include "YulScrollview/YulScrollingMenu.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <optional>
#include <vector>

namespace engine {
class MenuItem;
class MenuItemImage;
} // namespace engine

// Which way a strip's items stand: a vertical column or a horizontal row.
// Any other value makes a strip whose menu is never shown.
enum class SlideDirection : int { Vertical = 0, Horizontal = 1 };

// A scrolling strip: a window-sized layer at the origin holding one menu of
// items in a row (or a column). The child drags the row along its line, a
// quick last step lets it glide on, and a row left past one of its ends
// springs back to that end at the next touch end. An item is activated only
// by a tap (YulScrollingMenu). Every item carries a hidden lock marker that
// can be shown over chosen items.
//
// The strip is offered every touch first (kTouchPriority, ahead of every
// menu) and swallows none: the touch then reaches the strip's menu, which
// takes it when it begins on an item, and the handlers below. It keeps one
// drag state for all fingers: a second finger's began overwrites the last
// point, and any touch end clears the drag.
//
// Coordinates are window (design) points. The strip keeps its menu for its
// whole life, shown or not; the menu's items and their markers are children
// of the menu.
class YulScroll : public engine::Layer {
public:
    // Ahead of the engine's menus (-128), so the strip moves its row before
    // the row's menu sees the same move.
    static constexpr int kTouchPriority = -150;
    // What the strip adds to each item's width for its scroll range, and the
    // length (design points) a last step must exceed for the row to glide on;
    // a step of exactly this length stops where the finger left it.
    static constexpr float kItemWidthMargin = 30.0f;
    static constexpr float kGlideMinStep = 10.0f;

    // Items in order, `gap` points apart; `point` gives the line the strip
    // runs along (its y for a row, its x for a column). Null when the layer
    // could not be made. The caller adds the strip to its layer.
    static YulScroll* create(const std::vector<engine::MenuItem*>& items, int gap, engine::Point point,
                             SlideDirection slideDirection);
    bool init(const std::vector<engine::MenuItem*>& items, int gap, engine::Point point, SlideDirection slideDirection);
    using engine::Layer::init;

    // Shows (false) or hides (true) the menu; a hidden menu takes no taps,
    // but the row can still be dragged unless touchOff(true) is also set.
    void applyHidden(bool hidden);
    // True: the menu leaves the touch dispatch and the row stops following
    // drags; false: both come back. A touch end still snaps a row that stands
    // past one of its ends.
    void touchOff(bool off);
    // True: drags and the touch-end snaps and glides are ignored; taps on the
    // items still work.
    void offScrolling(bool off);
    int fetchCount() const { return static_cast<int>(itemCount); }
    // Shows the markers of items `from` to `to`, counted from 1, both
    // included. A range outside 1 to fetchCount() is reported; the markers
    // inside it are still shown.
    void addLock(int from, int to);
    // Hides the marker of the item at `index`, counted from 0; any other
    // index is ignored.
    void removeLock(int index);
    void removeLocks();
    // Back to the start: the row's first item at the left end (a column at the top).
    void resetPosition();
    // The end snaps: the row's last item at the right end (a column at the
    // bottom), or its first item at the left end (a column at the top).
    void moveToNextPage();
    void moveToPreviousPage();

    YulScrollingMenu* menu() const { return itemMenu.get(); }
    engine::MenuItemImage* lockMarker(int index) const;

    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    // A touch the phone took away ends the drag as a lifted one does, so the
    // next touch that begins off the strip cannot drag it.
    void touchCancelled(engine::Touch* touch) override;

    std::string typeName() const override { return "YulScroll"; }

    // Marker i belongs to item i (0-based); one per item.
    std::vector<engine::MenuItemImage*> lockMarkers;
    // The touch point of the last drag step inside the band.
    engine::Point lastTouch;
    engine::Point stripPosition;
    SlideDirection slideDirection = SlideDirection::Vertical;
    // Kept for the strip's life, whatever the direction.
    engine::RefPtr<YulScrollingMenu> itemMenu;
    // The last item's width + kItemWidthMargin, and its height.
    float itemWidth = 0;
    float itemHeight = 0;
    float itemGap = 0;
    float itemCount = 0;
    // Row: itemCount × (itemWidth + itemGap) / 2; column: the same with the height.
    float halfWidth = 0;
    float halfHeight = 0;
    // The band of the latest touch event, on the axis across the strip.
    float bandLow = 0;
    float bandHigh = 0;
    bool touchBlocked = false;
    // The current touch began inside the band.
    bool dragActive = false;
    bool scrollBlocked = false;
    // lastTouch minus the latest move's point; (0, 0) after every touch end.
    engine::Point lastStep;

private:
    bool isRow() const { return slideDirection == SlideDirection::Horizontal; }
    bool isColumn() const { return slideDirection == SlideDirection::Vertical; }
    // Sets the band around the strip's line, `halfSpan` to each side, and
    // tells whether `point` lies strictly inside it.
    bool inBand(engine::Point point, float halfSpan);
    // Where the menu stands with the row's first item at the left end (a
    // column at the top), or at its far end; none in another direction.
    std::optional<engine::Point> endPoint(bool farEnd) const;
    // A plain move of the menu to that point.
    void snapTo(float seconds, bool farEnd);
    // The eased glide on after a swipe.
    void glideTo(engine::Point target);
};
