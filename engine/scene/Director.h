#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scheduler/Scheduler.h"

#include <cstdint>
#include <memory>

namespace engine {

class Renderer;
class Scene;
class View;

// Runs the one scene on screen and the frame loop.
//
// One frame, mainLoop(dt): the deferred scene switch; actions; scheduled
// timers; drawing (when a renderer is attached and drawing is on); then the
// autorelease pool is drained and, in a frame that switched scenes, the cached
// textures nothing uses any more are dropped. Input arrives between frames.
class Director {
public:
    static Director& shared();

    // Null until set.
    View* openGLView() const { return m_view; }
    void setOpenGLView(View* view);
    // The design size every scene reads (768 × 1024 once the view is set up).
    Size winSize() const;

    void setProjection2D() { m_projection2D = true; }
    bool isProjection2D() const { return m_projection2D; }
    // Statistics display: while on, every drawn frame ends with a small text
    // in the bottom-left corner giving the frame rate (of the frame times
    // mainLoop is given, over the last half second) and the draw calls of
    // the scene.
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayingStats() const { return m_displayStats; }
    // Frames per second over the last measured half second (0 before one).
    double measuredFramesPerSecond() const { return m_statsFramesPerSecond; }
    void setAnimationInterval(double seconds) { m_animationIntervalSeconds = seconds; }
    double animationInterval() const { return m_animationIntervalSeconds; }
    // While the animation is stopped a frame does nothing but drain the pool.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // While paused, actions and timers stand still; drawing goes on.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    // Re-applies the GL defaults (counted, so tests can see it).
    void setGLDefaultValues();
    int glDefaultsApplied() const { return m_glDefaultsApplied; }
    // The GL context was re-created: the renderer drops its cached state
    // (uploaded textures, blend and colour state), which it rebuilds on the
    // next frame it draws.
    void reinitializeGraphics();

    // Both take effect at the start of the next frame (several in one frame:
    // the first wins, the others are logged and dropped). No transition. Safe from any callback. The old scene
    // exits, is cleaned up (nothing of it fires again) and released.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return m_runningScene.get(); }
    Scene* pendingScene() const { return m_nextScene.get(); }

    void mainLoop(double dtSeconds);
    // Draws the running scene now (shots); false without a renderer.
    bool drawScene();
    uint64_t frameCount() const { return m_frames; }

    // Not owned; may be null (no drawing).
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* renderer() const { return m_renderer; }
    void setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    void setClearColor(Color4B color) { m_clearColor = color; }

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_actionManager; }
    TouchDispatcher& touchDispatcher() { return m_touchDispatcher; }
    TouchInput& touchInput() { return m_touchInput; }
    KeypadDispatcher& keypadDispatcher() { return m_keypadDispatcher; }

    // Ends the running scene and clears every timer, action and handler, as at
    // process start (tests and hosts that restart the game).
    void reset();

private:
    Director();
    void switchScene();
    void countFrameForStats(double dtSeconds);
    void drawStats();

    View* m_view = nullptr;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    TouchInput m_touchInput{m_touchDispatcher};
    KeypadDispatcher m_keypadDispatcher;
    Renderer* m_renderer = nullptr;
    Color4B m_clearColor{0, 0, 0, 255};
    double m_animationIntervalSeconds = 1.0 / 60.0;
    uint64_t m_frames = 0;
    int m_glDefaultsApplied = 0;
    bool m_projection2D = false;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_paused = false;
    bool m_drawingEnabled = true;
    // Statistics display.
    RefPtr<Node> m_statsLabel;
    double m_statsSeconds = 0;
    int m_statsFrames = 0;
    double m_statsFramesPerSecond = 0;
    bool m_statsDue = true; // the text is brought up to date at the next drawn frame
};

} // namespace engine
