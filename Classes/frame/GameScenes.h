#pragma once

#include "frame/FrameTables.h"

namespace engine {
class Scene;
}

// A mini-game class's static scene().
using GameSceneFunction = engine::Scene* (*)();
GameSceneFunction gameSceneFunction(GameKind kind);

// A fresh scene of a mini-game class (its static scene()); null when the
// class's layer could not be made.
engine::Scene* newGameScene(GameKind kind);
