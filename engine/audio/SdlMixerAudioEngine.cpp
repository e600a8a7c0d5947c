#include "engine/audio/SdlMixerAudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <dlfcn.h>

namespace engine {

namespace {

// ALSA's error handler, replaced: drops the message.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// A device that can't be opened makes ALSA itself print each failed step of
// the open on standard error ("ALSA lib pcm.c:... Unknown PCM default", eight
// lines without a sound card) before SDL gives up; the log line below already
// says that sound is off and why. The handler is set on the library that
// SDL's ALSA driver loads by the same name; it is left loaded for the life of
// the process, so the handler holds. Without ALSA there is nothing to do.
void silenceAlsaMessages() {
    static const bool silenced = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (!setHandler) return false;
        setHandler(&dropAlsaMessage);
        return true;
    }();
    (void)silenced;
}

// 44.1 kHz stereo with ~23 ms buffers: short enough for tap feedback.
constexpr int kSampleRateHz = MIX_DEFAULT_FREQUENCY;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
// More simultaneous effects than this is a runaway loop, not a game.
constexpr int kMaxMixerChannels = 256;
} // namespace

void SdlMixerAudioEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void SdlMixerAudioEngine::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

SdlMixerAudioEngine::SdlMixerAudioEngine() {
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); music and effects stay silent", SDL_GetError());
        return;
    }
    m_ownsAudioSubsystem = true;
    // Decoders for compressed formats are optional: WAV always works.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRateHz, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log("audio: can't open the sound device (%s); music and effects stay silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsAudioSubsystem = false;
        return;
    }
    m_open = true;
    m_channelEffect.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), 0);
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Sounds must go before the device closes.
        m_chunks.clear();
        m_music.reset();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (m_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<int> SdlMixerAudioEngine::channelOfEffect(unsigned id) const {
    auto it = m_effectChannel.find(id);
    if (it == m_effectChannel.end()) return std::nullopt;
    return it->second;
}

bool SdlMixerAudioEngine::isEffectPlaying(unsigned id) const {
    auto channel = channelOfEffect(id);
    // An id stays mapped after its effect has run out, because the tables aren't updated when a
    // channel ends; Mix_Playing tells the two cases apart. Without a device the map is empty, so
    // the mixer isn't asked.
    return channel && Mix_Playing(*channel) != 0;
}

bool SdlMixerAudioEngine::isMusicPlaying() const {
    // Mix_PlayingMusic still reports paused music as playing, hence the second test.
    return m_open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

int SdlMixerAudioEngine::mixerVolume(float volume) {
    // Adding 0.5 rounds to the nearest step instead of cutting off: a device volume of 0.7 gives
    // 0.7 * 128 = 89.6, which becomes 90 and not 89.
    return static_cast<int>(deviceVolume(volume) * MIX_MAX_VOLUME + 0.5f);
}

void SdlMixerAudioEngine::reportOnce(const std::string& file, const std::string& text) {
    // The key is the file name, not the text, so a name once reported as missing stays quiet even
    // if it later fails for another reason.
    if (!m_reported.insert(file).second) return;
    logText(text);
}

std::string SdlMixerAudioEngine::resolve(const std::string& file, const std::set<std::string>& undecodable) {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (path.empty()) {
        reportOnce(file, "audio: sound file not found, skipped: " + file);
        return {};
    }
    // The load that put the path in this set has already gone through reportOnce, so this neither
    // logs nor tries to decode again.
    if (undecodable.count(path)) return {};
    return path;
}

Mix_Chunk* SdlMixerAudioEngine::chunkFor(const std::string& file) {
    std::string path = resolve(file, m_undecodableEffects);
    if (path.empty()) return nullptr;
    // Two names that resolve to the same path share one chunk. Chunks stay in the map until the
    // destructor, so the raw pointer remains valid while channels play it.
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second.get();
    ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        m_undecodableEffects.insert(path);
        reportOnce(file, "audio: can't decode " + file + ", skipped: " + Mix_GetError());
        return nullptr;
    }
    return m_chunks.emplace(path, std::move(chunk)).first->second.get();
}

int SdlMixerAudioEngine::startOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    // With -1 the mixer picks a free channel and fails when all are busy. The count then doubles
    // up to the limit, for example 8, 16, 32 and so on to 256, after which the caller gets -1.
    while (channel < 0 && channelCount() < kMaxMixerChannels) {
        int grown = std::min(kMaxMixerChannels, std::max(8, channelCount() * 2));
        // Resizing keeps the owners of the busy channels and marks the new ones unowned; the loop
        // condition sees the growth through channelCount().
        m_channelEffect.resize(static_cast<size_t>(Mix_AllocateChannels(grown)), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

void SdlMixerAudioEngine::releaseChannel(int channel) {
    unsigned& owner = m_channelEffect[static_cast<size_t>(channel)];
    if (owner != 0) m_effectChannel.erase(owner);
    owner = 0;
}

void SdlMixerAudioEngine::onPlayEffect(unsigned id, const std::string& file, bool loop) {
    if (!m_open) return;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return;
    int channel = startOnFreeChannel(chunk, loop);
    if (channel < 0) {
        log("audio: no free channel for %s (%s), skipped", file.c_str(), Mix_GetError());
        return;
    }
    // Volume belongs to the channel, and onEffectsVolume reaches only the channels that exist at
    // that moment. A newly allocated one would otherwise start at full volume.
    Mix_Volume(channel, mixerVolume(effectsVolume()));
    if (static_cast<size_t>(channel) >= m_channelEffect.size())
        m_channelEffect.resize(static_cast<size_t>(channel) + 1, 0);
    // Whatever finished on this channel before loses its claim to it.
    releaseChannel(channel);
    m_channelEffect[static_cast<size_t>(channel)] = id;
    m_effectChannel[id] = channel;
}

void SdlMixerAudioEngine::onStopEffect(unsigned id) {
    if (!m_open) return;
    auto channel = channelOfEffect(id);
    if (!channel) return;
    Mix_HaltChannel(*channel);
    releaseChannel(*channel);
}

void SdlMixerAudioEngine::onStopAllEffects() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    m_effectChannel.clear();
    // The entries are zeroed rather than removed, because the vector's size has to keep matching
    // the number of mixer channels.
    std::fill(m_channelEffect.begin(), m_channelEffect.end(), 0u);
}

void SdlMixerAudioEngine::onEffectsVolume(float volume) {
    if (!m_open) return;
    Mix_Volume(-1, mixerVolume(volume));
}

void SdlMixerAudioEngine::onPlayMusic(const std::string& file, bool loop) {
    if (!m_open) return;
    // A new track always ends the old one, even when the new one can't play.
    Mix_HaltMusic();
    std::string path = resolve(file, m_undecodableMusic);
    if (path.empty()) return;
    if (!m_music || path != m_musicPath) {
        // The old track and its path go before the load, so a failed load leaves an empty slot and
        // not a path without its music.
        m_music.reset();
        m_musicPath.clear();
        MusicPtr music(Mix_LoadMUS(path.c_str()));
        if (!music) {
            m_undecodableMusic.insert(path);
            reportOnce(file, "audio: can't decode " + file + ", skipped: " + Mix_GetError());
            return;
        }
        m_music = std::move(music);
        m_musicPath = path;
    }
    // For music, 1 means play once and -1 means loop for ever; for Mix_PlayChannel above, playing
    // once is 0.
    if (Mix_PlayMusic(m_music.get(), loop ? -1 : 1) != 0) {
        reportOnce(file, "audio: can't play " + file + ", skipped: " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(backgroundMusicVolume()));
}

void SdlMixerAudioEngine::onStopMusic() {
    if (m_open) Mix_HaltMusic();
}

void SdlMixerAudioEngine::onPauseMusic() {
    if (m_open) Mix_PauseMusic();
}

void SdlMixerAudioEngine::onResumeMusic() {
    if (m_open) Mix_ResumeMusic();
}

void SdlMixerAudioEngine::onMusicVolume(float volume) {
    if (m_open) Mix_VolumeMusic(mixerVolume(volume));
}

} // namespace engine
