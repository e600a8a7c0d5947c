/*
 * Each hook emits one event line; playing music also remembers the track, and the effect hooks for
 * play and stop keep the set of looped ids. That state is changed before the line is emitted, so
 * code that reads the engine on an event sees the result of the call.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include "engine/base/EventSink.h"

#include <cstdio>

namespace engine {

namespace {

// A volume of 1.5 after "audio music volume" gives "audio music volume 1.50". Longer text would be
// cut at 63 characters instead of overrunning the buffer.
std::string volumeLine(const char* prefix, float volume) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %.2f", prefix, static_cast<double>(volume));
    return buffer;
}

std::string loopField(bool loop) {
    return loop ? " loop=1" : " loop=0";
}

} // namespace

void RecordingAudioEngine::onPlayMusic(const std::string& file, bool loop) {
    m_musicFile = file;
    m_musicLoops = loop;
    emitEvent("audio music play " + quoted(file) + loopField(loop));
}

void RecordingAudioEngine::onStopMusic() {
    emitEvent("audio music stop");
}

void RecordingAudioEngine::onPauseMusic() {
    emitEvent("audio music pause");
}

void RecordingAudioEngine::onResumeMusic() {
    emitEvent("audio music resume");
}

void RecordingAudioEngine::onMusicVolume(float volume) {
    emitEvent(volumeLine("audio music volume", volume));
}

void RecordingAudioEngine::onPlayEffect(unsigned id, const std::string& file, bool loop) {
    if (loop) m_loopedEffects.insert(id);
    emitEvent("audio effect play " + quoted(file) + loopField(loop) + " id=" + std::to_string(id));
}

void RecordingAudioEngine::onStopEffect(unsigned id) {
    // Erasing an id that isn't in the set, such as a one-shot effect's, changes nothing, but the
    // line is still emitted.
    m_loopedEffects.erase(id);
    emitEvent("audio effect stop id=" + std::to_string(id));
}

void RecordingAudioEngine::onStopAllEffects() {
    m_loopedEffects.clear();
    emitEvent("audio effect stop-all");
}

void RecordingAudioEngine::onEffectsVolume(float volume) {
    emitEvent(volumeLine("audio effect volume", volume));
}

} // namespace engine
