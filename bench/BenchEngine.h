#pragma once

// The engine as each benchmark starts from: the director reset, the view at
// the design size of 768 x 1024 points and a seeded random source.
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#include <memory>

namespace bench {

inline void resetEngine() {
    using namespace engine;
    Director& director = Director::shared();
    director.reset();
    View::shared().setFrameSize({768, 1024});
    View::shared().setDesignResolutionSize({768, 1024}, ResolutionPolicy::ExactFit);
    director.setOpenGLView(&View::shared());
    setRandomSource(std::make_shared<SeededRandomSource>(7));
}

} // namespace bench
