#include "editor/FileCommands.h"

#include "palettefiles/FilePaths.h"
#include "palettefiles/PaletteFile.h"
#include "shell/SystemFiles.h"
#include "shell/Unit2.h"

void TFileCommands::Import() {
  TOpenDialog* OpenDialog1 = p_.OpenDialog;
  if (!OpenDialog1->FileName.empty()) {
    p_.Settings->LastOpenedDir = FolderOf(OpenDialog1->FileName);
    // The last file's extension shows its kind of file first.
    OpenDialog1->FilterIndex = ImportFilterIndexFor(OpenDialog1->FileName);
  }
  OpenDialog1->InitialDir = p_.Settings->LastOpenedDir;
  OpenDialog1->FileName.clear();
  if (!OpenDialog1->Execute()) return;
  ImportPaletteFile(OpenDialog1->FileName, false);
}

void TFileCommands::OpenFromOutside(const std::string& path) {
  // As if chosen in the import dialog, which takes only files: a file's folder is remembered,
  // a folder's is not.
  if (Sys().PathKindOf(path) == PathKind::File) p_.OpenDialog->FileName = path;
  ImportPaletteFile(path, true);
}

bool TFileCommands::FileExists(const std::string& path) {
  std::FILE* stream = SystemFileAccess().OpenForReading(path);
  if (stream) std::fclose(stream);
  return stream != nullptr;
}

void TFileCommands::ImportPaletteFile(const std::string& path, bool wholePalette) {
  const int dpiMode = p_.Display->GetDpiMode();
  switch (CheckPaletteFormat(path, SystemFileAccess()).Outcome) {
    case FileResult::Ok:
      if (p_.ImportWindow->ReadImportedPalette(path) == FileResult::Ok) {
        p_.ImportWindow->ShowModalInto(wholePalette);
      } else {
        ShowFileNotice(FileNotice::CannotOpen, dpiMode, p_.Window);
      }
      break;
    case FileResult::Unsupported:
      ShowFileNotice(FileNotice::Unsupported, dpiMode, p_.Window);
      break;
    default:
      ShowFileNotice(FileNotice::CannotOpen, dpiMode, p_.Window);
      break;
  }
}

void TFileCommands::Save() {
  TSaveDialog* SaveDialog1 = p_.SaveDialog;
  if (!SaveDialog1->FileName.empty()) p_.Settings->LastSavedDir = FolderOf(SaveDialog1->FileName);
  SaveDialog1->InitialDir = p_.Settings->LastSavedDir;
  SaveDialog1->FileName.clear();
  if (!SaveDialog1->Execute()) return;
  p_.Squares->EndLockOut();
  PaletteColor colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = p_.Palette->Color(i);
  // The type chosen in the dialog, unless the name says another format the program writes.
  const PaletteFormatInfo& format = SaveFormatFor(SaveDialog1->FileName, SaveDialog1->FilterIndex);
  // The file is complete before it replaces the old one, so a failed save loses nothing:
  // the palette keeps its selection and the old file stays as it was.
  if (WritePaletteFile(SaveDialog1->FileName, colors, format, SystemFileAccess()) != FileResult::Ok) {
    ShowFileNotice(FileNotice::CannotSave, p_.Display->GetDpiMode(), p_.Window);
    return;
  }
  p_.Palette->ClearSelection();
  TForm* window = p_.Window;
  TAboutBox* AboutBox = p_.AboutBox;
  AboutBox->Left = window->Left + (window->Width - AboutBox->Width) / 2;
  AboutBox->Top = window->Top + (window->Height - AboutBox->Height) / 2;
  AboutBox->ShowModal();
}
