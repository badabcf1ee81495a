#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// The pages under a folder, subfolders of any depth included, as the list's own masks take them.
// Subfolders are followed through links only where the link's target lies inside the folder and has
// not been walked yet, so no link leads out of the folder or round a loop.
namespace search {

struct FolderPage {
  std::u16string path;      // the full path, as the folder was named
  std::u16string relative;  // below the folder, "/" between names
};

struct FolderPages {
  std::vector<FolderPage> pages;
  std::size_t unreadableFolders = 0;
};

// Stops early, with what was found so far, once `stop` is set.
FolderPages WalkFolder(const std::u16string& folder, const std::atomic<bool>& stop);

}  // namespace search
