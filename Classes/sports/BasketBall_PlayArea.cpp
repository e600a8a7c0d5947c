#include "sports/BasketBall_PlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "shell/Globals.h"

namespace {

constexpr const char* kSkyImage = "BasketBall_Sky_IPad.png";
constexpr const char* kBackgroundImage = "BasketBall_Bg_IPad.png";
constexpr int kBackgroundZ = 2;
constexpr const char* kBallImage = "BasketBall_Ball_Game.png";
constexpr const char* kHitSound = "Basketball_Ring.m4a";
// Where the Left side's throws start, and where the starter ball lands.
constexpr engine::Point kLeftStartPoint{657, 595};
constexpr engine::Point kStarterLandingPoint{630, 430};
constexpr int kStarterZ = 60;

} // namespace

engine::Scene* BasketBall_PlayArea::scene() {
    return sceneWithLayer(create(), "BasketBall_PlayArea");
}

BasketBall_PlayArea* BasketBall_PlayArea::create() {
    return engine::createObject<BasketBall_PlayArea>();
}

bool BasketBall_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);

    sky = engine::Sprite::create(kSkyImage);
    sky->setPosition(DesignSpace::centre);
    addChild(sky, 0);
    background = engine::Sprite::create(kBackgroundImage);
    background->setPosition(DesignSpace::centre);
    addChild(background, kBackgroundZ);

    buildSportsBackButton(*this);
    buildRoundHud(this, values());
    buildHandHint();
    buildStarterBall();
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    return true;
}

void BasketBall_PlayArea::buildStarterBall() {
    starterBall = engine::Sprite::create(kBallImage);
    starterBall->setPosition(kLeftStartPoint);
    starterBall->setScale(0.0f);
    addChild(starterBall, kStarterZ);
    const float height = 450.0f + 150.0f * static_cast<float>(engine::random01());
    starterBall->runAction(engine::Spawn::create({
        engine::ScaleTo::create(1.0f, 1.0f),
        engine::RotateBy::create(1.5f, 720.0f),
        engine::Sequence::create(
            {engine::DelayTime::create(0.3f), engine::JumpTo::create(1.5f, kStarterLandingPoint, height, 1)}),
    }));
}

void BasketBall_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location();
    UserTouchAction(touchPoint);
    // The ripple's box is the tap's area.
    if (starterTapped || !starterBall || !rippleSprite) return;
    if (!starterBall->boundingBox().intersectsRect(rippleSprite->boundingBox())) return;
    engine::audioEngine().playEffect(kHitSound, false);
    starterBall->stopAllActions();
    starterTapped = 1;
    HandHint::HintPark(handHint, HandHint::Park::Hide);
    startCountdown();
}

void BasketBall_PlayArea::PlayAction() {
    startRoundClock();
}
