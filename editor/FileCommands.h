// The main window's two file commands: import colours from a palette file through the Import
// Palette window, and save the palette; and a file that comes from outside the import dialog
// (a drop, the command line), imported as if chosen there.
#pragma once

#include <string>

#include "editor/OpenPal.h"
#include "editor/PaletteGrid.h"
#include "editor/PaletteModel.h"
#include "help/About.h"
#include "shell/DisplayProbe.h"
#include "shell/Settings.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"

class TFileCommands {
 public:
  // What the commands work with: the main window's dialogs, the folders they open in, the
  // working palette and its grid (a save ends the grid's lock-out), the windows they show, and
  // the window their notices and the About box are centred over.
  struct Parts {
    TForm* Window;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog;
    TSettingsStore* Settings;
    const TDisplayProbe* Display;
    TPaletteModel* Palette;
    TPaletteGrid* Squares;
    TForm1* ImportWindow;
    TAboutBox* AboutBox;
  };
  explicit TFileCommands(const Parts& parts) : p_(parts) {}

  // "Import Palette": the import dialog, in the folder of the last file chosen there.
  void Import();
  // A file from outside the import dialog: its folder becomes the import dialog's, and with no
  // square selected it goes into every square.
  void OpenFromOutside(const std::string& path);
  // "Save Palette": the save dialog, in the folder of the last file saved; then the About box.
  void Save();

  static bool FileExists(const std::string& path);

 private:
  // Imports a palette file through the Import Palette window, with its notices when it cannot.
  // `wholePalette`: with no square selected, every square takes the imported colours.
  void ImportPaletteFile(const std::string& path, bool wholePalette);

  Parts p_;
};
