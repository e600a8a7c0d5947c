#pragma once

#include "engine/menu/MenuItemSprite.h"

#include <string>

namespace engine {

// An item made from image files (see MenuItemSprite). An empty or missing
// file name leaves that image out, with a log line for the normal image.
class MenuItemImage : public MenuItemSprite {
public:
    MenuItemImage() = default;
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, MenuCallback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 MenuCallback callback);
    template <class T, class M>
    requires std::is_class_v<T> && std::is_member_function_pointer_v<M>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target, M method) {
        return create(normal, selected, std::string(), menuCallback(target, method));
    }
    template <class T, class M>
    requires std::is_class_v<T> && std::is_member_function_pointer_v<M>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 T* target, M method) {
        return create(normal, selected, disabled, menuCallback(target, method));
    }

    bool init() override;
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       MenuCallback callback);

    using MenuItemSprite::setDisabledImage;
    using MenuItemSprite::setNormalImage;
    using MenuItemSprite::setSelectedImage;
    // A new sprite of the file (an empty name is logged and ignored).
    void setNormalImage(const std::string& fileName);
    void setSelectedImage(const std::string& fileName);
    void setDisabledImage(const std::string& fileName);

    std::string typeName() const override { return "MenuItemImage"; }
};

} // namespace engine
