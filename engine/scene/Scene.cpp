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
    if (children().empty()) return typeName();
    // The first child added (the game layer), whatever its z.
    const Node* first = children().front().get();
    return first->typeName();
}

} // namespace engine
