#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what is on screen: window-sized, placed from its bottom-left.
class Scene : public Node {
public:
    Scene() = default;
    static Scene* create();
    bool init() override;
    std::string typeName() const override { return "Scene"; }
    // The name the event log gives the scene: its first child's type name
    // (the game layer's class), else "Scene".
    std::string displayName() const;
};

} // namespace engine
