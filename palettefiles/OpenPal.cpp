/*
 * Runs the import window. ReadImportedPalette fills ImportedEntries, and ShowModalInto then shows
 * the form, whose FormShow builds the grid of squares from those entries. The user selects import
 * squares, and OK copies their colours into the selected squares of the main window. MergeIndex
 * and the import squares' pen colours are the state the merge shares, and each selected import
 * square is used once, in index order. Presses over the grid are handled in the non-client hit
 * test, with Timer1 as a short lock between handled presses.
 */
#include "palettefiles/OpenPal.h"

#include <algorithm>

#include "editor/SDIMain.h"
#include "shell/SystemFiles.h"
#include "shell/Chrome.h"
#include "toolkit/HitTestPass.h"

TForm1* Form1 = nullptr;

namespace {

void OnPress(TLabel* label) {
  label->OnMouseDown = [](TObject* s, TMouseButton, TShiftState, int, int) { LinkPressed(s); };
  label->OnMouseUp = [](TObject* s, TMouseButton, TShiftState, int, int) { LinkReleased(s); };
}

const ChromeTable ImportChrome{"Import Palette", "PopupMenu500", "Close", "", 16, true};

TMenuItem* AddItem(TComponent* owner, TPopupMenu* menu, const std::string& name, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->Caption = caption;
  menu->Items->Add(item);
  return item;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TBorderlessForm(owner, ImportChrome) {
  Name = "Form1";
  Caption = "Import Palette";

  const ChromeControls chrome = CreateChrome();
  Image1 = chrome.Background;
  Shape261 = chrome.Separator;
  Label1 = chrome.Title;
  Image6 = chrome.Icon;
  Label8 = chrome.CloseMark;
  PopupMenu500 = chrome.IconMenu;
  Exit1 = chrome.CloseItem;

  Label2 = new TLabel(this);
  Label2->Name = "Label2";
  Label2->Caption = "Select the palette squares you want to merge with your main palette then click OK.";
  Label2->Font->Name = "Arial";
  Label2->Font->Height = 12;
  Label2->Font->Color = clWhite;
  Label2->Transparent = true;
  Label2->WordWrap = true;
  Label2->SetBounds(36, 52, 264, 47);
  Label2->SetParent(this);

  Label5 = new TLabel(this);
  Label5->Name = "Label5";
  SetupLinkLabel(Label5, "OK", 12);
  Label5->SetBounds(110, 371, 31, 15);
  Label5->OnClick = [this](TObject* s) { Label5Click(s); };
  OnPress(Label5);
  Label5->SetParent(this);

  Label3 = new TLabel(this);
  Label3->Name = "Label3";
  SetupLinkLabel(Label3, "Cancel", 12);
  Label3->SetBounds(190, 371, 51, 15);
  Label3->OnClick = [this](TObject* s) { Label3Click(s); };
  OnPress(Label3);
  Label3->SetParent(this);

  Memo1 = new TMemo(this);
  Memo1->Name = "Memo1";
  Memo1->Visible = false;

  // Once a handled press enables it, the timer fires after 200 ms and turns itself off; until
  // then, further presses over the grid are ignored.
  Timer1 = new TTimer(this);
  Timer1->Name = "Timer1";
  Timer1->Enabled = false;
  Timer1->Interval = 200;
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };

  PopupMenu400 = new TPopupMenu(this);
  PopupMenu400->Name = "PopupMenu400";
  SelectAll1 = AddItem(this, PopupMenu400, "SelectAll1", "Select All");
  SelectAll1->OnClick = [this](TObject* s) { SelectAll1Click(s); };
  ClearAllSelections1 = AddItem(this, PopupMenu400, "ClearAllSelections1", "Clear All Selections");
  ClearAllSelections1->OnClick = [this](TObject* s) { ClearAllSelections1Click(s); };

  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
}

// ReadPaletteFile changes ImportedEntries only on Ok, so a failed read leaves the previous import
// in place.
FileResult TForm1::ReadImportedPalette(const std::string& path) {
  return ReadPaletteFile(path, ImportedEntries, SystemFileAccess());
}

void TForm1::ShowModalInto(bool wholePalette) {
  // The guard's destructor clears the flag when ShowModal returns or throws, so later merges never
  // see a stale true.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{wholePalette_};
  wholePalette_ = wholePalette;
  ShowModal();
}

void TForm1::FormShow(TObject*) {
  MergeIndex = 0;
  LoadHandCursor({Label5, Label3, Label8, Image6});
  DpiMode = SDIAppForm->GetDpiMode();
  SizeWindow();
  PlaceChrome(&SDIAppForm->BackgroundPicture());
  Label3->SetBounds(190, 371, 51, 15);
  Label5->SetBounds(110, 371, 31, 15);
  PlaceTitleRow(DpiMode);
  if (DpiMode == 2) {
    Label2->SetBounds(25, 52, 285, 47);
  } else {
    Label2->SetBounds(36, 52, 264, 47);
  }
  // The colours were read from the chosen file just before the show (ReadImportedPalette).
  Squares.Build(TPaletteGrid::ImportLayout, [this](int i) { return EntryToColor(ImportedEntries[i]); }, false);
  // Sends the form a button-up and starts Timer1, as a handled press does, so presses over the
  // grid are ignored for the first 200 ms.
  Sys().SendWindowMessage(Handle(), WM_LBUTTONUP, 0, 0);
  Timer1->Enabled = true;
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  Squares.Destroy();
  Timer1->Enabled = false;
}

void TForm1::Timer1Timer(TObject*) { Timer1->Enabled = false; }

// Resetting MergeIndex after the merge makes the next showing start from import square 0.
void TForm1::Label5Click(TObject*) {
  MergeSelectedSquares();
  MergeIndex = 0;
  Close();
}

void TForm1::Label3Click(TObject*) { Close(); }

void TForm1::SelectAll1Click(TObject*) {
  for (TPaletteShape* square : Squares) {
    if (square) square->Pen->Color = PenSelected;
  }
}

void TForm1::ClearAllSelections1Click(TObject*) {
  for (TPaletteShape* square : Squares) {
    if (square) square->Pen->Color = PenUnselected;
  }
}

// The main palette is taken before any square changes, so PaletteChanged gets the old state. With
// wholePalette_ set and no main square selected, every main square is overwritten; otherwise only
// the selected ones are, and each is then deselected.
void TForm1::MergeSelectedSquares() {
  const TPaletteState before = SDIAppForm->CurrentPalette();
  const TSquares& squares = SDIAppForm->GetSquares();
  const bool all = wholePalette_ && std::none_of(squares.begin(), squares.end(), [](const TPaletteShape* s) {
                     return s->Pen->Color == PenSelected;
                   });
  for (TPaletteShape* square : squares) {
    if (all || square->Pen->Color == PenSelected) {
      square->Brush->Color = NextImportedColor();
      square->Pen->Color = PenUnselected;
    }
  }
  SDIAppForm->PaletteChanged(before);
}

// Scans the import grid from MergeIndex for the next selected square and moves MergeIndex past it,
// giving black once none is left. Example: import squares 3 and 7 are selected, and main squares
// 10, 11 and 12 are selected. Square 10 gets the colour of 3, 11 gets that of 7, and 12 gets
// black.
TColor TForm1::NextImportedColor() {
  for (int k = MergeIndex; k < 256; ++k) {
    if (Squares[k] && Squares[k]->Pen->Color == PenSelected) {
      MergeIndex = k + 1;
      return Squares[k]->Brush->Color;
    }
  }
  return clBlack;
}

void TForm1::WMNCHitTest(TMessage& message) {
  const TPoint p = Sys().GetCursorPos();
  // HTCAPTION in the caption band lets the window be dragged there.
  if (InCaptionBand(*this, p)) {
    message.Result = HTCAPTION;
    return;
  }
  message.Result = HTCLIENT;
  // Before the grid is built and after it is gone: only the answer.
  if (!Squares.Built()) return;
  // A hit test that arrives while another is still running, for example during the popup, only
  // answers HTCLIENT.
  THitTestPass pass(inHitTest_);
  if (!pass.Entered()) return;
  if (TPaletteShape* s = Squares.At(p, Left, Top)) {
    // A held left button is handled once per Timer1 period, and the grid gets the click with
    // AnchorIndex and the Shift state.
    if (Sys().GetKeyState(VK_LBUTTON) < 0 && !Timer1->Enabled) {
      Sys().SendWindowMessage(Handle(), WM_LBUTTONUP, 0, 0);
      Timer1->Enabled = true;
      Squares.Click(s, AnchorIndex, Sys().GetKeyState(VK_SHIFT) < 0);
    }

    if (Sys().GetKeyState(VK_RBUTTON) < 0 && !Timer1->Enabled) {
      Sys().SendWindowMessage(Handle(), WM_RBUTTONUP, 0, 0);
      Timer1->Enabled = true;
      const TPoint q = Sys().GetCursorPos();
      pass.Popup(PopupMenu400, q.x + 1, q.y + 1);
    }
  }
  pass.RunChosen();
}
