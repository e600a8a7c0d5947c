#pragma once

#include "engine/scene/Layer.h"

#include <type_traits>

// A two-button alert box: a tinted backdrop, a body picture with a title, a
// message and two buttons, each with its own text and its own member function
// of a caller-given target. It pops in with a short scale bounce; a press runs
// the button's function on the next step of the alert's actions, with the
// target itself as the argument, and then the alert removes itself.
//
// The caller adds the alert to its scene; the alert centres itself on the
// window. The target is not retained: it must outlive the alert (normally the
// layer that shows it).
class AlertView : public engine::Layer {
public:
    // A member function of the target taking one object.
    using Selector = void (engine::Ref::*)(engine::Ref*);

    static AlertView* create(const char* title, const char* message, const char* button1Text, const char* button2Text,
                             engine::Ref* target, Selector button1Selector, Selector button2Selector);
    using engine::Layer::init;
    // The same with the target's own member functions.
    template <class T>
    requires std::is_base_of_v<engine::Ref, T>
    static AlertView* create(const char* title, const char* message, const char* button1Text, const char* button2Text,
                             T* target, void (T::*button1Selector)(engine::Ref*),
                             void (T::*button2Selector)(engine::Ref*)) {
        return create(title, message, button1Text, button2Text, static_cast<engine::Ref*>(target),
                      static_cast<Selector>(button1Selector), static_cast<Selector>(button2Selector));
    }

    // The build; always succeeds. It does not run the engine layer's own init.
    bool init(const char* title, const char* message, const char* button1Text, const char* button2Text,
              engine::Ref* target, Selector button1Selector, Selector button2Selector);

    // The two buttons' menu targets; the sender is not used.
    void button1Callback(engine::Ref* sender);
    void button2Callback(engine::Ref* sender);
    // Removes the alert from its parent, with cleanup. Runs once: a second
    // press before the removal still calls the target again, and the alert
    // goes after the last pending press has called it.
    void cleanUpCallback();
    // Does nothing; nothing calls it.
    void blank();

    std::string typeName() const override { return "AlertView"; }

    // The one font of the four labels.
    static constexpr const char* fontName = "BradBunR";

private:
    void press(Selector selector);

    engine::Ref* m_target = nullptr; // not retained
    Selector m_button1Selector = nullptr;
    Selector m_button2Selector = nullptr;
    // Presses whose call has not run yet.
    int m_pendingPresses = 0;
    bool m_removed = false;
};
