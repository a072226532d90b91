#include "editor/SDIMain.h"

#include "editor/TeamColors.h"
#include "help/Help.h"
#include "palettefiles/PaletteFile.h"
#include "shell/Chrome.h"
#include "toolkit/HitTestPass.h"

TSDIAppForm* SDIAppForm = nullptr;

namespace {

const char* const ShowDuplicatesText = "Show Duplicates";
const char* const DontShowDuplicatesText = "Don't Show Duplicates";

// The three areas that Cut and Sort keep apart, each in its own order.
struct Areas {
  int main[192];
  int team1[32];
  int team2[32];
  Areas() {
    for (int k = 0; k < 192; ++k) main[k] = k < 160 ? k : k + 64;
    for (int k = 0; k < 32; ++k) team1[k] = 160 + k;
    for (int k = 0; k < 32; ++k) team2[k] = 192 + k;
  }
};
const Areas PaletteAreas;

template <class Form, class Handler>
TNotifyEvent Bind(Form* form, Handler handler) {
  return [form, handler](TObject* sender) { (form->*handler)(sender); };
}

template <class Form, class Handler>
TMouseEvent BindMouse(Form* form, Handler handler) {
  return [form, handler](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    (form->*handler)(sender, button, shift, x, y);
  };
}

TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const std::string& name, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->Caption = caption;
  parent->Add(item);
  return item;
}

// The main window's chrome: an icon one pixel wider than the other windows', and a close
// mark that says what it closes.
const ChromeTable MainChrome{"Brindlewick Tintmesh", "PopupMenu501", "Exit", "Click to Exit the program.", 17, true};

}  // namespace

