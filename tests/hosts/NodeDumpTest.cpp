/*
 * Holds the one-line text that describeNode gives for a node, and the reader the tests use on such
 * lines, to the C library: printfG supplies the expected digits and strtof the expected value.
 * Nodes are built, set and described; the line is compared as text, handed to parseDumpLine, or
 * both. The last test builds no node: it feeds written-out dumps to one DumpReader that lives
 * through them all, and compares each result with that of parseDump. The line format is spelled
 * out in the expected strings, so a change to it has to be made here too.
 */
#include "hosts/sim/NodeDump.h"
#include "support/RunnerDump.h"

#include "engine/EngineFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace engine;

// For the tests that build nodes and labels. DumpReaderTest works on text alone and does without
// the fixture.
class NodeDumpTest : public enginetest::EngineFixture {};

// The yardstick for the digits: %g keeps six significant ones, so 1234567 gives "1.23457e+06" and
// 100000 stays "100000". The longest finite results, such as "-1.17549e-38", take 12 characters
// and fit the buffer easily.
std::string printfG(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Positions, scales and rotations read as printf's %g would print them
// (zero, also negative zero, as "0").
TEST_F(NodeDumpTest, NumbersReadAsPrintfsShortestForm) {
    // Both sides of the points where %g changes form: 0.0001 stays "0.0001" but 1e-5 becomes
    // "1e-05", and 999999.5 rounds up to seven digits and so reads "1e+06".
    const float values[] = {1.0f,     -1.0f,       0.5f,  384.0f,   1e-5f,     123456.0f, 1234567.0f, 0.1f,
                            -12.375f, 3.14159265f, 1e20f, -2.5e-7f, 100000.0f, 999999.5f, 0.0001f,    7.77777f};
    for (float v : values) {
        RefPtr<Node> node = makeRef<Node>();
        node->setPosition(v, -v);
        // Two different factors, so the scale is printed as a pair; equal factors, as on the zero
        // node below, are printed as one number.
        node->setScale(v, v * 2);
        node->setRotation(v);
        const std::string expected = "Node tag=-1 pos=(" + printfG(v) + "," + printfG(-v) + ") scale=(" + printfG(v) +
                                     "," + printfG(v * 2) + ") rot=" + printfG(v) +
                                     " z=0 visible=true opacity=255 actions=0";
        EXPECT_EQ(describeNode(*node), expected) << v;
    }
    RefPtr<Node> zero = makeRef<Node>();
    // Plain %g would give "-0" here, which is why this line is written out and not built with
    // printfG.
    zero->setPosition(-0.0f, 0.0f);
    zero->setScale(2.0f);
    EXPECT_EQ(describeNode(*zero), "Node tag=-1 pos=(0,0) scale=2 rot=0 z=0 visible=true opacity=255 actions=0");
}

// Many numbers of every size, whole ones and fractions of up to seven
// digits among them: each prints as printf's %g and reads back as strtof
// reads the printed text.
TEST_F(NodeDumpTest, EveryKindOfNumberPrintsAsPrintfAndReadsBackAsStrtof) {
    // Values where rounding to six digits carries over: 9.999995f prints as "10" and 99999.95f as
    // "100000", while 999999 is the largest whole number still printed without an exponent.
    std::vector<float> values = {999999.0f, -999999.0f, 1e6f,      -1e6f,  16777216.0f, 2147483648.0f, 1e-4f,
                                 0.99999f,  9.999995f,  99999.95f, 1e-45f, 3.4e38f,     0.000099999f};
    // A fixed seed, so a failing number turns up again on the next run.
    engine::SeededRandomSource draws(2323);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t draw = draws.next();
        // Whole numbers, decimals of up to seven digits, and any bit pattern.
        const float whole = static_cast<float>(static_cast<int>(draw % 4000001) - 2000000);
        // A whole number of up to seven digits over a power of ten puts the decimal point at
        // different places: 1234567 over 1000 is 1234.567, which prints as "1234.57".
        static constexpr float kTens[] = {1, 10, 100, 1000, 1e4f, 1e5f, 1e6f, 1e7f};
        values.push_back(whole);
        values.push_back(whole / kTens[draws.next() % 8]);
        float any = 0;
        const uint32_t bits = draws.next();
        std::memcpy(&any, &bits, sizeof any);
        // Some bit patterns are infinities or NaN; they are left out here, and the next test reads
        // such positions from a written line.
        if (std::isfinite(any)) values.push_back(any);
    }
    for (float v : values) {
        RefPtr<Node> node = makeRef<Node>();
        node->setPosition(v, 1.0f);
        // Negative zero equals 0.0f too, so both zeros are expected as "0".
        const std::string printed = v == 0.0f ? std::string("0") : printfG(v);
        const std::string line = describeNode(*node);
        ASSERT_EQ(line, "Node tag=-1 pos=(" + printed + ",1) scale=1 rot=0 z=0 visible=true opacity=255 actions=0")
            << v;
        const auto read = runner::parseDumpLine(line);
        // The reader is held to the printed text and not to v, since six digits lose the rest:
        // 16777216 prints as "1.67772e+07" and reads back as 16777200.
        const float expected = std::strtof(printed.c_str(), nullptr);
        // Asked of the value read back, not of v: the smallest normal float, about 1.175494e-38,
        // prints as "1.17549e-38", which is already below the normal range. The 1e-45f in the list
        // makes sure this branch is reached.
        if (std::fpclassify(expected) == FP_SUBNORMAL) {
            EXPECT_FALSE(read) << line; // refused: too small to be held at full precision
            continue;
        }
        ASSERT_TRUE(read) << line;
        // Compares the bits, so a result one step off fails, and so does a zero with the wrong
        // sign.
        EXPECT_EQ(std::memcmp(&read->x, &expected, sizeof expected), 0) << line << " read as " << read->x;
    }
}

