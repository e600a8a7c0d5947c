#include "eating/EatingCompition_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "shell/Globals.h"

engine::Scene* EatingCompition_PlayArea::scene() {
    return sceneWithLayer(create(), "EatingCompition_PlayArea");
}

EatingCompition_PlayArea* EatingCompition_PlayArea::create() {
    return engine::createObject<EatingCompition_PlayArea>();
}

namespace {

// The board under the baskets and the plate, drawn with the round display.
constexpr engine::Point kShelfPoint{384, 100};
constexpr int kShelfZ = 10;

} // namespace

bool EatingCompition_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("EC_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    engine::Sprite* shelf = engine::Sprite::create("EC_Shelf.png");
    shelf->setPosition(kShelfPoint);
    addChild(shelf, kShelfZ);
    buildRoundHud(this, values());
    buildSettingsPanel(*this);
    CharacterCreate();
    buildHandHint();
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
    return true;
}

void EatingCompition_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    PlayArea::touchesBegan(touches);
    if (!fruitOnPlate) eyeFollowPose(touchPoint);
    if (tutorialDone) return;
    tutorialDone = 1;
    HandHint::HintPark(handHint, HandHint::Park::KeepVisible);
    setTouchEnabled(false);
    startCountdown();
}

void EatingCompition_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    PlayArea::touchesMoved(touches);
    if (!fruitOnPlate) eyeFollowPose(touchPoint);
}

void EatingCompition_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    if (!fruitOnPlate) eyeRestPose();
}

void EatingCompition_PlayArea::PlayAction() {
    startRoundClock();
}

void EatingCompition_PlayArea::EatingExpressionStart() {
    if (secondsLeft < 1 || childBar > 99 || girlBar > 99) return;
    // The girl's eating comes with the game's fruit.
}
