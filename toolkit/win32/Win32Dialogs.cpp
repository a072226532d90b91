// The real side of the system seam: the file dialogs and the colour dialog.
#include <algorithm>
#include <cstring>

#include "toolkit/win32/Win32System.h"

namespace win32side {

namespace {

// The same dialog with the single-byte or the wide-character structure: the text fields as
// the character type, the rest alike.
template <class Char, class Structure, class Dialog>
bool RunDialog(const FileDialogRequest& request, HWND owner, Dialog dialog,
               std::basic_string<Char> (*convert)(const std::string&), std::string& fileName, int& filterIndex,
               std::string (*back)(const Char*)) {
  std::basic_string<Char> filter = convert(request.Filter);
  for (Char& c : filter) {
    if (c == Char('|')) c = Char(0);
  }
  filter.push_back(Char(0));
  filter.push_back(Char(0));
  std::vector<Char> buffer(4096, Char(0));
  const std::basic_string<Char> name = convert(request.FileName);
  std::copy(name.begin(), name.begin() + std::min(name.size(), buffer.size() - 1), buffer.begin());
  const std::basic_string<Char> initialDir = convert(request.InitialDir);
  const std::basic_string<Char> title = convert(request.Title);
  const std::basic_string<Char> defaultExt = convert(request.DefaultExt);

  // The structure as Windows 95/98 and NT 4.0 know it: they refuse the longer one of
  // later systems, which every later system still accepts.
  Structure ofn{};
  ofn.lStructSize = sizeof(Char) == 1 ? OPENFILENAME_SIZE_VERSION_400A : OPENFILENAME_SIZE_VERSION_400W;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(request.FilterIndex > 0 ? request.FilterIndex : 1);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  ofn.Flags = OFN_EXPLORER;
  if (request.OverwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (request.HideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (request.PathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
  if (request.FileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
  const BOOL ok = dialog(&ofn);
  ReleaseButtonsLeftDown();
  if (!ok) return false;
  fileName = back(buffer.data());
  filterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

std::string Ansi(const std::string& utf8) { return ToAnsi(utf8); }
std::string FromAnsiText(const char* ansi) { return FromAnsi(ansi); }

}  // namespace

// On the NT family the wide-character dialogs, so that a file in any folder Explorer shows can
// be chosen; on the 9x family the single-byte ones.
bool Win32System::RunFileDialog(const FileDialogRequest& request, WindowId owner, std::string& fileName,
                                int& filterIndex) {
  if (UnicodeSystem()) {
    using DialogW = BOOL(WINAPI*)(LPOPENFILENAMEW);
    static const auto open = SystemFunction<DialogW>("comdlg32.dll", "GetOpenFileNameW");
    static const auto save = SystemFunction<DialogW>("comdlg32.dll", "GetSaveFileNameW");
    if (DialogW dialog = request.Save ? save : open) {
      return RunDialog<wchar_t, OPENFILENAMEW>(request, H(owner), dialog, Wide, fileName, filterIndex, Utf8);
    }
  }
  return RunDialog<char, OPENFILENAMEA>(request, H(owner), request.Save ? GetSaveFileNameA : GetOpenFileNameA, Ansi,
                                        fileName, filterIndex, FromAnsiText);
}

bool Win32System::RunColorDialog(WindowId owner, TColor& color, std::uint32_t (&customColors)[16]) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = customColors[i];
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = H(owner);
  cc.rgbResult = color;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  const BOOL ok = ChooseColorA(&cc);
  ReleaseButtonsLeftDown();
  for (int i = 0; i < 16; ++i) customColors[i] = custom[i];
  if (!ok) return false;
  color = cc.rgbResult & 0xFFFFFF;
  return true;
}

}  // namespace win32side
