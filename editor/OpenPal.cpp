/*
 * Builds and runs the Import Palette window. The constructor makes its chrome, the instruction
 * label, the OK and Cancel links and the selection menu, and hands the window's pointer handling
 * to its grid. A caller reads a file with ReadImportedPalette and then calls ShowModalInto.
 * FormShow lays the window out for the current DPI mode, loads the file's colours into the
 * window's own model, builds the squares and starts the lock-out. OK merges the selected colours
 * in index order into the working palette, and closing destroys the squares.
 */
#include "editor/OpenPal.h"

#include <utility>

#include "shell/SystemFiles.h"

TForm1* Form1 = nullptr;

namespace {

// A link label of this window: its text, its place, what a click does, and the press colours.
TLabel* NewLink(TForm* form, const char* name, const char* text, const TRect& place, TNotifyEvent onClick) {
  auto* label = new TLabel(form);
  label->Name = name;
  SetupLinkLabel(label, text, 12);
  label->SetBounds(place.Left, place.Top, place.Width(), place.Height());
  label->OnClick = std::move(onClick);
  label->OnMouseDown = [](TObject* s, TMouseButton, TShiftState, int, int) { LinkPressed(s); };
  label->OnMouseUp = [](TObject* s, TMouseButton, TShiftState, int, int) { LinkReleased(s); };
  label->SetParent(form);
  return label;
}

const ChromeTable ImportChrome{"Import Palette", "PopupMenu500", "Close", "", 16, true};

// The item goes at the end of the menu's items, so the menu lists items in the order they are
// added.
TMenuItem* AddItem(TComponent* owner, TPopupMenu* menu, const std::string& name, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->Caption = caption;
  menu->Items->Add(item);
  return item;
}

}  // namespace

TForm1::TForm1(TComponent* owner, const TDisplayProbe& display, const TPicture& background, TPaletteModel& into)
    : TBorderlessForm(owner, ImportChrome), display_(display), background_(background), into_(into) {
  Name = "Form1";
  Caption = "Import Palette";

  CreateChrome({Image1, Shape261, Label1, Image6, Label8, PopupMenu500, Exit1});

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

  // Both links are placed here and placed again at each show, in FormShow, at the same bounds.
  Label5 = NewLink(this, "Label5", "OK", Bounds(110, 371, 31, 15), [this](TObject* s) { Label5Click(s); });
  Label3 = NewLink(this, "Label3", "Cancel", Bounds(190, 371, 51, 15), [this](TObject* s) { Label3Click(s); });

  Memo1 = new TMemo(this);
  Memo1->Name = "Memo1";
  Memo1->Visible = false;

  PopupMenu400 = new TPopupMenu(this);
  PopupMenu400->Name = "PopupMenu400";
  SelectAll1 = AddItem(this, PopupMenu400, "SelectAll1", "Select All");
  SelectAll1->OnClick = [this](TObject* s) { SelectAll1Click(s); };
  ClearAllSelections1 = AddItem(this, PopupMenu400, "ClearAllSelections1", "Clear All Selections");
  ClearAllSelections1->OnClick = [this](TObject* s) { ClearAllSelections1Click(s); };
  // The same pointer rules as the main window's, with no menu rule: a right press on a square
  // opens the selection menu.
  Timer1 = Squares.TakePointer(PopupMenu400);

  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
}

FileResult TForm1::ReadImportedPalette(const std::string& path) {
  return ReadPaletteFile(path, ImportedEntries, SystemFileAccess());
}

void TForm1::ShowModalInto(bool wholePalette) {
  // The guard puts wholePalette_ back to false however ShowModal ends, an exception included, so
  // the flag is true only while this modal show runs.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{wholePalette_};
  wholePalette_ = wholePalette;
  ShowModal();
}

void TForm1::FormShow(TObject*) {
  // Each show's merge starts its scan at index 0.
  MergeIndex = 0;
  LoadHandCursor({Label5, Label3, Label8, Image6});
  DpiMode = display_.GetDpiMode();
  SizeWindow();
  PlaceChrome(&background_);
  Label3->SetBounds(190, 371, 51, 15);
  Label5->SetBounds(110, 371, 31, 15);
  PlaceTitleRow(DpiMode);
  // In DPI mode 2 the instruction label starts further left and is wider: it spans 25 to 310
  // instead of 36 to 300.
  if (DpiMode == 2) {
    Label2->SetBounds(25, 52, 285, 47);
  } else {
    Label2->SetBounds(36, 52, 264, 47);
  }
  // The colours were read from the chosen file just before the show (ReadImportedPalette).
  std::array<PaletteColor, 256> colors{};
  for (int i = 0; i < 256; ++i) colors[i] = EntryToColor(ImportedEntries[i]);
  imported_.Load(colors);
  // No hints here; each show builds a new set of squares, and FormClose destroys them.
  Squares.Build(TPaletteGrid::ImportLayout, false);
  // Sends a left-button release and starts the 200 ms timer; while it runs, the grid ignores a
  // held button over a square.
  Squares.StartLockOut();
}

// The squares go, and the lock-out ends.
void TForm1::FormClose(TObject*, TCloseAction&) { Squares.Destroy(); }

void TForm1::Label5Click(TObject*) {
  MergeSelectedSquares();
  // Reset after the merge, so a later merge starts again from index 0.
  MergeIndex = 0;
  Close();
}

void TForm1::Label3Click(TObject*) { Close(); }

void TForm1::SelectAll1Click(TObject*) { imported_.SelectAll(); }

void TForm1::ClearAllSelections1Click(TObject*) { imported_.ClearSelection(); }

void TForm1::MergeSelectedSquares() {
  // Merge pulls colours one at a time from NextImportedColor; wholePalette_ decides whether, with
  // no square selected, every square takes them.
  into_.Merge([this] { return NextImportedColor(); }, wholePalette_);
}

// Scans forward from MergeIndex for the next selected square, returns its colour and moves
// MergeIndex past it. With squares 3 and 10 selected, calls give colour 3, then colour 10, then
// clBlack once the selection runs out.
TColor TForm1::NextImportedColor() {
  for (int k = MergeIndex; k < 256; ++k) {
    if (imported_.Selected(k)) {
      MergeIndex = k + 1;
      return imported_.Color(k);
    }
  }
  return clBlack;
}
