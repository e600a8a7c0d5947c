#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
    return true;
}

std::string Scene::displayName() const {
    // The earliest child still there (the game layer), whatever its z and
    // however the children were sorted for drawing.
    const Node* first = nullptr;
    for (const auto& child : children())
        if (!first || child->arrivalOrder() < first->arrivalOrder()) first = child.get();
    return first ? first->typeName() : typeName();
}

} // namespace engine
