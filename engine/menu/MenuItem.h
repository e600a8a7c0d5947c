#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class MenuItem;

// What an item runs when it is activated; `sender` is the item.
using MenuCallback = std::function<void(Ref* sender)>;

// Binds a member function of `target` as an item's callback. The method takes
// the sender (as Ref*, Node* or MenuItem*) or nothing. The target is not
// retained: it is normally the layer that holds the menu, which outlives it.
template <class T, class C, class R, class P>
requires std::is_base_of_v<C, T> && std::is_convertible_v<MenuItem*, P*> MenuCallback menuCallback(T* target,
                                                                                                   R (C::*method)(P*)) {
    if (!target || !method) return {};
    return [target, method](Ref* sender) { (target->*method)(dynamic_cast<P*>(sender)); };
}

template <class T, class C, class R>
requires std::is_base_of_v<C, T> MenuCallback menuCallback(T* target, R (C::*method)()) {
    if (!target || !method) return {};
    return [target, method](Ref*) { (target->*method)(); };
}

// A pressable node of a menu. Its touch area is (0, 0, width, height) in its
// own space, so scale and rotation count. Anchored at its centre.
//
// An item with no callback still takes touches; activating it does nothing.
// Children (numbers, stars, markers) may be added to an item like to any node.
class MenuItem : public Node {
public:
    MenuItem() = default;
    static MenuItem* create();
    static MenuItem* create(MenuCallback callback);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static MenuItem* create(T* target, M method) { return create(menuCallback(target, method)); }

    bool init() override;
    bool initWithCallback(MenuCallback callback);

    // A disabled item takes no touch and is not activated.
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // The finger is on the item (drawn highlighted).
    virtual void selected() { m_selected = true; }
    // The finger left the item or lifted.
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    // Runs the callback with the item as sender (nothing without one).
    virtual void activate();

    void setCallback(MenuCallback callback) { m_callback = std::move(callback); }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void setTarget(T* target, M method) { m_callback = menuCallback(target, method); }
    bool hasCallback() const { return static_cast<bool>(m_callback); }

    // Whether a point in GL coordinates (design points) lies on the item,
    // tested in the item's own space. A zero-size or zero-scale item holds no
    // point.
    bool containsWorldPoint(Point glPoint) const;

    std::string typeName() const override { return "MenuItem"; }

private:
    MenuCallback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace engine
