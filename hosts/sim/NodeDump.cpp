#include "hosts/sim/NodeDump.h"

#include "engine/base/EventSink.h"
#include "engine/scene/Node.h"

#include <charconv>

namespace {

// As printf's %g (six significant digits, no trailing zeros), without the
// locale and format parsing: a dump formats tens of thousands of numbers.
void appendNumber(std::string& out, float value) {
    if (value == 0.0f) { // also -0
        out += '0';
        return;
    }
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

void appendInt(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendDescription(const engine::Node& node, std::string& line);

void appendTree(const engine::Node& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    appendDescription(node, out);
    out += '\n';
    // Drawing order: by z, then by arrival (a reordered child counts as new).
    for (const auto& child : node.childrenInDrawingOrder())
        appendTree(*child, depth + 1, out);
}

// One node's line, appended: the dump writes every line into one buffer.
void appendDescription(const engine::Node& node, std::string& line) {
    line += node.typeName();
    line += " tag=";
    appendInt(line, node.tag());
    line += " pos=(";
    appendNumber(line, node.positionX());
    line += ',';
    appendNumber(line, node.positionY());
    line += ')';
    if (node.scaleX() == node.scaleY()) {
        line += " scale=";
        appendNumber(line, node.scaleX());
    } else {
        line += " scale=(";
        appendNumber(line, node.scaleX());
        line += ',';
        appendNumber(line, node.scaleY());
        line += ')';
    }
    line += " rot=";
    appendNumber(line, node.rotation());
    line += " z=";
    appendInt(line, node.zOrder());
    line += node.isVisible() ? " visible=true" : " visible=false";
    line += " opacity=";
    appendInt(line, node.opacity());
    const std::string content = node.describeContent();
    if (!content.empty()) {
        line += ' ';
        engine::appendQuoted(line, content);
    }
    line += " actions=";
    appendInt(line, static_cast<long long>(node.numberOfRunningActions()));
    if (const std::string state = node.describeState(); !state.empty()) {
        line += ' ';
        line += state;
    }
}

} // namespace

std::string describeNode(const engine::Node& node) {
    std::string line;
    appendDescription(node, line);
    return line;
}

std::string dumpNodeTree(const engine::Node& root) {
    std::string out;
    appendTree(root, 0, out);
    return out;
}
