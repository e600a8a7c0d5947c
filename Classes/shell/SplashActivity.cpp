/*
 * Scales two pictures to the window and waits for a touch to end on the upper one, which leads on
 * to the title. Each touch callback first turns the touch into a point in the layer's space, and
 * the end callback tests that stored point against the play picture's bounding box. A hit starts
 * the looping music and replaces the scene. The pictures are built in init(), and the hit test
 * relies on them.
 */
#include "shell/SplashActivity.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "shell/BannerRoom.h"
#include "shell/HelloWorld.h"
#include "shell/demoClass.h"

namespace {

constexpr const char* kSplashImage = "splash_vexatoro_portarit.png";
constexpr const char* kPlayImage = "play_portrait.png";
constexpr engine::Point kPlayPoint{398.0f, 177.0f};
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

constexpr const char* kBackgroundMusic = "GP_BG.m4a";
constexpr float kMusicVolume = 10.0f;

} // namespace

// The layer comes first, so a failed create() returns null without leaving an empty scene behind.
engine::Scene* SplashActivity::scene() {
    SplashActivity* layer = create();
    if (!layer) {
        engine::log("SplashActivity could not be created");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

SplashActivity* SplashActivity::create() {
    return engine::createObject<SplashActivity>();
}

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    m_winSize = engine::Director::shared().winSize();
    demoClass::YulPromotion_HideMoreButton();

    // A window that is not taller than wide gets no pictures: both pointers stay null, and
    // touchesEnded then starts nothing.
    if (m_winSize.height > m_winSize.width) {
        // The axes scale separately, so a window that is not 3:4 stretches the pictures: 1536 x
        // 2304 gives 2.0 and 2.25.
        m_pictureScaleX = m_winSize.width / kDesignWidth;
        m_pictureScaleY = m_winSize.height / kDesignHeight;

        m_splashPicture = engine::Sprite::create(kSplashImage);
        m_splashPicture->setPosition(m_winSize.width / 2.0f, m_winSize.height / 2.0f);
        m_splashPicture->setScale(m_pictureScaleX, m_pictureScaleY);
        addChild(m_splashPicture);

        // Added after the splash picture, so it lies on top.
        m_playPicture = engine::Sprite::create(kPlayImage);
        m_playPicture->setPosition(kPlayPoint);
        m_playPicture->setScale(m_pictureScaleX, m_pictureScaleY);
        addChild(m_playPicture);
    }
    return true;
}

void SplashActivity::storeTouchPoint(const engine::TouchSet& touches) {
    // An empty set keeps the last stored point.
    if (touches.empty()) return;
    m_touchPoint = convertToNodeSpace(touches.front()->location());
}

void SplashActivity::touchesBegan(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}

void SplashActivity::touchesMoved(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}

void SplashActivity::touchesEnded(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
    // A second finger lifted in the frame the title was asked for builds no
    // second title nobody sees.
    const bool leaving = engine::Director::shared().pendingScene() != nullptr;
    // The bounding box is in the parent's space, which is this layer's, so it can be compared with
    // the converted touch point directly.
    if (!leaving && m_playPicture && m_playPicture->boundingBox().containsPoint(m_touchPoint)) {
        // The music plays on under every later scene; nothing stops it.
        engine::AudioEngine& audio = engine::audioEngine();
        audio.playBackgroundMusic(kBackgroundMusic, true);
        audio.setBackgroundMusicVolume(kMusicVolume);
        engine::Director::shared().replaceScene(HelloWorld::scene());
        engine::log("method called");
    }
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", m_touchPoint.x, m_touchPoint.y);
}

void SplashActivity::ScaleMyViewBottomAds() {
    BannerRoom::ScaleLayerAnimated(this, {0.5f, 1.0f});
}

void SplashActivity::ScaleMyViewTopAds() {
    BannerRoom::ScaleLayerAnimated(this, {0.5f, 0.0f});
}

// This getInstance() returns nothing: it calls the Java method of that name, with a log line
// before and after.
void SplashActivity::keyBackClicked() {
    demoClass::getInstance();
}
