// Scene switching: deferred to the next frame, the first request wins, and
// nothing of the old scene fires afterwards.
#include "engine/EngineFixture.h"

#include "engine/actions/Actions.h"
#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

using Log = std::vector<std::string>;

// A game layer that notes what reaches it as "NAME what".
class ProbeLayer : public Layer {
public:
    // The name stands in for the type name, so scene events and log lines such as "scene OldLayer"
    // tell apart several layers of this one class.
    std::string typeName() const override { return name; }
    void onEnter() override {
        // Counted so that a test can tell a scene entered once from one that never got on screen.
        ++enterCount;
        Layer::onEnter();
    }
    void touchesBegan(const TouchSet&) override { note("touch began"); }
    void touchesMoved(const TouchSet&) override { note("touch moved"); }
    void touchesEnded(const TouchSet&) override { note("touch ended"); }
    void touchesCancelled(const TouchSet&) override { note("touch cancelled"); }
    void keyBackClicked() override { note("back"); }
    void tick(float) { note("timer"); }
    void note(const std::string& what) { log->push_back(name + " " + what); }

    std::string name;
    // Not owned and not checked by note(), so it has to be set before anything can reach the
    // layer; makeLayer() does that.
    Log* log = nullptr;
    int enterCount = 0;
};

class DirectorTest : public enginetest::EngineFixture {
protected:
    // The sinks go in before the test body runs, so the events of a test's very first scene are
    // caught too.
    void SetUp() override {
        EngineFixture::SetUp();
        setEventSink(&events);
        setLogSink(&logToEvents);
    }
    // The sinks stay in place while the base class tears down, so anything reported on the way out
    // still has somewhere to go. They are then taken out because both are members of this fixture
    // and die with it, the log sink first since it writes into the event sink.
    void TearDown() override {
        EngineFixture::TearDown();
        setLogSink(nullptr);
        setEventSink(nullptr);
    }
    ProbeLayer* makeLayer(const std::string& name) {
        auto* layer = createObject<ProbeLayer>();
        layer->name = name;
        layer->log = &log;
        return layer;
    }
    // The layer is the first child added, and that is the child whose name the scene event
    // carries.
    Scene* sceneWith(Layer* layer) {
        Scene* scene = Scene::create();
        scene->addChild(layer);
        return scene;
    }
    // Down and up at one point with no frame between them. Tests read the log right after, so
    // touches are delivered during the call and not at the next frame.
    void tap() {
        Director::shared().touchInput().begin(1, {100, 100});
        Director::shared().touchInput().end(1, {100, 100});
    }

    // Holds scene events and, through logToEvents, log lines as well; the prefixes "scene " and
    // "log " separate them again.
    CollectingEventSink events;
    EventLogSink logToEvents;
    Log log;
};

TEST_F(DirectorTest, ReplaceFromACallbackWaitsForTheNextFrameAndTheFirstWins) {
    ProbeLayer* old = startScene(makeLayer("OldLayer"));
    // This reference keeps the old scene, and so its layer, alive past the switch: isRunning() is
    // still asked of the layer afterwards.
    RefPtr<Scene> oldScene(runningScene());
    ProbeLayer* first = makeLayer("FirstLayer");
    ProbeLayer* second = makeLayer("SecondLayer");
    // Both scenes are held here, as the refused one has no other owner and its layer's enterCount
    // is read at the end.
    RefPtr<Scene> firstScene(sceneWith(first));
    RefPtr<Scene> secondScene(sceneWith(second));

    // The two timers and the action below are all due in the thirtieth frame of 1/60 s. Actions
    // run before timers, so both timers come after the replace calls and show that the old scene
    // finishes its frame undisturbed.
    old->scheduleOnce(&ProbeLayer::tick, 0.5f);
    // Made after: due in the same frame, it still runs after the replace call.
    old->scheduleNamed(
        "late", [&](float) { old->note("late timer"); }, 0.5f, false);
    old->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                         Director::shared().replaceScene(firstScene.get());
                                         Director::shared().replaceScene(secondScene.get());
                                         log.push_back(runningScene() == oldScene.get() ? "still old" : "switched");
                                     })}));
    advance(0.5);
    EXPECT_EQ(log, (Log{"still old", "OldLayer timer", "OldLayer late timer"}));
    EXPECT_EQ(runningScene(), oldScene.get());
    // The second request leaves the pending scene as it was and only writes a log line, which
    // names both layers.
    EXPECT_EQ(Director::shared().pendingScene(), firstScene.get());
    EXPECT_EQ(events.linesStartingWith("log Director: "),
              (Log{"log Director: FirstLayer is already to run next; SecondLayer is not run"}));

    step();
    EXPECT_EQ(runningScene(), firstScene.get());
    EXPECT_EQ(first->enterCount, 1);
    EXPECT_EQ(second->enterCount, 0);
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(events.linesStartingWith("scene "), (Log{"scene OldLayer", "scene FirstLayer"}));
}

