/*
 * Passes analytics calls to the Java part: each public method hands a Java method name, one text
 * and a failure line to callAnalytics, which makes the static call. A failed call is only logged,
 * so callers get no sign of it.
 */
#include "shell/GoogleAnalytics.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "shell/BuildSettings.h"

namespace {

constexpr const char* kLogTag = "GoogleAnalyticsJni";

// A one-string static call of the analytics class; a failed lookup writes
// `failureLine` to the platform log and makes no call.
void callAnalytics(const char* method, const char* text, const char* failureLine) {
    // A null text goes out as an empty string, since building a std::string from a null pointer is
    // undefined.
    const bool made = engine::javaBridge().callStatic(engine::JavaCall{shell::kAnalyticsRole,
                                                                       shell::kAnalyticsClass,
                                                                       method,
                                                                       "(Ljava/lang/String;)V",
                                                                       {std::string(text ? text : "")}});
    if (!made) engine::platformLog(engine::LogPriority::Debug, kLogTag, failureLine);
}

} // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const char* trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId, "Failed to find static method of setTrackerWithTrackingId");
}

void GoogleAnalytics::sendScreen(const char* screenName) {
    // Logged before the call, so this line appears even when the lookup fails.
    engine::platformLog(engine::LogPriority::Debug, kLogTag, "called");
    callAnalytics("sendScreen", screenName, "Failed to find static method of sendScreen");
}
