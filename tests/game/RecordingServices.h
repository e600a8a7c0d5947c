#pragma once

// The process-wide services a game test drives, replaced by recording ones:
// a recording audio engine and Java bridge, an in-memory store, a scripted
// random source (0 unless a test pushes values) and the project's resources
// as the search path. Installed on construction; the defaults come back on
// destruction (the event and log sinks too).

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/host/HostServices.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SettingsStore.h"

#include <memory>

namespace gametest {

class RecordingServices {
public:
    RecordingServices() {
        engine::setAudioEngine(audio);
        engine::setJavaBridge(java);
        engine::setSettingsStore(store);
        engine::setRandomSource(random);
        engine::FileUtils::shared().setSearchPaths({GRUBBLESTOMPS_TEST_RESOURCES});
    }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    // The washing and ironing builds draw their garment pile by rejection
    // (draw again while the value is taken), which a constant scripted draw
    // never ends. `run` (a build of such a scene) draws from a seeded source;
    // the scripted one is back after it.
    template <class Run> void withSeededDraws(Run&& run) {
        engine::setRandomSource(std::make_shared<engine::SeededRandomSource>(kBuildSeed));
        run();
        engine::setRandomSource(random);
    }

    std::shared_ptr<engine::RecordingAudioEngine> audio = std::make_shared<engine::RecordingAudioEngine>();
    std::shared_ptr<engine::RecordingJavaBridge> java = std::make_shared<engine::RecordingJavaBridge>();
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::ScriptedRandomSource> random = std::make_shared<engine::ScriptedRandomSource>();

private:
    static constexpr uint64_t kBuildSeed = 1;
    // Declared last so it is destroyed first: the defaults are back before
    // the recording services go.
    engine::host::ServicesReset m_reset;
};

} // namespace gametest
