// The Import Palette window: shows the 256 colours of a palette file as a grid, lets the
// user select some of them and merges them into the selected squares of the main window.
#pragma once

#include <array>
#include <string>

#include "editor/PalShape.h"
#include "editor/PaletteGrid.h"
#include "editor/PaletteModel.h"
#include "palettefiles/PaletteFile.h"
#include "shell/Chrome.h"
#include "shell/DisplayProbe.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

class TForm1 : public TBorderlessForm {
 public:
  // `display`: the layout it takes at each show; `background`: the main window's picture, which
  // it copies; `into`: the working palette that "OK" merges into.
  TForm1(TComponent* owner, const TDisplayProbe& display, const TPicture& background, TPaletteModel& into);

  TImage* Image1;
  TShape* Shape261;
  TLabel* Label1;
  TImage* Image6;
  TLabel* Label8;
  TPopupMenu* PopupMenu500;
  TMenuItem* Exit1;
  TLabel* Label2;
  TLabel* Label5;
  TLabel* Label3;
  TMemo* Memo1;
  TTimer* Timer1;
  TPopupMenu* PopupMenu400;
  TMenuItem* SelectAll1;
  TMenuItem* ClearAllSelections1;

  // Reads a palette file before the window is shown; anything but Ok leaves the colours of the
  // last show as they were.
  FileResult ReadImportedPalette(const std::string& path);
  // Shows the window modally. `wholePalette`: when no square of the main window is selected,
  // "OK" merges into all of them, in order.
  void ShowModalInto(bool wholePalette);

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void Label5Click(TObject* sender);
  void Label3Click(TObject* sender);
  void SelectAll1Click(TObject* sender);
  void ClearAllSelections1Click(TObject* sender);

  void MergeSelectedSquares();
  TColor NextImportedColor();

  const TSquares& GetSquares() const { return Squares.Array(); }
  // The file's colours as shown, with this window's selection.
  const TPaletteModel& Imported() const { return imported_; }
  int GetAnchorIndex() const { return imported_.AnchorIndex(); }
  int GetMergeIndex() const { return MergeIndex; }
  bool IntoWholePalette() const { return wholePalette_; }

 private:
  const TDisplayProbe& display_;
  const TPicture& background_;
  TPaletteModel& into_;
  int DpiMode = 0;
  int MergeIndex = 0;
  // The file's colours and this window's selection; its anchor of Shift ranges carries over
  // from one show to the next.
  TPaletteModel imported_;
  TPaletteGrid Squares{this, imported_};
  PaletteEntry ImportedEntries[256] = {};
  bool wholePalette_ = false;
};

extern TForm1* Form1;
