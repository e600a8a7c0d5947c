#include "YulScrollview/YulScrollingMenu.h"

#include "engine/base/Log.h"

#include <string>

namespace {

// How far the finger may end back past its start, against the direction of
// its last move, and still count as a tap (design points).
constexpr float kTapSlackPoints = 5.0f;

} // namespace

YulScrollingMenu* YulScrollingMenu::createWithArray(const std::vector<engine::MenuItem*>& items) {
    return engine::createObject<YulScrollingMenu>(items);
}

YulScrollingMenu* YulScrollingMenu::createWithItems(engine::MenuItem* first,
                                                    std::initializer_list<engine::MenuItem*> more) {
    std::vector<engine::MenuItem*> items{first};
    items.insert(items.end(), more.begin(), more.end());
    return createWithArray(items);
}

YulScrollingMenu* YulScrollingMenu::create(std::initializer_list<engine::MenuItem*> items) {
    return createWithArray(std::vector<engine::MenuItem*>(items));
}

bool YulScrollingMenu::isTrackedTouch(engine::Touch* touch, const char* phase) const {
    const bool tracked = state() == engine::MenuState::TrackingTouch && touch && touch == trackedTouch();
    engine::engineAssert(tracked, std::string("[YulScrollingMenu ") + phase + "] -- invalid state");
    return tracked;
}

bool YulScrollingMenu::touchBegan(engine::Touch* touch) {
    if (!Menu::touchBegan(touch)) return false;
    // Only the touch the menu tracks starts a tap test: a second finger that
    // lands meanwhile is not this menu's and must not move the start.
    beganX = touch->location().x;
    m_movedSinceBegan = false;
    return true;
}

void YulScrollingMenu::touchMoved(engine::Touch* touch) {
    if (!isTrackedTouch(touch, "touchMoved")) return;
    lastMovedX = touch->location().x;
    m_movedSinceBegan = true;
    Menu::touchMoved(touch);
}

void YulScrollingMenu::touchEnded(engine::Touch* touch) {
    if (!isTrackedTouch(touch, "touchEnded")) return;
    endedX = touch->location().x;
    Menu::touchEnded(touch);
}

void YulScrollingMenu::touchCancelled(engine::Touch* touch) {
    if (!isTrackedTouch(touch, "touchCancelled")) return;
    Menu::touchCancelled(touch);
}

bool YulScrollingMenu::activatesAtEnd(engine::Touch*) const {
    if (!m_movedSinceBegan) return true;
    if (lastMovedX > beganX) return endedX - beganX < kTapSlackPoints;
    if (lastMovedX < beganX) return beganX - endedX < kTapSlackPoints;
    return false;
}
