#include "care/Sewing_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/Globals.h"

engine::Scene* Sewing_PlayArea::scene() {
    return sceneWithLayer(create(), "Sewing_PlayArea");
}

Sewing_PlayArea* Sewing_PlayArea::create() {
    return engine::createObject<Sewing_PlayArea>();
}

namespace {

// The hand waits 50 above the first torn-spot marker; until the spots are
// built, the marker is taken at the middle of the garment.
constexpr engine::Point kFirstSpotMarkerPoint{384, 450};
constexpr float kHandAboveMarker = 50;

} // namespace

bool Sewing_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("Sewing_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);
    CharacterCreate();
    schedule(&Sewing_PlayArea::RandomExpression, kRandomExpressionSeconds);
    buildHandHint(engine::Point(kFirstSpotMarkerPoint.x, kFirstSpotMarkerPoint.y + kHandAboveMarker));
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
    return true;
}

void Sewing_PlayArea::PlayAction() {
    // Its small jump runs from the build; Go shows it.
    if (handHint) handHint->setVisible(true);
    startRoundClock();
}

void Sewing_PlayArea::SewingClothesThumb_Hide() {
    engine::audioEngine().playEffect("StickersPopup.m4a", false);
    if (allTasksDone()) FinishRound();
    scheduleOnce(&Sewing_PlayArea::HappyExpression, 1.0f);
}

void Sewing_PlayArea::onGameOverStops() {
    unschedule(&Sewing_PlayArea::RandomExpression);
}

bool Sewing_PlayArea::allTasksDone() const {
    for (unsigned char done : spotDone)
        if (!done) return false;
    return true;
}

void Sewing_PlayArea::RandomExpression() {
    playRandomExpression();
}

void Sewing_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
}

void Sewing_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
}

void Sewing_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    eyeFollowRestore();
    eyeFollowRearm();
}