TSDIAppForm::TSDIAppForm(TComponent* owner) : TBorderlessForm(owner, MainChrome) {
  Name = "SDIAppForm";
  Caption = "Tintmesh";

  const ChromeControls chrome = CreateChrome();
  Image1 = chrome.Background;
  {
    auto background = std::make_shared<TBitmap>();
    background->LoadFromResourceName("BACKGROUND");
    TPicture picture;
    picture.Bitmap = background;
    Image1->SetPicture(picture);
  }
  Shape261 = chrome.Separator;
  Label1 = chrome.Title;
  Image6 = chrome.Icon;
  Label8 = chrome.CloseMark;
  PopupMenu501 = chrome.IconMenu;
  Exit1 = chrome.CloseItem;

  Shape256 = TPaletteGrid::NewTeamFrameShape(this, "Shape256");
  Shape257 = TPaletteGrid::NewTeamFrameShape(this, "Shape257");
  Shape258 = TPaletteGrid::NewTeamFrameShape(this, "Shape258");
  Shape259 = TPaletteGrid::NewTeamFrameShape(this, "Shape259");
  Shape260 = TPaletteGrid::NewTeamFrameShape(this, "Shape260");

  Label2 = new TLabel(this);
  Label2->Name = "Label2";
  Label2->Caption =
      "Select the palette squares to edit, then right-click the mouse. Import squares from other palettes into "
      "these selected squares. If you need help, click";
  Label2->Font->Name = "Arial";
  Label2->Font->Height = 12;
  Label2->Font->Color = clWhite;
  Label2->Transparent = true;
  Label2->WordWrap = true;
  Label2->SetBounds(22, 52, 298, 47);
  Label2->SetParent(this);

  Label3 = new TLabel(this);
  Label3->Name = "Label3";
  SetupLinkLabel(Label3, "here.", 12);
  Label3->SetBounds(243, 82, 39, 14);
  Label3->OnClick = Bind(this, &TSDIAppForm::Label3Click);
  Label3->OnMouseDown = BindMouse(this, &TSDIAppForm::Label3MouseDown);
  Label3->OnMouseUp = BindMouse(this, &TSDIAppForm::Label3MouseUp);
  Label3->SetParent(this);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Name = "OpenDialog1";
  OpenDialog1->Title = "Import Palette";
  OpenDialog1->DefaultExt = "pal";
  // "Palette (*.pal)" first and shown first, then every other kind of file the program reads.
  OpenDialog1->Filter = ImportFilter();
  OpenDialog1->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;
  OpenDialog1->FileEditStyle = fsEdit;

  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Name = "SaveDialog1";
  SaveDialog1->Title = "Save Palette As...";
  SaveDialog1->DefaultExt = "pal";
  // The RIFF palette, "Palette (*.pal)", first and shown first; then the other formats written.
  SaveDialog1->Filter = SaveFilter();
  // Without ofFileMustExist: a save dialog holding to it would refuse every new file name.
  SaveDialog1->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
  SaveDialog1->FileEditStyle = fsEdit;

  ColorDialog1 = new TColorDialog(this);
  ColorDialog1->Name = "ColorDialog1";
  ColorDialog1->Ctl3D = true;

  Timer1 = new TTimer(this);
  Timer1->Name = "Timer1";
  Timer1->Enabled = false;
  Timer1->Interval = 200;
  Timer1->OnTimer = Bind(this, &TSDIAppForm::Timer1Timer);

  PopupMenu500 = new TPopupMenu(this);
  PopupMenu500->Name = "PopupMenu500";
  TMenuItem* menu = PopupMenu500->Items;
  OpenPalette1 = AddItem(this, menu, "OpenPalette1", "Import Palette");
  OpenPalette1->OnClick = Bind(this, &TSDIAppForm::OpenPalette1Click);
  SavePalette1 = AddItem(this, menu, "SavePalette1", "Save Palette");
  SavePalette1->OnClick = Bind(this, &TSDIAppForm::SavePalette1Click);
  N1 = AddItem(this, menu, "N1", "-");
  SelectAll1 = AddItem(this, menu, "SelectAll1", "Select All");
  SelectAll1->OnClick = Bind(this, &TSDIAppForm::SelectAll1Click);
  ClearAllSelections1 = AddItem(this, menu, "ClearAllSelections1", "Clear All Selections");
  ClearAllSelections1->OnClick = Bind(this, &TSDIAppForm::ClearAllSelections1Click);
  N3 = AddItem(this, menu, "N3", "-");
  Edit1 = AddItem(this, menu, "Edit1", "Edit");
  Cut1 = AddItem(this, Edit1, "Cut1", "Cut");
  Cut1->OnClick = Bind(this, &TSDIAppForm::Cut1Click);
  Copy1 = AddItem(this, Edit1, "Copy1", "Copy");
  Copy1->OnClick = Bind(this, &TSDIAppForm::Copy1Click);
  Paste1 = AddItem(this, Edit1, "Paste1", "Paste");
  Paste1->OnClick = Bind(this, &TSDIAppForm::Paste1Click);
  Sort1 = AddItem(this, menu, "Sort1", "Sort");
  Sort1->OnClick = Bind(this, &TSDIAppForm::Sort1Click);
  ChooseColor1 = AddItem(this, menu, "ChooseColor1", "Choose Color");
  ChooseColor1->OnClick = Bind(this, &TSDIAppForm::ChooseColor1Click);
  CheckforDuplicates1 = AddItem(this, menu, "CheckforDuplicates1", ShowDuplicatesText);
  CheckforDuplicates1->OnClick = Bind(this, &TSDIAppForm::CheckforDuplicates1Click);

  OnShow = Bind(this, &TSDIAppForm::FormShow);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, unsigned short& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  OnDropFiles = [this](TObject* sender, const std::vector<std::string>& files) { FormDropFiles(sender, files); };
  // The undo history takes every command's change; undoing and redoing make none of their own.
  AddPaletteListener([this](TPaletteChangeKind kind, const TPaletteState& before, const TPaletteState& after) {
    if (kind == TPaletteChangeKind::Command) History.Record(before, after);
  });
}

bool TSDIAppForm::DuplicateModeOn() const { return CheckforDuplicates1->Caption == DontShowDuplicatesText; }

