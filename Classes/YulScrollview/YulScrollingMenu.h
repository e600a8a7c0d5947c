#pragma once

#include "engine/menu/Menu.h"

#include <initializer_list>
#include <vector>

// The menu of a scroll strip (YulScroll): the engine's menu, taking and
// swallowing the touches that begin on its items at the menu priority, that
// activates an item only when the touch was a tap and not a drag along the
// strip.
//
// The strip is offered every touch first and moves this menu before the menu
// sees the same move, so the item under the finger stays the one the touch
// began on while the finger stays on the strip.
//
// The tap test, at the end of the tracked touch: with no move event during
// the touch the item is activated; otherwise it looks only in the direction
// of the last move event: last moved right of the start, the touch must end
// less than 5 right of it (anywhere left of it counts); last moved left, less
// than 5 left of it. A last move exactly at the starting x activates nothing.
//
// Tracking is the engine menu's: a touch the menu stopped tracking (turned off
// and on again, hidden, disabled while the finger was down) is reported as an
// invalid state and dropped, so it neither selects nor activates anything.
class YulScrollingMenu : public engine::Menu {
public:
    static YulScrollingMenu* createWithArray(const std::vector<engine::MenuItem*>& items);
    // `first` and then `more`, in order (null entries are logged and skipped).
    static YulScrollingMenu* createWithItems(engine::MenuItem* first, std::initializer_list<engine::MenuItem*> more);
    // An empty list makes an empty menu.
    static YulScrollingMenu* create(std::initializer_list<engine::MenuItem*> items = {});

    using engine::Menu::init;
    // The engine menu's initialisation with `items`: touch priority -128,
    // one touch at a time, touch on; it swallows the touches it takes.
    bool init(const std::vector<engine::MenuItem*>& items) { return initWithArray(items); }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    std::string typeName() const override { return "YulScrollingMenu"; }

    // x of the tracked touch at began, at its end and at its latest move
    // event (design points).
    float beganX = 0;
    float endedX = 0;
    float lastMovedX = 0;

protected:
    bool activatesAtEnd(engine::Touch* touch) const override;

private:
    // Logs the engine's invalid-state report unless `touch` is the tracked one.
    bool isTrackedTouch(engine::Touch* touch, const char* phase) const;

    // A move event came since the tracked touch began.
    bool m_movedSinceBegan = false;
};
