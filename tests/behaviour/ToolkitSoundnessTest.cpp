// The toolkit under every window: nested loops give the activation back, a press ends when
// the system takes the capture away, an exception that escapes a handler is reported and
// the program goes on, and the fake side refuses what the system would.
#include <algorithm>
#include <stdexcept>

#include "ImportFixture.h"

namespace {

enum class Modal { ImportWindow, MessageBox, AboutBox };

struct ModalCase {
  const char* name;
  Modal window;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalActivationTest : public ImportTest, public ::testing::WithParamInterface<ModalCase> {};

}  // namespace

// When a modal window closes, the system activates its owner only if the owner already takes
// input again; otherwise another program's window comes to the front.
TEST_P(ModalActivationTest, GivesTheActivationBackToTheMainWindow) {
  StartWithColours();
  ASSERT_EQ(fake.Active(), main->Handle());
  const std::string red = WriteRiff("red.pal");
  const std::string unsupported = Write("notes.pal", "hello");
  TForm* expected = nullptr;
  bool ranInside = false;
  auto inside = [&](TForm& form) {
    ranInside = true;
    EXPECT_EQ(&form, expected);
    EXPECT_EQ(fake.Active(), form.Handle());
    EXPECT_FALSE(fake.WindowOf(*main)->Enabled);
  };
  switch (GetParam().window) {
    case Modal::ImportWindow:
      expected = Form1;
      Import(red, [&] {
        inside(*Form1);
        ClickCancel();
      });
      break;
    case Modal::MessageBox:
      expected = Form2;
      fake.QueueFileDialog(unsupported);
      fake.QueueModal([&](TForm& form) {
        inside(form);
        fake.PressButton(*Form2->Button1);
      });
      main->OpenPalette1Click(main);
      break;
    case Modal::AboutBox:
      expected = AboutBox;
      Select({1});
      fake.QueueFileDialog((dir / "out.pal").string());
      fake.QueueModal([&](TForm& form) {
        inside(form);
        form.ModalResult = mrOk;
      });
      main->SavePalette1Click(main);
      break;
  }
  EXPECT_TRUE(ranInside);
  EXPECT_FALSE(expected->Visible);
  EXPECT_TRUE(fake.WindowOf(*main)->Enabled);
  EXPECT_EQ(fake.Active(), main->Handle());
}

INSTANTIATE_TEST_SUITE_P(Toolkit, ModalActivationTest,
                         ::testing::Values(ModalCase{"Import Palette window", Modal::ImportWindow},
                                           ModalCase{"message box", Modal::MessageBox},
                                           ModalCase{"About box", Modal::AboutBox}),
                         [](const ::testing::TestParamInfo<ModalCase>& info) { return CaseName(info.param.name); });

TEST_F(ProgramTest, LosingTheCaptureEndsThePressWithoutAClick) {
  Start();
  fake.Press(*main, Centre(main->Label8));
  ASSERT_EQ(main->Label8->Font->Color, clGray);
  ASSERT_TRUE(fake.CaptureHeld());

  // Alt+Tab, say: the close mark is released, orange again, and nothing closes.
  fake.LoseCapture();
  EXPECT_EQ(main->Label8->Font->Color, LinkColor);
  fake.Release(*main, Centre(main->Label8));
  EXPECT_TRUE(main->Visible);
  EXPECT_FALSE(app->Terminated);

  // The next press goes to the control under the pointer, not to the one pressed before.
  fake.Press(*main, Centre(main->Label3));
  EXPECT_EQ(main->Label3->Font->Color, clGray);
  EXPECT_EQ(main->Label8->Font->Color, LinkColor);
  fake.Release(*main, Centre(main->Label3));
  EXPECT_EQ(main->Label3->Font->Color, LinkColor);
  EXPECT_TRUE(Form3->Visible);
}

TEST_F(ProgramTest, LosingTheCaptureReleasesEveryButtonStillDown) {
  Start();
  std::vector<TMouseButton> released;
  main->Label3->OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int, int) { released.push_back(button); };
  fake.Press(*main, Centre(main->Label3));
  fake.Press(*main, Centre(main->Label3), mbRight);
  fake.LoseCapture();
  EXPECT_EQ(released, (std::vector<TMouseButton>{mbLeft, mbRight}));
  EXPECT_FALSE(Form3->Visible);
}

