#include "engine/store/JsonFileStore.h"
#include "engine/base/EventSink.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::JsonFileStore;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class JsonFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_path = m_dir + "/UserDefault.json";
        engine::setEventSink(&m_events);
        engine::setLogSink(&m_logToEvents);
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::setEventSink(nullptr);
        fs::remove_all(m_dir);
    }
    size_t logLineCount() const { return m_events.linesStartingWith("log ").size(); }

    engine::CollectingEventSink m_events;
    engine::EventLogSink m_logToEvents;
    std::string m_dir;
    std::string m_path;
};

TEST_F(JsonFileStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const std::string text = std::string("quote \" slash \\ newline \n nul \0 \xc3\xa9 end", 37);
    JsonFileStore store(m_path);
    store.setInteger("IntMax", INT_MAX);
    store.setInteger("IntMin", INT_MIN);
    store.setFloat("Float", 0.1f);
    store.setFloat("FloatInf", INFINITY);
    store.setDouble("Double", 0.1);
    store.setDouble("DoubleNan", NAN);
    store.setBool("True", true);
    store.setBool("False", false);
    store.setString("Text", text);
    store.setString("Empty", "");

    // Sets stay in memory until the flush.
    EXPECT_TRUE(JsonFileStore(m_path).entries().empty());
    EXPECT_FALSE(fs::exists(m_path));
    store.flush();

    JsonFileStore reopened(m_path);
    EXPECT_EQ(reopened.getInteger("IntMax"), INT_MAX);
    EXPECT_EQ(reopened.getInteger("IntMin"), INT_MIN);
    EXPECT_EQ(reopened.getFloat("Float"), 0.1f);
    EXPECT_EQ(reopened.getFloat("FloatInf"), INFINITY);
    EXPECT_EQ(reopened.getDouble("Double"), 0.1);
    EXPECT_TRUE(std::isnan(reopened.getDouble("DoubleNan")));
    EXPECT_EQ(reopened.getBool("True"), true);
    EXPECT_EQ(reopened.getBool("False", true), false);
    EXPECT_EQ(reopened.getString("Text"), text);
    EXPECT_EQ(reopened.getString("Empty", "default"), "");
    // Float and double stay distinct types.
    EXPECT_EQ(reopened.getDouble("Float", -1.0), -1.0);
    EXPECT_EQ(reopened.getFloat("Double", -1.0f), -1.0f);
    EXPECT_EQ(reopened.entries(), store.entries());
    EXPECT_EQ(logLineCount(), 0u);
}

TEST_F(JsonFileStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string corruptFiles[] = {
        "",
        "{\"Game_Level\": {\"type\": \"int\", \"value\": 3}",
        "[1, 2]",
        R"({"Game_Level": 3})",
        R"({"Game_Level": {"type": "int", "value": 1.5}})",
        R"({"Game_Level": {"type": "int", "value": 3000000000}})",
        R"({"Game_Level": {"type": "colour", "value": 1}})",
        R"({"Game_Level": {"type": "bool"}})",
        R"({"A": {"type": "int", "value": 1}, "A": {"type": "int", "value": 2}})",
    };
    int copy = 0;
    for (const auto& content : corruptFiles) {
        SCOPED_TRACE(content);
        writeText(m_path, content);
        m_events.clear();
        JsonFileStore store(m_path);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(logLineCount(), 1u);
        EXPECT_FALSE(fs::exists(m_path));
        ++copy;
        EXPECT_EQ(readText(m_path + ".corrupt-" + std::to_string(copy)), content);
    }
    // Earlier copies are never overwritten.
    EXPECT_EQ(readText(m_path + ".corrupt-1"), corruptFiles[0]);
    EXPECT_EQ(readText(m_path + ".corrupt-2"), corruptFiles[1]);

    // An unreadable file (here a directory) is moved aside the same way.
    fs::create_directory(m_path);
    m_events.clear();
    JsonFileStore store(m_path);
    EXPECT_EQ(logLineCount(), 1u);
    EXPECT_TRUE(fs::is_directory(m_path + ".corrupt-" + std::to_string(copy + 1)));

    store.setInteger("Game_Level", 4);
    store.flush();
    m_events.clear();
    EXPECT_EQ(JsonFileStore(m_path).getInteger("Game_Level"), 4);
    EXPECT_EQ(logLineCount(), 0u);
}

TEST_F(JsonFileStoreTest, FailedFlushKeepsTheOldFileAndTheValuesInMemory) {
    JsonFileStore store(m_path);
    store.setInteger("Game_Level", 1);
    store.flush();
    const std::string oldFile = readText(m_path);

    store.setInteger("Game_Level", 2);
    fs::create_directory(m_path + ".tmp"); // the temporary file can't be created
    m_events.clear();
    store.flush();
    EXPECT_EQ(m_events.linesStartingWith("log store: could not flush").size(), 1u);
    EXPECT_EQ(logLineCount(), 1u);
    EXPECT_EQ(readText(m_path), oldFile);
    EXPECT_EQ(store.getInteger("Game_Level"), 2);

    fs::remove(m_path + ".tmp");
    store.flush();
    EXPECT_EQ(JsonFileStore(m_path).getInteger("Game_Level"), 2);
}

