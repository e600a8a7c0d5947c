#include "engine/store/JsonFileStore.h"
#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

// The flush's temporary files in `dir` (any name with ".tmp" after the file's).
std::vector<std::string> temporariesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("UserDefault.json.tmp-", 0) == 0) names.push_back(name);
    }
    return names;
}

class JsonFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_temp.path().string();
        ASSERT_FALSE(m_dir.empty());
        m_path = m_dir + "/UserDefault.json";
        engine::setEventSink(&m_events);
        engine::setLogSink(&m_logToEvents);
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::setEventSink(nullptr);
    }
    size_t logLineCount() const { return m_events.linesStartingWith("log ").size(); }
    // An empty folder but for the settings file with `text`, and no events yet.
    void startWithFile(const std::string& text) {
        fs::remove_all(m_dir);
        fs::create_directory(m_dir);
        writeText(m_path, text);
        m_events.clear();
    }

    engine::CollectingEventSink m_events;
    engine::EventLogSink m_logToEvents;
    const runner::TempDir m_temp{"store"};
    std::string m_dir;
    std::string m_path;
};

TEST_F(JsonFileStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const std::string text = std::string("quote \" slash \\ newline \n nul \0 \xc3\xa9 end", 37);
    std::vector<engine::SettingsStore::Entry> written;
    {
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
        EXPECT_FALSE(fs::exists(m_path));
        store.flush();
        written = store.entries();
    }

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
    EXPECT_EQ(reopened.entries(), written);
    EXPECT_EQ(logLineCount(), 0u);
    // Float and double stay distinct types; reading one as the other is logged.
    EXPECT_EQ(reopened.getDouble("Float", -1.0), -1.0);
    EXPECT_EQ(reopened.getFloat("Double", -1.0f), -1.0f);
    EXPECT_EQ(logLineCount(), 2u);
}

TEST_F(JsonFileStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string unusableFiles[] = {
        "", "[1, 2]", "\xff\xfe{}",
        R"({"Game_Level": 3})", // its one entry is bad: nothing to keep
    };
    int copy = 0;
    for (const auto& content : unusableFiles) {
        SCOPED_TRACE(content);
        writeText(m_path, content);
        m_events.clear();
        JsonFileStore store(m_path);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(m_events.linesStartingWith("log store: settings file " + m_path + " is unreadable or corrupt").size(),
                  1u);
        EXPECT_FALSE(fs::exists(m_path));
        ++copy;
        EXPECT_EQ(readText(m_path + ".corrupt-" + std::to_string(copy)), content);
    }
    // Earlier copies are never overwritten.
    EXPECT_EQ(readText(m_path + ".corrupt-1"), unusableFiles[0]);
    EXPECT_EQ(readText(m_path + ".corrupt-2"), unusableFiles[1]);

    // An unreadable file (here a directory) is moved aside the same way.
    fs::create_directory(m_path);
    m_events.clear();
    std::optional<JsonFileStore> store(std::in_place, m_path);
    EXPECT_EQ(logLineCount(), 1u);
    EXPECT_TRUE(fs::is_directory(m_path + ".corrupt-" + std::to_string(copy + 1)));

    store->setInteger("Game_Level", 4);
    store->flush();
    store.reset();
    m_events.clear();
    EXPECT_EQ(JsonFileStore(m_path).getInteger("Game_Level"), 4);
    EXPECT_EQ(logLineCount(), 0u);
}

