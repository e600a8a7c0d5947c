/*
 * Turns the XML text of a property list into a hash map of numbers and strings, and answers
 * lookups by key from it. parse() walks the direct children of the top dict, pairing a key element
 * with the sibling after it; the XML tree is gone when it returns, so the map holds its own
 * copies. An entry that can't be read is skipped rather than failing the whole list.
 */
#include "engine/effects/PropertyList.h"

#include "engine/base/Log.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Takes the whole text as one finite number or gives nothing: " 12.5\n" gives 12.5, while "12px",
// "1e999" and blank text give none.
std::optional<double> parseNumber(const char* text) {
    if (!text) return std::nullopt;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '\0') return std::nullopt;
    // strtod sets errno but never clears it, so an ERANGE left by an earlier call would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The isfinite test is for words such as "inf" and "nan", which strtod accepts without an
    // error.
    if (end == text || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

} // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xmlText, const std::string& sourceName) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xmlText.data(), xmlText.size()) != tinyxml2::XML_SUCCESS) {
        log("Property list \"%s\": not readable XML (%s)", sourceName.c_str(), document.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* dict = nullptr;
    // A bare dict as the root is accepted as well as one inside a plist element.
    if (root && std::strcmp(root->Name(), "plist") == 0)
        dict = root->FirstChildElement("dict");
    else if (root && std::strcmp(root->Name(), "dict") == 0)
        dict = root;
    if (!dict) {
        log("Property list \"%s\": no <plist><dict> at the top", sourceName.c_str());
        return std::nullopt;
    }

    PropertyList list;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) continue; // values are read with their key
        const char* keyText = key->GetText();
        std::string name = keyText ? keyText : "";
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) {
            log("Property list \"%s\": key \"%s\" has no value", sourceName.c_str(), name.c_str());
            break;
        }
        const char* type = value->Name();
        if (std::strcmp(type, "real") == 0 || std::strcmp(type, "integer") == 0) {
            if (auto number = parseNumber(value->GetText())) {
                // When a key is repeated, its last readable value wins.
                list.m_values[name] = *number;
            } else {
                log("Property list \"%s\": key \"%s\" has no number", sourceName.c_str(), name.c_str());
            }
        } else if (std::strcmp(type, "true") == 0) {
            list.m_values[name] = 1.0;
        } else if (std::strcmp(type, "false") == 0) {
            list.m_values[name] = 0.0;
        } else if (std::strcmp(type, "string") == 0 || std::strcmp(type, "data") == 0) {
            // GetText gives null for an empty element, so <string/> is stored as an empty string
            // and has() finds its key.
            const char* text = value->GetText();
            list.m_values[name] = std::string(text ? text : "");
        } else if (std::strcmp(type, "key") == 0) {
            log("Property list \"%s\": key \"%s\" has no value", sourceName.c_str(), name.c_str());
            // With keys a, b and then the value 5, a is logged and dropped, and b still gets 5.
            continue; // `value` is the next key: read it on the next turn
        }
        // Other value types (arrays, nested dicts, dates) are not used here.
        key = value;
    }
    return list;
}

double PropertyList::number(std::string_view key, double fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    // Text is not converted: a <string> holding 12 yields the fallback.
    if (const double* value = std::get_if<double>(&found->second)) return *value;
    return fallback;
}

std::string PropertyList::string(std::string_view key) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return {};
    if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
    return {};
}

} // namespace engine
