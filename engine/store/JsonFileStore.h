#pragma once

#include "engine/store/SettingsStore.h"

#include <functional>
#include <map>

namespace engine {

// Keeps the settings in one JSON file, normally in the writable directory
// (FileUtils::shared().writablePath() + a file name). Each key maps to an
// object naming its type: {"volume": {"type": "int", "value": 3}}; a
// non-finite float or double is kept as the string "nan", "inf" or "-inf".
//
// The file is read once, at construction. A missing file is an empty store.
// A file that can't be read or isn't entirely valid is renamed to
// PATH.corrupt-N (the first N not taken) so nothing in it is lost, and the
// store starts empty; one log line says so.
//
// Sets stay in memory until flush(), which writes PATH.tmp, syncs it, renames
// it over PATH and syncs the directory: a crash at any moment leaves either
// the old file or the new one. When a flush fails it logs one line; the old
// file and the values in memory are kept, and a later flush tries again.
class JsonFileStore final : public SettingsStore {
public:
    explicit JsonFileStore(std::string path);

    const std::string& path() const { return m_path; }

protected:
    std::optional<SettingValue> findValue(std::string_view key) const override;
    void storeValue(std::string key, SettingValue value) override;
    void persistValues() override;
    std::vector<std::pair<std::string, SettingValue>> allValues() const override;

private:
    using ValueMap = std::map<std::string, SettingValue, std::less<>>;

    void load();
    void moveAside(const std::string& reason);
    // Writes `text` to a fresh PATH.tmp and renames it over PATH. On failure
    // returns a description of the step that failed.
    std::optional<std::string> replaceFile(const std::string& text) const;
    std::optional<std::string> syncDirectory() const;

    std::string m_path;
    ValueMap m_values;
};

} // namespace engine
