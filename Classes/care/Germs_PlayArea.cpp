#include "care/Germs_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/Globals.h"

engine::Scene* Germs_PlayArea::scene() {
    return sceneWithLayer(create(), "Germs_PlayArea");
}

Germs_PlayArea* Germs_PlayArea::create() {
    return engine::createObject<Germs_PlayArea>();
}

bool Germs_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("Germs_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);
    CharacterCreate();
    schedule(&Germs_PlayArea::RandomExpression, kRandomExpressionSeconds);
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
    return true;
}

void Germs_PlayArea::PlayAction() {
    startRoundClock();
    setTouchEnabled(true);
}

void Germs_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
}

void Germs_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
}

void Germs_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    eyeFollowRestore();
    if (germsCleared && dustCleaned && sprayDone) FinishRound();
    // Also on the touch that finishes the round; GameOverAction stops it again.
    eyeFollowRearm();
}

void Germs_PlayArea::onTickBeforeClockSound() {
    if (germsCleared == 0 && secondsLeft <= 57 && secondsLeft % 2 == 0) {
        static constexpr const char* kGermVoices[3] = {"Germs_1.m4a", "Germs_2.m4a", "Germs_3.m4a"};
        engine::audioEngine().playEffect(kGermVoices[engine::randomDraw() % 3], false);
    }
}

void Germs_PlayArea::onTickAfterClockSound() {
    if (secondsLeft == 60) engine::audioEngine().playEffect("Tap_On_Germs_Now.m4a", false);
}

void Germs_PlayArea::onGameOverStops() {
    unschedule(&Germs_PlayArea::RandomExpression);
}

bool Germs_PlayArea::allTasksDone() const {
    return germsCleared && dustCleaned && sprayDone;
}

void Germs_PlayArea::RandomExpression() {
    playRandomExpression();
}
