#include "eating/DressUp_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/Globals.h"

engine::Scene* DressUp_PlayArea::scene() {
    return sceneWithLayer(create(), "DressUp_PlayArea");
}

DressUp_PlayArea* DressUp_PlayArea::create() {
    return engine::createObject<DressUp_PlayArea>();
}

bool DressUp_PlayArea::init() {
    if (!initLayerAndScreenView()) return false;
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("Dressup_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    // Drifting sparkles over the wardrobe; without the file the room is plain.
    backgroundParticles = engine::ParticleSystem::create("Dressup_bg_particle.plist");
    if (backgroundParticles) {
        backgroundParticles->setPosition(DesignSpace::centre);
        addChild(backgroundParticles, 0);
    }
    buildRoundHud(this, values());
    PlayAction();
    CharacterCreate();
    // The wardrobe set-up comes between the build and the first schedule.
    schedule(&DressUp_PlayArea::RandomExpression, kRandomExpressionSeconds);
    buildSettingsPanel(*this);
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
    return true;
}

void DressUp_PlayArea::PlayAction() {
    startRoundClock();
}

void DressUp_PlayArea::onGameOverStops() {
    unschedule(&DressUp_PlayArea::RandomExpression);
}

void DressUp_PlayArea::RandomExpression() {
    playRandomExpression();
}

void DressUp_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
}

void DressUp_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
}

void DressUp_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    eyeFollowRestore();
    eyeFollowRearm();
}
