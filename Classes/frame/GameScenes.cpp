/*
 * Turns a GameKind into a fresh scene by calling the static scene() of the matching class. It is
 * the link that lets PlayArea open a replay or the next game without including the game classes
 * itself.
 */
#include "frame/GameScenes.h"

#include "care/Germs_PlayArea.h"
#include "care/Iron_PlayArea.h"
#include "care/Sewing_PlayArea.h"
#include "care/Washing_PlayArea.h"
#include "eating/DressUp_PlayArea.h"
#include "eating/EatingCompition_PlayArea.h"
#include "eating/EatingFood_PlayArea.h"
#include "sports/BasketBall_PlayArea.h"
#include "sports/FootBall_PlayArea.h"
#include "sports/Rugby_PlayArea.h"
#include "sports/Tennis_PlayArea.h"

engine::Scene* newGameScene(GameKind kind) {
    switch (kind) {
    case GameKind::Rugby:
        return Rugby_PlayArea::scene();
    case GameKind::Tennis:
        return Tennis_PlayArea::scene();
    case GameKind::FootBall:
        return FootBall_PlayArea::scene();
    case GameKind::BasketBall:
        return BasketBall_PlayArea::scene();
    case GameKind::Germs:
        return Germs_PlayArea::scene();
    case GameKind::Washing:
        return Washing_PlayArea::scene();
    case GameKind::Sewing:
        return Sewing_PlayArea::scene();
    case GameKind::Iron:
        return Iron_PlayArea::scene();
    case GameKind::EatingFood:
        return EatingFood_PlayArea::scene();
    case GameKind::EatingCompition:
        return EatingCompition_PlayArea::scene();
    case GameKind::DressUp:
        return DressUp_PlayArea::scene();
    }
    // Reached only by a value outside the enum. Null is a result callers must handle:
    // PlayArea::replaceRunningScene logs it and stays on the running scene.
    return nullptr;
}