void TSDIAppForm::FormShow(TObject*) {
  LoadHandCursor({Label3, Label8, Image6});
  DetectPlatform();
  ProbeFontDpi();
  SizeWindow();
  TPaletteGrid::PlaceTeamFrame(Shape256, Shape257, Shape258, Shape259, Shape260);
  PlaceChrome(nullptr);
  ApplyDpiLayout();
  ProbeColorDepth();
  LoadSettings();
  BuildSquareGrid();
  // A file named on the command line (Explorer's "Open with", a file dropped on the program's
  // icon) is imported once the window is up and the message loop runs.
  // A name relative to the folder the program was started in ("Tintmesh.exe red.pal") is
  // taken from there, and kept with its full path.
  for (const std::string& argument : Sys().CommandLineArguments()) {
    const std::string path = Sys().FullPathName(argument);
    if (FileExists(path)) {
      commandLineFile_ = path;
      Sys().PostWindowMessage(Handle(), WM_OPEN_COMMAND_LINE_FILE, 0, 0);
      break;
    }
  }
}

void TSDIAppForm::Dispatch(TMessage& message) {
  if (message.Msg == WM_OPEN_COMMAND_LINE_FILE) {
    message.Result = 0;
    const std::string file = commandLineFile_;
    commandLineFile_.clear();
    if (!file.empty() && AtRest() && !DuplicateModeOn()) OpenFileFromOutside(file);
    return;
  }
  TBorderlessForm::Dispatch(message);
}

bool TSDIAppForm::AtRest() const {
  if (!Squares.Built() || inHitTest_) return false;
  for (TForm* form : Application->Forms()) {
    if (form->IsModal()) return false;
  }
  return true;
}

void TSDIAppForm::FormDropFiles(TObject*, const std::vector<std::string>& files) {
  // A drop while a menu, a dialog or another window of the program runs its loop is ignored,
  // and so is one in duplicate display mode, where the menu offers no import either.
  if (AtRest() && !DuplicateModeOn()) OpenFileFromOutside(files.front());
}

void TSDIAppForm::FormClose(TObject*, TCloseAction&) {
  DestroySquareGrid();
  Timer1->Enabled = false;
  SaveSettings();
}

void TSDIAppForm::BuildSquareGrid() {
  Squares.Build(TPaletteGrid::MainLayout, [](int) { return clWhite; }, true);
}

void TSDIAppForm::DestroySquareGrid() { Squares.Destroy(); }

void TSDIAppForm::Timer1Timer(TObject*) { Timer1->Enabled = false; }

void TSDIAppForm::Label3Click(TObject*) { Form3->Visible = true; }

// The press colours of the "here." link, for any button.
void TSDIAppForm::Label3MouseDown(TObject*, TMouseButton, TShiftState, int, int) { LinkPressed(Label3); }

void TSDIAppForm::Label3MouseUp(TObject*, TMouseButton, TShiftState, int, int) { LinkReleased(Label3); }

void TSDIAppForm::WMNCHitTest(TMessage& message) {
  const TPoint p = Sys().GetCursorPos();
  if (InCaptionBand(*this, p)) {
    message.Result = HTCAPTION;
    return;
  }
  message.Result = HTCLIENT;
  // Hit tests also arrive before the grid exists and after it is gone; those only get their answer.
  if (!Squares.Built()) return;
  THitTestPass pass(inHitTest_);
  if (!pass.Entered()) return;
  if (TPaletteShape* s = Squares.At(p, Left, Top)) {
    if (Sys().GetKeyState(VK_LBUTTON) < 0 && !Timer1->Enabled) {
      Sys().SendWindowMessage(Handle(), WM_LBUTTONUP, 0, 0);
      Timer1->Enabled = true;
      Squares.Click(s, AnchorIndex, Sys().GetKeyState(VK_SHIFT) < 0);
    }

    if (Sys().GetKeyState(VK_RBUTTON) < 0 && !Timer1->Enabled) {
      Sys().SendWindowMessage(Handle(), WM_RBUTTONUP, 0, 0);
      Timer1->Enabled = true;
      ApplyMenuRule(s);
      const TPoint q = Sys().GetCursorPos();
      pass.Popup(PopupMenu500, q.x + 1, q.y + 1);
    }

    s->Hint = ColorHint(s->Brush->Color);

    if (DuplicateModeOn()) HoverMarking(s);
  }
  // This pass's hint and hover marking saw the squares as they were when the menu opened;
  // the command's changes show at the next hit test.
  pass.RunChosen();
}

