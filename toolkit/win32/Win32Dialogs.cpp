// The real side of the system seam: the file dialogs and the colour dialog.
#include <cstring>

#include "toolkit/win32/Win32System.h"

namespace win32side {

bool Win32System::RunFileDialog(const FileDialogRequest& request, WindowId owner, std::string& fileName,
                                int& filterIndex) {
  std::string filter = request.Filter;
  for (char& c : filter) {
    if (c == '|') c = '\0';
  }
  filter.push_back('\0');
  filter.push_back('\0');
  std::vector<char> buffer(4096, '\0');
  std::strncpy(buffer.data(), request.FileName.c_str(), buffer.size() - 1);

  // The structure as Windows 95/98 and NT 4.0 know it: they refuse the longer one of
  // later systems, which every later system still accepts.
  OPENFILENAMEA ofn{};
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // 76 bytes in the 32-bit program
  ofn.hwndOwner = H(owner);
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(request.FilterIndex > 0 ? request.FilterIndex : 1);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = request.InitialDir.empty() ? nullptr : request.InitialDir.c_str();
  ofn.lpstrTitle = request.Title.empty() ? nullptr : request.Title.c_str();
  ofn.lpstrDefExt = request.DefaultExt.empty() ? nullptr : request.DefaultExt.c_str();
  ofn.Flags = OFN_EXPLORER;
  if (request.OverwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (request.HideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  if (request.PathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
  if (request.FileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
  const BOOL ok = request.Save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  ReleaseButtonsLeftDown();
  if (!ok) return false;
  fileName = buffer.data();
  filterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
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
