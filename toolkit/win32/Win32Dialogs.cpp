// The real side of the system seam: the file dialogs and the colour dialog.
#include <algorithm>
#include <cstring>

#include "toolkit/win32/Win32System.h"

namespace win32side {

namespace {

// The same dialog with the single-byte or the wide-character structure: the texts as null-
// terminated arrays of the character type, the rest alike.
template <class Char, class Structure, class Dialog>
bool RunDialog(const FileDialogRequest& request, HWND owner, Dialog dialog,
               std::vector<Char> (*convert)(const std::string&), std::string& fileName, int& filterIndex,
               std::string (*back)(const Char*)) {
  // "Description|mask|..." becomes the pairs of null-terminated texts, the list ended by one more.
  std::vector<Char> filter = convert(request.Filter);
  for (Char& c : filter) {
    if (c == Char('|')) c = Char(0);
  }
  filter.push_back(Char(0));
  std::vector<Char> buffer(4096, Char(0));
  const std::vector<Char> name = convert(request.FileName);
  std::copy(name.begin(), name.begin() + std::min(name.size() - 1, buffer.size() - 1), buffer.begin());
  const std::vector<Char> initialDir = convert(request.InitialDir);
  const std::vector<Char> title = convert(request.Title);
  const std::vector<Char> defaultExt = convert(request.DefaultExt);
  const auto text = [](const std::vector<Char>& t) { return t.size() > 1 ? t.data() : nullptr; };

  // The structure as Windows 95/98 and NT 4.0 know it: they refuse the longer one of
  // later systems, which every later system still accepts.
  Structure ofn{};
  ofn.lStructSize = sizeof(Char) == 1 ? OPENFILENAME_SIZE_VERSION_400A : OPENFILENAME_SIZE_VERSION_400W;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.data();
  ofn.nFilterIndex = static_cast<DWORD>(request.FilterIndex > 0 ? request.FilterIndex : 1);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = text(initialDir);
  ofn.lpstrTitle = text(title);
  ofn.lpstrDefExt = text(defaultExt);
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

std::vector<char> Ansi(const std::string& utf8) {
  const std::string ansi = ToAnsi(utf8);
  std::vector<char> text(ansi.begin(), ansi.end());
  text.push_back('\0');
  return text;
}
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
