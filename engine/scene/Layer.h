#pragma once

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that takes touches and the back key. It is placed from
// its bottom-left corner and is as big as the window (768 × 1024). A layer
// works even when its own init was never run.
//
// With touch on, while the layer is in the running scene, it is registered as
// an all-at-once handler at priority 0 (or as its registerWithTouchDispatcher
// override says).
class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate, public KeypadDelegate {
public:
    Layer();
    static Layer* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Registers the layer's handler; override to register a targeted handler
    // or another priority.
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    // All-at-once callbacks (empty by default).
    void touchesBegan(const TouchSet& /*touches*/) override {}
    void touchesMoved(const TouchSet& /*touches*/) override {}
    void touchesEnded(const TouchSet& /*touches*/) override {}
    void touchesCancelled(const TouchSet& /*touches*/) override {}
    // Targeted callbacks, used when registerWithTouchDispatcher registers one.
    bool touchBegan(Touch* /*touch*/) override { return false; }
    // Back key (empty by default).
    void keyBackClicked() override {}

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    std::string typeName() const override { return "Layer"; }

    ~Layer() override;

protected:
private:
    void unregisterTouch();

    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_touchRegistered = false;
    bool m_keypadRegistered = false;
};

} // namespace engine