namespace {

// A bare form of the toolkit with one clickable label, for what no window of the program shows.
class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* owner) : TForm(owner) {
    Name = "TestForm";
    BorderStyle = bsNone;
    ClientWidth = 100;
    ClientHeight = 100;
    Button = new TLabel(this);
    Button->SetBounds(10, 10, 30, 20);
    Button->SetParent(this);
  }
  TLabel* Button;
};

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.OnUnscripted([this](const std::string& what) { unscripted.push_back(what); });
    fake.SetResourceDir(TINTMESH_RESOURCE_DIR);
    InstallSystemPort(&fake);
    app = std::make_unique<TApplication>();
    app->Title = "Tintmesh";
    app->CreateForm(form);
    app->CreateForm(other);
    app->Run();
  }
  void TearDown() override {
    app.reset();
    InstallSystemPort(nullptr);
  }
  TPoint OnButton() const { return TPoint{form->Left + 20, form->Top + 20}; }

  FakeSystem fake;
  std::unique_ptr<TApplication> app;
  TTestForm* form = nullptr;
  TTestForm* other = nullptr;
  std::vector<std::string> unscripted;
};

}  // namespace

TEST_F(ToolkitTest, AnExceptionFromAHandlerIsReportedAndTheProgramGoesOn) {
  int clicks = 0;
  form->Button->OnClick = [&](TObject*) {
    if (++clicks == 1) throw std::runtime_error("The palette could not be read");
  };
  fake.ExpectSystemMessageBox();
  fake.Click(*form, OnButton());
  ASSERT_EQ(fake.SystemMessageBoxes().size(), 1u);
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Owner, form->Handle());
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Caption, "Tintmesh");
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Text, "The palette could not be read.");
  EXPECT_FALSE(fake.CaptureHeld());

  fake.Click(*form, OnButton());
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(form->Visible);
  EXPECT_TRUE(unscripted.empty());
}

TEST_F(ToolkitTest, AnExceptionFromATimerIsReportedAndTheTimerGoesOn) {
  TTimer timer(form);
  timer.Enabled = false;
  int ticks = 0;
  timer.Interval = 10;
  timer.OnTimer = [&](TObject*) {
    ++ticks;
    throw 42;  // not even a standard exception
  };
  timer.Enabled = true;
  fake.ExpectSystemMessageBox(2);
  fake.PassTime(20);
  EXPECT_EQ(ticks, 2);
  ASSERT_EQ(fake.SystemMessageBoxes().size(), 2u);
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Text, "An unknown error occurred.");
  EXPECT_TRUE(fake.IsRunning(timer));
}

TEST_F(ToolkitTest, WhatATestDidNotScriptIsReported) {
  other->ShowModal();
  TOpenDialog open(form);
  open.Title = "Import Palette";
  EXPECT_FALSE(open.Execute());
  TColorDialog colour(form);
  EXPECT_FALSE(colour.Execute());
  fake.ShowSystemMessageBox(0, "Tintmesh", "Surprise");
  TPopupMenu menu(form);
  auto* item = new TMenuItem(form);
  item->Caption = "Close";
  bool chosen = false;
  item->OnClick = [&](TObject*) { chosen = true; };
  menu.Items->Add(item);
  menu.Popup(form->Left + 5, form->Top + 5);
  EXPECT_FALSE(chosen) << "an unscripted menu is dismissed";
  EXPECT_EQ(unscripted, (std::vector<std::string>{"modal window TestForm", "open dialog \"Import Palette\"",
                                                  "colour dialog", "system message box \"Surprise\"",
                                                  "popup menu"}));
}

