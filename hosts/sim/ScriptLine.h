#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a runner script, split into words. A '#' that starts a word
// (at the line's start or after a blank, outside double quotes) starts a
// comment that runs to the end of the line.
class ScriptLine {
public:
    ScriptLine() = default;
    explicit ScriptLine(std::string_view text) { assign(text); }
    // Takes `text` as the line. The words' strings and lists keep their room
    // from line to line, so reading a script's lines into one ScriptLine
    // allocates nothing once its longest lines have been read.
    void assign(std::string_view text);

    bool isBlank() const { return m_count == 0; }
    const std::string& command() const { return m_words.front(); }
    // The words after the command.
    std::size_t argumentCount() const { return m_count == 0 ? 0 : m_count - 1; }
    // Throws std::out_of_range past the last argument.
    const std::string& argument(std::size_t index) const;
    // Everything after the first `words` words (counting the command), blanks
    // around it trimmed; empty when nothing is left.
    std::string restAfter(std::size_t words) const;

private:
    std::string m_text;                  // without the comment
    std::vector<std::string> m_words;    // the first m_count are this line's
    std::vector<std::size_t> m_wordEnds; // offset just past each word in m_text
    std::size_t m_count = 0;
};

// Reads a double-quoted text with \" \\ and \n escapes, as the runner's
// `store` listing writes string values. Nothing when `text` is not exactly one
// quoted string.
std::optional<std::string> unquote(std::string_view text);
