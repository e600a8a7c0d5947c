#pragma once

// A running scene on a 768 × 1024 view and fingers placed in GL coordinates,
// for the input and menu tests.

#include "engine/EngineFixture.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

#include <gtest/gtest.h>

namespace enginetest {

// A running scene (holding the fixture's plain layer, touch off) and fingers.
class TouchSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        startScene();
    }

    engine::Scene* scene() const { return runningScene(); }
    // Frames of 1/60 s, callable from the case tables' lambdas.
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::shared().mainLoop(kFrameSeconds);
    }

    // Fingers by id, at points in GL coordinates (design points, y up).
    static void down(int id, engine::Point gl) { input().begin(id, toView(gl)); }
    static void move(int id, engine::Point gl) { input().move(id, toView(gl)); }
    static void up(int id, engine::Point gl) { input().end(id, toView(gl)); }
    static void cancel(int id) { input().cancel(id, {}); }
    static void tap(engine::Point gl, int id = 1) {
        down(id, gl);
        up(id, gl);
    }

private:
    static engine::TouchInput& input() { return engine::Director::shared().touchInput(); }
    static engine::Point toView(engine::Point gl) { return engine::View::shared().convertToView(gl); }
};

} // namespace enginetest