void TSDIAppForm::ApplyMenuRule(TPaletteShape* s) {
  const bool modeOn = DuplicateModeOn();
  bool anySelected = false;
  for (TPaletteShape* square : Squares) {
    if (square->Pen->Color == PenSelected) {
      anySelected = true;
      break;
    }
  }
  if (anySelected) {
    for (TMenuItem* item : {OpenPalette1, Edit1, Cut1, Copy1, Paste1, ChooseColor1, Sort1, SavePalette1, SelectAll1,
                            ClearAllSelections1}) {
      item->Enabled = true;
    }
    if (modeOn) {
      for (TMenuItem* item : {Edit1, ChooseColor1, OpenPalette1, SavePalette1, Sort1, SelectAll1, ClearAllSelections1}) {
        item->Enabled = false;
      }
      MenuIndex = s->PalPosition;
    }
  }
  const bool marked = s->Pen->Color == PenDuplicate;
  if (marked) {
    ChooseColor1->Enabled = true;
    for (TMenuItem* item : {Edit1, OpenPalette1, SavePalette1, Sort1, SelectAll1, ClearAllSelections1}) {
      item->Enabled = false;
    }
    MenuIndex = s->PalPosition;
  }
  if (!anySelected && !marked) {
    SavePalette1->Enabled = true;
    SelectAll1->Enabled = true;
    for (TMenuItem* item : {ClearAllSelections1, OpenPalette1, Edit1, ChooseColor1, Sort1}) item->Enabled = false;
  }
}

void TSDIAppForm::SelectAll1Click(TObject*) {
  for (TPaletteShape* square : Squares) square->Pen->Color = PenSelected;
}

void TSDIAppForm::ClearAllSelections1Click(TObject*) {
  for (TPaletteShape* square : Squares) square->Pen->Color = PenUnselected;
}

void TSDIAppForm::Copy1Click(TObject*) {
  int k = 0;
  for (TPaletteShape* square : Squares) {
    if (square->Pen->Color == PenSelected) {
      square->Pen->Color = PenUnselected;
      ClipColors[k++] = square->Brush->Color;
    }
  }
  for (; k < 256; ++k) ClipColors[k] = 0;
}

void TSDIAppForm::Cut1Click(TObject*) {
  const TPaletteState before = CurrentPalette();
  int k = 0;
  for (TPaletteShape* square : Squares) {
    if (square->Pen->Color == PenSelected) ClipColors[k++] = square->Brush->Color;
  }
  for (; k < 256; ++k) ClipColors[k] = 0;
  CloseCutGaps(PaletteAreas.main, 192);
  CloseCutGaps(PaletteAreas.team1, 32);
  CloseCutGaps(PaletteAreas.team2, 32);
  for (TPaletteShape* square : Squares) {
    if (square->Pen->Color == PenSelected) {
      square->Brush->Color = clBlack;
      square->Pen->Color = PenUnselected;
    }
  }
  PaletteChanged(before);
}

void TSDIAppForm::CloseCutGaps(const int* positions, int count) {
  for (int a = 0; a < count; ++a) {
    TPaletteShape* r = Squares[positions[a]];
    if (r->Pen->Color != PenSelected) continue;
    for (int b = a + 1; b < count; ++b) {
      TPaletteShape* s = Squares[positions[b]];
      if (s->Pen->Color == PenUnselected) {
        r->Brush->Color = s->Brush->Color;
        r->Pen->Color = PenUnselected;
        s->Pen->Color = PenSelected;
        break;
      }
    }
  }
}

