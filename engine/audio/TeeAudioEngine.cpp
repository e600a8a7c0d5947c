/*
 * Forwards each call to a recording engine and then, if there is one, to a player. The two number
 * their effects independently, so playEffect returns the recording id and remembers the player id
 * that belongs to it. stopEffect uses that pair to reach the right sound and then forgets it.
 */
#include "engine/audio/TeeAudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

namespace engine {

// After this m_recording is not null and the methods call it unchecked, while m_player may stay
// null and is tested before each use.
TeeAudioEngine::TeeAudioEngine(std::shared_ptr<AudioEngine> recording, std::shared_ptr<AudioEngine> player)
    : m_recording(recording ? std::move(recording) : std::make_shared<RecordingAudioEngine>()),
      m_player(std::move(player)) {}

void TeeAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    m_recording->playBackgroundMusic(file, loop);
    if (m_player) m_player->playBackgroundMusic(file, loop);
}

void TeeAudioEngine::stopBackgroundMusic() {
    m_recording->stopBackgroundMusic();
    if (m_player) m_player->stopBackgroundMusic();
}

void TeeAudioEngine::pauseBackgroundMusic() {
    m_recording->pauseBackgroundMusic();
    if (m_player) m_player->pauseBackgroundMusic();
}

void TeeAudioEngine::resumeBackgroundMusic() {
    m_recording->resumeBackgroundMusic();
    if (m_player) m_player->resumeBackgroundMusic();
}

void TeeAudioEngine::setBackgroundMusicVolume(float volume) {
    m_recording->setBackgroundMusicVolume(volume);
    if (m_player) m_player->setBackgroundMusicVolume(volume);
}

unsigned TeeAudioEngine::playEffect(const std::string& file, bool loop) {
    unsigned id = m_recording->playEffect(file, loop);
    if (!m_player) return id;
    unsigned playerId = m_player->playEffect(file, loop);
    if (loop) {
        m_loopedPlayerIds[id] = playerId;
    } else {
        // New pairs go to the back, so the front is the oldest. The 257th one-shot pushes out the
        // first, and stopping that first id then reaches only the recording engine.
        m_oneShotPlayerIds.emplace_back(id, playerId);
        if (m_oneShotPlayerIds.size() > kRememberedOneShots) m_oneShotPlayerIds.pop_front();
    }
    return id;
}

void TeeAudioEngine::stopEffect(unsigned id) {
    m_recording->stopEffect(id);
    if (auto it = m_loopedPlayerIds.find(id); it != m_loopedPlayerIds.end()) {
        if (m_player) m_player->stopEffect(it->second);
        m_loopedPlayerIds.erase(it);
        return;
    }
    // The search covers at most 256 entries. An id that isn't found was pushed out, already
    // stopped or never given to a player, so the player is left alone.
    auto it = std::find_if(m_oneShotPlayerIds.begin(), m_oneShotPlayerIds.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == m_oneShotPlayerIds.end()) return;
    if (m_player) m_player->stopEffect(it->second);
    m_oneShotPlayerIds.erase(it);
}

void TeeAudioEngine::stopAllEffects() {
    m_recording->stopAllEffects();
    if (m_player) m_player->stopAllEffects();
    m_loopedPlayerIds.clear();
    m_oneShotPlayerIds.clear();
}

void TeeAudioEngine::setEffectsVolume(float volume) {
    m_recording->setEffectsVolume(volume);
    if (m_player) m_player->setEffectsVolume(volume);
}

} // namespace engine
