#pragma once

// Analytics through the Java part's analytics class.
class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const char* trackingId);
    // One screen view; every scene but the splash sends one per creation.
    static void sendScreen(const char* screenName);
};
