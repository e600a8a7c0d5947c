/*
 * Builds a menu from a list of items, lays them out in a row or column, and turns one finger's
 * touch into at most one item activation. A touch taken at began is held together with the
 * selected item; moved changes the selection, and ended activates what is left selected. The
 * state, the held touch and the selection are shared by all touch handlers, and stopTracking
 * clears the three together. Disabling, hiding, switching touch off, leaving the scene and cleanup
 * all go through it, so none of them leaves an item highlighted.
 */
#include "engine/menu/Menu.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDefaultPaddingPoints = 5.0f;

} // namespace

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new (std::nothrow) Menu();
    if (!menu) return nullptr;
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    m_enabled = true;
    m_state = MenuState::Waiting;
    for (MenuItem* item : items) {
        if (!item) {
            logText("Menu: a null item in the list was skipped");
            continue;
        }
        addChild(item);
    }
    setTouchEnabled(true);
    return true;
}

std::vector<MenuItem*> Menu::items() {
    std::vector<MenuItem*> result;
    // The returned pointers are borrowed from the child list and hold no reference.
    for (const auto& child : childrenInDrawingOrder())
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) result.push_back(item);
    return result;
}

// --- Layout -------------------------------------------------------------------

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPaddingPoints);
}

void Menu::alignItemsHorizontallyWithPadding(float paddingPoints) {
    std::vector<MenuItem*> row = items();
    if (row.empty()) return;
    // Starting at minus one padding cancels the extra one the loop adds. Widths 40 and 60 with
    // padding 5 give -5 + 45 + 65 = 105, so x starts at -52.5 and the centres land at -32.5 and
    // 22.5.
    float width = -paddingPoints;
    for (MenuItem* item : row)
        width += item->contentSize().width * std::fabs(item->scaleX()) + paddingPoints;
    float x = -width / 2.0f;
    for (MenuItem* item : row) {
        float itemWidth = item->contentSize().width * std::fabs(item->scaleX());
        item->setPosition(x + itemWidth / 2.0f, 0.0f);
        x += itemWidth + paddingPoints;
    }
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPaddingPoints);
}

void Menu::alignItemsVerticallyWithPadding(float paddingPoints) {
    std::vector<MenuItem*> column = items();
    if (column.empty()) return;
    float height = -paddingPoints;
    for (MenuItem* item : column)
        height += item->contentSize().height * std::fabs(item->scaleY()) + paddingPoints;
    float y = height / 2.0f;
    for (MenuItem* item : column) {
        float itemHeight = item->contentSize().height * std::fabs(item->scaleY());
        // The position is the item's centre only because items are anchored at (0.5, 0.5); another
        // anchor would shift it off the column.
        item->setPosition(0.0f, y - itemHeight / 2.0f);
        y -= itemHeight + paddingPoints;
    }
}

// --- State --------------------------------------------------------------------

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) stopTracking();
}

void Menu::setVisible(bool visible) {
    Layer::setVisible(visible);
    if (!visible) stopTracking();
}

void Menu::setTouchEnabled(bool enabled) {
    if (!enabled) stopTracking();
    Layer::setTouchEnabled(enabled);
}

void Menu::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    // Writes the same value to every child present now, menu item or not, replacing its own
    // opacity.
    for (const auto& child : children())
        child->setOpacity(opacity);
}

void Menu::setColor(Color3B color) {
    Layer::setColor(color);
    for (const auto& child : children())
        child->setColor(color);
}

void Menu::setState(MenuState state) {
    m_state = state;
    if (state == MenuState::Waiting) m_trackedTouch.reset();
}

void Menu::selectItem(MenuItem* item) {
    if (m_selectedItem.get() == item) return;
    // The local reference keeps the old item alive through unselected(), and the member already
    // names the new item when that runs.
    RefPtr<MenuItem> old = std::move(m_selectedItem);
    m_selectedItem.reset(item);
    if (old) old->unselected();
    if (item) item->selected();
}

void Menu::stopTracking() {
    RefPtr<MenuItem> old = std::move(m_selectedItem);
    m_state = MenuState::Waiting;
    m_trackedTouch.reset();
    // Runs last, so an override of unselected() finds the menu already waiting with nothing
    // selected.
    if (old) old->unselected();
}

bool Menu::canTakeTouches() const {
    if (!isVisible() || !m_enabled || !isTouchEnabled()) return false;
    // Hiding an ancestor doesn't call this menu's setVisible, so the chain is walked on each
    // query.
    for (const Node* node = parent(); node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    return touch ? itemAtPoint(touch->location()) : nullptr;
}

MenuItem* Menu::itemAtPoint(Point glLocation) {
    // Topmost first: the reverse of the drawing order (looked through in
    // place: every touch on a menu asks, and nothing changes meanwhile).
    const std::vector<RefPtr<Node>>& children = drawingOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // A hidden or disabled item doesn't block the search: an enabled one beneath it can still
        // be hit.
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(glLocation)) return item;
    }
    return nullptr;
}

// --- Touch --------------------------------------------------------------------

void Menu::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addTargetedDelegate(this, this, kMenuTouchPriority, true);
}

bool Menu::touchBegan(Touch* touch) {
    if (!touch || m_state != MenuState::Waiting || !canTakeTouches()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_state = MenuState::TrackingTouch;
    // Holding a reference keeps the touch's address from being reused, so later handlers can
    // compare pointers.
    m_trackedTouch.reset(touch);
    selectItem(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    // A touch that is not ours: claimed before the menu was turned off and on
    // again, or while it tracked nothing.
    if (m_state != MenuState::TrackingTouch || touch != m_trackedTouch.get()) return;
    // Hidden (also through an ancestor) or disabled since began.
    if (!canTakeTouches()) {
        stopTracking();
        return;
    }
    // Off every item this selects null but tracking goes on, so sliding back onto an item selects
    // it again.
    selectItem(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch) {
    if (m_state != MenuState::TrackingTouch || touch != m_trackedTouch.get()) return;
    if (!canTakeTouches()) {
        stopTracking();
        return;
    }
    RefPtr<Menu> keep(this); // the item's callback may remove the menu
    // Copied before stopTracking clears the selection. The end location isn't hit-tested here; the
    // last began or moved decided the item.
    RefPtr<MenuItem> item = m_selectedItem;
    stopTracking();
    // Once a button of this frame has led to another scene, no other one
    // acts: the scene they are on is on its way out.
    if (Director::shared().pendingScene()) return;
    // Checked again because the item may have been disabled, hidden or removed since it was
    // selected, or by its own unselected().
    if (item && item->isEnabled() && item->isVisible() && item->parent() == this && activatesAtEnd(touch))
        item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (m_state != MenuState::TrackingTouch || touch != m_trackedTouch.get()) return;
    stopTracking();
}

void Menu::onExit() {
    // A menu that left while still tracking would refuse every new touch after coming back, since
    // touchBegan requires Waiting.
    stopTracking();
    Layer::onExit();
}

void Menu::cleanup() {
    stopTracking();
    Layer::cleanup();
}

} // namespace engine
