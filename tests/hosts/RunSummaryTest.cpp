// The runner's --summary: what it tells of a run's event log.

#include "hosts/sim/RunSummary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A summary writing into memory, with a clock the test sets.
class Summary {
public:
    // The stream writes to m_buffer and m_size through their addresses, and the clock reads
    // m_seconds through this, so a Summary has to stay where it was made.
    Summary() : m_stream(open_memstream(&m_buffer, &m_size)), m_summary(m_stream, [this] { return m_seconds; }) {}
    ~Summary() {
        // The stream owns the right to move the buffer until it is closed; only then is the memory
        // the caller's to free.
        std::fclose(m_stream);
        std::free(m_buffer);
    }
    // Moves the clock only and writes nothing. Returning the object lets a test chain the time and
    // the events that happen at it.
    Summary& at(double seconds) {
        m_seconds = seconds;
        return *this;
    }
    // Takes a log line without its "[time]" prefix, since the time comes from the clock.
    Summary& event(const std::string& line) {
        m_summary.event(line);
        return *this;
    }
    // The entries stand for what the settings store holds at the end of the run: key, type and
    // value as text.
    void finish(const std::vector<engine::SettingsStore::Entry>& stored = {}) { m_summary.finish(stored); }
    std::string text() {
        // The buffer pointer and size are valid only after a flush; without it, text still held by
        // the stream would be missing.
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }
    // The lines without their time column ("   82.0 s  ").
    std::string textWithoutTimes() {
        const std::string all = text();
        std::string lines;
        // Relies on each line ending in a line break and being at least as long as the time
        // column.
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            lines += all.substr(at + kTimeColumn, end - at - kTimeColumn) + "\n";
            at = end + 1;
        }
        return lines;
    }
    // Seven characters for the number, two for " s" and two spaces: 7 + 2 + 2 = 11. A change to
    // the width of the column has to be made here as well.
    static constexpr std::size_t kTimeColumn = 11;

private:
    // Members are set up in the order they are declared. The buffer and size come before the
    // stream, or their initial values would overwrite what open_memstream stored; the stream and
    // the clock's value come before the summary that uses them.
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_stream;
    double m_seconds = 0;
    RunSummary m_summary;
};

