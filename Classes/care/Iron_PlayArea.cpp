#include "care/Iron_PlayArea.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "shell/Globals.h"

engine::Scene* Iron_PlayArea::scene() {
    return sceneWithLayer(create(), "Iron_PlayArea");
}

Iron_PlayArea* Iron_PlayArea::create() {
    return engine::createObject<Iron_PlayArea>();
}

bool Iron_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    engine::Sprite* background = engine::Sprite::create("Iron_Bg_IPad.png");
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

void Iron_PlayArea::PlayAction() {
    startRoundClock();
}

void Iron_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    // Later touch ends find the round finished already; FinishRound then does nothing.
    if (allTasksDone()) FinishRound();
}

bool Iron_PlayArea::allTasksDone() const {
    for (unsigned char done : garmentDone)
        if (!done) return false;
    return true;
}
