// The real side of the system seam: the shell (launching a program, dropped files, the command line), the
// version of the system and its own message box.
#include "toolkit/win32/Win32System.h"

namespace win32side {

namespace {

// The names of the dropped files in the program's text: wide on the NT family, in the
// system's code page on the 9x family.
std::vector<std::string> DroppedNames(HDROP drop) {
  std::vector<std::string> files;
  if (UnicodeSystem()) {
    using QueryW = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
    static const auto query = SystemFunction<QueryW>("shell32.dll", "DragQueryFileW");
    if (query) {
      const UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::vector<wchar_t> name(query(drop, i, nullptr, 0) + 1, L'\0');
        if (query(drop, i, name.data(), static_cast<UINT>(name.size()))) files.push_back(Utf8(name.data()));
      }
      return files;
    }
  }
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::vector<char> name(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
    if (DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size()))) files.push_back(FromAnsi(name.data()));
  }
  return files;
}

// The command line after the program's name, split as the C runtime splits it: at blanks and
// tabs outside double quotes, which group and are dropped.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  const char* p = line.c_str();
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

}  // namespace

std::vector<std::string> Win32System::DroppedFiles(std::uintptr_t drop) {
  HDROP handle = reinterpret_cast<HDROP>(drop);
  std::vector<std::string> files = DroppedNames(handle);
  DragFinish(handle);
  return files;
}

// The line is UTF-8 before it is split: in UTF-8 no byte of a character beyond ASCII is a
// blank or a quote, as a second byte can be in a double-byte code page.
std::vector<std::string> Win32System::CommandLineArguments() {
  if (UnicodeSystem()) {
    using LineW = LPWSTR(WINAPI*)();
    static const auto line = SystemFunction<LineW>("kernel32.dll", "GetCommandLineW");
    if (line) return SplitCommandLine(Utf8(line()));
  }
  return SplitCommandLine(FromAnsi(GetCommandLineA()));
}

int Win32System::PlatformId() {
  if (platformId_ < 0) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);  // 148 bytes
    platformId_ = GetVersionExA(&info) ? static_cast<int>(info.dwPlatformId) : 0;
  }
  return platformId_;
}

namespace {

const char* Chars(const std::string& text) { return text.c_str(); }
const wchar_t* Chars(const WideText& text) { return text.data(); }

// The launch with the single-byte or the wide-character structure, the texts as it takes them.
template <class Info, class Text, class Execute>
bool Launch(const ShellExecuteRequest& request, Text (*convert)(const std::string&), Execute execute) {
  const Text verb = convert(request.Verb), file = convert(request.File);
  const Text parameters = convert(request.Parameters), directory = convert(request.Directory);
  Info info;
  ZeroMemory(&info, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = request.Mask;
  info.hwnd = H(request.Owner);
  info.lpVerb = Chars(verb);
  info.lpFile = Chars(file);
  info.lpParameters = Chars(parameters);
  info.lpDirectory = Chars(directory);
  info.nShow = request.Show;
  return execute(&info) != FALSE;
}

}  // namespace

bool Win32System::ShellOpen(const ShellExecuteRequest& request) {
  if (UnicodeSystem()) {
    using ExecuteW = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
    static const auto execute = SystemFunction<ExecuteW>("shell32.dll", "ShellExecuteExW");
    if (execute) return Launch<SHELLEXECUTEINFOW>(request, Wide, execute);
  }
  return Launch<SHELLEXECUTEINFOA>(request, ToAnsi, ShellExecuteExA);
}

void Win32System::ShowSystemMessageBox(WindowId owner, const std::string& caption, const std::string& text) {
  MessageBoxA(H(owner), ToAnsi(text).c_str(), ToAnsi(caption).c_str(), MB_OK | MB_ICONERROR);
}

#ifndef _WIN64
static_assert(sizeof(SHELLEXECUTEINFOA) == 60, "the 32-bit shell launch structure is 60 bytes");
static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "and its wide-character twin as long");
#endif

}  // namespace win32side
