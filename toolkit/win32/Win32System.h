// The real side of the system seam, over Win32: one class, with its functions in a file for each
// concern (windows and painting, dialogs, registry, files, shell). Only the files of this folder
// include this header, so nothing else sees the system headers; the program reaches the class
// through CreateWin32System (Win32Side.h).
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/SystemPort.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

namespace win32side {

class Win32System : public SystemPort {
 public:
  explicit Win32System(HINSTANCE instance);
  ~Win32System() override;
  Win32System(const Win32System&) = delete;
  Win32System& operator=(const Win32System&) = delete;

  WindowId CreateFormWindow(TForm& form, const TCreateParams& params) override;
  void DestroyFormWindow(WindowId window) override;
  void ShowFormWindow(WindowId window, bool visible) override;
  void SetWindowBounds(WindowId window, int x, int y, int width, int height) override;
  void SetWindowCaption(WindowId window, const std::string& caption) override;
  TSize FrameExtent(std::uint32_t style, std::uint32_t exStyle) override;
  TSize ScreenSize() override;
  void EnableWindow(WindowId window, bool enabled) override;
  WindowId ActiveWindow() override;
  void SetMouseCapture(WindowId window) override;
  void ReleaseMouseCapture() override;
  WindowId CreateButton(WindowId parent, int id, const std::string& caption, const TRect& bounds, bool isDefault,
                        const TFont& font) override;
  void SetChildBounds(WindowId child, const TRect& bounds) override;
  std::unique_ptr<Surface> CreateSurface(int width, int height) override;
  void InvalidateRect(WindowId window, const TRect& rect) override;
  TRect BeginPaint(WindowId window) override;
  void EndPaint(WindowId window, Surface& surface, const TRect& rect) override;
  void PaintText(Surface& surface, const TRect& clip, const TRect& box, const std::string& text, const TFont& font,
                const TextLayout& layout) override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void RunModalLoop(TForm& form) override;
  TPoint GetCursorPos() override;
  short GetKeyState(int virtualKey) override;
  std::intptr_t SendWindowMessage(WindowId window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PostWindowMessage(WindowId window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  std::vector<std::string> DroppedFiles(std::uintptr_t drop) override;
  std::vector<std::string> CommandLineArguments() override;
  std::intptr_t DefaultWindowProc(WindowId window, unsigned msg, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;
  std::uint32_t TickCount() override { return GetTickCount(); }
  unsigned DoubleClickTime() override { return GetDoubleClickTime(); }
  TimerId StartTimer(unsigned intervalMs, std::function<void()> onTick) override;
  void StopTimer(TimerId timer) override;
  int TrackPopupMenu(const std::vector<MenuEntry>& items, int x, int y, WindowId owner) override;
  bool RunFileDialog(const FileDialogRequest& request, WindowId owner, std::string& fileName,
                     int& filterIndex) override;
  bool RunColorDialog(WindowId owner, TColor& color, std::uint32_t (&customColors)[16]) override;
  RegKeyId OpenRegistryKey(TRegRoot root, const std::string& path, bool create) override;
  RegKeyId OpenRegistryKeyReadOnly(TRegRoot root, const std::string& path) override;
  void CloseRegistryKey(RegKeyId key) override;
  RegStatus RegReadString(RegKeyId key, const std::string& name, std::string& value) override;
  RegStatus RegReadInteger(RegKeyId key, const std::string& name, std::int32_t& value) override;
  bool RegWriteString(RegKeyId key, const std::string& name, const std::string& value) override;
  int PlatformId() override;
  CursorId LoadCursorResource(const std::string& name) override;
  CursorId StandardCursor(TCursor cursor) override;
  void SetCursor(CursorId cursor) override;
  bool ShellOpen(const ShellExecuteRequest& request) override;
  std::vector<std::uint8_t> LoadBitmapResource(const std::string& name) override;
  std::FILE* OpenFileForReading(const std::string& path) override;
  std::FILE* CreateNewFile(const std::string& path, CreateFileStatus& status) override;
  std::FILE* OpenFileForWriting(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  ReplaceStatus ReplaceFileWith(const std::string& from, const std::string& to) override;
  MoveFileStatus MoveFileToNewName(const std::string& from, const std::string& to) override;
  PathKind PathKindOf(const std::string& path) override;
  std::string FullPathName(const std::string& path) override;
  void ShowSystemMessageBox(WindowId owner, const std::string& caption, const std::string& text) override;
  void ShowHintWindow(const TPoint& screenPos, const std::string& text, const TFont& font) override;
  void HideHintWindow() override;

 private:
  static LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK HintProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  static void CALLBACK TimerProc(HWND window, UINT msg, UINT_PTR id, DWORD time);
  HFONT FontFor(const TFont& font);

  HINSTANCE instance_;
  std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts_;
  std::map<HWND, PAINTSTRUCT> painting_;
  std::map<UINT_PTR, std::function<void()>> timers_;
  HWND hint_ = nullptr;
  std::string hintText_;
  HFONT hintFont_ = nullptr;
  int platformId_ = -1;
};

// The one instance, for the system's callbacks.
extern Win32System* self;

inline HWND H(WindowId w) { return reinterpret_cast<HWND>(w); }
inline WindowId W(HWND h) { return reinterpret_cast<WindowId>(h); }

// Under Wine, a button the system still reports down once a menu or a system dialog has
// returned is released (see Win32System.cpp).
void ReleaseButtonsLeftDown();

// Text (Win32Text.cpp): the program's UTF-8 as UTF-16 for the NT family's wide-character
// functions, and as the system's code page for the single-byte functions of the 9x family.
bool UnicodeSystem();
// UTF-16 ended by a null character. A vector rather than a std::wstring, which would bring the
// whole of the C++ library's wide string into the program.
using WideText = std::vector<wchar_t>;
WideText Wide(const std::string& utf8);
std::string Utf8(const wchar_t* text);
std::string ToAnsi(const std::string& utf8);
std::string FromAnsi(const std::string& ansi);

// A function of a system library, looked up when first needed: the wide-character functions
// are called on the NT family only, and the 9x family's libraries lack some of them or export
// them only as stubs, so the program does not import them. Null when it is not there.
FARPROC SystemProcedure(const char* library, const char* name);
template <class Function>
Function SystemFunction(const char* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemProcedure(library, name)));
}

}  // namespace win32side
