/*
 * Compares the engine's number formatting and parsing with the C library's own: snprintf and
 * strtod work out the expected values at run time. Parsing is tried on hand-picked words and on
 * 5000 drawn decimals, then on words it must refuse.
 */
#include "engine/host/HostServices.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The event log's time prefix reads as printf's "[%8.3f] " would print it.
TEST(HostServicesTest, EventTimePrefixIsPrintfsFixedFormat) {
    // Among these are a value that carries when rounded (59.9999 gives 60.000), a negative zero
    // and numbers wider than the field: 0.5 is padded to eight characters, while 1234567 is
    // printed in full.
    const double times[] = {0.0,      0.0166666, 0.5,     0.9995, 0.0005, 1.0 / 3.0, 4.017, 59.9999,
                            1603.767, 99999.999, 1234567, 1.25e9, -0.5,   -0.0,      1e-12, 2.0005};
    for (double t : times) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "[%8.3f] ", t);
        EXPECT_EQ(engine::host::eventTimePrefix(t), expected) << t;
    }
}

// Every number a script may write reads as strtod reads it, plain decimals
// (taken the quick way) and every other form alike; what is no number, or
// too large for a double, is refused.
TEST(HostServicesTest, NumbersReadAsStrtodReadsThem) {
    std::vector<std::string> words = {"0",
                                      "-0",
                                      "12",
                                      "-12.5",
                                      "0.1",
                                      "384",
                                      "1e3",
                                      "+5",
                                      " 7 ",
                                      ".5",
                                      "5.",
                                      "inf",
                                      "-nan",
                                      "0x10",
                                      "1e-400",
                                      "-1.0",
                                      "007",
                                      "3.14159265358979323846",
                                      "1" + std::string(30, '0') + ".5"};
    engine::SeededRandomSource draws(77);
    for (int i = 0; i < 5000; ++i) {
        const uint32_t draw = draws.next();
        // Whole parts lie between -1000000 and 1000000, and draws not divisible by three get a
        // fraction: a draw of 1000012 gives 12, and a next draw of 250 makes it 12.250. The fixed
        // seed repeats the same words on each run.
        std::string word = std::to_string(static_cast<int>(draw % 2000001) - 1000000);
        if (draw % 3 != 0) word += "." + std::to_string(draws.next() % 100000000);
        words.push_back(word);
    }
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const std::string trimmed = word.substr(word.find_first_not_of(' '), word.find_last_not_of(' ') + 1);
        char* end = nullptr;
        const double expected = std::strtod(trimmed.c_str(), &end);
        const std::optional<double> read = engine::host::parseNumber(word);
        ASSERT_TRUE(read);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(*read));
        } else {
            // Comparing bytes tells -0 from 0 and shows a difference in the last bit. NaN is
            // handled apart because its bits may differ.
            EXPECT_EQ(std::memcmp(&*read, &expected, sizeof expected), 0) << *read << " against " << expected;
        }
    }
    // strtod alone would read 12 from 12abc and infinity from 1e400; parseNumber has to refuse
    // both.
    for (const char* word : {"", "-", "1.2.3", "1e400", "-1e400", "12abc", "1,5", "--1"})
        EXPECT_FALSE(engine::host::parseNumber(word)) << word;
}

} // namespace
