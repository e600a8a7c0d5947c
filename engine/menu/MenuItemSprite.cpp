/*
 * Draws a menu item as one of three nodes, picked by its enabled and selected state. Each setter
 * sends its node through adopt, which places it, gives it the item's colours and stores it. The
 * nodes are not children, so setOpacity and setColor pass changes on to them and draw visits the
 * picked one itself. The pick is not stored: currentImage works it out at each draw, so a state
 * change needs no further call to show.
 */
#include "engine/menu/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    MenuItemSprite* item = new (std::nothrow) MenuItemSprite();
    if (!item) return nullptr;
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite::~MenuItemSprite() = default;

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    // Also resets the anchor, the enabled flag and the selected flag, so calling this again on a
    // used item starts it afresh.
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Overwrites the anchor, position, opacity and colour the image came with. A null image just
// empties the slot.
void MenuItemSprite::adopt(RefPtr<Node>& slot, Node* image) {
    if (image) {
        // Drawn from the item's bottom-left corner, in the item's colours.
        image->setAnchorPoint({0.0f, 0.0f});
        image->setPosition(0.0f, 0.0f);
        image->setOpacity(opacity());
        image->setColor(color());
    }
    slot.reset(image);
}

void MenuItemSprite::setNormalImage(Node* image) {
    adopt(m_normal, image);
    // Only the normal image sizes the item: a larger selected image does not widen the touch area,
    // and with no normal image the item cannot be hit.
    setContentSize(image ? image->contentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    adopt(m_selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    adopt(m_disabled, image);
}

Node* MenuItemSprite::currentImage() const {
    // Disabled comes before selected. An item that is both shows the disabled image, but if it has
    // none, the next test still applies and it shows the selected image.
    if (!isEnabled() && m_disabled) return m_disabled.get();
    if (isSelected() && m_selectedImage) return m_selectedImage.get();
    return m_normal.get();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    // Stores the value in the item itself, where adopt reads it for images set later; the loop
    // covers those already held.
    MenuItem::setOpacity(opacity);
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()})
        if (image) image->setColor(color);
}

void MenuItemSprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (Node* image = currentImage()) image->visit(renderer, toWorld);
}

std::string MenuItemSprite::describeContent() const {
    return m_normal ? m_normal->describeContent() : std::string();
}

} // namespace engine