// Identity and state of a file, to notice the moment it is replaced or written.
struct FileStamp {
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileStamp& other) const {
        return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp stampOf(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return {};
    return {info.st_ino, info.st_size, info.st_mtim};
}

// A child process flushes a large store over and over, one generation of
// values per flush, and is killed at varied moments: after a fixed wait, the
// instant PATH.tmp appears (the new file being written or synced), or the
// instant the settings file itself changes (where any in-place write would
// be caught half done). The file must then hold one whole generation: the
// last one the child reported, or the one after it when the kill came between
// the rename and the report.
TEST_F(JsonFileStoreTest, FlushSurvivesAKillMidWrite) {
    constexpr int kKeys = 2000;
    auto textOf = [](int generation) { return std::string(60, static_cast<char>('a' + generation % 26)); };
    auto fill = [&](engine::SettingsStore& store, int generation) {
        for (int i = 0; i < kKeys; ++i) {
            store.setInteger("Count_" + std::to_string(i), generation);
            store.setString("Text_" + std::to_string(i), textOf(generation));
        }
        store.setInteger("Generation", generation);
    };
    {
        JsonFileStore store(m_path);
        fill(store, 0);
        store.flush();
    }
    engine::setEventSink(nullptr); // the child's event lines are not wanted
    const std::string temporary = m_path + ".tmp";

    enum class Moment { AfterDelay, TemporaryAppears, FileChanges };
    constexpr struct {
        int flushes; // completed by the child before the kill is armed
        Moment moment;
        long delayMicroseconds; // waited after the moment
    } kTrials[] = {
        {1, Moment::AfterDelay, 0},    {1, Moment::AfterDelay, 900},     {2, Moment::AfterDelay, 2600},
        {3, Moment::AfterDelay, 7000}, {1, Moment::TemporaryAppears, 0}, {2, Moment::TemporaryAppears, 400},
        {1, Moment::FileChanges, 0},   {2, Moment::FileChanges, 0},      {1, Moment::FileChanges, 20},
    };
    // Busy polls of at most a few seconds; a flush takes milliseconds.
    constexpr long kMaxPolls = 5'000'000;
    int generation = 0;
    int killsWhileWriting = 0;
    for (const auto& trial : kTrials) {
        SCOPED_TRACE(testing::Message() << trial.flushes << " " << static_cast<int>(trial.moment) << " "
                                        << trial.delayMicroseconds);
        fs::remove(temporary);
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            JsonFileStore store(m_path);
            int next = store.getInteger("Generation");
            for (int round = 0; round < 1000; ++round) {
                fill(store, ++next);
                store.flush();
                if (::write(reports[1], &next, sizeof next) != sizeof next) break;
            }
            ::_exit(0);
        }
        ::close(reports[1]);
        bool childReported = true;
        for (int i = 0; i < trial.flushes && childReported; ++i)
            childReported = ::read(reports[0], &generation, sizeof generation) == sizeof generation;
        bool momentSeen = trial.moment == Moment::AfterDelay;
        const FileStamp before = stampOf(m_path);
        for (long poll = 0; childReported && !momentSeen && poll < kMaxPolls; ++poll)
            momentSeen = trial.moment == Moment::TemporaryAppears ? ::access(temporary.c_str(), F_OK) == 0
                                                                  : !(stampOf(m_path) == before);
        timespec delay{0, trial.delayMicroseconds * 1000};
        ::nanosleep(&delay, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports written before the kill but not yet read.
        while (::read(reports[0], &generation, sizeof generation) == sizeof generation) {
        }
        ::close(reports[0]);
        ASSERT_TRUE(childReported) << "the child stopped before its flushes";
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(momentSeen);
        if (fs::exists(temporary)) ++killsWhileWriting;

        JsonFileStore store(m_path);
        int found = store.getInteger("Generation", -1);
        ASSERT_TRUE(found == generation || found == generation + 1) << found << " after " << generation;
        const std::string text = textOf(found);
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store.getInteger("Count_" + std::to_string(i), -1), found) << i;
            ASSERT_EQ(store.getString("Text_" + std::to_string(i)), text) << i;
        }
        generation = found;
    }
    EXPECT_GT(killsWhileWriting, 0);
    EXPECT_EQ(logLineCount(), 0u);
    EXPECT_FALSE(fs::exists(m_path + ".corrupt-1"));
}

} // namespace
