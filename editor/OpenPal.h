// The Import Palette window: shows the 256 colours of a palette file as a grid, lets the
// user select some of them and merges them into the selected squares of the main window.
#pragma once

#include <array>
#include <string>

#include "editor/PalShape.h"
#include "editor/PaletteGrid.h"
#include "palettefiles/PaletteFile.h"
#include "shell/Chrome.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

class TForm1 : public TBorderlessForm {
 public:
  explicit TForm1(TComponent* owner);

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
  void Timer1Timer(TObject* sender);
  void Label5Click(TObject* sender);
  void Label3Click(TObject* sender);
  void SelectAll1Click(TObject* sender);
  void ClearAllSelections1Click(TObject* sender);

  void MergeSelectedSquares();
  TColor NextImportedColor();

  const TSquares& GetSquares() const { return Squares.Array(); }
  int GetAnchorIndex() const { return AnchorIndex; }
  int GetMergeIndex() const { return MergeIndex; }
  bool IntoWholePalette() const { return wholePalette_; }

 private:
  void WMNCHitTest(TMessage& message) override;

  int DpiMode = 0;
  int AnchorIndex = 0;
  int MergeIndex = 0;
  TPaletteGrid Squares{this};
  PaletteEntry ImportedEntries[256] = {};
  bool inHitTest_ = false;
  bool wholePalette_ = false;
};

extern TForm1* Form1;
