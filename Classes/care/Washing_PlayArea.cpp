#include "care/Washing_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/Globals.h"

engine::Scene* Washing_PlayArea::scene() {
    return sceneWithLayer(create(), "Washing_PlayArea");
}

Washing_PlayArea* Washing_PlayArea::create() {
    return engine::createObject<Washing_PlayArea>();
}

bool Washing_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("Washing_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);
    buildHandHint();
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
    return true;
}

void Washing_PlayArea::PlayAction() {
    startRoundClock();
}

void Washing_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    if (allTasksDone() && finishRoundDone == 0) FinishRound();
}

void Washing_PlayArea::onTickBeforeClockSound() {
    if (secondsLeft == 120) {
        engine::audioEngine().stopAllEffects();
        engine::audioEngine().playEffect("Tap_On_The_Door_Now.m4a", false);
    }
}

void Washing_PlayArea::onTickEnd() {
    --score;
    if (score % 5 == 0) Appreciation_Sound();
    showScore();
}

bool Washing_PlayArea::allTasksDone() const {
    for (unsigned char done : garmentDone)
        if (!done) return false;
    return true;
}