TEST(RunSummary, TellsTheScenesTheRoundResultAndWhatOpened) {
    Summary summary;
    // None of these gets a line of its own, but the missing image is counted: with b.png below it
    // makes the 2 images of the closing line.
    summary.event("log data dir /tmp/x/").event("echo demo start").event("log Missing image \"a.png\": using 8x8");
    summary.at(0.017).event("scene SplashActivity").event("log Missing image \"b.png\": using 8x8");
    summary.at(0.533).event("scene HelloWorld").event("audio effect play \"GP_Title.m4a\" loop=0 id=1");
    summary.at(5.567).event("scene GP_Map");
    summary.at(11.55).event("log Missing font \"tf2build\": using /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    summary.at(11.567).event("scene Rugby_PlayArea");
    // Stars are written one at a time; the last one is the round's.
    summary.at(82.05).event("store set Game1_Star int 1").event("store set Game1_Star int 2");
    // The flush is what brings out the round's result, so the star count told is the last one set,
    // 2 and not 1. Game_Level 1 means level 1 is done, which opens level 2.
    summary.event("store set Game_Level int 1").event("store set Game1_Score int 160").event("store flush");
    summary.at(83.183).event("scene GP_Map");
    // The progress line comes from these entries, while the art line comes from the events above.
    // Scale_Ratio is no progress key and leaves no trace.
    summary.at(88.2).finish({{"Game1_Score", "int", "160"},
                             {"Game1_Star", "int", "2"},
                             {"Game_Level", "int", "1"},
                             {"Scale_Ratio", "float", "1"}});
    // Compared with its times, rounded to one decimal: 5.567 reads 5.6, and 82.05 reads 82.0
    // because the nearest double lies just below it.
    EXPECT_EQ(summary.text(),
              "    0.0 s  the splash screen (SplashActivity)\n"
              "    0.5 s  the title screen (HelloWorld)\n"
              "    5.6 s  the level map (GP_Map)\n"
              "   11.6 s  Rugby_PlayArea, the game of level 1\n"
              "   82.0 s  level 1 (Rugby_PlayArea): 2 stars and 160 points, stored as its best\n"
              "   82.0 s  level 2 (Germs_PlayArea) is open now\n"
              "   83.2 s  the level map (GP_Map)\n"
              "   88.2 s  art isn't shipped: 2 images drew as labelled boxes; 1 font fell back to DejaVuSans.ttf\n"
              "   88.2 s  progress: Game_Level 1, so levels 1 to 2 are open; best stars: level 1 has 2\n");
}

TEST(RunSummary, RoundsThatStoreLessOrElsewhere) {
    struct Case {
        const char* what;
        std::vector<std::string> events;
        std::string told;
    };
    // A scene's game may serve several levels, so the level of a round is taken from the number in
    // the stored key: Game16_Score during Germs_PlayArea is level 16. Keys count only with a level
    // from 1 to 32 and the type int, which is why Game5_Star as a string is passed over even in a
    // game of level 5.
    const Case cases[] = {
        {"a game of several levels names them all",
         {"scene Germs_PlayArea"},
         "Germs_PlayArea, the game of levels 2, 16, 21 and 26\n"},
        {"only a better score",
         {"scene Germs_PlayArea", "store set Game16_Score int 35", "store flush"},
         "Germs_PlayArea, the game of levels 2, 16, 21 and 26\n"
         "level 16 (Germs_PlayArea): 35 points, stored as its best\n"},
        {"a round that beats no best tells nothing",
         {"scene Tennis_PlayArea", "store flush", "scene GP_Map"},
         "Tennis_PlayArea, the game of level 9\nthe level map (GP_Map)\n"},
        {"a result left unflushed is told when the scene goes",
         {"scene Tennis_PlayArea", "store set Game9_Star int 1", "scene GP_Map"},
         "Tennis_PlayArea, the game of level 9\nlevel 9 (Tennis_PlayArea): 1 star, stored as its best\n"
         "the level map (GP_Map)\n"},
        {"the last level completes the map",
         {"scene EatingFood_PlayArea", "store set Game32_Star int 3", "store set Game_Level int 32", "store flush"},
         "EatingFood_PlayArea, the game of levels 6, 14, 19 and 32\n"
         "level 32 (EatingFood_PlayArea): 3 stars, stored as its best\nall 32 levels are completed\n"},
        {"keys written outside a game are not a round",
         {"scene GP_Map", "store set Game_Level int 5", "store set Game5_Star int 3", "store flush"},
         "the level map (GP_Map)\n"},
        {"keys that are no level's are left alone",
         {"scene Iron_PlayArea", "store set Game33_Star int 3", "store set Game_Star int 3",
          "store set Game5_Star string \"3\"", "store flush"},
         "Iron_PlayArea, the game of levels 5, 10, 24 and 27\n"},
        {"a failed flush and a message box are told",
         {"store flush failed disk full; changes are kept in memory only", "messagebox \"Ad\" \"Video shown\""},
         "progress not saved: disk full; changes are kept in memory only\nmessage box \"Ad\" \"Video shown\"\n"},
        {"a scene of no level is named as it is", {"scene SomeOtherLayer"}, "SomeOtherLayer\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new summary for each case, so no scene or unflushed result carries over from the case
        // before.
        Summary summary;
        for (const std::string& line : c.events)
            summary.event(line);
        // The clock stays at 0 in these cases, so the times say nothing and are cut off.
        EXPECT_EQ(summary.textWithoutTimes(), c.told);
    }
}

TEST(RunSummary, TheClosingLinesCountTheArtAndReadTheProgress) {
    struct Case {
        const char* what;
        std::vector<std::string> events;
        std::vector<engine::SettingsStore::Entry> stored;
        std::string told;
    };
    // The highest open level is Game_Level + 1, held to 32: 0 opens level 1, and both 32 and 99
    // give 32, though the number itself is printed as stored. A best of 0 stars is not listed, and
    // the art line is left out when nothing was missing.
    const Case cases[] = {
        {"a fresh game, art all there", {}, {}, "progress: Game_Level 0, so level 1 is open; best stars: none yet\n"},
        {"one missing image",
         {"log Missing image \"x.png\": using 8x8"},
         {},
         "art isn't shipped: 1 image drew as a labelled box\n"
         "progress: Game_Level 0, so level 1 is open; best stars: none yet\n"},
        {"every level open",
         {},
         {{"Game_Level", "int", "32"}, {"Game2_Star", "int", "0"}, {"Game9_Star", "int", "3"}},
         "progress: Game_Level 32, so levels 1 to 32 are open; best stars: level 9 has 3\n"},
        {"a damaged level count stays within the map",
         {},
         {{"Game_Level", "int", "99"}},
         "progress: Game_Level 99, so levels 1 to 32 are open; best stars: none yet\n"},
        {"a level count of another type is none",
         {},
         {{"Game_Level", "string", "\"5\""}},
         "progress: Game_Level 0, so level 1 is open; best stars: none yet\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Summary summary;
        for (const std::string& line : c.events)
            summary.event(line);
        // No store event comes before this, so the progress told here can only come from the
        // entries passed in.
        summary.finish(c.stored);
        EXPECT_EQ(summary.textWithoutTimes(), c.told);
    }
}

} // namespace
