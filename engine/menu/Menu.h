#pragma once

#include "engine/menu/MenuItem.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/scene/Layer.h"

#include <initializer_list>
#include <vector>

namespace engine {

// The touch priority of menus (targeted handlers: lower is offered first).
// Menus swallow the touches they take; a handler that must see every touch
// first registers below it.
inline constexpr int kMenuTouchPriority = -128;

enum class MenuState { Waiting, TrackingTouch };

// A layer holding menu items (its children), one touch at a time.
//
// Items stay at (0, 0) in the menu's space unless placed. The menu registers
// as a targeted handler at kMenuTouchPriority that swallows what it takes; of
// two menus the one registered later is offered a touch first.
//
// It takes a touch at began only while it is waiting, visible, enabled and
// touch-on, with every ancestor visible, and only when the touch lies on an
// enabled, visible item: that item is selected and the menu tracks the touch.
// Moved: the item under the finger becomes the selected one. Ended: the item
// is unselected, then activated if it was still selected and enabled and
// activatesAtEnd agrees, and no scene replacement is pending (another
// button of the frame went first).
// Cancelled, or turned off, disabled, hidden or removed while tracking: the
// item is unselected without activation and the menu waits again.
class Menu : public Layer {
public:
    Menu() = default;
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override;
    // Adds the items in order (null entries are logged and skipped) and turns
    // touch on.
    bool initWithArray(const std::vector<MenuItem*>& items);

    // A row centred on the menu's origin, `paddingPoints` between scaled item
    // widths; every item's centre on y = 0. The default padding is 5.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float paddingPoints);
    // A column centred on the menu's origin, the first item on top.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float paddingPoints);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setVisible(bool visible) override;
    void setTouchEnabled(bool enabled) override;
    // Reach every item.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    MenuState state() const { return m_state; }
    MenuItem* selectedItem() const { return m_selectedItem.get(); }
    // The items in drawing order.
    std::vector<MenuItem*> items();

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onExit() override;
    void cleanup() override;
    std::string typeName() const override { return "Menu"; }

protected:
    // Waiting forgets the tracked touch; the selection is left as it is.
    void setState(MenuState state);
    // Unselects the selected item and selects `item` (null: none). Nothing
    // happens when `item` already is the selected one.
    void selectItem(MenuItem* item);
    // Unselects, forgets the touch and waits again; nothing is activated.
    void stopTracking();
    Touch* trackedTouch() const { return m_trackedTouch.get(); }
    // The topmost enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch);
    MenuItem* itemAtPoint(Point glLocation);
    // Visible, enabled and touch-on, with every ancestor visible.
    bool canTakeTouches() const;
    // Asked at the end of the tracked touch, after its item is unselected:
    // whether that item is activated. A menu that tells taps from drags
    // answers from the touch's path; the plain menu always activates.
    virtual bool activatesAtEnd(Touch* /*touch*/) const { return true; }

private:
    MenuState m_state = MenuState::Waiting;
    RefPtr<MenuItem> m_selectedItem;
    RefPtr<Touch> m_trackedTouch;
    bool m_enabled = true;
};

} // namespace engine
