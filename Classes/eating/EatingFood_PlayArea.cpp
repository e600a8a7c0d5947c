#include "eating/EatingFood_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/Globals.h"

engine::Scene* EatingFood_PlayArea::scene() {
    return sceneWithLayer(create(), "EatingFood_PlayArea");
}

EatingFood_PlayArea* EatingFood_PlayArea::create() {
    return engine::createObject<EatingFood_PlayArea>();
}

namespace {

// The board under the food conveyor, drawn with the round display.
constexpr engine::Point kShelfPoint{384, 100};
constexpr int kShelfZ = 10;

} // namespace

bool EatingFood_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("EG_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    engine::Sprite* shelf = engine::Sprite::create("EG_Shelf.png");
    shelf->setPosition(kShelfPoint);
    addChild(shelf, kShelfZ);
    buildRoundHud(this, values());
    buildSettingsPanel(*this);
    CharacterCreate();
    schedule(&EatingFood_PlayArea::RandomExpression, kRandomExpressionSeconds);
    buildHandHint();
    buildTouchRipple(this);
    buildResultPopUp(*this);
    engine::audioEngine().playEffect("Lets_Have_some_food_now.m4a", false);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
    return true;
}

void EatingFood_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
    if (!tutorialDone) Think_Fruit_Generate();
}

void EatingFood_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
}

void EatingFood_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    eyeFollowRestore();
    eyeFollowRearm();
}

void EatingFood_PlayArea::Think_Fruit_Generate() {
    if (!tutorialDone) {
        tutorialDone = 1;
        startCountdown();
        return;
    }
    // The next wished food comes with the game's shelves.
}

void EatingFood_PlayArea::PlayAction() {
    startRoundClock();
    setTouchEnabled(true);
}

void EatingFood_PlayArea::onGameOverStops() {
    unschedule(&EatingFood_PlayArea::RandomExpression);
    // The food conveyor's two shelf layers stop here once they are built.
}

void EatingFood_PlayArea::RandomExpression() {
    playRandomExpression();
}
