#include "editor/SDIMain.h"

#include "editor/OpenPal.h"
#include "editor/TeamColors.h"
#include "help/About.h"
#include "help/Help.h"
#include "palettefiles/PaletteFile.h"
#include "shell/Chrome.h"

TSDIAppForm* SDIAppForm = nullptr;

namespace {

const char* const ShowDuplicatesText = "Show Duplicates";
const char* const DontShowDuplicatesText = "Don't Show Duplicates";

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

  CreateChrome({Image1, Shape261, Label1, Image6, Label8, PopupMenu501, Exit1});
  {
    auto background = std::make_shared<TBitmap>();
    background->LoadFromResourceName("BACKGROUND");
    TPicture picture;
    picture.Bitmap = background;
    Image1->SetPicture(picture);
  }

  Squares.CreateTeamFrame(Shape256, Shape257, Shape258, Shape259, Shape260);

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
  Timer1 = Squares.TakePointer(PopupMenu500, [this](int square) { ApplyMenuRule(square); });

  OnShow = Bind(this, &TSDIAppForm::FormShow);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, unsigned short& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  OnDropFiles = [this](TObject* sender, const std::vector<std::string>& files) { FormDropFiles(sender, files); };
  // The undo history takes every command's change of a colour or of the skin's pixels; commands
  // that change neither (a cancelled dialog, a merge into no square, a sort of colours already in
  // order) leave no step, and undoing and redoing make none of their own.
  Palette_.AddListener([this](const TPaletteChange& change) {
    if (change.Kind == TPaletteChangeKind::Command && (change.ColoursChanged() || change.PixelsChanged())) {
      History.Record(change.Before, change.After);
    }
  });
}

void TSDIAppForm::Connect(const Windows& windows) {
  help_ = windows.Help;
  Files = std::make_unique<TFileCommands>(TFileCommands::Parts{this, OpenDialog1, SaveDialog1, &Settings, &Display,
                                                               &Palette_, &Squares, windows.Import, windows.About});
}

