/*
 * Stands in for the Java side: each call is checked against its signature, noted in a bounded
 * queue and, if it counts as made, emitted as an event line. Calls that don't fit are logged and
 * noted too, with made set to false.
 */
#include "engine/platform/JavaBridgeRecording.h"

#include "engine/base/EventSink.h"
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

namespace {

std::string argText(const JavaArg& arg) {
    switch (arg.index()) {
    case 0:
        return std::get<bool>(arg) ? "true" : "false";
    case 1:
        return std::to_string(std::get<int>(arg));
    case 2: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(std::get<float>(arg)));
        return buffer;
    }
    default:
        return quoted(std::get<std::string>(arg));
    }
}

} // namespace

std::string RecordingJavaBridge::eventLine(const JavaCall& call) {
    std::string line = "java ";
    line.append(call.role).append(" ").append(call.method).append(" ").append(call.signature);
    for (const auto& arg : call.args)
        line.append(" ").append(argText(arg));
    return line;
}

bool RecordingJavaBridge::callStatic(const JavaCall& call) {
    std::string problem;
    const bool fits = javaCallFitsSignature(call, &problem);
    if (!fits)
        log("Java call %s.%s %s not made: %s", call.classPath.c_str(), call.method.c_str(), call.signature.c_str(),
            problem.c_str());
    const bool made = fits && !m_answerNotFound;
    // Room is made before the push, so the queue never exceeds kKeptCalls: after the 257th attempt
    // it holds attempts 2 to 257.
    if (m_calls.size() == kKeptCalls) m_calls.pop_front();
    m_calls.push_back({call, made});
    // Only made calls become events, so refused ones show up just in the queue.
    if (made) emitEvent(eventLine(call));
    return made;
}

} // namespace engine
