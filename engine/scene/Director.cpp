/*
 * Runs the game one frame at a time. A scene request only parks the scene in m_nextScene; the next
 * mainLoop() swaps it in, then updates actions, then timers, then draws. Drawing puts the scene's
 * visit between the renderer's beginFrame() and endFrame(), and drawScene() can also be called by
 * itself. The view and renderer are borrowed pointers, and either may be null.
 */
#include "engine/scene/Director.h"

#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/text/Label.h"

#include <cstdio>

namespace engine {

// Never deleted, so a node destroyed late in process exit can still reach the action manager and
// scheduler from its destructor.
Director& Director::shared() {
    static Director* director = new Director(); // lives until the process ends
    return *director;
}

Director::Director() = default;

void Director::setOpenGLView(View* view) {
    m_view = view;
}

Size Director::winSize() const {
    return m_view ? m_view->designResolutionSize() : Size(768, 1024);
}

void Director::setGLDefaultValues() {
    ++m_glDefaultsApplied;
}

void Director::reinitializeGraphics() {
    if (m_renderer) m_renderer->resetState();
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

// Null is ignored and leaves a pending scene in place.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // The first request of a frame wins: two buttons lifted in one frame
    // must not both lead somewhere.
    if (m_nextScene) {
        log("Director: %s is already to run next; %s is not run", m_nextScene->displayName().c_str(),
            scene->displayName().c_str());
        return;
    }
    m_nextScene.reset(scene);
}

// Needs a non-null m_nextScene, which mainLoop() checks. Both pointers are moved out first, so a
// replaceScene() made from onExit() or onEnter() finds the slot empty and is kept for the next
// frame.
void Director::switchScene() {
    RefPtr<Scene> next = std::move(m_nextScene);
    RefPtr<Scene> old = std::move(m_runningScene);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    old.reset();
    m_touchInput.cancelAll();
    emitEvent("scene " + next->displayName());
    next->onEnter();
}

namespace {

// How long the statistics display averages the frame rate over.
constexpr double kStatsIntervalSeconds = 0.5;
constexpr float kStatsFontSizePoints = 16;
constexpr float kStatsMarginPoints = 4;

} // namespace

void Director::countFrameForStats(double dtSeconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(dtSeconds > 0)) return;
    m_statsSeconds += dtSeconds;
    ++m_statsFrames;
    // The slack absorbs rounding: 30 frames of 1/60 s may add up to a hair under 0.5 and must
    // still close the interval, giving 30 / 0.5 = 60 fps.
    if (m_statsSeconds + 1e-9 < kStatsIntervalSeconds) return;
    m_statsFramesPerSecond = m_statsFrames / m_statsSeconds;
    m_statsSeconds = 0;
    m_statsFrames = 0;
    m_statsDue = true;
}

void Director::drawStats() {
    // The scene's own draw calls, before the display adds its own.
    const std::size_t sceneDrawCalls = m_renderer->drawCallCount();
    if (m_statsDue || !m_statsLabel) {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f fps\n%zu draws", m_statsFramesPerSecond, sceneDrawCalls);
        auto* label = static_cast<Label*>(m_statsLabel.get());
        if (label) {
            label->setString(text);
        } else {
            label =
                Label::create(text, FontCache::fallbackFontPath(), kStatsFontSizePoints, Size(), TextAlignment::Left);
            // With no label stored, the next drawn frame tries again.
            if (!label) return;
            label->setAnchorPoint({0, 0});
            label->setPosition(kStatsMarginPoints, kStatsMarginPoints);
            m_statsLabel.reset(label);
        }
        m_statsDue = false;
    }
    // The label has no parent and is drawn with the identity, so its position counts from the
    // world origin and it outlives scene switches.
    m_statsLabel->visit(*m_renderer, AffineTransform::identity());
}

void Director::mainLoop(double dtSeconds) {
    bool switched = false;
    if (m_animating) {
        countFrameForStats(dtSeconds);
        m_scheduler.beginFrame();
        if (m_nextScene) {
            switchScene();
            switched = true;
        }
        // A pause holds back neither the scene switch above nor the drawing below.
        if (!m_paused) {
            m_actionManager.update(static_cast<float>(dtSeconds));
            m_scheduler.update(dtSeconds);
        }
        if (m_renderer && m_drawingEnabled) drawScene();
        m_scheduler.endFrame();
        ++m_frames;
    }
    AutoreleasePool::current().drain();
    // The old scene's images, unless the new one uses them too; after the
    // drain, so that nothing of the old scene still waits in the pool.
    if (switched) TextureCache::shared().removeUnusedTextures();
}

// Does not look at m_drawingEnabled or count the frame; mainLoop() does both. Without a running
// scene the frame is still begun and ended.
bool Director::drawScene() {
    if (!m_renderer) return false;
    m_renderer->beginFrame(m_clearColor);
    if (m_runningScene) m_runningScene->visit(*m_renderer, AffineTransform::identity());
    if (m_displayStats) drawStats();
    m_renderer->endFrame();
    return true;
}

void Director::reset() {
    m_nextScene.reset();
    if (m_runningScene) {
        RefPtr<Scene> old = std::move(m_runningScene);
        old->onExit();
        old->cleanup();
    }
    m_touchInput.cancelAll();
    m_touchDispatcher.removeAllDelegates();
    m_keypadDispatcher.removeAllDelegates();
    // Nodes outside the running scene that something still holds keep no
    // timers or actions either.
    m_scheduler.unscheduleEverything();
    m_actionManager.removeAllActionsEverywhere();
    // Drained while the view and renderer are still set, so destructors that run here can find
    // them.
    AutoreleasePool::current().drain();
    m_view = nullptr;
    m_renderer = nullptr;
    // From here on the values repeat the member initialisers in Director.h, so change both
    // together.
    m_animating = true;
    m_paused = false;
    m_drawingEnabled = true;
    m_frames = 0;
    m_glDefaultsApplied = 0;
    m_projection2D = false;
    m_displayStats = false;
    m_statsLabel.reset();
    m_statsSeconds = 0;
    m_statsFrames = 0;
    m_statsFramesPerSecond = 0;
    m_statsDue = true;
    m_animationIntervalSeconds = 1.0 / 60.0;
}

} // namespace engine
