/*
 * Maps each GameKind to the static scene() of its mini-game class through a constant table, so the
 * frame can open or replay a game knowing only its kind.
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

namespace {

// In GameKind order.
constexpr std::array<GameSceneFunction, kGameKindCount> kSceneFunctions = {
    &Rugby_PlayArea::scene,           &Tennis_PlayArea::scene,  &FootBall_PlayArea::scene,
    &BasketBall_PlayArea::scene,      &Germs_PlayArea::scene,   &Washing_PlayArea::scene,
    &Sewing_PlayArea::scene,          &Iron_PlayArea::scene,    &EatingFood_PlayArea::scene,
    &EatingCompition_PlayArea::scene, &DressUp_PlayArea::scene,
};

} // namespace

GameSceneFunction gameSceneFunction(GameKind kind) {
    // The kind is used as the index without a range check, so the table has to keep the enum's
    // order: Rugby is entry 0, DressUp entry 10.
    return kSceneFunctions[static_cast<std::size_t>(kind)];
}

engine::Scene* newGameScene(GameKind kind) {
    return gameSceneFunction(kind)();
}
