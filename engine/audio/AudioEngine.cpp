/*
 * Holds the one engine the process shares and builds the default when a request finds none
 * installed.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace engine {

namespace {
std::shared_ptr<AudioEngine> g_audioEngine;
} // namespace

// Don't keep a reference from audioEngine() across this call, as the old engine may be destroyed.
void setAudioEngine(std::shared_ptr<AudioEngine> engine) {
    g_audioEngine = std::move(engine);
}

AudioEngine& audioEngine() {
    if (!g_audioEngine) g_audioEngine = std::make_shared<RecordingAudioEngine>();
    return *g_audioEngine;
}

} // namespace engine
