/*
 * Builds menu items whose pictures are sprites loaded from image files. The create overloads that
 * take file names all end in the one with three names and a callback, which allocates the item,
 * runs initWithFiles and autoreleases the result. initWithFiles turns the names into sprites and
 * passes them to initWithImages of the base class, which does the rest of the setup. The string
 * setters swap one image later on and, unlike creation, leave the present image alone when the
 * name is empty.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A sprite of the file, or null for an empty name.
Sprite* spriteOf(const std::string& fileName) {
    return fileName.empty() ? nullptr : Sprite::create(fileName);
}

} // namespace

MenuItemImage* MenuItemImage::create() {
    return createObject<MenuItemImage>();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, std::string(), MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, MenuCallback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    MenuItemImage* item = new (std::nothrow) MenuItemImage();
    if (!item) return nullptr;
    if (!item->initWithFiles(normal, selected, disabled, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::init() {
    // Goes straight to initWithImages, so an item made without any names does not log the missing
    // normal image.
    return initWithImages(nullptr, nullptr, nullptr, {});
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                                  MenuCallback callback) {
    // Only a log line: setup goes on with a null normal image, which makes the content size zero,
    // and containsWorldPoint then finds no point on the item.
    if (normal.empty()) logText("MenuItemImage: no normal image file given; the item has no picture");
    return initWithImages(spriteOf(normal), spriteOf(selected), spriteOf(disabled), std::move(callback));
}

void MenuItemImage::setNormalImage(const std::string& fileName) {
    if (fileName.empty()) {
        logText("MenuItemImage::setNormalImage: empty file name ignored");
        return;
    }
    // The Sprite* picks the Node* overload that the header's using declarations keep visible
    // beside the string one. That overload also resizes the item to the new sprite.
    setNormalImage(spriteOf(fileName));
}

void MenuItemImage::setSelectedImage(const std::string& fileName) {
    if (fileName.empty()) {
        logText("MenuItemImage::setSelectedImage: empty file name ignored");
        return;
    }
    setSelectedImage(spriteOf(fileName));
}

void MenuItemImage::setDisabledImage(const std::string& fileName) {
    if (fileName.empty()) {
        logText("MenuItemImage::setDisabledImage: empty file name ignored");
        return;
    }
    setDisabledImage(spriteOf(fileName));
}

} // namespace engine
