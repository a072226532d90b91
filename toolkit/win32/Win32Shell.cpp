// The real side of the system seam: the shell (launching a program, dropped files, the command line), the
// version of the system and its own message box.
#include "toolkit/win32/Win32System.h"

namespace win32side {

std::vector<std::string> Win32System::DroppedFiles(std::uintptr_t drop) {
  HDROP handle = reinterpret_cast<HDROP>(drop);
  std::vector<std::string> files;
  const UINT count = DragQueryFileA(handle, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::vector<char> name(DragQueryFileA(handle, i, nullptr, 0) + 1, '\0');
    if (DragQueryFileA(handle, i, name.data(), static_cast<UINT>(name.size()))) files.emplace_back(name.data());
  }
  DragFinish(handle);
  return files;
}

// The command line after the program's name, split as the C runtime splits it: at blanks and
// tabs outside double quotes, which group and are dropped.
std::vector<std::string> Win32System::CommandLineArguments() {
  const char* p = GetCommandLineA();
  std::vector<std::string> arguments;
  bool first = true;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string argument;
    bool quoted = false;
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '"') {
        quoted = !quoted;
      } else {
        argument += *p;
      }
    }
    if (!first) arguments.push_back(argument);
    first = false;
  }
  return arguments;
}

int Win32System::PlatformId() {
  if (platformId_ < 0) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);  // 148 bytes
    platformId_ = GetVersionExA(&info) ? static_cast<int>(info.dwPlatformId) : 0;
  }
  return platformId_;
}

bool Win32System::ShellOpen(const ShellExecuteRequest& request) {
  SHELLEXECUTEINFOA info;
  ZeroMemory(&info, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = request.Mask;
  info.hwnd = H(request.Owner);
  info.lpVerb = request.Verb.c_str();
  info.lpFile = request.File.c_str();
  info.lpParameters = request.Parameters.c_str();
  info.lpDirectory = request.Directory.c_str();
  info.nShow = request.Show;
  return ShellExecuteExA(&info) != FALSE;
}

void Win32System::ShowSystemMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  MessageBoxA(H(owner), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

#ifndef _WIN64
static_assert(sizeof(SHELLEXECUTEINFOA) == 60, "the 32-bit shell launch structure is 60 bytes");
#endif

}  // namespace win32side
