/*
 * Implements the platform layer with wide-character Win32 calls. Paths stay UTF-16 and reach the
 * system through Wide, which reinterprets char16_t as wchar_t; only output to a file or pipe and
 * ToolkitArgument produce narrow bytes. Win32FileSystem serves core with path expansion, folder
 * checks and file-name listing, and the free functions cover arguments, environment, output,
 * files, stamps, listings and message boxes. Calls whose result length is not known ahead grow
 * their buffer and call again until the text fits.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <memory>

#include "core/command_line.h"
#include "core/encoding.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Wide, FromWide and NativePath rely on this to reinterpret or copy units unchanged.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows strings are UTF-16");

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// The system's own text for an error code.
std::u16string ErrorText(DWORD code) {
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its pointer
  // through &buffer, and LocalFree frees it; a code with no message gives empty text.
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text = length ? FromWide(buffer, length) : std::u16string();
  LocalFree(buffer);
  return text;
}

// The errors for which a path that cannot be examined counts as missing; any other error (access
// denied, for one) lets the path pass as a directory.
bool CountsAsMissing(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return true;
    default:
      return false;
  }
}

// A link counts only when its target opens.
bool LinkTargetOpens(const std::u16string& path) {
  // Without FILE_FLAG_OPEN_REPARSE_POINT, CreateFileW follows the link, and
  // FILE_FLAG_BACKUP_SEMANTICS lets it open a folder. The handle is closed at once.
  const HANDLE target =
      CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  CloseHandle(target);
  return true;
}

// A file that is neither a directory nor a device by its attributes.
bool HasFileAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

class Win32FileSystem final : public core::FileSystem {
 public:
  core::PathStyle Style() const override { return core::PathStyle::Windows; }

  std::size_t PosixPathMax() const override { return 0; }

  core::ExpandedPath Expand(std::u16string_view folder) const override {
    const std::u16string path(folder);
    std::u16string full(MAX_PATH, u'\0');
    for (;;) {
      // Cleared first, since the error is read even after a successful call; a leftover
      // ERROR_FILE_NOT_FOUND is not taken as a failure.
      SetLastError(ERROR_SUCCESS);
      const DWORD length = GetFullPathNameW(Wide(path), static_cast<DWORD>(full.size()),
                                            reinterpret_cast<wchar_t*>(full.data()), nullptr);
      const DWORD error = GetLastError();
      // GetFullPathNameW returns the length without the terminator when it fits, and the size
      // needed with it when not: a 300-unit path against 260 units returns 301, then 300 on the
      // retry. A failure returns 0, ending with empty text and the error's message.
      if (length < full.size()) {
        full.resize(length);
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
          return {full, ErrorText(error)};
        return {full, {}};
      }
      full.resize(length);
    }
  }

  core::DirectoryState Directory(std::u16string_view path) const override {
    const std::u16string text(path);
    const DWORD attributes = GetFileAttributesW(Wide(text));
    // A failed lookup goes through CountsAsMissing; access denied, for one, is Unexaminable.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return CountsAsMissing(GetLastError()) ? core::DirectoryState::Missing
                                             : core::DirectoryState::Unexaminable;
    }
    // The attributes describe the link itself, so its target must open: a link to a removed folder
    // is Missing, though it carries the directory attribute.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !LinkTargetOpens(text)) {
      return core::DirectoryState::Missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? core::DirectoryState::Present
                                                   : core::DirectoryState::Missing;
  }

  void ReadFileNames(std::u16string_view folder, const core::MaskSet& masks,
                     core::NameList& names) const override {
    // Lists through the pattern folder\*. Folders, '.' and '..' among them, are skipped before the
    // masks, and a folder that cannot be listed adds nothing.
    const std::u16string pattern = core::JoinPath(core::PathStyle::Windows, folder, u"*");
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(Wide(pattern), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      // The view ends at cFileName's terminator and is used before FindNextFileW overwrites entry.
      const std::u16string_view name(reinterpret_cast<const char16_t*>(entry.cFileName));
      if (masks.Accepts(name)) names.Add(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
};

// Text goes to a console as UTF-16 and to a file or pipe as UTF-8.
bool WriteTo(HANDLE output, std::u16string_view text) {
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode succeeds only on a console, which takes UTF-16 units; any other handle gets
  // UTF-8 bytes. Either way, everything must be written for true.
  if (GetConsoleMode(output, &mode)) {
    const std::u16string wide(text);
    return WriteConsoleW(output, Wide(wide), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
  }
  const std::string bytes = core::EncodeLossless(text);
  return WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace

const core::FileSystem& FileSystem() {
  static const Win32FileSystem fileSystem;
  return fileSystem;
}

std::vector<std::u16string> Arguments(int, char**) {
  // argv is ignored; the wide command line from GetCommandLineW is split instead.
  return core::SplitWindowsCommandLine(reinterpret_cast<const char16_t*>(GetCommandLineW()));
}

std::optional<std::u16string> EnvironmentVariable(std::u16string_view name) {
  const std::u16string key(name);
  std::u16string value(64, u'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(
        Wide(key), reinterpret_cast<wchar_t*>(value.data()), static_cast<DWORD>(value.size()));
    // A set but empty variable also returns 0, so the last error, cleared before the call, tells
    // it from an unset one. The length excludes the terminator when the value fits and includes it
    // when not: a 100-unit value against 64 returns 101, then 100.
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < value.size()) return value.substr(0, length);
    value.resize(length);
  }
}

std::string ToolkitArgument(std::u16string_view argument) {
  const std::u16string text(argument);
  // With -1 the input ends at its NUL, and the size includes the terminator, which the resize
  // removes; a failed conversion gives size 0 and so an empty string. Characters outside the ANSI
  // code page become its default character.
  const int size = WideCharToMultiByte(CP_ACP, 0, Wide(text), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, Wide(text), -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

// A program started from a console without a redirection has no standard output of its own; it
// writes to that console.
bool WriteStandardOutput(std::u16string_view text) {
  const HANDLE inherited = GetStdHandle(STD_OUTPUT_HANDLE);
  // GetStdHandle gives null or INVALID_HANDLE_VALUE when there is no output; the program then
  // attaches to its parent's console and writes to that console's screen buffer, CONOUT$.
  if (inherited != nullptr && inherited != INVALID_HANDLE_VALUE) return WriteTo(inherited, text);
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteTo(console, text);
  CloseHandle(console);
  return written;
}

std::u16string ExecutablePath() {
  std::u16string path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit returns the buffer size, so the buffer doubles: 260, 520, 1040
    // units. 0 means failure.
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

std::uintptr_t OffsetInExecutable(const void* address) {
  HMODULE module = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  // FROM_ADDRESS treats the address as a place inside a module, and UNCHANGED_REFCOUNT leaves that
  // module's load count alone. Only the program's own module passes: 0x140001234 in a program
  // loaded at 0x140000000 gives 0x1234, while null or an address in a DLL gives 0.
  if (address == nullptr || !GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module) ||
      module != GetModuleHandleW(nullptr)) {
    return 0;
  }
  return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
}

// Administrators run the browser engine's sandbox on Windows without trouble.
bool RunningAsRoot() { return false; }

// Pipes and devices are refused by their attributes before anything is opened, and by the opened
// handle's type in case the path was swapped in between.
OpenedFile OpenRegularFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Access denied is Denied; any other failure is Missing.
    return {GetLastError() == ERROR_ACCESS_DENIED ? FileOpening::Denied : FileOpening::Missing, -1};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {FileOpening::Folder, -1};
  if (!HasFileAttributes(attributes)) return {FileOpening::NotRegular, -1};
  const HANDLE file =
      CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return {GetLastError() == ERROR_ACCESS_DENIED ? FileOpening::Denied : FileOpening::Missing, -1};
  }
  // Only FILE_TYPE_DISK passes, which refuses pipes and character devices such as consoles.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return {FileOpening::NotRegular, -1};
  }
  // The CRT descriptor takes over the handle, and closing the descriptor closes the handle;
  // CloseHandle is still needed only when this call fails.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY);
  if (descriptor < 0) {
    CloseHandle(file);
    return {FileOpening::Missing, -1};
  }
  return {FileOpening::Opened, descriptor};
}

bool IsRegularFile(const std::u16string& path) {
  // Decided by attributes alone: no link is opened, and a failed lookup is not regular.
  return HasFileAttributes(GetFileAttributesW(Wide(path)));
}

// Opened without access rights, as a folder may be too; the handle's name is the final one.
std::optional<std::u16string> FinalPath(const std::u16string& path) {
  const HANDLE file =
      CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::u16string final(MAX_PATH, u'\0');
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(file, reinterpret_cast<wchar_t*>(final.data()),
                                       static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    // The length excludes the terminator when the name fits and includes it when not, so the
    // buffer grows to it and the call repeats; 0 on failure ends the loop and gives nothing.
    if (length < final.size()) break;
    final.resize(length);
  }
  CloseHandle(file);
  if (length == 0) return std::nullopt;
  final.resize(length);
  // The name comes in its long form, "\\?\C:\..." or "\\?\UNC\server\...".
  if (final.starts_with(u"\\\\?\\UNC\\")) return u"\\\\" + final.substr(8);
  if (final.starts_with(u"\\\\?\\")) return final.substr(4);
  return final;
}

// Nothing when the folder cannot be listed. Unlike ReadFileNames, folders are kept whatever the
// masks, and a link to a folder counts by its attribute with no check of its target; only other
// entries meet the masks.
std::optional<FolderEntries> ReadFolderEntries(const std::u16string& folder,
                                               const core::MaskSet& masks) {
  FolderEntries entries;
  const std::u16string pattern = core::JoinPath(core::PathStyle::Windows, folder, u"*");
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(Wide(pattern), &entry);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  do {
    const std::u16string name(reinterpret_cast<const char16_t*>(entry.cFileName));
    if (name == u"." || name == u"..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      entries.folders.push_back(name);
    } else if (masks.Accepts(name)) {
      entries.files.push_back(name);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return entries;
}

std::optional<FileStamp> StampOf(const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data) ||
      !HasFileAttributes(data.dwFileAttributes)) {
    return std::nullopt;
  }
  // Each value joins two 32-bit halves, so high 1 and low 5 give 4294967301. The time is a
  // FILETIME, in 100-nanosecond steps since 1601, not the nanoseconds the POSIX stamp holds.
  const auto join = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  return FileStamp{join(data.nFileSizeHigh, data.nFileSizeLow),
                   static_cast<std::int64_t>(join(data.ftLastWriteTime.dwHighDateTime,
                                                  data.ftLastWriteTime.dwLowDateTime))};
}

std::optional<std::string> ReadFileStart(const std::u16string& path, std::size_t limit) {
  const OpenedFile file = OpenRegularFile(path);
  if (file.result != FileOpening::Opened) return std::nullopt;
  std::string bytes;
  std::array<char, 64 * 1024> piece;
  int count = 0;
  // _read takes an unsigned count and returns int, both ample for a 64 KiB piece; _close also
  // closes the handle underneath.
  while (bytes.size() < limit &&
         (count = _read(file.descriptor, piece.data(),
                        static_cast<unsigned>(std::min(piece.size(), limit - bytes.size())))) > 0) {
    bytes.append(piece.data(), static_cast<std::size_t>(count));
  }
  _close(file.descriptor);
  if (count < 0) return std::nullopt;
  return bytes;
}

std::filesystem::path NativePath(const std::u16string& path) {
  return std::filesystem::path(std::wstring(path.begin(), path.end()));
}

// HeapCompact coalesces the free blocks of the process heap.
void ReturnFreeMemory() { HeapCompact(GetProcessHeap(), 0); }

void ShowErrorBox(std::uintptr_t owner, const std::u16string& caption, const std::u16string& text) {
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof box;
  box.hwndOwner = reinterpret_cast<HWND>(owner);
  box.lpszText = Wide(text);
  box.lpszCaption = Wide(caption);
  // With an owner window, the box is modal to the application and owned by that window; with 0 it
  // has no owner and is task-modal, disabling this thread's top-level windows. MessageBoxIndirectW
  // returns only when the box is closed.
  box.dwStyle = MB_OK | MB_ICONERROR | (owner ? MB_APPLMODAL : MB_TASKMODAL);
  MessageBoxIndirectW(&box);
}

void ShowFatalBox(const std::u16string& caption, const std::u16string& text) {
  // Needs no window, and MB_TASKMODAL still disables this thread's top-level windows while the box
  // shows.
  MessageBoxW(nullptr, Wide(text), Wide(caption), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void OpenDocument(const std::u16string& path) {
  // The 'open' verb starts the program associated with the document's type.
  ShellExecuteW(nullptr, L"open", Wide(path), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