TEST_F(ToolkitTest, ADisabledWindowTakesNoInput) {
  int clicks = 0;
  int doubleClicks = 0;
  int pushes = 0;
  form->Button->OnClick = [&](TObject*) { ++clicks; };
  form->Button->OnDblClick = [&](TObject*) { ++doubleClicks; };
  auto* push = new TButton(form);
  push->SetBounds(50, 50, 40, 20);
  push->SetParent(form);
  push->OnClick = [&](TObject*) { ++pushes; };
  fake.QueueModal([&](TForm& modal) {
    EXPECT_EQ(&modal, other);
    fake.Click(*form, OnButton());
    fake.MovePointer(*form, OnButton());
    fake.DoubleClick(*form, OnButton());
    fake.PressButton(*push);
    modal.ModalResult = mrOk;
  });
  EXPECT_EQ(other->ShowModal(), mrOk);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(doubleClicks, 0);
  EXPECT_EQ(pushes, 0);
  EXPECT_GE(fake.GetKeyState(VK_LBUTTON), 0) << "no button left down by a refused double click";
  // The press, the release, the move, the double click and the push button.
  EXPECT_EQ(fake.RefusedInputs(), 5);
  fake.Click(*form, OnButton());
  fake.PressButton(*push);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pushes, 1);
}

TEST_F(ToolkitTest, AHiddenWindowTakesNoInput) {
  int clicks = 0;
  other->Button->OnClick = [&](TObject*) { ++clicks; };
  const TPoint onOther{other->Left + 20, other->Top + 20};
  fake.Click(*other, onOther);  // never shown: no window at all yet
  other->Show();
  other->Hide();
  fake.Click(*other, onOther);
  fake.DoubleClick(*other, onOther);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(fake.RefusedInputs(), 5);
  other->Show();
  fake.Click(*other, onOther);
  EXPECT_EQ(clicks, 1);
}

// A modal window whose show or close handler fails reports the error and goes away, and the
// windows below it take input again: the program is never left locked.
TEST_F(ToolkitTest, AModalWindowWhoseHandlerFailsGivesTheProgramBack) {
  for (bool inShow : {true, false}) {
    SCOPED_TRACE(inShow ? "show handler" : "close handler");
    other->OnShow = nullptr;
    other->OnClose = nullptr;
    if (inShow) {
      other->OnShow = [](TObject*) { throw std::runtime_error("No picture"); };
    } else {
      other->OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("No picture"); };
      fake.QueueModal([](TForm& modal) { modal.ModalResult = mrOk; });
    }
    form->Button->OnClick = [&](TObject*) { other->ShowModal(); };
    fake.ExpectSystemMessageBox();
    fake.Click(*form, OnButton());
    ASSERT_FALSE(fake.SystemMessageBoxes().empty());
    EXPECT_EQ(fake.SystemMessageBoxes().back().Text, "No picture.");
    EXPECT_FALSE(other->Visible);
    EXPECT_FALSE(other->IsModal());
    EXPECT_TRUE(fake.WindowOf(*form)->Enabled);
    EXPECT_EQ(fake.Active(), form->Handle());

    // It opens again as usual.
    other->OnShow = nullptr;
    other->OnClose = nullptr;
    fake.QueueModal([](TForm& modal) { modal.ModalResult = mrOk; });
    EXPECT_EQ(other->ShowModal(), mrOk);
  }
  EXPECT_TRUE(unscripted.empty());
}

