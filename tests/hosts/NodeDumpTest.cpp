#include "hosts/sim/NodeDump.h"
#include "support/RunnerDump.h"

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace engine;

class NodeDumpTest : public enginetest::EngineFixture {};

std::string printfG(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Positions, scales and rotations read as printf's %g would print them
// (zero, also negative zero, as "0").
TEST_F(NodeDumpTest, NumbersReadAsPrintfsShortestForm) {
    const float values[] = {1.0f,     -1.0f,       0.5f,  384.0f,   1e-5f,     123456.0f, 1234567.0f, 0.1f,
                            -12.375f, 3.14159265f, 1e20f, -2.5e-7f, 100000.0f, 999999.5f, 0.0001f,    7.77777f};
    for (float v : values) {
        RefPtr<Node> node = makeRef<Node>();
        node->setPosition(v, -v);
        node->setScale(v, v * 2);
        node->setRotation(v);
        const std::string expected = "Node tag=-1 pos=(" + printfG(v) + "," + printfG(-v) + ") scale=(" + printfG(v) +
                                     "," + printfG(v * 2) + ") rot=" + printfG(v) +
                                     " z=0 visible=true opacity=255 actions=0";
        EXPECT_EQ(describeNode(*node), expected) << v;
    }
    RefPtr<Node> zero = makeRef<Node>();
    zero->setPosition(-0.0f, 0.0f);
    zero->setScale(2.0f);
    EXPECT_EQ(describeNode(*zero), "Node tag=-1 pos=(0,0) scale=2 rot=0 z=0 visible=true opacity=255 actions=0");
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
        const auto read = runner::parseDumpLine("    " + describeNode(*node));
        ASSERT_TRUE(read) << v;
        EXPECT_EQ(read->depth, 2);
        EXPECT_EQ(read->tag, -7);
        EXPECT_EQ(read->x, std::strtof(printfG(v).c_str(), nullptr)) << v;
        EXPECT_EQ(read->y, std::strtof(printfG(-v).c_str(), nullptr)) << v;
        EXPECT_EQ(read->scaleY, 2.0f);
        EXPECT_EQ(read->rotation, std::strtof(printfG(v).c_str(), nullptr)) << v;
    }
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

} // namespace
