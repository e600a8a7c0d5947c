// The banner-room report from the Java side (ScaleMyView's percentage text):
// any text is refused or scales the running scene to a height it can have.

#include "FuzzSupport.h"
#include "engine/EngineFixture.h"

#include "engine/base/EventSink.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "shell/AndroidJNI.h"
#include "shell/BannerRoom.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    // The director and view as the hosts set them up.
    enginetest::resetEngine();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    engine::Director::shared().runWithScene(scene);
    engine::Director::shared().mainLoop(1.0 / 60.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto percent = BannerRoom::parsePercent(text))
        FUZZ_CHECK("percent-in-range", *percent >= BannerRoom::minPercent && *percent <= BannerRoom::maxPercent,
                   std::to_string(*percent));
    AndroidJNI::ScaleMyView(text);
    // Past the scale's 0.5 s.
    for (int frame = 0; frame < 32; ++frame)
        engine::Director::shared().mainLoop(1.0 / 60.0);
    engine::Scene* scene = engine::Director::shared().runningScene();
    float scale = scene ? scene->scaleY() : 1.0f;
    FUZZ_CHECK("scene-height-sane", std::isfinite(scale) && scale > 0 && scale <= 1.02f,
               "scene scale " + fuzz::number(scale) + " after " + engine::quoted(text));
    return 0;
}