// A failure in the main window's show at start-up is reported, the window still comes up, and
// the program runs on until it is closed.
TEST(StartUpFailure, IsReportedAndTheProgramGoesOn) {
  FakeSystem fake;
  InstallSystemPort(&fake);
  {
    TApplication app;
    app.Title = "Tintmesh";
    TTestForm* form = nullptr;
    app.CreateForm(form);
    int clicks = 0;
    form->OnShow = [](TObject*) { throw std::runtime_error("The display could not be read"); };
    form->Button->OnClick = [&](TObject*) { ++clicks; };
    fake.ExpectSystemMessageBox();
    app.Run();
    ASSERT_EQ(fake.SystemMessageBoxes().size(), 1u);
    EXPECT_EQ(fake.SystemMessageBoxes()[0].Text, "The display could not be read.");
    EXPECT_TRUE(form->Visible);
    EXPECT_TRUE(fake.WindowOf(*form)->Shown);
    EXPECT_FALSE(app.Terminated);
    fake.Click(*form, TPoint{form->Left + 20, form->Top + 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fake.Unscripted().empty());
  }
  InstallSystemPort(nullptr);
}

// The squares take no capture, so while the left button is held the system goes on asking the
// window's hit test at every move: the square under the pointer toggles once per lock-out.
TEST_F(ProgramTest, AHeldLeftButtonTogglesEachSquareItRestsOnOncePerLockOut) {
  Start();
  fake.Press(*main, At(0));
  EXPECT_FALSE(fake.CaptureHeld());
  EXPECT_EQ(Selected(), std::vector<int>{0});
  fake.MovePointer(*main, At(1));  // still in the lock-out
  EXPECT_EQ(Selected(), std::vector<int>{0});
  fake.PassTime(200);
  fake.MovePointer(*main, At(1, 8, 8));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  fake.MovePointer(*main, At(2));
  fake.MovePointer(*main, At(1, 9, 9));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  fake.PassTime(200);
  fake.MovePointer(*main, At(1, 10, 10));  // resting on it, after the lock-out, toggles it back
  EXPECT_EQ(Selected(), std::vector<int>{0});
  fake.Release(*main, At(1, 10, 10));
  fake.PassTime(200);
  fake.MovePointer(*main, At(2));  // with the button up, moving selects nothing
  EXPECT_EQ(Selected(), std::vector<int>{0});
}

// A press that a control captured keeps the pointer's moves to itself: dragged across the
// squares, it toggles none of them.
TEST_F(ProgramTest, APressCapturedByALinkTogglesNoSquareItIsDraggedAcross) {
  Start();
  fake.Press(*main, Centre(main->Label3));
  ASSERT_TRUE(fake.CaptureHeld());
  for (int i : {0, 1, 2, 3}) {
    fake.PassTime(200);
    fake.MovePointer(*main, At(i));
  }
  EXPECT_TRUE(Selected().empty());
  fake.Release(*main, At(3));
  EXPECT_FALSE(Form3->Visible);
  EXPECT_EQ(main->Label3->Font->Color, LinkColor);
}

// A command chosen from a grid's menu that fails is reported, and the grid still answers
// the pointer afterwards, in both windows.
TEST_F(ImportTest, AFailedMenuCommandLeavesBothGridsWorking) {
  StartWithColours();
  main->SelectAll1->OnClick = [](TObject*) { throw std::runtime_error("Select All failed"); };
  fake.ExpectSystemMessageBox();
  RightClickSquare(4, "Select All");
  ASSERT_EQ(fake.SystemMessageBoxes().size(), 1u);
  ClickSquare(4);
  EXPECT_EQ(Selected(), std::vector<int>{4});

  const std::string red = WriteRiff("red.pal");
  Import(red, [&] {
    Form1->SelectAll1->OnClick = [](TObject*) { throw std::runtime_error("Select All failed"); };
    EndImportLockOut();  // the one the window's show starts
    fake.ExpectSystemMessageBox();
    RightClickImported(8, "Select All");
    ClickImported(8);
    EXPECT_EQ(ImportedSelected(), std::vector<int>{8});
    ClickCancel();
  });
  EXPECT_EQ(fake.SystemMessageBoxes().size(), 2u);
}

namespace {

class TWatchedLabel : public TLabel {
 public:
  TWatchedLabel(TComponent* owner, bool& gone) : TLabel(owner), gone_(gone) {}
  ~TWatchedLabel() override { gone_ = true; }

 private:
  bool& gone_;
};

}  // namespace

// A control whose own click handler deletes it still gets the rest of its press (the release
// after the click) and is deleted once the message has been handled.
TEST_F(ToolkitTest, AControlDeletedByItsOwnHandlerGoesAfterTheDispatch) {
  bool gone = false;
  auto* label = new TWatchedLabel(form, gone);
  label->SetBounds(50, 50, 30, 20);
  label->SetParent(form);
  bool releasedAlive = false;
  label->OnClick = [&](TObject* sender) { DeleteAfterDispatch(static_cast<TLabel*>(sender)); };
  label->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { releasedAlive = !gone; };
  fake.Press(*form, TPoint{form->Left + 60, form->Top + 60});
  fake.Release(*form, TPoint{form->Left + 60, form->Top + 60});
  EXPECT_TRUE(releasedAlive);
  EXPECT_TRUE(gone);
  EXPECT_EQ(std::count(form->Controls().begin(), form->Controls().end(), label), 0);
  EXPECT_FALSE(fake.CaptureHeld());
}

// Start-up makes only the window it shows: the other windows get theirs at their first show,
// owned by the main window, and keep them when hidden.
TEST_F(ProgramTest, StartUpMakesOnlyTheMainWindowAndTheOthersTheirsAtTheirFirstShow) {
  Start();
  EXPECT_EQ(fake.LiveWindows(), 1);
  for (TForm* form : app->Forms()) {
    if (form != main) {
      EXPECT_EQ(form->Handle(), WindowId{});
    }
  }
  fake.Click(*main, Centre(main->Label3));
  ASSERT_TRUE(Form3->Visible);
  const WindowId help = Form3->Handle();
  EXPECT_NE(help, WindowId{});
  EXPECT_EQ(fake.LiveWindows(), 2);
  Form3->Hide();
  fake.Click(*main, Centre(main->Label3));
  EXPECT_EQ(Form3->Handle(), help);
  EXPECT_EQ(fake.LiveWindows(), 2);
}

// A picture taken from a resource sizes its image at once and is decoded at its first use: the
// same picture as a plain load, painted where the image is, and one decoding only.
TEST_F(ToolkitTest, APictureFromAResourceSizesAtOnceAndDecodesAtItsFirstUse) {
  auto* image = new TImage(form);
  image->AutoSize = true;
  image->SetBounds(30, 40, 5, 5);
  image->LoadPictureResource("ARROWNEXT");
  EXPECT_EQ(image->BoundsRect(), Bounds(30, 40, 19, 19));
  image->SetParent(form);
  fake.PaintAll();
  TBitmap plain;
  ASSERT_TRUE(plain.LoadFromResourceName("ARROWNEXT"));
  const TPicture& picture = image->Picture();
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Bitmap->Pixels, plain.Pixels);
  EXPECT_EQ(image->Picture().Bitmap, picture.Bitmap);
  const std::uint32_t rgb = plain.PixelAt(9, 9);  // 0xRRGGBB, as a colour 0xBBGGRR
  EXPECT_EQ(fake.PixelAt(*form, form->Left + 30 + 9, form->Top + 40 + 9),
            TColor{((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16)});

  // A resource that is not there leaves the image empty and its size as it was.
  auto* missing = new TImage(form);
  missing->AutoSize = true;
  missing->SetBounds(0, 0, 7, 7);
  missing->LoadPictureResource("NOSUCHPICTURE");
  EXPECT_TRUE(missing->Picture().Empty());
  EXPECT_EQ(missing->BoundsRect(), Bounds(0, 0, 7, 7));
}

// A control that leaves a shown window, taken off it or deleted, leaves no picture of itself:
// the next paint shows what lies below.
TEST_F(ToolkitTest, AControlRemovedFromAShownWindowLeavesNoPixelsBehind) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "taken off");
    auto* shape = new TShape(form);
    shape->Pen->Color = clRed;
    shape->Brush->Color = clBlue;
    shape->SetBounds(50, 60, 20, 10);
    shape->SetParent(form);
    fake.PaintAll();
    ASSERT_EQ(fake.PixelAt(*form, 55, 65), clBlue);
    if (deleted) {
      delete shape;
    } else {
      shape->SetParent(nullptr);
      shape->Left = 0;  // moved while it has no window: nothing to repaint
    }
    fake.PaintAll();
    for (int y = 60; y < 70; ++y) {
      for (int x = 50; x < 70; ++x) ASSERT_EQ(fake.PixelAt(*form, x, y), form->Color) << x << "," << y;
    }
  }
}

