#include "hosts/sim/NodeDump.h"

#include "engine/base/EventSink.h"
#include "engine/scene/Node.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Writes one line's fixed fields into a buffer on the stack, so that the
// dump's text grows by a few appends a node rather than by one a field.
class FieldWriter {
public:
    void text(std::string_view words) {
        std::memcpy(m_at, words.data(), words.size());
        m_at += words.size();
    }
    void integer(long long value) { m_at = std::to_chars(m_at, m_end, value).ptr; }
    // As printf's %g (six significant digits, no trailing zeros), without the
    // locale and format parsing: a dump formats tens of thousands of numbers.
    void number(float value) {
        if (value == 0.0f) { // also -0
            *m_at++ = '0';
            return;
        }
        // Whole numbers below a million, which %g writes as integers, are
        // most of what a dump holds (positions, scales, angles).
        if (std::fabs(value) < 1e6f && std::trunc(value) == value) {
            integer(static_cast<long long>(value));
            return;
        }
        m_at = std::to_chars(m_at, m_end, static_cast<double>(value), std::chars_format::general, 6).ptr;
    }
    void appendTo(std::string& out) {
        out.append(m_buffer, m_at);
        m_at = m_buffer;
    }

private:
    // Room for the longest run of fields written between two appends: the
    // words and six numbers of at most a dozen characters each.
    char m_buffer[256];
    char* m_at = m_buffer;
    char* const m_end = m_buffer + sizeof m_buffer;
};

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
    FieldWriter fields;
    fields.text(" tag=");
    fields.integer(node.tag());
    fields.text(" pos=(");
    fields.number(node.positionX());
    fields.text(",");
    fields.number(node.positionY());
    if (node.scaleX() == node.scaleY()) {
        fields.text(") scale=");
        fields.number(node.scaleX());
    } else {
        fields.text(") scale=(");
        fields.number(node.scaleX());
        fields.text(",");
        fields.number(node.scaleY());
        fields.text(")");
    }
    fields.text(" rot=");
    fields.number(node.rotation());
    fields.text(" z=");
    fields.integer(node.zOrder());
    fields.text(node.isVisible() ? " visible=true" : " visible=false");
    fields.text(" opacity=");
    fields.integer(node.opacity());
    fields.appendTo(line);
    const std::string content = node.describeContent();
    if (!content.empty()) {
        line += ' ';
        engine::appendQuoted(line, content);
    }
    fields.text(" actions=");
    fields.integer(static_cast<long long>(node.numberOfRunningActions()));
    fields.appendTo(line);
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