TEST_F(DirectorTest, NothingOfTheOldSceneFiresAfterTheSwitch) {
    ProbeLayer* old = startScene(makeLayer("OldLayer"));
    RefPtr<Scene> oldScene(runningScene()); // kept alive: cleanup, not deletion, must silence it
    old->setTouchEnabled(true);
    old->setKeypadEnabled(true);
    Node* child = Node::create();
    old->addChild(child);
    child->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { old->note("action"); })})));
    // 0.1 s is six frames of 1/60 s, the same as the action's delay, so the advance below yields
    // one action and one timer, in that order.
    old->schedule(&ProbeLayer::tick, 0.1f);
    advance(0.1);
    tap();
    Director::shared().keypadDispatcher().dispatchBackKey();
    // Every source is heard once before the switch; without this, the silence checked later would
    // prove nothing.
    EXPECT_EQ(log, (Log{"OldLayer action", "OldLayer timer", "OldLayer touch began", "OldLayer touch ended",
                        "OldLayer back"}));

    ProbeLayer* next = makeLayer("NextLayer");
    next->setTouchEnabled(true);
    next->setKeypadEnabled(true);
    Director::shared().touchInput().begin(2, {50, 50}); // down on the old scene, up on the new one
    Director::shared().replaceScene(sceneWith(next));
    // Drops the "touch began" that the old layer noted for touch 2, so the log now holds only what
    // the switching frame itself causes.
    log.clear();
    step();
    EXPECT_TRUE(log.empty()) << "a touch down at the switch reaches neither scene";
    Director::shared().touchInput().end(2, {50, 50});
    // One second is ten periods of the old timer and action, so if either had survived it would
    // show up among the new layer's notes.
    advance(1);
    tap();
    Director::shared().keypadDispatcher().dispatchBackKey();
    EXPECT_EQ(log, (Log{"NextLayer touch began", "NextLayer touch ended", "NextLayer back"}));
    // Asked of the old nodes themselves, which oldScene still keeps alive: the action and the
    // timer are removed, not merely paused.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(old->isScheduled(&ProbeLayer::tick));
}

// A second back key or tap before the next frame must not build a second
// scene; a touch already down still ends where it began.
TEST_F(DirectorTest, WhileAReplacementIsPendingNewTouchesAndTheBackKeyAreDropped) {
    ProbeLayer* old = startScene(makeLayer("OldLayer"));
    old->setTouchEnabled(true);
    old->setKeypadEnabled(true);
    ProbeLayer* next = makeLayer("NextLayer");
    next->setTouchEnabled(true);
    next->setKeypadEnabled(true);
    TouchInput& input = Director::shared().touchInput();
    KeypadDispatcher& keypad = Director::shared().keypadDispatcher();

    // Touch 1 goes down before the replace call and touch 2 after it. Touch 1 is followed to its
    // end on the old layer, while the dropped begin of touch 2 also silences its move and its end.
    input.begin(1, {100, 100});
    Director::shared().replaceScene(sceneWith(next));
    input.begin(2, {200, 200});
    keypad.dispatchBackKey();
    input.move(1, {110, 100});
    input.move(2, {210, 200});
    input.end(2, {210, 200});
    input.end(1, {110, 100});
    EXPECT_EQ(log, (Log{"OldLayer touch began", "OldLayer touch moved", "OldLayer touch ended"}));

    log.clear();
    // Once the frame has switched scenes, input is open again and goes to the new layer.
    step();
    tap();
    keypad.dispatchBackKey();
    EXPECT_EQ(log, (Log{"NextLayer touch began", "NextLayer touch ended", "NextLayer back"}));
}

TEST_F(DirectorTest, ReplacingASceneDropsTheImagesOnlyTheOldOneUsed) {
    TextureCache& cache = TextureCache::shared();
    // The cache is shared by the whole process; it is emptied so that the count of 2 below covers
    // this test's images only.
    cache.removeAllTextures();
    Layer* old = startScene<Layer>();
    old->addChild(Sprite::create("only-old.png"));
    old->addChild(Sprite::create("both.png"));
    // The id is kept instead of the pointer, because this texture is expected to be gone by the
    // time it is asked about.
    const uint64_t oldOnly = cache.addImage("only-old.png")->id();
    // Kept to compare addresses: getting the same texture back after the switch shows that the
    // image both scenes use was not dropped and loaded again.
    Texture2D* both = cache.addImage("both.png");

    // Built before the switch, so "both.png" has a user at every moment.
    Layer* next = Layer::create();
    next->addChild(Sprite::create("both.png"));
    next->addChild(Sprite::create("only-new.png"));
    Director::shared().replaceScene(sceneWith(next));
    step();
    EXPECT_FALSE(Texture2D::isLive(oldOnly));
    EXPECT_EQ(cache.textureCount(), 2u);
    EXPECT_EQ(cache.addImage("both.png"), both);
}