// A control hears the pointer move over it; while a press on it holds the pointer, it hears
// every move, also outside it, at coordinates of its own, until the release.
TEST_F(ToolkitTest, PointerMovesReachTheControlUnderThePointerAndThePressedOneWherever) {
  std::vector<TPoint> moves;
  form->Button->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {};
  form->Button->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moves.push_back(TPoint{x, y}); };
  const TPoint corner{form->Left + 10, form->Top + 10};  // the label's top-left pixel
  fake.MovePointer(*form, TPoint{corner.x + 5, corner.y + 6});
  fake.MovePointer(*form, TPoint{corner.x + 60, corner.y + 60});  // over nothing
  EXPECT_EQ(moves, (std::vector<TPoint>{{5, 6}}));

  fake.Press(*form, TPoint{corner.x + 1, corner.y + 1});
  fake.MovePointer(*form, TPoint{corner.x + 70, corner.y - 5});
  fake.MovePointer(*form, TPoint{corner.x - 8, corner.y + 80});
  fake.Release(*form, TPoint{corner.x - 8, corner.y + 80});
  fake.MovePointer(*form, TPoint{corner.x + 60, corner.y + 60});
  EXPECT_EQ(moves, (std::vector<TPoint>{{5, 6}, {70, -5}, {-8, 80}}));
}

