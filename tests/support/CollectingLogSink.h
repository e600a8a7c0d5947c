#pragma once

// A log sink that keeps what the engine logs, for tests that look at it.

#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// The engine's log lines in order, and with `Also` the platform log's texts
// and the message boxes' texts among them. It is the engine's log sink from
// its construction to its destruction (a fixture that resets the engine's
// sinks in its SetUp sets it again there).
class CollectingLogSink final : public engine::LogSink {
public:
    enum class Also { Nothing, PlatformTexts, PlatformAndMessageBoxTexts };

    explicit CollectingLogSink(Also also = Also::Nothing) : m_also(also) { engine::setLogSink(this); }
    ~CollectingLogSink() override { engine::setLogSink(nullptr); }
    CollectingLogSink(const CollectingLogSink&) = delete;
    CollectingLogSink& operator=(const CollectingLogSink&) = delete;

    void engineLog(std::string_view text) override { lines.emplace_back(text); }
    void platformLog(engine::LogPriority, std::string_view, std::string_view text) override {
        if (m_also != Also::Nothing) lines.emplace_back(text);
    }
    void messageBox(std::string_view, std::string_view text) override {
        if (m_also == Also::PlatformAndMessageBoxTexts) lines.emplace_back(text);
    }

    // How many lines contain `part`.
    std::size_t countContaining(std::string_view part) const {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    std::vector<std::string> lines;

private:
    Also m_also;
};

} // namespace runner
