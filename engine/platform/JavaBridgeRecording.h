#pragma once

#include "engine/platform/JavaBridge.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace engine {

// One attempt seen by the recording bridge.
struct RecordedJavaCall {
    JavaCall call;
    // False when the bridge answered "not found" (or the call didn't fit its
    // signature): nothing was called.
    bool made = true;
};

// The in-process stand-in for the Java part, used by the hosts and tests.
// The latest kKeptCalls attempts are kept (older ones are dropped, so a long
// run doesn't grow without end); every call made also becomes the event line
// `java ROLE METHOD SIGNATURE ARGS`, which is the full record.
class RecordingJavaBridge final : public JavaBridge {
public:
    static constexpr std::size_t kKeptCalls = 256;

    bool callStatic(const JavaCall& call) override;

    // When on, every lookup fails, as when the app runs without its Java
    // part: attempts are still recorded (made = false) but emit no event.
    void setAnswerNotFound(bool notFound) { m_answerNotFound = notFound; }
    bool answersNotFound() const { return m_answerNotFound; }

    // Oldest first.
    const std::deque<RecordedJavaCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    // The event line of a call: arguments space-separated, strings quoted,
    // ints decimal, bools true/false, floats %g.
    static std::string eventLine(const JavaCall& call);

private:
    std::deque<RecordedJavaCall> m_calls;
    bool m_answerNotFound = false;
};

} // namespace engine