TEST_F(DirectorTest, BuildTimeActionsAndTimersCountFromTheFirstFrameOnScreen) {
    struct Case {
        const char* name;
        bool buildInsideACallback;
    };
    for (Case c : {Case{"built between frames, long before", false}, Case{"built inside a callback", true}}) {
        SCOPED_TRACE(c.name);
        enginetest::resetEngine();
        ProbeLayer* old = startScene(makeLayer("OldLayer"));
        // Owns the new scene while it waits; in the first case that is two seconds during which
        // the director does not know of it.
        RefPtr<Scene> built;
        // The layer's callbacks capture this by reference, because they are made before its value
        // is known. They read it only when they fire, after it has been set to the frame following
        // the replace call.
        int64_t firstFrameOnScreen = 0;
        auto build = [&] {
            ProbeLayer* layer = makeLayer("NewLayer");
            layer->runAction(Sequence::create(
                {DelayTime::create(1),
                 CallFunc::create([&] { log.push_back("action " + std::to_string(frame() - firstFrameOnScreen)); })}));
            layer->scheduleNamed(
                "once", [&](float) { log.push_back("timer " + std::to_string(frame() - firstFrameOnScreen)); }, 1.0f,
                false);
            built.reset(sceneWith(layer));
        };
        if (c.buildInsideACallback) {
            old->scheduleNamed(
                "build",
                [&](float) {
                    // The scene is built in the middle of a frame. Its clocks must count neither
                    // the rest of that frame nor anything else before the switch.
                    build();
                    Director::shared().replaceScene(built.get());
                    firstFrameOnScreen = frame() + 1;
                },
                2.0f, false);
        } else {
            build();
            // Two seconds is longer than the one-second delays, so clocks that ran off screen
            // would have fired already.
            advance(2); // the old scene runs on; the new one's clocks stand still
            Director::shared().replaceScene(built.get());
            firstFrameOnScreen = frame() + 1;
        }
        log.clear();
        // Enough for the longer case: two seconds until the build callback, one for the new
        // layer's delays and one to spare.
        advance(4);
        ASSERT_EQ(runningScene(), built.get());
        // The first frame on screen is frame 0 of its count: 60 frames of
        // 1/60 s end on frame 59.
        EXPECT_EQ(log, (Log{"action 59", "timer 59"}));
        // Done inside the loop body, so that the director lets go of the scene while the locals
        // its callbacks refer to still exist.
        Director::shared().reset();
        log.clear();
    }
}

TEST_F(DirectorTest, SceneEventNamesTheGameLayer) {
    // A scene without children has no layer to be named after and is reported as plain "Scene".
    Director::shared().runWithScene(Scene::create());
    step();
    Scene* scene = Scene::create();
    scene->addChild(makeLayer("GP_Map")); // the first child added names the scene
    scene->addChild(Node::create(), -5);  // even when one below it is drawn first
    Director::shared().replaceScene(scene);
    step();
    EXPECT_EQ(events.linesStartingWith("scene "), (Log{"scene Scene", "scene GP_Map"}));
}

// Notes each frame it is asked to draw.
class NotingRenderer final : public Renderer {
public:
    explicit NotingRenderer(Log& log) : m_log(log) {}
    Size viewSize() const override { return {768, 1024}; }
    // One note a frame, however much is drawn, so a frame with drawing switched off shows up as a
    // missing "draw".
    void beginFrame(Color4B) override { m_log.push_back("draw"); }
    void drawQuad(const DrawQuad&) override {}
    void drawTriangles(const Texture2D*, const DrawVertex*, std::size_t, BlendMode) override {}
    void endFrame() override {}
    bool savePng(const std::string&) override { return false; }
    void resetState() override {}
    std::size_t drawCallCount() const override { return 0; }

private:
    Log& m_log;
};

// Notes when the autorelease pool lets it go.
class PoolProbe : public Ref {
public:
    explicit PoolProbe(Log& log) : m_log(log) {}
    // The pool holds the only reference after autorelease(), so this destructor marks the moment
    // of the drain.
    ~PoolProbe() override { m_log.push_back("pool"); }

private:
    Log& m_log;
};

class EnterProbe : public Layer {
public:
    void onEnter() override {
        // Noted before the base call, so it marks the start of the scene switch within the frame.
        log->push_back("enter");
        Layer::onEnter();
    }
    Log* log = nullptr;
};

