#pragma once

#include "engine/base/Ref.h"
#include "frame/FrameTables.h"
#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// What every mini-game class has the same: its static scene() and create()
// and its row of the frame table. A game class `Game` derives from
// GameLayer<Game, its kind, Base>, where Base is PlayArea or a kind of it
// (SportsPlayArea), and gets all three under the names its callers use.
template <class Game, GameKind kKind, class Base = PlayArea> class GameLayer : public Base {
public:
    // A new scene holding a new layer of the class; null (with a log line)
    // when the layer could not be made.
    static engine::Scene* scene() { return PlayArea::sceneWithLayer(create(), frameValues(kKind).className); }
    // A new layer of the class, initialised and built; null when its init fails.
    static Game* create() { return engine::createObject<Game>(); }
    GameKind gameKind() const override { return kKind; }
};
