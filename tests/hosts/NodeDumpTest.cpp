#include "hosts/sim/NodeDump.h"

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cstdio>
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

} // namespace