TEST_F(DirectorTest, OneFrameSwitchesScenesRunsActionsThenTimersDrawsThenDrainsThePool) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; each is applied after the
        // scene is handed over and before the one frame that is checked.
        void (*setUp)(Director&);
        Log expected;
    };
    // Pausing holds back actions and timers, but the scene still switches and is drawn. With
    // drawing off, only the drawing is left out. With the animation stopped, not even the switch
    // happens, yet the pool is still drained.
    const Case cases[] = {
        {"running", [](Director&) {}, {"enter", "action", "timer", "draw", "pool"}},
        {"paused", [](Director& d) { d.pause(); }, {"enter", "draw", "pool"}},
        {"drawing off", [](Director& d) { d.setDrawingEnabled(false); }, {"enter", "action", "timer", "pool"}},
        {"animation stopped", [](Director& d) { d.stopAnimation(); }, {"pool"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::resetEngine();
        Director& director = Director::shared();
        NotingRenderer renderer(log);
        director.setRenderer(&renderer);
        auto* layer = createObject<EnterProbe>();
        layer->log = &log;
        // Made in the reverse of the frame's order, before the scene runs.
        layer->scheduleNamed(
            "timer", [&](float) { log.push_back("timer"); }, 0.0f);
        layer->runAction(CallFunc::create([&] { log.push_back("action"); }));
        director.runWithScene(sceneWith(layer));
        c.setUp(director);
        // Comes after the director has taken the scene and before the probe is made, so the probe
        // can only be let go by the drain inside step().
        AutoreleasePool::current().drain();
        (new PoolProbe(log))->autorelease();
        log.clear();
        step();
        EXPECT_EQ(log, c.expected);
        director.reset();
        log.clear();
    }
}

TEST_F(DirectorTest, StatisticsDisplayDrawsAfterTheSceneAndMeasuresTheFrameRate) {
    Director& director = Director::shared();
    NullRenderer renderer;
    director.setRenderer(&renderer);
    Layer* layer = startScene();
    RefPtr<Texture2D> texture =
        Texture2D::fromSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32), "box");
    layer->addChild(Sprite::createWithTexture(texture.get()));
    layer->addChild(Sprite::createWithTexture(texture.get()));
    step();
    // Two sprites sharing one texture still count as two calls.
    EXPECT_EQ(renderer.drawCallCount(), 2u);

    director.setDisplayStats(true);
    // Thirty frames make half a second at the first rate and one second at the second. The reading
    // must then be 60 and 30, so no trace of the faster frames may be left in the second.
    for (double frameSeconds : {1.0 / 60.0, 1.0 / 30.0}) {
        for (int i = 0; i < 30; ++i)
            director.mainLoop(frameSeconds);
        EXPECT_NEAR(director.measuredFramesPerSecond(), 1.0 / frameSeconds, 1e-6);
        EXPECT_EQ(renderer.drawCallCount(), 3u); // the scene's two and the display's text
    }
    director.setDisplayStats(false);
    step();
    EXPECT_EQ(renderer.drawCallCount(), 2u);
}

TEST_F(DirectorTest, GraphicsReinitialisationDropsTheRenderersStateAndTheNextFrameRebuildsIt) {
    Director& director = Director::shared();
    // The picture is an eighth of the view in each direction: the 80-point sprite at (384, 512)
    // covers about 10 pixels around pixel (48, 64).
    auto renderer = SdlRenderer::createOffscreen(96, 128, Size(768, 1024));
    ASSERT_NE(renderer, nullptr);
    director.setRenderer(renderer.get());
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    RefPtr<Texture2D> texture = Texture2D::fromSurface(red, "red");
    Layer* layer = startScene();
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(384, 512);
    layer->addChild(sprite);
    auto centreIsRed = [&] {
        SDL_Surface* pixels = renderer->readPixels();
        // The pitch is the length of a row in bytes, so the row is found through a byte pointer
        // before its pixels are read as 32-bit values.
        const auto* row = static_cast<const uint8_t*>(pixels->pixels) + 64 * pixels->pitch;
        Color4B c;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[48], pixels->format, &c.r, &c.g, &c.b, &c.a);
        // Each read hands over a surface that has to be freed here, and only after the colour has
        // been copied out.
        SDL_FreeSurface(pixels);
        return c == Color4B{255, 0, 0, 255};
    };
    step();
    EXPECT_EQ(renderer->cachedTextureCount(), 1u);
    EXPECT_TRUE(centreIsRed());

    reinitializeGraphicsState(); // the host's road when the GL context was re-created
    EXPECT_EQ(renderer->cachedTextureCount(), 0u);
    // Drawing the same Texture2D caches it anew, and the picture comes back without anything in
    // the scene being touched.
    step();
    EXPECT_EQ(renderer->cachedTextureCount(), 1u);
    EXPECT_TRUE(centreIsRed());
    // The renderer is a local and dies with this test, while the director is shared and lives on.
    director.setRenderer(nullptr);
}

} // namespace
