#pragma once

#include "engine/audio/AudioEngineBase.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

// Plays nothing; turns every call into an event line (`audio music play
// "FILE" loop=1`, `audio effect stop id=7` ...) and keeps what the game would
// hear, so the runner can print it and tests can ask.
class RecordingAudioEngine final : public AudioEngineBase {
public:
    // The track last asked for, kept after stop so tests can see what played.
    const std::string& musicFile() const { return m_musicFile; }
    bool musicLoops() const { return m_musicLoops; }
    // Ids of looped effects not stopped yet, ascending. A one-shot effect has
    // no length here, so it is never counted as playing.
    std::vector<unsigned> playingLoopedEffects() const { return {m_loopedEffects.begin(), m_loopedEffects.end()}; }

protected:
    void onPlayMusic(const std::string& file, bool loop) override;
    void onStopMusic() override;
    void onPauseMusic() override;
    void onResumeMusic() override;
    void onMusicVolume(float volume) override;
    void onPlayEffect(unsigned id, const std::string& file, bool loop) override;
    void onStopEffect(unsigned id) override;
    void onStopAllEffects() override;
    void onEffectsVolume(float volume) override;

private:
    std::string m_musicFile;
    bool m_musicLoops = false;
    std::set<unsigned> m_loopedEffects;
};

} // namespace engine
