/*
 * Quotes a table of texts with engine::quoted and engine::appendQuoted and expects the same result
 * from both.
 */
#include "engine/base/EventSink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EventSinkTest, QuotedEscapesQuotesBackslashesAndNewlines) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The NUL row gives explicit lengths, since a std::string made from the bare literal would end
    // at the NUL.
    const Case cases[] = {
        {"", "\"\""},
        {"Home_Bg_iPad.jpg", "\"Home_Bg_iPad.jpg\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"two\nlines\n", "\"two\\nlines\\n\""},
        {"\"\\\n", "\"\\\"\\\\\\n\""},
        {std::string("nul\0inside", 10), std::string("\"nul\0inside\"", 12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::quoted(c.text), c.expected) << c.text;
        // Not empty, so overwriting instead of appending would show.
        std::string appended = "x=";
        engine::appendQuoted(appended, c.text);
        EXPECT_EQ(appended, "x=" + c.expected) << c.text;
    }
}

} // namespace
