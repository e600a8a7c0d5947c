#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Resource lookup and the writable directory. The host sets both before the
// game starts.
class FileUtils {
public:
    static FileUtils& shared();

    // Folders searched in order for resource files (images, sounds, plists, fonts).
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }
    // Full path of a resource, or empty when no search path holds it. An
    // absolute name is returned as is when the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole file contents, or nothing when the file is missing or unreadable.
    std::optional<std::string> readFile(const std::string& name) const;

    // Creates the directory (and its parents) when missing. Returns false
    // when it can't be created.
    bool setWritablePath(const std::string& dir);
    // Always ends with '/'. Empty until set.
    const std::string& writablePath() const { return m_writablePath; }

private:
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

} // namespace engine
