/*
 * Checks an audio engine whose calls can be read back as lines of text and as state: effect ids,
 * volumes, looped effects and the music's state. The fixture puts a collecting sink in place for
 * the process, so each call's event line lands in a list that the tests compare word for word.
 * Tests that count lines clear that list first. The last test swaps the engine of the whole
 * process and checks what it falls back to.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include "engine/base/EventSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using engine::MusicState;
using engine::RecordingAudioEngine;

class RecordingAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setEventSink(&m_events); }
    // The sink is a member of the fixture, so the process must let go of it before the fixture is
    // destroyed.
    void TearDown() override { engine::setEventSink(nullptr); }

    engine::CollectingEventSink m_events;
    RecordingAudioEngine m_audio;
};

// Looped and one-shot effects draw from the same count, and playing a file again gives a new id.
TEST_F(RecordingAudioEngineTest, EffectIdsStartAtOneAndAreNeverReused) {
    EXPECT_EQ(m_audio.playEffect("a.wav"), 1u);
    EXPECT_EQ(m_audio.playEffect("a.wav", true), 2u);
    EXPECT_EQ(m_audio.playEffect("b.wav"), 3u);

    // Unknown, zero and stale ids are harmless and don't free an id for reuse.
    m_audio.stopEffect(0);
    m_audio.stopEffect(99);
    // The first stop ends the looped effect; the second finds an id that is already stale.
    m_audio.stopEffect(2);
    m_audio.stopEffect(2);
    m_audio.stopAllEffects();
    EXPECT_EQ(m_audio.playEffect("a.wav"), 4u);
    // Only id 2 was looped and it has been stopped. The effect just started plays once, so it is
    // not listed.
    EXPECT_TRUE(m_audio.playingLoopedEffects().empty());
}

struct EventCase {
    const char* name;
    std::function<void(RecordingAudioEngine&)> call;
    // The whole line as emitted, compared exactly, so a change of spacing or number format fails
    // the test.
    const char* line;
};

TEST_F(RecordingAudioEngineTest, EachCallEmitsItsEventLine) {
    // Calls that change nothing still emit their line: a stop for id 7, which was never given out,
    // and a pause or resume with no track. Volumes are written with two decimals, and quotes
    // inside a file name get a backslash.
    const EventCase cases[] = {
        {"music play looped", [](auto& a) { a.playBackgroundMusic("music/map.mp3", true); },
         R"(audio music play "music/map.mp3" loop=1)"},
        {"music play once", [](auto& a) { a.playBackgroundMusic("win.ogg", false); },
         R"(audio music play "win.ogg" loop=0)"},
        {"music stop", [](auto& a) { a.stopBackgroundMusic(); }, "audio music stop"},
        {"music pause", [](auto& a) { a.pauseBackgroundMusic(); }, "audio music pause"},
        {"music resume", [](auto& a) { a.resumeBackgroundMusic(); }, "audio music resume"},
        {"music volume", [](auto& a) { a.setBackgroundMusicVolume(10.0f); }, "audio music volume 10.00"},
        {"music volume fraction", [](auto& a) { a.setBackgroundMusicVolume(0.5f); }, "audio music volume 0.50"},
        {"effect play", [](auto& a) { a.playEffect("pop.wav"); }, R"(audio effect play "pop.wav" loop=0 id=1)"},
        {"effect play looped", [](auto& a) { a.playEffect("hum.wav", true); },
         R"(audio effect play "hum.wav" loop=1 id=1)"},
        {"effect play quoted name", [](auto& a) { a.playEffect(R"(say "hi".wav)"); },
         R"(audio effect play "say \"hi\".wav" loop=0 id=1)"},
        {"effect stop", [](auto& a) { a.stopEffect(7); }, "audio effect stop id=7"},
        {"effect stop-all", [](auto& a) { a.stopAllEffects(); }, "audio effect stop-all"},
        {"effect volume", [](auto& a) { a.setEffectsVolume(10.0f); }, "audio effect volume 10.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts its ids at 1 again, which the expected lines count on.
        RecordingAudioEngine audio;
        m_events.clear();
        c.call(audio);
        // Stops the test here on a wrong count, since the next line reads the first element.
        ASSERT_EQ(m_events.lines().size(), 1u);
        EXPECT_EQ(m_events.lines()[0], c.line);
    }
}

TEST_F(RecordingAudioEngineTest, VolumesAboveOneAreKeptAsAsked) {
    m_audio.setBackgroundMusicVolume(10.0f);
    m_audio.setEffectsVolume(2.5f);
    EXPECT_EQ(m_audio.backgroundMusicVolume(), 10.0f);
    EXPECT_EQ(m_audio.effectsVolume(), 2.5f);
    // Only the device clamps.
    EXPECT_EQ(engine::AudioEngineBase::deviceVolume(10.0f), 1.0f);
    // Values outside 0 to 1 go to the nearer end, and those inside pass unchanged.
    EXPECT_EQ(engine::AudioEngineBase::deviceVolume(-1.0f), 0.0f);
    EXPECT_EQ(engine::AudioEngineBase::deviceVolume(0.5f), 0.5f);
}

TEST_F(RecordingAudioEngineTest, VolumeThatIsNotANumberKeepsThePreviousOne) {
    m_audio.setEffectsVolume(10.0f);
    // Drops the line of the accepted volume, so the check at the end sees only what the refused
    // ones emit.
    m_events.clear();
    m_audio.setEffectsVolume(std::nanf(""));
    // Infinity is refused like NaN. No music volume was set before, so the initial 1.0 has to
    // remain.
    m_audio.setBackgroundMusicVolume(INFINITY);
    EXPECT_EQ(m_audio.effectsVolume(), 10.0f);
    EXPECT_EQ(m_audio.backgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(m_events.linesStartingWith("audio").empty());
}

TEST_F(RecordingAudioEngineTest, TracksLoopedEffectsAndMusicState) {
    unsigned hum = m_audio.playEffect("hum.wav", true);
    m_audio.playEffect("pop.wav");
    unsigned buzz = m_audio.playEffect("buzz.wav", true);
    // Listed in the order they were started, without the one-shot effect between them.
    EXPECT_EQ(m_audio.playingLoopedEffects(), (std::vector<unsigned>{hum, buzz}));
    m_audio.stopEffect(hum);
    EXPECT_EQ(m_audio.playingLoopedEffects(), (std::vector<unsigned>{buzz}));
    m_audio.stopAllEffects();
    EXPECT_TRUE(m_audio.playingLoopedEffects().empty());

    // Pause and resume only act on a track in the matching state.
    m_audio.pauseBackgroundMusic();
    // Nothing has been played yet, so the pause must not turn Stopped into Paused.
    EXPECT_EQ(m_audio.musicState(), MusicState::Stopped);
    m_audio.playBackgroundMusic("map.mp3", true);
    m_audio.resumeBackgroundMusic();
    EXPECT_EQ(m_audio.musicState(), MusicState::Playing);
    m_audio.pauseBackgroundMusic();
    EXPECT_EQ(m_audio.musicState(), MusicState::Paused);
    m_audio.resumeBackgroundMusic();
    EXPECT_EQ(m_audio.musicState(), MusicState::Playing);
    m_audio.stopBackgroundMusic();
    EXPECT_EQ(m_audio.musicState(), MusicState::Stopped);
    // Stopping changes the state only; the last file and its loop flag can still be read.
    EXPECT_EQ(m_audio.musicFile(), "map.mp3");
    EXPECT_TRUE(m_audio.musicLoops());
}

TEST_F(RecordingAudioEngineTest, ProcessWideEngineDefaultsToRecording) {
    // Held here to the end of the test, so the engine that replaces it cannot get the same address
    // and the last comparison means something.
    auto installed = std::make_shared<RecordingAudioEngine>();
    engine::setAudioEngine(installed);
    EXPECT_EQ(&engine::audioEngine(), installed.get());
    // Null does not leave the process without an engine: a different recording one takes over, and
    // the tests that follow find that.
    engine::setAudioEngine(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&engine::audioEngine()), nullptr);
    EXPECT_NE(&engine::audioEngine(), installed.get());
}

} // namespace
