// The calls a folder's search walks and reads pages with, on real files of either system.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Hands paths to the platform calls as UTF-16, the form they take.
std::u16string Native(const fs::path& path) { return path.u16string(); }

class FolderPages : public testing::Test {
 protected:
  void SetUp() override {
    // The steady clock's count makes the folder name differ between runs, so leftovers from an
    // earlier run never collide with this one.
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = fs::temp_directory_path() / ("vellumine-pages-" + std::to_string(tick));
    fs::create_directories(folder_ / "sub");
    // Ten known bytes give the stamp's size and the cut reads below a length to check against.
    std::ofstream(folder_ / "a.html", std::ios::binary) << "0123456789";
    // A name starting with a dot is still expected among the entries; notes.txt matches neither
    // mask and must be left out.
    std::ofstream(folder_ / ".hidden.htm", std::ios::binary) << "x";
    std::ofstream(folder_ / "notes.txt", std::ios::binary) << "x";
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder_, ignored);
  }
  std::u16string At(const char* name) const { return Native(folder_ / name); }

  fs::path folder_;
};

TEST_F(FolderPages, EntriesAreSubfoldersAndTheFilesTheMasksTake) {
  std::optional<platform::FolderEntries> entries =
      platform::ReadFolderEntries(Native(folder_), core::MaskSet(u"*.html *.htm"));
  ASSERT_TRUE(entries);
  // Folder order is not fixed, so files are sorted before comparing.
  std::sort(entries->files.begin(), entries->files.end());
  EXPECT_EQ(entries->folders, std::vector<std::u16string>{u"sub"});
  EXPECT_EQ(entries->files, (std::vector<std::u16string>{u".hidden.htm", u"a.html"}));
  // A missing folder yields no value at all rather than empty lists.
  EXPECT_FALSE(platform::ReadFolderEntries(At("missing"), core::MaskSet(u"*.html")));
}

TEST_F(FolderPages, StampsAndStartsAreOfRegularFilesOnly) {
  const std::optional<platform::FileStamp> stamp = platform::StampOf(At("a.html"));
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 10U);
  EXPECT_FALSE(platform::StampOf(At("sub")));
  EXPECT_FALSE(platform::StampOf(At("missing")));
  // At most the asked number of bytes comes back: 4 of the ten gives "0123", and 100 gives all
  // ten; a folder or a missing path gives no value.
  EXPECT_EQ(platform::ReadFileStart(At("a.html"), 4), "0123");
  EXPECT_EQ(platform::ReadFileStart(At("a.html"), 100), "0123456789");
  EXPECT_FALSE(platform::ReadFileStart(At("sub"), 4));
  EXPECT_FALSE(platform::ReadFileStart(At("missing"), 4));
}

}  // namespace