void TSDIAppForm::Paste1Click(TObject*) {
  const TPaletteState before = CurrentPalette();
  int k = 0;
  for (TPaletteShape* square : Squares) {
    if (square->Pen->Color == PenSelected) {
      square->Pen->Color = PenUnselected;
      square->Brush->Color = ClipColors[k++];
    }
  }
  PaletteChanged(before);
}

void TSDIAppForm::Sort1Click(TObject*) {
  const TPaletteState before = CurrentPalette();
  Screen->Cursor = crHourGlass;
  SortArea(PaletteAreas.main, 192);
  SortArea(PaletteAreas.team1, 32);
  SortArea(PaletteAreas.team2, 32);
  Screen->Cursor = crArrow;
  Screen->Cursor = crDefault;
  PaletteChanged(before);
}

void TSDIAppForm::SortArea(const int* positions, int count) {
  auto exchange = [](TPaletteShape* a, TPaletteShape* b) {
    const TColor ca = a->Brush->Color;
    a->Brush->Color = b->Brush->Color;
    b->Brush->Color = ca;
  };
  for (int i = 0; i < count; ++i) {
    TPaletteShape* pi = Squares[positions[i]];
    if (pi->Pen->Color == PenSelected) {
      for (int j = i; j < count; ++j) {
        TPaletteShape* pj = Squares[positions[j]];
        if (pj->Pen->Color != PenSelected) continue;
        if (GetRValue(pj->Brush->Color) > GetRValue(pi->Brush->Color)) exchange(pi, pj);
        if (GetRValue(pj->Brush->Color) == GetRValue(pi->Brush->Color) &&
            GetGValue(pj->Brush->Color) > GetGValue(pi->Brush->Color)) {
          exchange(pi, pj);
        }
      }
    }
    pi->Pen->Color = PenUnselected;
  }
}

void TSDIAppForm::ChooseColor1Click(TObject*) {
  const TPaletteState before = CurrentPalette();
  if (CheckforDuplicates1->Caption == ShowDuplicatesText) {
    bool anySelected = false;
    for (TPaletteShape* square : Squares) {
      if (square->Pen->Color == PenSelected) {
        anySelected = true;
        break;
      }
    }
    if (!anySelected || !ColorDialog1->Execute()) return;
    for (TPaletteShape* square : Squares) {
      if (square->Pen->Color == PenSelected) {
        square->Brush->Color = ColorDialog1->Color;
        square->Pen->Color = PenUnselected;
      }
    }
    PaletteChanged(before);
  } else if (CheckforDuplicates1->Caption == DontShowDuplicatesText) {
    if (!ColorDialog1->Execute()) return;
    Squares[MenuIndex]->Brush->Color = ColorDialog1->Color;
    Squares[MenuIndex]->Pen->Color = PenUnselected;
    PaletteChanged(before);
  }
}

void TSDIAppForm::CheckforDuplicates1Click(TObject*) {
  if (CheckforDuplicates1->Caption == ShowDuplicatesText) {
    CheckforDuplicates1->Caption = DontShowDuplicatesText;
    MarkDuplicates();
  } else {
    CheckforDuplicates1->Caption = ShowDuplicatesText;
    for (TPaletteShape* square : Squares) square->Pen->Color = PenUnselected;
  }
}

void TSDIAppForm::MarkDuplicates() {
  for (int i = 0; i < 256; ++i) {
    Squares[i]->Pen->Color = PenUnselected;
    for (int j = 0; j < 256; ++j) {
      if (j != i && Squares[j]->Brush->Color == Squares[i]->Brush->Color) {
        Squares[i]->Pen->Color = PenSelected;
        break;
      }
    }
  }
}

