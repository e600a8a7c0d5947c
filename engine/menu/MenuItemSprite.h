#pragma once

#include "engine/menu/MenuItem.h"

namespace engine {

// An item drawn as one of up to three nodes (normally sprites): the normal
// image, the selected image while the finger is on it, the disabled image
// while disabled. A missing selected or disabled image falls back to the
// normal one. The images are the item's own (drawn in its space from its
// bottom-left corner), not children. Content size = the normal image's.
class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite() = default;
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, M method) {
        return create(normal, selected, nullptr, menuCallback(target, method));
    }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target, M method) {
        return create(normal, selected, disabled, menuCallback(target, method));
    }
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    // Replaces the image; a new normal image also sets the content size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* normalImage() const { return m_normal.get(); }
    Node* selectedImage() const { return m_selectedImage.get(); }
    Node* disabledImage() const { return m_disabled.get(); }
    // The image drawn now.
    Node* currentImage() const;

    // Reach the images too.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string typeName() const override { return "MenuItemSprite"; }
    // The normal image's file.
    std::string describeContent() const override;

    ~MenuItemSprite() override;

private:
    void adopt(RefPtr<Node>& slot, Node* image);

    RefPtr<Node> m_normal;
    RefPtr<Node> m_selectedImage;
    RefPtr<Node> m_disabled;
};

} // namespace engine
