#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <ctime>
#include <sys/types.h>

namespace engine {

// What tells one content of a file from another without reading it. Any
// write (or change of the file's details) sets the file's change time to the
// time of the change, to within the tick of the clock file systems stamp
// with, and a file put in its place is another inode. So once a stamp was
// taken of a file last changed well before, a file with the same stamp later
// still holds what it held then. A file changed moments before the stamp
// (just written, say) may change again within the same tick: its stamp is
// not settled and vouches for nothing.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool settled = false; // changed well before the stamp was taken

    // The same file, not changed since (settled or not).
    bool sameAs(const FileStamp& other) const;
};

// Resource lookup and the writable directory. The host sets both before the
// game starts.
class FileUtils {
public:
    static FileUtils& shared();

    // Folders searched in order for resource files (images, sounds, plists, fonts).
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }
    // Full path of a resource, or empty when no search path holds it. An
    // absolute name is returned as is when the file exists (looked at each
    // time: it may be a file the game writes). A name found through the
    // search paths, or found in none, is looked up once until they change:
    // the resources in them don't change while the game runs, and the games
    // ask for the same images, sounds and plists again and again.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole file contents, or nothing when the file is missing or unreadable.
    // With `stamp`, also the stamp of the file read, taken before its bytes.
    std::optional<std::string> readFile(const std::string& name, FileStamp* stamp = nullptr) const;
    // The stamp of a resource (see FileStamp), nothing when it is missing.
    std::optional<FileStamp> stampOf(const std::string& name) const;

    // Creates the directory (and its parents) when missing. Returns false
    // when it can't be created.
    bool setWritablePath(const std::string& dir);
    // Always ends with '/'. Empty until set.
    const std::string& writablePath() const { return m_writablePath; }

private:
    std::string searchFor(const std::string& name) const;

    std::vector<std::string> m_searchPaths;
    // By resource name: its full path, or empty when no search path holds it.
    mutable std::unordered_map<std::string, std::string> m_lookups;
    std::string m_writablePath;
};

// The temporaries of replaceFileContents: PATH + this suffix + this many
// random letters and digits.
inline constexpr const char* kTemporarySuffix = ".tmp-";
inline constexpr std::size_t kTemporaryRandomChars = 6;

// Writes all of `size` bytes to `fd`, carrying on after interrupted and short
// writes. False, with errno set, when a write fails.
bool writeAll(int fd, const char* data, std::size_t size);

// The mode a plain open(..., 0644) gives under the process's umask.
mode_t plainFileMode();

// Replaces whatever is at `path` with a regular file holding `bytes`: they
// go to a new private temporary PATH.tmp-XXXXXX in the same directory
// (created with O_EXCL and O_NOFOLLOW, so nothing planted at a name is
// followed or truncated), which is synced, given plainFileMode() and renamed
// over `path`. A link at `path` is replaced, never written through; a FIFO is
// replaced, never opened. The directory is not synced: a caller that needs
// the rename itself durable syncs it. On failure `path` is as it was, the temporary is gone, and the result names
// the step that failed and why.
std::optional<std::string> replaceFileContents(const std::string& path, std::string_view bytes);

} // namespace engine
