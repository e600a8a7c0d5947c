#include "engine/menu/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() {
    return createObject<MenuItem>();
}

MenuItem* MenuItem::create(MenuCallback callback) {
    MenuItem* item = new (std::nothrow) MenuItem();
    if (!item) return nullptr;
    if (!item->initWithCallback(std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    return initWithCallback({});
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    setAnchorPoint({0.5f, 0.5f});
    m_callback = std::move(callback);
    m_enabled = true;
    m_selected = false;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may remove the item (or the whole scene): keep it alive and
    // call a copy, so replacing the callback from inside it is safe too.
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = m_callback;
    callback(this);
}

bool MenuItem::containsWorldPoint(Point glPoint) const {
    Size size = contentSize();
    if (!(size.width > 0.0f) || !(size.height > 0.0f)) return false;
    AffineTransform toWorld = nodeToWorldTransform();
    // A node scaled to 0 (here or above) covers no area.
    if (!toWorld.isInvertible()) return false;
    Point local = toWorld.inverted().apply(glPoint);
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

} // namespace engine
