#include "hosts/sim/NodeDump.h"

#include "engine/base/EventSink.h"
#include "engine/scene/Node.h"

#include <cstdio>

namespace {

std::string number(float value) {
    if (value == 0.0f) return "0"; // also -0
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void appendTree(const engine::Node& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += describeNode(node);
    out += '\n';
    // Drawing order: by z, then by arrival (a reordered child counts as new).
    for (const auto& child : node.childrenInDrawingOrder())
        appendTree(*child, depth + 1, out);
}

} // namespace

std::string describeNode(const engine::Node& node) {
    std::string line = node.typeName();
    line += " tag=" + std::to_string(node.tag());
    line += " pos=(" + number(node.positionX()) + "," + number(node.positionY()) + ")";
    if (node.scaleX() == node.scaleY())
        line += " scale=" + number(node.scaleX());
    else
        line += " scale=(" + number(node.scaleX()) + "," + number(node.scaleY()) + ")";
    line += " rot=" + number(node.rotation());
    line += " z=" + std::to_string(node.zOrder());
    line += node.isVisible() ? " visible=true" : " visible=false";
    line += " opacity=" + std::to_string(node.opacity());
    std::string content = node.describeContent();
    if (!content.empty()) line += " " + engine::quoted(content);
    line += " actions=" + std::to_string(node.numberOfRunningActions());
    if (std::string state = node.describeState(); !state.empty()) line += " " + state;
    return line;
}

std::string dumpNodeTree(const engine::Node& root) {
    std::string out;
    appendTree(root, 0, out);
    return out;
}
