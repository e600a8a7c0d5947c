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

bool EatingFood_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("EG_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    buildRoundHud(this, values());
    buildSettingsPanel(*this);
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
    if (!tutorialDone) Think_Fruit_Generate();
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
    // The girl's expressions come with her rig.
}