// Only a regular file is read: a FIFO at the name would block the launch for
// good (and a link to a device such as /dev/zero would be read without end).
// It is put aside like an unreadable file.
TEST_F(JsonFileStoreTest, AFifoAtTheNameIsMovedAsideUnread) {
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0644), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10); // a store that blocks on the FIFO is killed
        JsonFileStore store(m_path);
        ::_exit(store.entries().empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the store blocked on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat info;
    ASSERT_EQ(::lstat((m_path + ".corrupt-1").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(fs::exists(m_path));
}

// Each valid entry of a damaged file is kept: in memory, and written back to
// the file at once; the damaged original is kept in PATH.corrupt-1 and each
// dropped key is logged with its reason.
TEST_F(JsonFileStoreTest, DamagedEntriesAreDroppedAndEveryValidOneIsKept) {
    const std::string level = R"("Game_Level": {"type": "int", "value": 24})";
    const std::string star = R"("Game5_Star": {"type": "int", "value": 3})";
    struct Case {
        std::string file;
        std::vector<std::string> logged; // prefixes of the lines after "store: settings file PATH: "
        std::vector<engine::SettingsStore::Entry> kept;
    };
    const std::vector<engine::SettingsStore::Entry> both = {{"Game5_Star", "int", "3"}, {"Game_Level", "int", "24"}};
    const Case cases[] = {
        {"{" + level + R"(, "Game5_Score": {"type": "int", "value": 180.0}, )" + star + "}",
         {"dropped \"Game5_Score\": the int value is not a whole number"},
         both},
        {"{" + level + R"(, "Game6_Score": {"type": "int", "value": 3000000000}, )" + star + "}",
         {"dropped \"Game6_Score\": the int value is outside the int range"},
         both},
        {"{" + level + R"(, "Tint": {"type": "colour", "value": 1}, "Loose": 3, "Half": {"type": "bool"}, )" + star +
             "}",
         {"dropped \"Tint\": unknown type \"colour\"", "dropped \"Loose\": the entry is not an object",
          "dropped \"Half\": the entry has no value"},
         both},
        // Keys break the key rule: a newline would forge a line of the runner's
        // `store` listing.
        {"{" + level +
             R"(, "Forged\nGame9_Star int 3": {"type": "int", "value": 1}, "": {"type": "int", "value": 1}, )" +
             R"("two words": {"type": "int", "value": 1}, )" + star + "}",
         {"dropped \"Forged\\nGame9_Star int 3\": the key is empty or has spaces", "dropped \"\": the key",
          "dropped \"two words\": the key"},
         both},
        // Not valid JSON: each entry it holds is still read.
        {"{" + level + R"(, "nul\u0000": {"type": "int", "value": 1}, )" + star + "}",
         {"not valid JSON (line 1: NUL byte in object key", "dropped \"nul\\x00\": the key"},
         both},
        {"{" + level + ", " + star + R"(, "Game6_Star": {"type": "int", "val)",
         {"not valid JSON (line 1: ", "dropped \"Game6_Star\": the entry is not valid JSON"},
         both},
        // A comma left out between two entries (a slip of a hand edit).
        {"{\n " + level + "\n " + star + "\n}\n", {"not valid JSON (line 3: "}, both},
        // A key given twice: the last valid entry counts.
        {"{" + level + R"(, "Game5_Star": {"type": "int", "value": 1}, )" + star + "}",
         {"the key \"Game5_Star\" is given more than once"},
         both},
        {"{" + level + ", " + star + R"(, "Game5_Star": {"type": "int", "value": "x"}})",
         {"the key \"Game5_Star\" is given more than once", "dropped \"Game5_Star\": the int value"},
         both},
        {"{" + level + R"(, "Twice": {"type": "int", "value": 1, "value": 2}, )" + star + "}",
         {"dropped \"Twice\": the entry gives its type or value twice"},
         both},
        // Bytes after the object.
        {"{" + level + ", " + star + "}\n}garbage", {"ignored 9 bytes after the JSON object"}, both},
        {"{" + level + ", " + star + "}" + std::string(3, '\0'), {"ignored 3 bytes after the JSON object"}, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        startWithFile(c.file);
        {
            JsonFileStore store(m_path);
            EXPECT_EQ(store.entries(), c.kept);
        }
        const std::string prefix = "log store: settings file " + m_path + ": ";
        std::vector<std::string> lines = m_events.linesStartingWith(prefix);
        ASSERT_EQ(lines.size(), c.logged.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(prefix + c.logged[i], 0), 0u) << lines[i];
        EXPECT_EQ(m_events.linesStartingWith("log store: settings file " + m_path + " had ").size(), 1u);
        EXPECT_EQ(logLineCount(), c.logged.size() + 1);
        EXPECT_EQ(readText(m_path + ".corrupt-1"), c.file);

        // The valid entries are in the file now: a relaunch finds them, and
        // nothing more is logged.
        m_events.clear();
        EXPECT_EQ(JsonFileStore(m_path).entries(), c.kept);
        EXPECT_EQ(logLineCount(), 0u);
        EXPECT_FALSE(fs::exists(m_path + ".corrupt-2"));
    }
}

// The closing line of a damaged file counts its problems and entries in words
// that fit the numbers.
TEST_F(JsonFileStoreTest, TheDamageLineCountsInTheRightNumber) {
    struct Case {
        std::string file;
        std::string counts;
    };
    const Case cases[] = {
        {R"({"Game_Level": {"type": "int", "value": 2}, "Loose": 3})", " had 1 problem; kept a copy of it in "},
        {R"({"Game_Level": {"type": "int", "value": 2}, "Loose": 3, "Half": {"type": "bool"}})", " had 2 problems; "},
        {R"({"Game_Level": {"type": "int", "value": 2}, "Loose": 3})", "and loaded the 1 valid entry"},
        {R"({"A": {"type": "int", "value": 2}, "B": {"type": "int", "value": 3}, "Loose": 3})",
         "and loaded the 2 valid entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        startWithFile(c.file);
        JsonFileStore store(m_path);
        const auto lines = m_events.linesStartingWith("log store: settings file " + m_path + " had ");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.counts), std::string::npos) << lines[0];
    }
}

TEST_F(JsonFileStoreTest, LeadingByteOrderMarksAreSkipped) {
    // An editor that adds a mark to a file that has one already.
    for (int marks : {1, 2, 5}) {
        SCOPED_TRACE(std::to_string(marks) + " marks");
        std::string text;
        for (int i = 0; i < marks; ++i)
            text += "\xEF\xBB\xBF";
        writeText(m_path, text + "{\"Game_Level\": {\"type\": \"int\", \"value\": 24}}\n");
        m_events.clear();
        JsonFileStore store(m_path);
        EXPECT_EQ(store.getInteger("Game_Level"), 24);
        EXPECT_EQ(logLineCount(), 0u);
        EXPECT_FALSE(fs::exists(m_path + ".corrupt-1"));
    }
}

TEST_F(JsonFileStoreTest, DamagedFileIsLeftUntouchedWhenNoCopyNameIsFree) {
    for (int n = 1; n <= 10000; ++n)
        writeText(m_path + ".corrupt-" + std::to_string(n), "");
    const std::string damaged = R"({"Game_Level": {"type": "int", "value": 24}, "Bad": 1})";
    writeText(m_path, damaged);
    JsonFileStore store(m_path);
    EXPECT_EQ(store.getInteger("Game_Level"), 24);
    EXPECT_EQ(
        m_events.linesStartingWith("log store: settings file " + m_path + " is damaged and could not be kept aside")
            .size(),
        1u);

    store.setInteger("Game_Level", 25);
    m_events.clear();
    store.flush();
    EXPECT_EQ(m_events.linesStartingWith("store flush failed ").size(), 1u);
    EXPECT_EQ(readText(m_path), damaged);
    EXPECT_EQ(store.getInteger("Game_Level"), 25);
}

TEST_F(JsonFileStoreTest, FailedFlushIsReportedAndKeepsTheOldFileAndTheValuesInMemory) {
    JsonFileStore store(m_path);
    store.setInteger("Game_Level", 1);
    store.flush();
    const std::string oldFile = readText(m_path);

    // A directory at the settings file's name: the new file can't be renamed
    // over it (whoever runs the test).
    fs::rename(m_path, m_path + ".saved");
    fs::create_directory(m_path);
    writeText(m_path + "/keep", "");
    store.setInteger("Game_Level", 2);
    m_events.clear();
    store.flush();
    EXPECT_EQ(m_events.lines(),
              (std::vector<std::string>{"store flush failed rename to " + m_path + ": " + std::strerror(EISDIR)}));
    EXPECT_EQ(store.getInteger("Game_Level"), 2);
    EXPECT_TRUE(temporariesIn(m_dir).empty());

    fs::remove_all(m_path);
    fs::rename(m_path + ".saved", m_path);
    EXPECT_EQ(readText(m_path), oldFile);
    m_events.clear();
    store.flush();
    EXPECT_EQ(m_events.lines(), (std::vector<std::string>{"store flush"}));
    EXPECT_NE(readText(m_path).find("\"value\": 2"), std::string::npos);
}

TEST_F(JsonFileStoreTest, FlushFollowsNoPlantedFileAndLeavesNoTemporary) {
    // A symlink at the temporary name an earlier version used, and stale
    // temporaries as a killed flush leaves them.
    const std::string victim = m_dir + "/victim";
    writeText(victim, "precious");
    fs::create_symlink(victim, m_path + ".tmp");
    writeText(m_path + ".tmp-AbC123", "half a file");
    {
        JsonFileStore store(m_path);
        EXPECT_TRUE(temporariesIn(m_dir).empty()) << "stale temporaries are removed by the owner";
        store.setInteger("Game_Level", 3);
        store.flush();
        EXPECT_TRUE(temporariesIn(m_dir).empty());
    }
    EXPECT_EQ(readText(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(m_path + ".tmp"));
    EXPECT_EQ(JsonFileStore(m_path).getInteger("Game_Level"), 3);
    EXPECT_EQ(logLineCount(), 0u);
}

TEST_F(JsonFileStoreTest, SecondStoreOnTheFileKeepsItsChangesInMemoryOnly) {
    auto first = std::make_unique<JsonFileStore>(m_path);
    first->setInteger("Game_Level", 5);
    first->flush();
    const std::string firstFile = readText(m_path);

    m_events.clear();
    auto second = std::make_unique<JsonFileStore>(m_path);
    EXPECT_EQ(m_events.lines(),
              (std::vector<std::string>{"log store: progress in " + m_path +
                                        " is in use by another running instance of the game; this one keeps its "
                                        "changes in memory only"}));
    EXPECT_EQ(second->getInteger("Game_Level"), 5) << "it still reads the saved game";
    second->setInteger("Game_Level", 6);
    m_events.clear();
    second->flush();
    EXPECT_EQ(m_events.lines(), (std::vector<std::string>{"store flush failed progress in " + m_path +
                                                          " is in use by another running instance; changes are kept "
                                                          "in memory only"}));
    EXPECT_EQ(readText(m_path), firstFile);
    EXPECT_EQ(second->getInteger("Game_Level"), 6);

    // The owner goes on writing; once it is gone, the next store owns the file.
    first->setInteger("Game_Level", 7);
    first->flush();
    first.reset();
    second.reset();
    m_events.clear();
    JsonFileStore third(m_path);
    EXPECT_EQ(third.getInteger("Game_Level"), 7);
    third.flush();
    EXPECT_EQ(m_events.lines(), (std::vector<std::string>{"store flush"}));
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
// instant a temporary appears (the new file being written or synced), or the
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
    using Trial = std::remove_cvref_t<decltype(kTrials[0])>;
    // One kill of the child at the trial's moment, then the file is checked.
    auto runTrial = [&](const Trial& trial) {
        SCOPED_TRACE(testing::Message() << trial.flushes << " " << static_cast<int>(trial.moment) << " "
                                        << trial.delayMicroseconds);
        for (const std::string& name : temporariesIn(m_dir))
            fs::remove(m_dir + "/" + name);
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
            momentSeen =
                trial.moment == Moment::TemporaryAppears ? !temporariesIn(m_dir).empty() : !(stampOf(m_path) == before);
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
        if (!temporariesIn(m_dir).empty()) ++killsWhileWriting;

        JsonFileStore store(m_path);
        EXPECT_TRUE(temporariesIn(m_dir).empty());
        int found = store.getInteger("Generation", -1);
        ASSERT_TRUE(found == generation || found == generation + 1) << found << " after " << generation;
        const std::string text = textOf(found);
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store.getInteger("Count_" + std::to_string(i), -1), found) << i;
            ASSERT_EQ(store.getString("Text_" + std::to_string(i)), text) << i;
        }
        generation = found;
    };
    for (const auto& trial : kTrials) {
        runTrial(trial);
        if (HasFatalFailure()) return;
    }
    // On a loaded machine the parent can be descheduled between seeing the
    // temporary and the kill, so the child finishes its write first. Kill at
    // that moment again until one lands mid-write, as the check needs one.
    for (int extra = 0; killsWhileWriting == 0 && extra < 50; ++extra) {
        runTrial(Trial{1, Moment::TemporaryAppears, 0});
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(killsWhileWriting, 0);
    EXPECT_EQ(logLineCount(), 0u);
    EXPECT_FALSE(fs::exists(m_path + ".corrupt-1"));
}

} // namespace
