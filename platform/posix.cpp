/*
 * Implements the platform layer on Linux: a core file system that expands paths, tells folders
 * apart and lists file names, and free functions for arguments, environment, output, files, stamps
 * and folder listings. Paths arrive as UTF-16 and are encoded to bytes just before each system
 * call, and names coming back are decoded the same way. Path checks such as Directory,
 * OpenRegularFile and StampOf turn away a path holding a NUL unit, which a C call would cut short.
 * Both listings read raw entries through FolderHandle and ForEachEntry, and use LeadsToDirectory
 * to resolve links and untyped entries.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/encoding.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The C library's message for an errno value, returned by Expand when getcwd fails.
std::u16string ErrorText(int error) { return core::DecodeLossless(std::strerror(error)); }

bool CountsAsMissing(int error) {
  // Only these errors make Directory answer Missing; any other, such as EACCES, makes it
  // Unexaminable.
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
}

FileOpening OpeningFailure(int error) {
  // Only permission errors are Denied; any other errno, I/O errors included, is Missing.
  return error == EACCES || error == EPERM ? FileOpening::Denied : FileOpening::Missing;
}

// Entries are read straight from the kernel into one large buffer, many thousands per call.
constexpr std::size_t kDirectoryBufferBytes = 1 << 20;

// A link, or an entry whose type the file system does not report, is a directory when what it
// leads to is one.
bool LeadsToDirectory(int directoryFd, const dirent64& entry) {
  // A known type other than a link answers false without a call, and so does DT_DIR, so callers
  // test DT_DIR first. fstatat then follows the link relative to the open folder, and a broken
  // link counts as no folder.
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat status {};
  return fstatat(directoryFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// What the path names, a final link not followed; anything unreadable counts as Other.
core::PosixEntry EntryAt(const std::u16string& path) {
  using Kind = core::PosixEntry::Kind;
  // Expand hands this to core::PosixFullPath to look at each path; a path with a NUL unit could
  // not reach lstat intact, so it is Other.
  if (path.find(u'\0') != std::u16string::npos) return {Kind::Other, {}};
  const std::string bytes = core::EncodeLossless(path);
  struct stat status {};
  if (lstat(bytes.c_str(), &status) != 0) return {Kind::Other, {}};
  if (S_ISDIR(status.st_mode)) return {Kind::Directory, {}};
  if (!S_ISLNK(status.st_mode)) return {Kind::Other, {}};
  // readlink writes no terminating NUL, so the string is cut to the count it returns.
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlink(bytes.c_str(), target.data(), target.size());
  if (length <= 0) return {Kind::Other, {}};
  target.resize(static_cast<std::size_t>(length));
  return {Kind::Link, core::DecodeLossless(target)};
}

// Owns one folder descriptor and closes it once, which is why copying is deleted; a failed open
// leaves Fd() negative for callers to check.
class FolderHandle {
 public:
  explicit FolderHandle(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~FolderHandle() {
    if (fd_ >= 0) close(fd_);
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Calls `visit(folder descriptor, entry)` for each entry of an open folder, "." and ".." included.
template <typename Visit>
void ForEachEntry(const FolderHandle& directory, Visit visit) {
  const std::unique_ptr<char[]> buffer(new char[kDirectoryBufferBytes]);
  ssize_t filled = 0;
  // getdents64 gives the bytes filled, 0 at the end and -1 on error, and an error also ends the
  // listing. Each record's d_reclen steps to the next: records of 24 and 32 bytes sit at offsets 0
  // and 24, and 56 ends the batch.
  while ((filled = getdents64(directory.Fd(), buffer.get(), kDirectoryBufferBytes)) > 0) {
    for (ssize_t offset = 0; offset < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
      offset += entry->d_reclen;
      visit(directory.Fd(), *entry);
    }
  }
}

class PosixFileSystem final : public core::FileSystem {
 public:
  core::PathStyle Style() const override { return core::PathStyle::Posix; }

  std::size_t PosixPathMax() const override { return PATH_MAX; }

  core::ExpandedPath Expand(std::u16string_view folder) const override {
    if (folder.empty() || folder.starts_with(u'/')) {
      return {core::PosixFullPath({}, folder, EntryAt), {}};
    }
    // An empty or absolute folder skips getcwd. With a null buffer getcwd allocates the path,
    // which the unique_ptr frees; ENOENT means the working folder was removed, and that is
    // reported through the third member without error text.
    std::unique_ptr<char, decltype(&std::free)> current(getcwd(nullptr, 0), &std::free);
    if (!current && errno == ENOENT) return {{}, {}, true};
    if (!current) return {{}, ErrorText(errno)};
    return {core::PosixFullPath(core::DecodeLossless(current.get()), folder, EntryAt), {}};
  }

  core::DirectoryState Directory(std::u16string_view path) const override {
    if (path.find(u'\0') != std::u16string_view::npos) return core::DirectoryState::Missing;
    struct stat status {};
    // stat follows links, so a link to a folder is Present and an existing entry of any other kind
    // is Missing.
    if (stat(core::EncodeLossless(path).c_str(), &status) != 0) {
      return CountsAsMissing(errno) ? core::DirectoryState::Missing
                                    : core::DirectoryState::Unexaminable;
    }
    return S_ISDIR(status.st_mode) ? core::DirectoryState::Present : core::DirectoryState::Missing;
  }

  // Only an entry that is not DT_DIR and passes the masks pays for LeadsToDirectory, which drops
  // links to folders and untyped folders, so '.' and '..' never pass; a folder that cannot be
  // opened adds nothing.
  void ReadFileNames(std::u16string_view folder, const core::MaskSet& masks,
                     core::NameList& names) const override {
    const FolderHandle directory(core::EncodeLossless(folder));
    if (directory.Fd() < 0) return;
    ForEachEntry(directory, [&](int fd, const dirent64& entry) {
      if (entry.d_type == DT_DIR) return;
      const std::string_view name = entry.d_name;
      if (masks.Accepts(name) && !LeadsToDirectory(fd, entry)) names.Add(name);
    });
  }
};

}  // namespace

const core::FileSystem& FileSystem() {
  // Built on the first call and shared afterwards; C++ makes that construction thread-safe.
  static const PosixFileSystem fileSystem;
  return fileSystem;
}

std::vector<std::u16string> Arguments(int argc, char** argv) {
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(core::DecodeLossless(argv[i]));
  return arguments;
}

std::optional<std::u16string> EnvironmentVariable(std::u16string_view name) {
  const char* value = std::getenv(core::EncodeLossless(name).c_str());
  if (value == nullptr) return std::nullopt;
  return core::DecodeLossless(value);
}

std::string ToolkitArgument(std::u16string_view argument) { return core::EncodeLossless(argument); }

bool WriteStandardOutput(std::u16string_view text) {
  const std::string bytes = core::EncodeLossless(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

std::u16string ExecutablePath() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return core::DecodeLossless(buffer);
}

std::uintptr_t OffsetInExecutable(const void* address) {
  Dl_info info{};
  // dli_fbase is the load base of the object holding the address, so 0x7f0000001234 in one loaded
  // at 0x7f0000000000 gives 0x1234. Null, or an address in no loaded object, gives 0.
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(address) -
         reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

bool RunningAsRoot() { return geteuid() == 0; }

// The file is examined before it is opened, and opened without waiting (a FIFO would wait for a
// writer), then examined again in case it was swapped in between.
OpenedFile OpenRegularFile(const std::u16string& path) {
  if (path.find(u'\0') != std::u16string::npos) return {FileOpening::Missing, -1};
  const std::string bytes = core::EncodeLossless(path);
  struct stat status {};
  // stat follows links, so a link to a regular file passes; on failure the errno picks Denied or
  // Missing.
  if (stat(bytes.c_str(), &status) != 0) return {OpeningFailure(errno), -1};
  if (S_ISDIR(status.st_mode)) return {FileOpening::Folder, -1};
  if (!S_ISREG(status.st_mode)) return {FileOpening::NotRegular, -1};
  // O_NOCTTY keeps a terminal from becoming this process's controlling terminal.
  const int descriptor = open(bytes.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return {OpeningFailure(errno), -1};
  // A refused descriptor is closed here, so the caller owns one only with Opened.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return {FileOpening::NotRegular, -1};
  }
  return {FileOpening::Opened, descriptor};
}

bool IsRegularFile(const std::u16string& path) {
  struct stat status {};
  return path.find(u'\0') == std::u16string::npos &&
         stat(core::EncodeLossless(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::u16string> FinalPath(const std::u16string& path) {
  if (path.find(u'\0') != std::u16string::npos) return std::nullopt;
  // realpath with a null buffer allocates the absolute path with links, '.' and '..' resolved, and
  // fails when any part is missing.
  const std::unique_ptr<char, decltype(&free)> resolved(
      realpath(core::EncodeLossless(path).c_str(), nullptr), &free);
  if (!resolved) return std::nullopt;
  return core::DecodeLossless(resolved.get());
}

// Nothing for a path with a NUL or a folder that cannot be opened. Unlike ReadFileNames, folders
// are kept whatever the masks, and a link to a folder or an untyped folder counts as one; only
// other entries meet the masks.
std::optional<FolderEntries> ReadFolderEntries(const std::u16string& folder,
                                               const core::MaskSet& masks) {
  FolderEntries entries;
  if (folder.find(u'\0') != std::u16string::npos) return std::nullopt;
  const FolderHandle directory(core::EncodeLossless(folder));
  if (directory.Fd() < 0) return std::nullopt;
  ForEachEntry(directory, [&](int fd, const dirent64& entry) {
    const std::string_view name = entry.d_name;
    if (name == "." || name == "..") return;
    if (entry.d_type == DT_DIR || LeadsToDirectory(fd, entry)) {
      entries.folders.push_back(core::DecodeLossless(name));
    } else if (masks.Accepts(name)) {
      entries.files.push_back(core::DecodeLossless(name));
    }
  });
  return entries;
}

std::optional<FileStamp> StampOf(const std::u16string& path) {
  struct stat status {};
  if (path.find(u'\0') != std::u16string::npos ||
      stat(core::EncodeLossless(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  // Follows links, and only a regular file gets a stamp, its time in nanoseconds: tv_sec 2 and
  // tv_nsec 5 give 2000000005.
  return FileStamp{
      static_cast<std::uint64_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::optional<std::string> ReadFileStart(const std::u16string& path, std::size_t limit) {
  const OpenedFile file = OpenRegularFile(path);
  if (file.result != FileOpening::Opened) return std::nullopt;
  std::string bytes;
  std::array<char, 64 * 1024> piece;
  ssize_t count = 0;
  // Each read asks for at most 64 KiB and no more than the limit leaves, so a limit of 100000
  // reads 65536, then 34464. A negative count makes the result nothing; the descriptor is closed
  // either way.
  while (bytes.size() < limit && (count = read(file.descriptor, piece.data(),
                                               std::min(piece.size(), limit - bytes.size()))) > 0) {
    bytes.append(piece.data(), static_cast<std::size_t>(count));
  }
  close(file.descriptor);
  if (count < 0) return std::nullopt;
  return bytes;
}

std::filesystem::path NativePath(const std::u16string& path) {
  return std::filesystem::path(core::EncodeLossless(path));
}

// glibc gives unused heap memory back to the system; 0 keeps no spare room at the heap's top.
void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace platform