TPaletteState TSDIAppForm::CurrentPalette() const {
  TPaletteState state;
  for (int i = 0; i < 256; ++i) {
    state.Colors[i] = Squares[i]->Brush->Color;
    state.Pens[i] = TPaletteState::PenCode(Squares[i]->Pen->Color);
  }
  state.Marks = DuplicateModeOn();
  return state;
}

// Commands that change no colour (a cancelled dialog, a merge into no square, a sort of colours
// already in order) leave no step: undo goes back to the last command that did.
void TSDIAppForm::PaletteChanged(const TPaletteState& before) {
  TellPaletteListeners(TPaletteChangeKind::Command, before);
}

void TSDIAppForm::AddPaletteListener(TPaletteListener listener) { paletteListeners_.push_back(std::move(listener)); }

void TSDIAppForm::TellPaletteListeners(TPaletteChangeKind kind, const TPaletteState& before) {
  const TPaletteState after = CurrentPalette();
  if (after.Colors == before.Colors) return;
  for (const TPaletteListener& listener : paletteListeners_) listener(kind, before, after);
}

// Brings back the colours of a state, and its selection. In duplicate display mode the pens
// are the mode's marks, worked out afresh from the colours as switching the mode on does; out
// of the mode, marks a state kept from the time the mode was on are no selection and go.
void TSDIAppForm::RestorePalette(const TPaletteState& state) {
  for (int i = 0; i < 256; ++i) Squares[i]->Brush->Color = state.Colors[i];
  if (DuplicateModeOn()) {
    MarkDuplicates();
    return;
  }
  for (int i = 0; i < 256; ++i) {
    Squares[i]->Pen->Color = state.Marks ? PenUnselected : TPaletteState::PenColor(state.Pens[i]);
  }
}

void TSDIAppForm::UndoPaletteChange() {
  const TPaletteState before = CurrentPalette();
  if (const TPaletteState* state = History.Undo()) {
    RestorePalette(*state);
    TellPaletteListeners(TPaletteChangeKind::Undo, before);
  }
}

void TSDIAppForm::RedoPaletteChange() {
  const TPaletteState before = CurrentPalette();
  if (const TPaletteState* state = History.Redo()) {
    RestorePalette(*state);
    TellPaletteListeners(TPaletteChangeKind::Redo, before);
  }
}

void TSDIAppForm::FormKeyDown(TObject*, unsigned short& key, TShiftState shift) {
  // Only the window itself at rest takes the keys: not before the grid exists or after it is
  // gone, nor while a menu, a dialog or another window runs its loop on top of it.
  if (!AtRest() || !(shift & ssCtrl) || (shift & ssAlt)) return;
  if (key == 'T' && !(shift & ssShift)) {
    ToggleTeamColors();
    key = 0;
  } else if (key == 'Z' && !(shift & ssShift)) {
    UndoPaletteChange();
    key = 0;
  } else if (key == 'Y' || key == 'Z') {
    RedoPaletteChange();
    key = 0;
  }
}

void TSDIAppForm::SetTeamColors(int top, int bottom) {
  if (top == TopColor && bottom == BottomColor) return;
  TopColor = top;
  BottomColor = bottom;
  teamColorsChanged_ = true;
}

void TSDIAppForm::ToggleTeamColors() {
  if (!Form4) Application->CreateForm(Form4);
  Form4->Toggle();
}

void TSDIAppForm::HoverMarking(TPaletteShape* s) {
  const TColor colour = s->Brush->Color;
  if (colour != LastHoverColor) {
    for (TPaletteShape* square : Squares) {
      if (square->Pen->Color == PenDuplicate) square->Pen->Color = PenSelected;
    }
  }
  if (s->Pen->Color != PenDuplicate) {
    for (TPaletteShape* m : Squares) {
      if (m != s && m->Brush->Color == colour) {
        s->Pen->Color = PenDuplicate;
        m->Pen->Color = PenDuplicate;
      }
    }
  }
  LastHoverColor = colour;
}
