/*
 * Builds and runs the title layer. buildScene assembles everything at once and leaves the timing
 * to actions and one-shot timers. Taps come back through the menu callbacks: the title locks
 * itself for a moment and speaks again, while the Play and sound buttons share Menu_Action, which
 * tells them apart by tag. Sound_Check is state shared beyond this layer: it picks the sound
 * button's picture at build time, and SoundAction flips it together with the audio.
 */
#include "shell/HelloWorld.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/BannerRoom.h"
#include "shell/ButtonActions.h"
#include "shell/GP_Map.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/demoClass.h"

namespace {

constexpr const char* kScreenName = "Grubblestomps_HelloWorld";

constexpr const char* kBackgroundImage = "Home_Bg_iPad.jpg";
constexpr const char* kBackgroundParticles = "BackGround_Partical.plist";
constexpr const char* kTitleImage = "Game_Title_English.png";
constexpr const char* kPlayImage = "Play.png";
constexpr const char* kSoundOnImage = "SoundOn.png";
constexpr const char* kSoundOffImage = "SoundOff.png";

constexpr const char* kTitleVoice = "GP_Title.m4a";
constexpr const char* kClickSound = "BtnpressSound.m4a";

constexpr engine::Point kBackgroundPoint{384.0f, 512.0f};
// The title starts above the top edge and bounces down into place.
constexpr engine::Point kTitleStartPoint{384.0f, 1435.0f};
constexpr engine::Point kTitleRestPoint{384.0f, 675.0f};
constexpr float kTitleDropSeconds = 3.0f;
constexpr float kTitleScale = 0.9f;
constexpr engine::Point kPlayMenuPoint{434.0f, 300.0f};
constexpr int kButtonMenuZ = 8;

// Counted from the build, like the fall: 4.0 - 3.0 leaves one second between the title coming to
// rest and the voice.
constexpr float kTitleVoiceDelaySeconds = 4.0f;
constexpr float kTitleTapLockSeconds = 2.0f;
constexpr float kBackKeyDelaySeconds = 1.0f;

// The old toggle's volumes (the panel's live switch uses 10.0).
constexpr float kToggleEffectsVolume = 1.0f;
constexpr float kToggleMusicVolume = 0.2f;

} // namespace

// The layer comes first, so a failed create returns null before any scene is made; a caller must
// allow for null.
engine::Scene* HelloWorld::scene() {
    HelloWorld* layer = create();
    if (!layer) {
        engine::log("HelloWorld could not be created");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

HelloWorld* HelloWorld::create() {
    return engine::createObject<HelloWorld>();
}

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(kScreenName);
    buildScene();
    return true;
}

void HelloWorld::buildScene() {
    setTouchEnabled(true);
    demoClass::YulPromotion_ShowMoreButton();
    demoClass::YulPromotion_ShowHomeScreenPopup(true);

    m_background = engine::Sprite::create(kBackgroundImage);
    m_background->setPosition(kBackgroundPoint);
    m_background->setScale(DesignSpace::scaleAvg);
    addChild(m_background, 0);

    m_backgroundParticles = engine::ParticleSystem::create(kBackgroundParticles);
    // The effect is optional: without it m_backgroundParticles stays null and the build goes on,
    // so users of its accessor must allow for null.
    if (m_backgroundParticles) {
        m_backgroundParticles->setPosition(kBackgroundPoint);
        // Sizes and their variances take the same factor, which keeps the random spread in
        // proportion: with a factor of 0.5, a size of 40 with variance 10 becomes 20 with variance
        // 5.
        const float factor = DesignSpace::scaleX;
        m_backgroundParticles->setStartSize(m_backgroundParticles->startSize() * factor);
        m_backgroundParticles->setEndSize(m_backgroundParticles->endSize() * factor);
        m_backgroundParticles->setStartSizeVar(m_backgroundParticles->startSizeVar() * factor);
        m_backgroundParticles->setEndSizeVar(m_backgroundParticles->endSizeVar() * factor);
        addChild(m_backgroundParticles, 0);
    }

    m_titleItem = engine::MenuItemImage::create(kTitleImage, kTitleImage, this, &HelloWorld::Game_TitleAction);
    m_titleItem->setScale(kTitleScale * DesignSpace::scaleAvg);
    m_titleMenu = engine::Menu::createWithItem(m_titleItem);
    m_titleMenu->setPosition(kTitleStartPoint);
    addChild(m_titleMenu, 0);
    m_titleMenu->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(kTitleDropSeconds, kTitleRestPoint)));

    scheduleOnce(&HelloWorld::Title_Sound, kTitleVoiceDelaySeconds);

    m_soundItem = engine::MenuItemImage::create(kSoundOnImage, kSoundOnImage, this, &HelloWorld::Menu_Action);
    m_soundItem->setScale(DesignSpace::scaleAvg);
    m_soundMenu = engine::Menu::createWithItem(m_soundItem);
    m_soundMenu->setPosition(DesignSpace::unreachablePoint);
    addChild(m_soundMenu, kButtonMenuZ);
    m_soundItem->setTag(soundTag);

    // Invisible until its wobble's first squash, 2 to 4 s after the build.
    m_playItem = engine::MenuItemImage::create(kPlayImage, kPlayImage, this, &HelloWorld::Menu_Action);
    m_playItem->setScale(0.0f);
    m_playMenu = engine::Menu::createWithItem(m_playItem);
    m_playMenu->setPosition(kPlayMenuPoint);
    addChild(m_playMenu, kButtonMenuZ);
    m_playItem->setTag(playTag);
    m_playItem->runAction(ButtonWobble());

    // The item was made with the on picture; when the title is built again while Sound_Check is 0,
    // it needs the off one.
    m_soundItem->setNormalImage(engine::Sprite::create(Sound_Check == 1 ? kSoundOnImage : kSoundOffImage));

    // Off until the timer below fires one second later, so a back press before then does not reach
    // keyBackClicked.
    setKeypadEnabled(false);
    scheduleOnce(&HelloWorld::setkey_back_enable, kBackKeyDelaySeconds);

    // Takes m_playMenu, so it must come after the Play menu is made.
    m_settingsPanel.create_SettingPanel(this, m_playMenu);
}

