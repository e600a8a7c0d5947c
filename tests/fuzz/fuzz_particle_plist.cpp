// Particle plists as a resource pack may ship them: any text loads or is
// refused, and an emitter that loads runs for a second of frames.

#include "FuzzSupport.h"
#include "engine/EngineFixture.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    // The director and view as the hosts set them up.
    enginetest::resetEngine();
    engine::FileUtils::shared().setSearchPaths({fuzz::scratchDir().string()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratchDir() / "fuzz.plist", data, size);
    if (engine::ParticleSystem* system = engine::ParticleSystem::create("fuzz.plist")) {
        system->retain();
        system->setPosition({384, 512});
        for (int frame = 0; frame < 30; ++frame)
            system->update(1.0f / 30.0f);
        system->release();
    }
    engine::AutoreleasePool::current().drain();
    engine::TextureCache::shared().removeAllTextures();
    return 0;
}
