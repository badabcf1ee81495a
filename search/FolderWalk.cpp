/*
 * Lists the pages under a folder using its own stack of folders still to read instead of
 * recursion, so deep trees cost no call stack. Each readable folder's files become pages with a
 * full and a relative path. Each subfolder is resolved to its final path and walked only when that
 * lies below the root's and has not been walked. Folders that cannot be read or resolved are
 * counted and passed over.
 */
#include "search/FolderWalk.h"

#include <optional>
#include <set>
#include <utility>

#include "core/names.h"
#include "core/paths.h"
#include "platform/platform.h"

namespace search {
namespace {

struct PendingFolder {
  std::u16string path;
  std::u16string relative;  // empty for the folder itself, else ending in "/"
};

}  // namespace

FolderPages WalkFolder(const std::u16string& folder, const std::atomic<bool>& stop) {
  FolderPages found;
  const std::optional<std::u16string> root = platform::FinalPath(folder);
  // When the folder itself cannot be resolved, nothing is found and no folder is counted as
  // unreadable.
  if (!root) return found;
  const core::MaskSet masks(core::kHtmlPattern);
  // Seeded with the root so that a link back to the folder itself is never walked twice.
  std::set<std::u16string> walked{*root};
  std::vector<PendingFolder> pending{{folder, {}}};
  while (!pending.empty() && !stop) {
    // Taking from the back makes the walk depth-first, so pages are not grouped by depth.
    const PendingFolder current = std::move(pending.back());
    pending.pop_back();
    std::optional<platform::FolderEntries> entries =
        platform::ReadFolderEntries(current.path, masks);
    if (!entries) {
      ++found.unreadableFolders;
      continue;
    }
    for (const std::u16string& name : entries->files) {
      found.pages.push_back(
          {core::JoinPath(platform::kPathStyle, current.path, name), current.relative + name});
    }
    for (const std::u16string& name : entries->folders) {
      std::u16string path = core::JoinPath(platform::kPathStyle, current.path, name);
      const std::optional<std::u16string> target = platform::FinalPath(path);
      if (!target) {
        ++found.unreadableFolders;
      } else if (core::PartBelow(platform::kPathStyle, *root, *target) &&
                 walked.insert(*target).second) {
        pending.push_back({std::move(path), current.relative + name + u'/'});
      }
    }
  }
  return found;
}

}  // namespace search
