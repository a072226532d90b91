// The main window's two file commands: import colours from a palette file, save the palette.
#include "editor/SDIMain.h"
#include "help/About.h"
#include "palettefiles/OpenPal.h"
#include "palettefiles/FilePaths.h"
#include "palettefiles/PaletteFile.h"
#include "shell/SystemFiles.h"
#include "shell/Unit2.h"

void TSDIAppForm::OpenPalette1Click(TObject*) {
  if (!OpenDialog1->FileName.empty()) {
    LastOpenedDir = FolderOf(OpenDialog1->FileName);
    // The last file's extension shows its kind of file first.
    OpenDialog1->FilterIndex = ImportFilterIndexFor(OpenDialog1->FileName);
  }
  OpenDialog1->InitialDir = LastOpenedDir;
  OpenDialog1->FileName.clear();
  if (!OpenDialog1->Execute()) return;
  ImportPaletteFile(OpenDialog1->FileName, false);
}

void TSDIAppForm::OpenFileFromOutside(const std::string& path) {
  // As if chosen in the import dialog, which takes only files: a file's folder is remembered,
  // a folder's is not.
  if (Sys().PathKindOf(path) == PathKind::File) OpenDialog1->FileName = path;
  ImportPaletteFile(path, true);
}

bool TSDIAppForm::FileExists(const std::string& path) {
  std::FILE* stream = SystemFileAccess().OpenForReading(path);
  if (stream) std::fclose(stream);
  return stream != nullptr;
}

void TSDIAppForm::ImportPaletteFile(const std::string& path, bool wholePalette) {
  switch (CheckPaletteFormat(path, SystemFileAccess()).Outcome) {
    case FileResult::Ok:
      if (Form1->ReadImportedPalette(path) == FileResult::Ok) {
        Form1->ShowModalInto(wholePalette);
      } else {
        ShowFileNotice(FileNotice::CannotOpen, GetDpiMode(), this);
      }
      break;
    case FileResult::Unsupported:
      ShowFileNotice(FileNotice::Unsupported, GetDpiMode(), this);
      break;
    default:
      ShowFileNotice(FileNotice::CannotOpen, GetDpiMode(), this);
      break;
  }
}

void TSDIAppForm::SavePalette1Click(TObject*) {
  if (!SaveDialog1->FileName.empty()) LastSavedDir = FolderOf(SaveDialog1->FileName);
  SaveDialog1->InitialDir = LastSavedDir;
  SaveDialog1->FileName.clear();
  if (!SaveDialog1->Execute()) return;
  Timer1->Enabled = false;
  PaletteColor colors[256];
  for (int i = 0; i < 256; ++i) colors[i] = Squares[i]->Brush->Color;
  // The type chosen in the dialog, unless the name says another format the program writes.
  const PaletteFormatInfo& format = SaveFormatFor(SaveDialog1->FileName, SaveDialog1->FilterIndex);
  // The file is complete before it replaces the old one, so a failed save loses nothing:
  // the palette keeps its selection and the old file stays as it was.
  if (WritePaletteFile(SaveDialog1->FileName, colors, format, SystemFileAccess()) != FileResult::Ok) {
    ShowFileNotice(FileNotice::CannotSave, GetDpiMode(), this);
    return;
  }
  for (TPaletteShape* square : Squares) square->Pen->Color = PenUnselected;
  AboutBox->Left = Left + (Width - AboutBox->Width) / 2;
  AboutBox->Top = Top + (Height - AboutBox->Height) / 2;
  AboutBox->ShowModal();
}