void HelloWorld::Title_Sound() {
    engine::audioEngine().playEffect(kTitleVoice);
}

void HelloWorld::Game_TitleAction() {
    // Item and menu are both locked here, so Game_TitleAction_ONOFF has to unlock both; if it
    // undid only one, the title would stay half locked.
    m_titleItem->setEnabled(false);
    m_titleMenu->setTouchEnabled(false);
    engine::AudioEngine& audio = engine::audioEngine();
    // Stopping comes before playing: the other way round would cut off the new reading, and
    // without the stop a reading still under way would overlap it.
    audio.stopAllEffects();
    audio.playEffect(kTitleVoice);
    scheduleOnce(&HelloWorld::Game_TitleAction_ONOFF, kTitleTapLockSeconds);
}

void HelloWorld::Game_TitleAction_ONOFF() {
    m_titleItem->setEnabled(true);
    m_titleMenu->setTouchEnabled(true);
}

void HelloWorld::Menu_Action(engine::MenuItem* item) {
    engine::audioEngine().playEffect(kClickSound);
    if (!item) return;
    if (item->tag() == playTag) {
        m_playItem->runAction(TapBounce());
        // The map opens a frame later, while the bounce has only begun.
        m_playItem->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.0f),
            engine::CallFunc::create(this, &HelloWorld::PlayAction),
        }));
    }
    if (item->tag() == soundTag) {
        m_soundItem->runAction(TapBounce());
        SoundAction();
    }
}

void HelloWorld::PlayAction() {
    engine::Director::shared().replaceScene(GP_Map::scene());
}

// Picture, audio and Sound_Check change together so that the next tap starts from the right state.
// From 1, a tap pauses the music, sets the effects volume to 0.0 and stores 0; the next tap
// resumes the music, sets effects to 1.0 and music to 0.2, and stores 1.
void HelloWorld::SoundAction() {
    engine::AudioEngine& audio = engine::audioEngine();
    if (Sound_Check == 1) {
        m_soundItem->setNormalImage(engine::Sprite::create(kSoundOffImage));
        audio.pauseBackgroundMusic();
        audio.setEffectsVolume(0.0f);
        Sound_Check = 0;
    } else {
        m_soundItem->setNormalImage(engine::Sprite::create(kSoundOnImage));
        audio.resumeBackgroundMusic();
        audio.setEffectsVolume(kToggleEffectsVolume);
        audio.setBackgroundMusicVolume(kToggleMusicVolume);
        Sound_Check = 1;
    }
}

void HelloWorld::setkey_back_enable() {
    setKeypadEnabled(true);
}

void HelloWorld::ScaleMyView_Init() {
    BannerRoom::ScaleLayerInit(this);
}

void HelloWorld::ScaleMyView() {
    BannerRoom::ScaleLayerAnimated(this);
}

void HelloWorld::keyBackClicked() {
    // "Open Web View......", the main activity's getInstance, "Back Key Click".
    demoClass::getInstance();
}

void HelloWorld::storeTouchPoint(const engine::TouchSet& touches) {
    // Just the first touch counts, and an empty set keeps the previous point, as front() would
    // have nothing to return.
    if (!touches.empty()) m_touchPoint = touches.front()->location();
}

void HelloWorld::touchesBegan(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}

void HelloWorld::touchesMoved(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}

void HelloWorld::touchesEnded(const engine::TouchSet& touches) {
    storeTouchPoint(touches);
}
