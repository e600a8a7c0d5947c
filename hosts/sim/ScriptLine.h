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
    explicit ScriptLine(std::string_view text);

    bool isBlank() const { return m_words.empty(); }
    const std::string& command() const { return m_words.front(); }
    // The words after the command.
    std::size_t argumentCount() const { return m_words.empty() ? 0 : m_words.size() - 1; }
    const std::string& argument(std::size_t index) const { return m_words.at(index + 1); }
    // Everything after the first `words` words (counting the command), blanks
    // around it trimmed; empty when nothing is left.
    std::string restAfter(std::size_t words) const;

private:
    std::string m_text; // without the comment
    std::vector<std::string> m_words;
    std::vector<std::size_t> m_wordEnds; // offset just past each word in m_text
};

// Reads a double-quoted text with \" \\ and \n escapes, as the runner's
// `store` listing writes string values. Nothing when `text` is not exactly one
// quoted string.
std::optional<std::string> unquote(std::string_view text);
