#pragma once

#include "engine/host/HostServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The hosts' command lines: "--name VALUE", "--name=VALUE" and flags, read one
// argument at a time, with the errors worded the same way in both hosts
// ("--size needs a value", "--quiet takes no value").
class CommandLine {
public:
    CommandLine(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

    // Moves to the next argument; false after the last one.
    bool next() {
        if (++m_index >= m_argc) return false;
        m_argument = m_argv[m_index];
        m_name = m_argument;
        m_inlineValue.reset();
        if (std::size_t eq = m_argument.find('='); m_argument.starts_with("--") && eq != std::string_view::npos) {
            m_name = m_argument.substr(0, eq);
            m_inlineValue = std::string(m_argument.substr(eq + 1));
        }
        return true;
    }

    // The option's name, without an "=VALUE".
    std::string_view name() const { return m_name; }
    // The argument as given.
    std::string_view argument() const { return m_argument; }

    // The option's value (after '=', or the next argument); nothing, with
    // `error` set, when there is none.
    std::optional<std::string> value(std::string& error) {
        if (m_inlineValue) return m_inlineValue;
        if (m_index + 1 >= m_argc) {
            error = std::string(m_name) + " needs a value";
            return std::nullopt;
        }
        return std::string(m_argv[++m_index]);
    }

    // A directory: a value that isn't empty.
    std::optional<std::string> directory(std::string& error) {
        std::optional<std::string> path = value(error);
        if (path && path->empty()) {
            error = std::string(m_name) + " needs a directory";
            return std::nullopt;
        }
        return path;
    }

    // A flag: sets `target` and returns true, or false with `error` set when
    // a value was given.
    bool flag(bool& target, std::string& error) const {
        if (m_inlineValue) {
            error = std::string(m_name) + " takes no value";
            return false;
        }
        target = true;
        return true;
    }

    // --seed's value: a whole number >= 0.
    std::optional<uint64_t> seed(std::string& error) {
        std::optional<std::string> text = value(error);
        if (!text) return std::nullopt;
        std::optional<int64_t> seed = engine::host::parseInteger(*text);
        if (!seed || *seed < 0) {
            error = std::string(m_name) + " needs a whole number >= 0, not \"" + *text + "\"";
            return std::nullopt;
        }
        return static_cast<uint64_t>(*seed);
    }

private:
    int m_argc;
    char** m_argv;
    int m_index = 0;
    std::string_view m_argument;
    std::string_view m_name;
    std::optional<std::string> m_inlineValue;
};
