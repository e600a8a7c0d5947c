/*
 * Connects a full-window node to touch and back-key input for as long as it is in the running
 * scene. For each kind of input one flag records what was asked for and another whether a handler
 * is registered now. The setters act at once only on a running layer; otherwise onEnter()
 * registers later. onExit() and cleanup() remove the handlers but leave the request, so a layer
 * that enters again gets its input back.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    // Set here too so that a layer whose init never ran still fills the window.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
}

Layer::~Layer() {
    // Handlers retain their owner, so they are gone before we get here.
}

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    // Read again because the view may have been set since the constructor ran.
    setContentSize(Director::shared().winSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    Director::shared().touchDispatcher().addStandardDelegate(this, this, 0);
}

// Removes both kinds because an override of registerWithTouchDispatcher() may have added either.
// The casts pick which of the two delegate bases is meant.
void Layer::unregisterTouch() {
    if (!m_touchRegistered) return;
    m_touchRegistered = false;
    TouchDispatcher& dispatcher = Director::shared().touchDispatcher();
    dispatcher.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    dispatcher.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    // Before the layer is running only the wish is stored, and onEnter() acts on it.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    } else {
        unregisterTouch();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    KeypadDispatcher& keypad = Director::shared().keypadDispatcher();
    if (enabled) {
        keypad.addDelegate(this, this);
        m_keypadRegistered = true;
    } else if (m_keypadRegistered) {
        keypad.removeDelegate(this);
        m_keypadRegistered = false;
    }
}

void Layer::onEnter() {
    // The registered flag prevents a second handler, which would deliver each touch twice.
    if (m_touchEnabled && !m_touchRegistered) {
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    }
    if (m_keypadEnabled && !m_keypadRegistered) {
        Director::shared().keypadDispatcher().addDelegate(this, this);
        m_keypadRegistered = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouch();
    if (m_keypadRegistered) {
        Director::shared().keypadDispatcher().removeDelegate(this);
        m_keypadRegistered = false;
    }
    Node::onExit();
}

// Does nothing more for input after a normal onExit(). It covers a layer cleaned up with a handler
// still registered, which would otherwise keep the layer alive.
void Layer::cleanup() {
    unregisterTouch();
    if (m_keypadRegistered) {
        Director::shared().keypadDispatcher().removeDelegate(this);
        m_keypadRegistered = false;
    }
    Node::cleanup();
}

} // namespace engine
