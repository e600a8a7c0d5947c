#include "engine/base/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr std::size_t kMostLookupsKept = 4096;
// How long before a stamp a file must have last changed for the stamp to be
// settled: far more than any file system's clock tick.
constexpr time_t kSettledSeconds = 2;

FileStamp stampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    timespec now{};
    stamp.settled = ::clock_gettime(CLOCK_REALTIME, &now) == 0 && info.st_ctim.tv_sec + kSettledSeconds < now.tv_sec;
    return stamp;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool FileStamp::sameAs(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && sameTime(modified, other.modified) &&
           sameTime(changed, other.changed);
}

FileUtils& FileUtils::shared() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    m_searchPaths = std::move(paths);
    m_lookups.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') {
        std::error_code ec;
        return fs::is_regular_file(name, ec) ? name : std::string();
    }
    auto found = m_lookups.find(name);
    if (found == m_lookups.end()) {
        // The game names a few hundred files; names from elsewhere (a damaged
        // particle file's texture, say) must not grow it without end.
        if (m_lookups.size() >= kMostLookupsKept) m_lookups.clear();
        found = m_lookups.emplace(name, searchFor(name)).first;
    }
    return found->second;
}

std::string FileUtils::searchFor(const std::string& name) const {
    std::error_code ec;
    for (const auto& dir : m_searchPaths) {
        fs::path candidate = fs::path(dir) / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::optional<FileStamp> FileUtils::stampOf(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return stampFrom(info);
}

std::optional<std::string> FileUtils::readFile(const std::string& name, FileStamp* stamp) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    // Plain reads into a string sized from the file: plists are read each
    // time an effect is made.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (stamp) *stamp = regular ? stampFrom(info) : FileStamp{};
    // A byte of room past the size seen: a regular file's read that comes
    // short of the room has reached its end, so one read is enough.
    std::string contents(regular ? static_cast<std::size_t>(info.st_size) + 1 : 4096, '\0');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(fd, contents.data() + filled, contents.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
        if (n == 0 || (regular && filled < contents.size())) break;
        // It grew meanwhile (or is no regular file): read on to its end.
        if (filled == contents.size()) contents.resize(contents.size() * 2);
    }
    ::close(fd);
    contents.resize(filled);
    return contents;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
    m_writablePath = dir;
    if (m_writablePath.back() != '/') m_writablePath.push_back('/');
    return true;
}

namespace {

std::string errnoText(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// A new name each call, from the system's random source (never the game's,
// whose seeded draws must stay as they are).
std::string temporaryName(const std::string& path) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = path + kTemporarySuffix;
    for (std::size_t i = 0; i < kTemporaryRandomChars; ++i)
        name.push_back(kChars[arc4random_uniform(sizeof kChars - 1)]);
    return name;
}

} // namespace

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

mode_t plainFileMode() {
    static const mode_t mode = [] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0644 & ~mask);
    }();
    return mode;
}

std::optional<std::string> replaceFileContents(const std::string& path, std::string_view bytes) {
    // Private until it is complete; a name taken meanwhile is passed over.
    constexpr int kNameAttempts = 100;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const std::string folder = fs::path(path).parent_path().string();
        return errnoText("create a temporary file in", folder.empty() ? std::string(".") : folder);
    }
    std::optional<std::string> failure;
    if (::fchmod(fd, plainFileMode()) != 0)
        failure = errnoText("chmod", temporary);
    else if (!writeAll(fd, bytes.data(), bytes.size()))
        failure = errnoText("write", temporary);
    else if (::fsync(fd) != 0)
        failure = errnoText("fsync", temporary);
    if (::close(fd) != 0 && !failure) failure = errnoText("close", temporary);
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errnoText("rename to", path);
    if (failure) ::unlink(temporary.c_str());
    return failure;
}

} // namespace engine