// What the runner prints, the tests' reader reads back: each number as the
// printed text reads, the quoted content unescaped; a damaged line is refused.
TEST_F(NodeDumpTest, LinesReadBackByTheTestsReader) {
    const float values[] = {0.0f, 1.0f, -12.375f, 3.14159265f, 1e20f, -2.5e-7f, 999999.5f};
    for (float v : values) {
        RefPtr<Node> node = makeRef<Node>();
        node->setPosition(v, -v);
        node->setScale(v, 2.0f);
        node->setRotation(v);
        node->setTag(-7);
        // Four spaces in front stand for depth 2, at two spaces a level.
        const auto read = runner::parseDumpLine("    " + describeNode(*node));
        ASSERT_TRUE(read) << v;
        EXPECT_EQ(read->depth, 2);
        EXPECT_EQ(read->tag, -7);
        EXPECT_EQ(read->x, std::strtof(printfG(v).c_str(), nullptr)) << v;
        // For v = 0 the right side is negative zero, which compares equal to the reader's plain
        // zero.
        EXPECT_EQ(read->y, std::strtof(printfG(-v).c_str(), nullptr)) << v;
        EXPECT_EQ(read->scaleY, 2.0f);
        EXPECT_EQ(read->rotation, std::strtof(printfG(v).c_str(), nullptr)) << v;
    }
    // The content holds quotes, a backslash followed by the letter n, and then a real line break.
    // Reading it back shows that the last two are kept apart and that the break does not split the
    // line.
    Label* label = Label::create("say \"hi\"\\n\nnext", "", 20);
    ASSERT_NE(label, nullptr);
    const auto text = runner::parseDumpLine(describeNode(*label));
    ASSERT_TRUE(text) << describeNode(*label);
    EXPECT_EQ(text->content, "say \"hi\"\\n\nnext");

    // A position the game left at a value no screen has still reads back, so
    // random play can name it; a trailing word is the node's state.
    const auto lost = runner::parseDumpLine("Node tag=-1 pos=(nan,-inf) scale=1 rot=0 z=0 visible=true opacity=255 "
                                            "actions=0 emitting");
    ASSERT_TRUE(lost);
    EXPECT_TRUE(std::isnan(lost->x));
    EXPECT_TRUE(std::isinf(lost->y));
    EXPECT_EQ(lost->state, "emitting");

    // Each line departs from the format in one place: a second trailing word, a tag beyond int, a
    // position beyond float, an empty number, an unknown escape, an open quote, an odd indent, a
    // missing count. Note that "1e39" is refused although a spelled-out "-inf" is accepted above.
    const char* const damaged[] = {
        "Node tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0 emitting more",
        "Node tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=maybe opacity=255 actions=0",
        "Node tag=99999999999 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
        "Node tag=-1 pos=(1e39,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
        "Node tag=-1 pos=(,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
        "Sprite tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 \"bad\\x\" actions=0",
        "Sprite tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 \"open actions=0",
        " Node tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0",
        "Node tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=",
    };
    for (const char* line : damaged)
        EXPECT_FALSE(runner::parseDumpLine(line)) << line;
}

