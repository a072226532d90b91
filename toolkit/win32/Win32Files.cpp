// The real side of the system seam: the files the palette files read and write, by names in
// any script on the NT family (the wide-character functions) and in the system's code page on
// the 9x family.
#include "toolkit/win32/Win32System.h"

#include <fcntl.h>
#include <io.h>

namespace win32side {

namespace {

// A file handle of the system as a standard stream, which owns it from then on.
std::FILE* StreamOf(HANDLE file, bool write) {
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), (write ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
  if (fd == -1) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, write ? "wb" : "rb");
  if (!stream) _close(fd);
  return stream;
}

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD creation) {
  if (UnicodeSystem()) {
    static const auto createFile = SystemFunction<decltype(&CreateFileW)>("kernel32.dll", "CreateFileW");
    if (createFile) return createFile(Wide(path).data(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  return CreateFileA(ToAnsi(path).c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL Delete(const std::string& path) {
  if (UnicodeSystem()) {
    static const auto deleteFile = SystemFunction<decltype(&DeleteFileW)>("kernel32.dll", "DeleteFileW");
    if (deleteFile) return deleteFile(Wide(path).data());
  }
  return DeleteFileA(ToAnsi(path).c_str());
}

DWORD Attributes(const std::string& path) {
  if (UnicodeSystem()) {
    static const auto attributes = SystemFunction<decltype(&GetFileAttributesW)>("kernel32.dll", "GetFileAttributesW");
    if (attributes) return attributes(Wide(path).data());
  }
  return GetFileAttributesA(ToAnsi(path).c_str());
}

// What a system function that fills a buffer and answers the length it needs (or wrote) gives,
// ended by a null character; empty when it fails.
template <class Char, class Fill>
std::vector<Char> Filled(Fill fill) {
  std::vector<Char> buffer(MAX_PATH + 1, Char());
  DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length >= buffer.size()) {
    buffer.assign(length + 1, Char());
    length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
  }
  if (length == 0 || length >= buffer.size()) return {};
  buffer.resize(length + 1);
  return buffer;
}

BOOL MoveToFreeName(const std::string& from, const std::string& to) {
  if (UnicodeSystem()) {
    static const auto move = SystemFunction<decltype(&MoveFileW)>("kernel32.dll", "MoveFileW");
    if (move) return move(Wide(from).data(), Wide(to).data());
  }
  return MoveFileA(ToAnsi(from).c_str(), ToAnsi(to).c_str());
}

BOOL MoveReplacing(const std::string& from, const std::string& to) {
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (UnicodeSystem()) {
    static const auto move = SystemFunction<decltype(&MoveFileExW)>("kernel32.dll", "MoveFileExW");
    if (move) return move(Wide(from).data(), Wide(to).data(), flags);
  }
  return MoveFileExA(ToAnsi(from).c_str(), ToAnsi(to).c_str(), flags);
}

// The files a search begun by FindFirstFile finds, into `names` once it has ended as a search
// ends; a search that finds nothing is an empty folder.
template <class Data, class Next, class NameOf>
bool CollectFiles(HANDLE find, Data& data, Next next, NameOf nameOf, std::vector<std::string>& names) {
  if (find == INVALID_HANDLE_VALUE) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    names.clear();
    return true;
  }
  std::vector<std::string> found;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(nameOf(data.cFileName));
  } while (next(find, &data));
  const bool ended = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(find);
  if (ended) names = std::move(found);
  return ended;
}

}  // namespace

std::FILE* Win32System::OpenFileForReading(const std::string& path) {
  return StreamOf(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), false);
}

std::FILE* Win32System::CreateNewFile(const std::string& path, CreateFileStatus& status) {
  // CREATE_NEW: the system refuses a name that anything has, whoever owns it.
  const HANDLE file = Open(path, GENERIC_WRITE, 0, CREATE_NEW);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    status = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateFileStatus::Exists
                                                                          : CreateFileStatus::Failed;
    return nullptr;
  }
  std::FILE* stream = StreamOf(file, true);
  if (!stream) {
    Delete(path);  // made just now, by this call
    status = CreateFileStatus::Failed;
    return nullptr;
  }
  status = CreateFileStatus::Created;
  return stream;
}

std::FILE* Win32System::OpenFileForWriting(const std::string& path) {
  return StreamOf(Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS), true);
}

bool Win32System::RemoveFile(const std::string& path) { return Delete(path) != FALSE; }

ReplaceStatus Win32System::ReplaceFileWith(const std::string& from, const std::string& to) {
  // A read-only file is never replaced. Windows refuses the move itself, but not the moves by
  // which a save replaces a file on the 9x family, and Wine run by an administrator would
  // replace the file: the attribute is looked at first.
  const DWORD attributes = Attributes(to);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return ReplaceStatus::Failed;
  // The Windows 9x family has no atomic replace: its MoveFileEx only fails. The safe save then
  // moves the old file aside and the new one in (see palettefiles/SafeSave.cpp).
  if (PlatformId() == VER_PLATFORM_WIN32_WINDOWS) return ReplaceStatus::Unsupported;
  if (MoveReplacing(from, to)) {
    return ReplaceStatus::Replaced;
  }
  return GetLastError() == ERROR_CALL_NOT_IMPLEMENTED ? ReplaceStatus::Unsupported : ReplaceStatus::Failed;
}

MoveFileStatus Win32System::MoveFileToNewName(const std::string& from, const std::string& to) {
  // MoveFile never replaces an existing file, on either family.
  if (MoveToFreeName(from, to)) return MoveFileStatus::Moved;
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveFileStatus::Exists : MoveFileStatus::Failed;
}

PathKind Win32System::PathKindOf(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::File;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::File;
}

std::string Win32System::FullPathName(const std::string& path) {
  if (path.empty()) return path;
  if (UnicodeSystem()) {
    using FullPathW = DWORD(WINAPI*)(LPCWSTR, DWORD, LPWSTR, LPWSTR*);
    static const auto full = SystemFunction<FullPathW>("kernel32.dll", "GetFullPathNameW");
    if (full) {
      const WideText wide = Wide(path);
      const WideText result = Filled<wchar_t>([&](wchar_t* buffer, DWORD size) {
        return full(wide.data(), size, buffer, nullptr);
      });
      return result.empty() ? path : Utf8(result.data());
    }
  }
  const std::string ansi = ToAnsi(path);
  const std::vector<char> result = Filled<char>([&](char* buffer, DWORD size) {
    return GetFullPathNameA(ansi.c_str(), size, buffer, nullptr);
  });
  return result.empty() ? path : FromAnsi(result.data());
}

bool Win32System::ListFolder(const std::string& folder, std::vector<std::string>& names) {
  const std::string pattern = (folder.empty() ? std::string(".") : folder) + "\\*";
  if (UnicodeSystem()) {
    static const auto findFirst = SystemFunction<decltype(&FindFirstFileW)>("kernel32.dll", "FindFirstFileW");
    static const auto findNext = SystemFunction<decltype(&FindNextFileW)>("kernel32.dll", "FindNextFileW");
    if (findFirst && findNext) {
      WIN32_FIND_DATAW data;
      return CollectFiles(findFirst(Wide(pattern).data(), &data), data, findNext, Utf8, names);
    }
  }
  WIN32_FIND_DATAA data;
  return CollectFiles(FindFirstFileA(ToAnsi(pattern).c_str(), &data), data, FindNextFileA,
                      [](const char* name) { return FromAnsi(name); }, names);
}

}  // namespace win32side
