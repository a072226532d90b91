// The real side of the system seam: the files the palette files read and write.
#include "toolkit/win32/Win32System.h"

#include <fcntl.h>
#include <io.h>

namespace win32side {

// A file handle of the system as a standard stream, which owns it from then on.
static std::FILE* StreamOf(HANDLE file, bool write) {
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

std::FILE* Win32System::OpenFileForReading(const std::string& path) {
  return StreamOf(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  false);
}

std::FILE* Win32System::CreateNewFile(const std::string& path, CreateFileStatus& status) {
  // CREATE_NEW: the system refuses a name that anything has, whoever owns it.
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    status = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateFileStatus::Exists
                                                                          : CreateFileStatus::Failed;
    return nullptr;
  }
  std::FILE* stream = StreamOf(file, true);
  if (!stream) {
    DeleteFileA(path.c_str());  // made just now, by this call
    status = CreateFileStatus::Failed;
    return nullptr;
  }
  status = CreateFileStatus::Created;
  return stream;
}

std::FILE* Win32System::OpenFileForWriting(const std::string& path) {
  return StreamOf(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr), true);
}

bool Win32System::RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

ReplaceStatus Win32System::ReplaceFileWith(const std::string& from, const std::string& to) {
  // The Windows 9x family has no atomic replace.
  if (PlatformId() == VER_PLATFORM_WIN32_WINDOWS) return ReplaceStatus::Unsupported;
  // A read-only file is never replaced. Windows refuses the move itself; Wine run by an
  // administrator would replace the file, so the attribute is looked at first.
  const DWORD attributes = GetFileAttributesA(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return ReplaceStatus::Failed;
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return ReplaceStatus::Replaced;
  }
  return GetLastError() == ERROR_CALL_NOT_IMPLEMENTED ? ReplaceStatus::Unsupported : ReplaceStatus::Failed;
}

}  // namespace win32side
