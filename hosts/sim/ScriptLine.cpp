/*
 * Splits one script line into words and reads quoted text. assign() cuts the comment, then stores
 * each word together with the offset where it ends in m_text. argument() serves single words from
 * that, while restAfter() uses the offsets to return the rest of the line with its inner blanks
 * intact. Quotes matter only for finding the comment: a quoted text with blanks is still several
 * words, and a caller joins restAfter() with unquote() to get it whole.
 */
#include "hosts/sim/ScriptLine.h"

#include <stdexcept>

namespace {

bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlankChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

// The line up to its comment, if any.
std::string_view withoutComment(std::string_view text) {
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inQuotes) {
            // A backslash inside quotes takes the next character with it, so \" doesn't close the
            // quotes and expose a later '#'.
            if (c == '\\' && i + 1 < text.size())
                ++i;
            else if (c == '"')
                inQuotes = false;
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == '#' && (i == 0 || isBlankChar(text[i - 1]))) {
            return text.substr(0, i);
        }
    }
    return text;
}

} // namespace

void ScriptLine::assign(std::string_view text) {
    // Only a line with a '#' can have a comment to cut.
    if (text.find('#') == std::string_view::npos)
        m_text.assign(text);
    else
        m_text.assign(withoutComment(text));
    m_count = 0;
    // Read through pointers of its own: writing the words' characters could
    // otherwise be taken to change m_text's size and start on every step.
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    for (const char* p = begin;;) {
        while (p != end && isBlankChar(*p))
            ++p;
        if (p == end) break;
        const char* const start = p;
        while (p != end && !isBlankChar(*p))
            ++p;
        // The lists only ever grow; slots left from a longer line are written over, and m_count
        // says how many are current.
        if (m_count == m_words.size()) {
            m_words.emplace_back();
            m_wordEnds.emplace_back();
        }
        m_words[m_count].assign(start, static_cast<std::size_t>(p - start));
        m_wordEnds[m_count] = static_cast<std::size_t>(p - begin);
        ++m_count;
    }
}

const std::string& ScriptLine::argument(std::size_t index) const {
    // Checked against m_count, not the list's size, since words past it may be left over from an
    // earlier line.
    if (index + 1 >= m_count) throw std::out_of_range("script line has no argument " + std::to_string(index));
    return m_words[index + 1];
}

std::string ScriptLine::restAfter(std::size_t words) const {
    if (words == 0) return std::string(trim(m_text));
    if (words > m_count) return {};
    // The offset is just past the last skipped word, so the blank after it is trimmed but blanks
    // further in stay.
    return std::string(trim(std::string_view(m_text).substr(m_wordEnds[words - 1])));
}

std::optional<std::string> unquote(std::string_view text) {
    if (text.size() < 2 || text.front() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Text after the closing quote makes the whole thing invalid, rather than being
            // dropped.
            if (i + 1 != text.size()) return std::nullopt;
            return out;
        }
        if (c == '\\') {
            if (++i >= text.size()) return std::nullopt;
            char escaped = text[i];
            if (escaped == 'n')
                out.push_back('\n');
            else if (escaped == '"' || escaped == '\\')
                out.push_back(escaped);
            else
                return std::nullopt;
            continue;
        }
        out.push_back(c);
    }
    return std::nullopt; // no closing quote
}
