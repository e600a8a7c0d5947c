/*
 * Checks a settings store kept in memory: typed writes, typed reads with a default, the sorted
 * listing and the refusal of bad input. The fixture collects store events and engine log lines in
 * one list, so a test can compare exact lines in their order; a log line starts with "log ", an
 * event with "store ". Tests interested only in what a later call emits clear that list first.
 */
#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::MemoryStore;
using engine::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setEventSink(&m_events);
        engine::setLogSink(&m_logToEvents);
    }
    void TearDown() override {
        // The sinks are members of this fixture, registered by address, so both registrations must
        // end before the fixture is destroyed.
        engine::setLogSink(nullptr);
        engine::setEventSink(nullptr);
    }

    engine::CollectingEventSink m_events;
    engine::EventLogSink m_logToEvents;
    MemoryStore m_store;
};

TEST_F(SettingsStoreTest, SetsAndFlushEmitEventLines) {
    m_store.setInteger("Game_Level", -3);
    m_store.setFloat("Volume", 0.5f);
    m_store.setDouble("Best_Time", 12.25);
    m_store.setBool("Music_On", true);
    // The text a "b" has to come out in outer quotes with its own quotes escaped.
    m_store.setString("Name", "a \"b\"");
    m_store.flush();
    EXPECT_EQ(m_events.lines(), (std::vector<std::string>{
                                    "store set Game_Level int -3",
                                    "store set Volume float 0.5",
                                    "store set Best_Time double 12.25",
                                    "store set Music_On bool true",
                                    "store set Name string \"a \\\"b\\\"\"",
                                    "store flush",
                                }));
}

TEST_F(SettingsStoreTest, KeyOfAnotherTypeReadsAsTheDefault) {
    m_store.setInteger("I", 4);
    m_store.setFloat("F", 1.5f);
    m_store.setDouble("D", 2.5);
    m_store.setBool("B", true);
    m_store.setString("S", "text");

    // Even numbers are not converted: the float 1.5 read as an int gives the default 7, not 1.
    EXPECT_EQ(m_store.getInteger("F", 7), 7);
    EXPECT_EQ(m_store.getInteger("D", 7), 7);
    EXPECT_EQ(m_store.getFloat("D", 9.0f), 9.0f);
    EXPECT_EQ(m_store.getFloat("I", 9.0f), 9.0f);
    EXPECT_EQ(m_store.getDouble("F", 8.0), 8.0);
    EXPECT_EQ(m_store.getBool("I", true), true);
    EXPECT_EQ(m_store.getString("I", "none"), "none");
    // With no second argument the default is 0 for an int, and the empty string for a string
    // below.
    EXPECT_EQ(m_store.getInteger("S"), 0);
    EXPECT_EQ(m_store.getInteger("Never_Written", 5), 5);
    EXPECT_EQ(m_store.getString("Never_Written"), "");
}

TEST_F(SettingsStoreTest, ReadOfAnotherTypeIsLoggedOnceUntilTheKeyIsWrittenAgain) {
    m_store.setString("Game_Level", "3");
    m_events.clear();
    EXPECT_EQ(m_store.getInteger("Game_Level"), 0);
    // This second mismatch adds no line, which is why the one expected line names the default 0
    // and not 5.
    EXPECT_EQ(m_store.getInteger("Game_Level", 5), 5);
    EXPECT_EQ(m_store.getString("Game_Level"), "3");
    EXPECT_EQ(m_events.lines(),
              (std::vector<std::string>{
                  "log store: Game_Level is stored as string \"3\", read as int; reading the default 0",
              }));

    // Writing the key again, even with the same type, lets the next mismatch be logged.
    m_store.setString("Game_Level", "4");
    m_events.clear();
    EXPECT_EQ(m_store.getBool("Game_Level", true), true);
    EXPECT_EQ(m_events.lines(),
              (std::vector<std::string>{
                  "log store: Game_Level is stored as string \"4\", read as bool; reading the default true",
              }));
}

TEST_F(SettingsStoreTest, NewTypeReplacesTheOldOne) {
    m_store.setInteger("Key", 3);
    m_store.setString("Key", "three");
    // The earlier 3 is gone, not hidden behind the string, so the caller's -1 comes back.
    EXPECT_EQ(m_store.getInteger("Key", -1), -1);
    EXPECT_EQ(m_store.getString("Key"), "three");
    EXPECT_EQ(m_store.entries(), (std::vector<SettingsStore::Entry>{{"Key", "string", "\"three\""}}));
}

TEST_F(SettingsStoreTest, EntriesAreSortedByKey) {
    m_store.setInteger("b", INT_MIN);
    m_store.setBool("a", false);
    // The float has to print as its short form 1e-07, without the extra digits it would show as a
    // double.
    m_store.setFloat("c", 1e-7f);
    EXPECT_EQ(m_store.entries(), (std::vector<SettingsStore::Entry>{
                                     {"a", "bool", "false"},
                                     {"b", "int", "-2147483648"},
                                     {"c", "float", "1e-07"},
                                 }));
}

TEST_F(SettingsStoreTest, BadKeyOrStringIsRefusedWithALogLine) {
    m_store.setInteger("Game_Level", 2);
    // The explicit length 4 keeps the NUL in the key; built from the bare literal, the string
    // would end before it and be the acceptable key "nul".
    const std::string badKeys[] = {"", "two words", "line\nbreak", std::string("nul\0", 4), "\xff"};
    for (const auto& key : badKeys) {
        m_events.clear();
        m_store.setInteger(key, 1);
        EXPECT_EQ(m_events.linesStartingWith("store ").size(), 0u) << key;
        EXPECT_EQ(m_events.linesStartingWith("log store: refused").size(), 1u) << key;
    }
    m_events.clear();
    // In UTF-8 the byte c3 opens a two-byte sequence, and 28 cannot continue it.
    m_store.setString("Name", "\xc3\x28");
    EXPECT_EQ(m_events.linesStartingWith("log store: refused").size(), 1u);
    // The valid entry written first is unchanged, and none of the refused writes left an entry.
    EXPECT_EQ(m_store.entries(), (std::vector<SettingsStore::Entry>{{"Game_Level", "int", "2"}}));
}

TEST_F(SettingsStoreTest, ProcessWideStoreIsChosenByTheHost) {
    auto store = std::make_shared<MemoryStore>();
    engine::setSettingsStore(store);
    engine::settingsStore().setInteger("Game_Level", 9);
    EXPECT_EQ(store->getInteger("Game_Level"), 9);
    // After a null store the accessor must still return something usable, and the 9 must not be
    // visible through it.
    engine::setSettingsStore(nullptr);
    EXPECT_EQ(engine::settingsStore().getInteger("Game_Level", -1), -1);
}

} // namespace