void TSDIAppForm::FormShow(TObject*) {
  LoadHandCursor({Label3, Label8, Image6});
  Display.DetectPlatform();
  Display.ProbeFontDpi();
  SizeWindow();
  Squares.PlaceTeamFrame();
  PlaceChrome(nullptr);
  ApplyDpiLayout();
  Display.ProbeColorDepth();
  Settings.Load();
  BuildSquareGrid();
  // A file named on the command line (Explorer's "Open with", a file dropped on the program's
  // icon) is imported once the window is up and the message loop runs.
  // A name relative to the folder the program was started in ("Tintmesh.exe red.pal") is
  // taken from there, and kept with its full path.
  for (const std::string& argument : Sys().CommandLineArguments()) {
    const std::string path = Sys().FullPathName(argument);
    if (TFileCommands::FileExists(path)) {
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
    if (!file.empty() && AtRest() && !DuplicateModeOn()) Files->OpenFromOutside(file);
    return;
  }
  TBorderlessForm::Dispatch(message);
}

bool TSDIAppForm::AtRest() const {
  if (!Squares.Built() || Squares.InPointerPass()) return false;
  for (TForm* form : Application->Forms()) {
    if (form->IsModal()) return false;
  }
  return true;
}

void TSDIAppForm::FormDropFiles(TObject*, const std::vector<std::string>& files) {
  // A drop while a menu, a dialog or another window of the program runs its loop is ignored,
  // and so is one in duplicate display mode, where the menu offers no import either.
  if (AtRest() && !DuplicateModeOn()) Files->OpenFromOutside(files.front());
}

// The squares go and the lock-out ends; then the settings are stored.
void TSDIAppForm::FormClose(TObject*, TCloseAction&) {
  DestroySquareGrid();
  Settings.Save(OpenDialog1->FileName, SaveDialog1->FileName);
}

void TSDIAppForm::ApplyDpiLayout() {
  const int dpiMode = Display.ChooseDpiMode();
  PlaceTitleRow(dpiMode);
  if (dpiMode == 2) {
    Label2->SetBounds(17, 49, 313, 50);
    Label3->SetBounds(254, 81, 46, 17);
  } else {
    Label2->SetBounds(22, 52, 298, 47);
    Label3->SetBounds(243, 82, 39, 14);
  }
}

void TSDIAppForm::BuildSquareGrid() { Squares.Build(TPaletteGrid::MainLayout, true); }

void TSDIAppForm::DestroySquareGrid() { Squares.Destroy(); }

void TSDIAppForm::OpenPalette1Click(TObject*) { Files->Import(); }

void TSDIAppForm::SavePalette1Click(TObject*) { Files->Save(); }

void TSDIAppForm::Label3Click(TObject*) { help_->Visible = true; }

// The press colours of the "here." link, for any button.
void TSDIAppForm::Label3MouseDown(TObject*, TMouseButton, TShiftState, int, int) { LinkPressed(Label3); }

void TSDIAppForm::Label3MouseUp(TObject*, TMouseButton, TShiftState, int, int) { LinkReleased(Label3); }

void TSDIAppForm::ApplyMenuRule(int s) {
  const bool modeOn = DuplicateModeOn();
  const bool anySelected = Palette_.AnySelected();
  if (anySelected) {
    for (TMenuItem* item : {OpenPalette1, Edit1, Cut1, Copy1, Paste1, ChooseColor1, Sort1, SavePalette1, SelectAll1,
                            ClearAllSelections1}) {
      item->Enabled = true;
    }
    if (modeOn) {
      for (TMenuItem* item : {Edit1, ChooseColor1, OpenPalette1, SavePalette1, Sort1, SelectAll1, ClearAllSelections1}) {
        item->Enabled = false;
      }
      MenuIndex = s;
    }
  }
  const bool marked = Palette_.StateOf(s) == SquareState::Duplicate;
  if (marked) {
    ChooseColor1->Enabled = true;
    for (TMenuItem* item : {Edit1, OpenPalette1, SavePalette1, Sort1, SelectAll1, ClearAllSelections1}) {
      item->Enabled = false;
    }
    MenuIndex = s;
  }
  if (!anySelected && !marked) {
    SavePalette1->Enabled = true;
    SelectAll1->Enabled = true;
    for (TMenuItem* item : {ClearAllSelections1, OpenPalette1, Edit1, ChooseColor1, Sort1}) item->Enabled = false;
  }
}

void TSDIAppForm::SelectAll1Click(TObject*) { Palette_.SelectAll(); }

void TSDIAppForm::ClearAllSelections1Click(TObject*) { Palette_.ClearSelection(); }

void TSDIAppForm::Copy1Click(TObject*) { Palette_.Copy(ClipColors); }

void TSDIAppForm::Cut1Click(TObject*) { Palette_.Cut(ClipColors); }

void TSDIAppForm::Paste1Click(TObject*) { Palette_.Paste(ClipColors); }

void TSDIAppForm::Sort1Click(TObject*) {
  Screen->Cursor = crHourGlass;
  Palette_.Sort();
  Screen->Cursor = crArrow;
  Screen->Cursor = crDefault;
}

void TSDIAppForm::ChooseColor1Click(TObject*) {
  if (!Palette_.DuplicateMode()) {
    if (!Palette_.AnySelected() || !ColorDialog1->Execute()) return;
    Palette_.StoreChosenColor(ColorDialog1->Color);
  } else {
    if (!ColorDialog1->Execute()) return;
    Palette_.StoreChosenColorAt(MenuIndex, ColorDialog1->Color);
  }
}

void TSDIAppForm::CheckforDuplicates1Click(TObject*) {
  const bool on = !Palette_.DuplicateMode();
  Palette_.ShowDuplicates(on);
  CheckforDuplicates1->Caption = on ? DontShowDuplicatesText : ShowDuplicatesText;
}

void TSDIAppForm::UndoPaletteChange() {
  if (const TPaletteState* state = History.Undo()) Palette_.Restore(*state, TPaletteChangeKind::Undo);
}

void TSDIAppForm::RedoPaletteChange() {
  if (const TPaletteState* state = History.Redo()) Palette_.Restore(*state, TPaletteChangeKind::Redo);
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

void TSDIAppForm::ToggleTeamColors() {
  if (!teamColors_) {
    auto keys = [this](unsigned short& key, TShiftState shift) { FormKeyDown(this, key, shift); };
    Application->CreateForm(teamColors_, TTeamColorsForm::Parts{this, &Palette_, &Settings, &Display,
                                                                &BackgroundPicture(), [this] { return AtRest(); }, keys});
  }
  teamColors_->Toggle();
}