// A press gives the focus to a control that takes it; Tab and Shift+Tab move it among those,
// round; a key goes to the focused control first, and what it leaves to the form; a control
// that leaves the form takes the focus with it.
TEST_F(ToolkitTest, TheFocusFollowsPressesAndTabAndTheFocusedControlHasTheKeysFirst) {
  auto* second = new TLabel(form);
  second->SetBounds(50, 10, 30, 20);
  second->SetParent(form);
  auto* plain = new TLabel(form);
  plain->SetBounds(10, 50, 30, 20);
  plain->SetParent(form);
  std::vector<std::string> heard;
  for (TLabel* label : {form->Button, second, plain}) {
    label->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {};
    label->OnKeyDown = [&, label](TObject*, unsigned short& key, TShiftState) {
      heard.push_back(label == second ? "second" : "first");
      if (key == VK_LEFT) key = 0;
    };
  }
  form->Button->TabStop = true;
  second->TabStop = true;
  form->OnKeyDown = [&](TObject*, unsigned short& key, TShiftState) { heard.push_back("form " + std::to_string(key)); };

  EXPECT_EQ(form->ActiveControl(), nullptr);
  fake.Click(*form, TPoint{form->Left + 60, form->Top + 15});
  EXPECT_TRUE(second->Focused());
  fake.Click(*form, TPoint{form->Left + 20, form->Top + 60});  // not a control that takes the focus
  EXPECT_TRUE(second->Focused());
  fake.TypeKey(*form, VK_LEFT);
  fake.TypeKey(*form, VK_PRIOR);
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "second", "form " + std::to_string(VK_PRIOR)}));

  fake.TypeKey(*form, VK_TAB);
  EXPECT_TRUE(form->Button->Focused());
  fake.TypeKey(*form, VK_TAB);
  EXPECT_TRUE(second->Focused());
  fake.TypeKey(*form, VK_TAB, ssShift);
  EXPECT_TRUE(form->Button->Focused());

  delete form->Button;
  form->Button = nullptr;
  EXPECT_EQ(form->ActiveControl(), nullptr);
}
