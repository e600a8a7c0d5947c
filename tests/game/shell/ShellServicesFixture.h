#pragma once

// The engine fixture with the process-wide services the shell talks to
// replaced by recording ones: every log line, message box, audio call, Java
// call and stored setting becomes an event line in `events`, in order.

#include "EngineFixture.h"
#include "game/RecordingServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/EventSink.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeRecording.h"
#include "engine/render/Texture.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shelltest {

class ShellServicesFixture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_services.emplace();
        engine::setEventSink(&events);
        engine::setLogSink(&m_logSink);
        audio = m_services->audio;
        java = m_services->java;
        store = m_services->store;
        // Images take their sizes from the resource size table.
        engine::TextureCache::shared().loadSizeTable(std::string(GRUBBLESTOMPS_TEST_RESOURCES) + "/image-sizes.tsv");
    }

    void TearDown() override {
        EngineFixture::TearDown();
        // Puts the default services back (and so stops writing to `events`).
        m_services.reset();
    }

    // The event lines that start with `prefix`.
    std::vector<std::string> lines(const std::string& prefix) const { return events.linesStartingWith(prefix); }
    bool hasLine(const std::string& line) const {
        return std::find(events.lines().begin(), events.lines().end(), line) != events.lines().end();
    }
    // Index of the first line equal to `line`, if any.
    std::optional<std::size_t> indexOf(const std::string& line) const {
        auto found = std::find(events.lines().begin(), events.lines().end(), line);
        if (found == events.lines().end()) return std::nullopt;
        return static_cast<std::size_t>(found - events.lines().begin());
    }
    // The Java methods called, in order.
    std::vector<std::string> javaMethods() const {
        std::vector<std::string> out;
        for (const auto& recorded : java->calls())
            if (recorded.made) out.push_back(recorded.call.method);
        return out;
    }

    engine::CollectingEventSink events;
    std::shared_ptr<engine::RecordingAudioEngine> audio;
    std::shared_ptr<engine::RecordingJavaBridge> java;
    std::shared_ptr<engine::MemoryStore> store;

private:
    engine::EventLogSink m_logSink;
    std::optional<gametest::RecordingServices> m_services;
};

} // namespace shelltest