// Dump after dump, the reader that keeps the last dump's lines gives what a
// fresh reading gives: for lines kept, moved, repeated, under another parent,
// and for lines that are no node or lie too deep.
TEST(DumpReaderTest, ReadsEachDumpAsAFreshReadingWould) {
    const std::string scene = "Scene tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0\n";
    const std::string layer = "  Layer tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0\n";
    const std::string hidden = "  Layer tag=2 pos=(10,20) scale=0.5 rot=30 z=1 visible=false opacity=255 actions=1\n";
    // This same text is put under both the layer and the hidden one, so what follows from the
    // parent can't be taken from the line's text alone.
    const std::string ball =
        "    Sprite tag=-1 pos=(100,200) scale=1 rot=0 z=0 visible=true opacity=255 \"Ball.png\" actions=0\n";
    const std::string moved =
        "    Sprite tag=-1 pos=(101.5,200) scale=1 rot=0 z=0 visible=true opacity=255 \"Ball.png\" actions=0\n";
    const std::string label = "    Label tag=7 pos=(5,5) scale=(1,2) rot=-45 z=3 visible=true opacity=128 \"Score : "
                              "10\" actions=2\n";
    // Depth 4 straight after a ball at depth 2: there is no node at depth 3 to be its parent.
    const std::string tooDeep = "        Node tag=-1 pos=(0,0) scale=1 rot=0 z=0 visible=true opacity=255 actions=0\n";
    // The order matters, because the reader carries lines from one dump to the next. The second
    // dump changes one ball and moves the label to the other parent; the empty one comes before a
    // dump that uses known lines again with the parents swapped.
    const std::string dumps[] = {
        scene + layer + ball + ball + label + hidden + ball,
        scene + layer + moved + ball + "[   1.000] log not a node\n" + hidden + label + ball + tooDeep,
        "",
        scene + hidden + ball + layer + ball,
    };
    // Compares field by field. A field added to DumpNode has to be added to both lists at the same
    // place, or a difference in it goes unnoticed.
    auto same = [](const runner::DumpNode& a, const runner::DumpNode& b) {
        return std::tie(a.depth, a.type, a.tag, a.x, a.y, a.screenX, a.screenY, a.scaleX, a.scaleY, a.rotation, a.z,
                        a.visible, a.opacity, a.content, a.actions, a.state, a.parent, a.shown, a.box.minX, a.box.minY,
                        a.box.maxX, a.box.maxY) == std::tie(b.depth, b.type, b.tag, b.x, b.y, b.screenX, b.screenY,
                                                            b.scaleX, b.scaleY, b.rotation, b.z, b.visible, b.opacity,
                                                            b.content, b.actions, b.state, b.parent, b.shown,
                                                            b.box.minX, b.box.minY, b.box.maxX, b.box.maxY);
    };
    // Made once outside the loop: a new reader for each dump would have no earlier lines to keep,
    // and the test would show nothing.
    runner::DumpReader reader;
    for (const std::string& text : dumps) {
        const runner::Dump fresh = runner::parseDump(text);
        const runner::Dump kept = reader.read(text);
        // Stops here on a difference in size, since the loop below indexes both dumps with the
        // same i.
        ASSERT_EQ(kept.size(), fresh.size()) << text;
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(same(kept[i], fresh[i])) << "node " << i << " of\n" << text;
    }
}

} // namespace
