// Resource lookup through the search paths and the writable directory.
#include "engine/base/FileUtils.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::FileStamp;
using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = m_temp.path();
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "first" / "images");
        fs::create_directories(root / "second" / "images");
        std::ofstream(root / "first" / "images" / "both.png") << "first";
        std::ofstream(root / "second" / "images" / "both.png") << "second";
        std::ofstream(root / "second" / "only-second.txt") << "2";
        files.setSearchPaths({(root / "first").string(), (root / "second").string()});
    }
    const runner::TempDir m_temp{"grubble-files"};
    fs::path root;
    FileUtils files; // its own, not the process-wide one
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    struct Case {
        std::string name;
        std::string path; // empty: not found
    };
    const Case cases[] = {
        {"images/both.png", (root / "first" / "images" / "both.png").string()},
        {"only-second.txt", (root / "second" / "only-second.txt").string()},
        {"missing.png", ""},
        {"images", ""}, // a folder is no file
        {"", ""},
        {(root / "second" / "only-second.txt").string(), (root / "second" / "only-second.txt").string()},
        {(root / "nowhere.txt").string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.path);
        EXPECT_EQ(files.isFileExist(c.name), !c.path.empty());
    }
    EXPECT_EQ(files.readFile("images/both.png"), std::optional<std::string>("first"));
    EXPECT_EQ(files.readFile("missing.png"), std::nullopt);
}

// A name is looked up once while the search paths stay, and anew when they
// change; an absolute name (a file the game may write) is looked at each time.
TEST_F(FileUtilsTest, LookupsFollowTheSearchPathsAndAbsoluteNamesTheDisk) {
    const std::string first = (root / "first" / "images" / "both.png").string();
    const std::string second = (root / "second" / "images" / "both.png").string();
    EXPECT_EQ(files.fullPathForFilename("images/both.png"), first);
    files.setSearchPaths({(root / "second").string()});
    EXPECT_EQ(files.fullPathForFilename("images/both.png"), second);
    EXPECT_EQ(files.readFile("images/both.png"), std::optional<std::string>("second"));
    EXPECT_EQ(files.fullPathForFilename("later.txt"), "");
    std::ofstream(root / "second" / "later.txt") << "new";
    files.setSearchPaths({(root / "first").string(), (root / "second").string()});
    EXPECT_EQ(files.fullPathForFilename("later.txt"), (root / "second" / "later.txt").string());

    const std::string absolute = (root / "written.txt").string();
    EXPECT_EQ(files.fullPathForFilename(absolute), "");
    std::ofstream(absolute) << "now";
    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files.readFile(absolute), std::optional<std::string>("now"));
    fs::remove(absolute);
    EXPECT_EQ(files.readFile(absolute), std::nullopt);
}

// A stamp tells a file unchanged without reading it only when the file had
// settled before: one written just now may change again within the clock's
// tick, as its rewrite here (same size) may well do.
TEST_F(FileUtilsTest, StampsOfSettledFilesOnlyVouchForTheirContent) {
    FileStamp read;
    files.setSearchPaths({GRUBBLESTOMPS_TEST_RESOURCES});
    ASSERT_TRUE(files.readFile("image-sizes.tsv", &read));
    const std::optional<FileStamp> shipped = files.stampOf("image-sizes.tsv");
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->settled);
    EXPECT_TRUE(shipped->sameAs(read));
    EXPECT_FALSE(files.stampOf("missing.png"));

    // A copy is another file.
    fs::copy_file(fs::path(GRUBBLESTOMPS_TEST_RESOURCES) / "image-sizes.tsv", root / "image-sizes.tsv");
    files.setSearchPaths({root.string()});
    const std::optional<FileStamp> copy = files.stampOf("image-sizes.tsv");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->sameAs(*shipped));
    EXPECT_FALSE(copy->settled);

    std::ofstream(root / "fresh.txt") << "one";
    FileStamp fresh;
    EXPECT_EQ(files.readFile("fresh.txt", &fresh), std::optional<std::string>("one"));
    EXPECT_FALSE(fresh.settled);
    std::ofstream(root / "fresh.txt") << "two";
    EXPECT_EQ(files.readFile("fresh.txt"), std::optional<std::string>("two"));
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedAndEndsWithASeparator) {
    EXPECT_EQ(files.writablePath(), "");
    const fs::path nested = root / "data" / "deeper";
    ASSERT_TRUE(files.setWritablePath(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(files.writablePath(), nested.string() + "/");
    ASSERT_TRUE(files.setWritablePath(nested.string() + "/"));
    EXPECT_EQ(files.writablePath(), nested.string() + "/");

    // A file where the directory should be: refused, the old one kept.
    std::ofstream(root / "blocker") << "x";
    EXPECT_FALSE(files.setWritablePath((root / "blocker").string()));
    EXPECT_FALSE(files.setWritablePath(""));
    EXPECT_EQ(files.writablePath(), nested.string() + "/");
}

} // namespace
