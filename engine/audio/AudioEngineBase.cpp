/*
 * Each public call first updates the shared state, then passes the request to the backend's hook,
 * so a hook that asks for the state sees the new value. Non-finite volumes are the one request
 * that ends here: the old volume stays and the hook isn't called.
 */
#include "engine/audio/AudioEngineBase.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioEngineBase::playBackgroundMusic(const std::string& file, bool loop) {
    m_musicState = MusicState::Playing;
    onPlayMusic(file, loop);
}

void AudioEngineBase::stopBackgroundMusic() {
    m_musicState = MusicState::Stopped;
    onStopMusic();
}

void AudioEngineBase::pauseBackgroundMusic() {
    // Pausing stopped music leaves it Stopped, so a later resume can't turn it into Playing.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
    onPauseMusic();
}

void AudioEngineBase::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
    onResumeMusic();
}

void AudioEngineBase::setBackgroundMusicVolume(float volume) {
    if (!std::isfinite(volume)) {
        log("audio: ignoring a music volume that is not a number; keeping %.2f", m_musicVolume);
        return;
    }
    m_musicVolume = volume;
    onMusicVolume(volume);
}

unsigned AudioEngineBase::playEffect(const std::string& file, bool loop) {
    // The counter moves on before the hook runs, so an effect started from inside the hook gets
    // its own id.
    unsigned id = m_nextEffectId++;
    onPlayEffect(id, file, loop);
    return id;
}

void AudioEngineBase::stopEffect(unsigned id) {
    onStopEffect(id);
}

void AudioEngineBase::stopAllEffects() {
    onStopAllEffects();
}

void AudioEngineBase::setEffectsVolume(float volume) {
    if (!std::isfinite(volume)) {
        log("audio: ignoring an effects volume that is not a number; keeping %.2f", m_effectsVolume);
        return;
    }
    m_effectsVolume = volume;
    onEffectsVolume(volume);
}

// 1.5 becomes 1 and −0.2 becomes 0, while the stored game volume stays as it was.
float AudioEngineBase::deviceVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace engine
