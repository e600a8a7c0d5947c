#pragma once

#include "engine/base/EventSink.h"
#include "engine/store/SettingsStore.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The runner's --summary: reads the event log as it comes and prints what a
// person wants to know of a run instead of every event: the scenes passed
// through, each round result the game stored (stars and points), the levels
// that opened, failed flushes and message boxes. The missing art is counted
// and told in one line at the end, with the stored progress.
//
// A round tells its result through the progress keys it writes before its
// store flush; a round that beats no stored best writes none, and so is not
// told.
class RunSummary final : public engine::EventSink {
public:
    // `clock` gives the simulated time in seconds of the event being told.
    RunSummary(std::FILE* stream, std::function<double()> clock);

    void event(std::string_view line) override;
    // The closing lines: the missing art, then the progress in `stored`.
    void finish(const std::vector<engine::SettingsStore::Entry>& stored);

private:
    void print(const std::string& text);
    void scene(const std::string& name);
    void storeSet(std::string_view rest);
    void tellRoundResult();

    std::FILE* m_stream;
    std::function<double()> m_clock;
    bool m_inGame = false;
    // Progress keys written in the running game scene since its last flush.
    std::map<int, int> m_stars;  // by level
    std::map<int, int> m_points; // by level
    int m_openedUpTo = 0;        // a new "Game_Level", 0 when none
    int m_missingImages = 0;
    int m_missingFonts = 0;
    std::string m_fallbackFont;
};
