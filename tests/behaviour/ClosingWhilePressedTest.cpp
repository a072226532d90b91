// A window that goes away while a mouse button is held on one of its controls ends that press
// as a lost capture does: one release for each button still down and no click, so that every
// pressed look is undone and the next showing starts at rest.
#include "ImportFixture.h"

namespace {

class ClosingWhilePressedTest : public ImportTest {
 protected:
  TPoint OnHelp(const TControl* c) const {
    return TPoint{Form3->Left + c->Left + c->Width / 2, Form3->Top + c->Top + c->Height / 2};
  }
  TPoint OnAbout(const TControl* c) const {
    const TPoint origin = AboutBox->ScreenToClient(TPoint{0, 0});
    return TPoint{c->Left + c->Width / 2 - origin.x, c->Top + c->Height / 2 - origin.y};
  }
  // The colours a label was painted in since the last ClearTexts.
  std::vector<TColor> PaintedColours(const TForm& form, const TLabel* label) {
    fake.PaintAll();
    std::vector<TColor> out;
    for (const FakeSystem::DrawnText& t : fake.Texts()) {
      if (t.Target == form.Buffer() && t.Text == label->Caption() && t.Box.Left == label->Left &&
          t.Box.Top == label->Top) {
        out.push_back(t.Font.Color);
      }
    }
    return out;
  }
  // The button the fake holds down for a press the window will not see released.
  static int KeyOf(TMouseButton button) {
    return button == mbLeft ? VK_LBUTTON : button == mbRight ? VK_RBUTTON : VK_MBUTTON;
  }
};

}  // namespace

// A help arrow held down while the system closes the help window (Alt+F4, say): at the next
// showing the arrow is at rest on the screen and the next click on it turns the page.
TEST_F(ClosingWhilePressedTest, AHelpArrowHeldWhileTheWindowClosesIsAtRestWhenItIsShownAgain) {
  Start();
  for (TMouseButton button : {mbLeft, mbRight}) {
    for (const bool forward : {true, false}) {
      SCOPED_TRACE(std::string(forward ? "forward" : "back") + (button == mbLeft ? ", left" : ", right"));
      TImage* arrow = forward ? Form3->Image2 : Form3->Image3;
      TImage* pressed = forward ? Form3->Image4 : Form3->Image5;
      fake.Click(*main, Centre(main->Label3));
      ASSERT_TRUE(Form3->Visible);
      fake.Press(*Form3, OnHelp(arrow), button);
      ASSERT_TRUE(pressed->Visible);
      fake.Deliver(*Form3, WM_CLOSE);
      ASSERT_FALSE(Form3->Visible);
      fake.SetKey(KeyOf(button), false);
      EXPECT_FALSE(fake.CaptureHeld());

      fake.Click(*main, Centre(main->Label3));
      ASSERT_TRUE(Form3->Visible);
      EXPECT_TRUE(arrow->Visible);
      EXPECT_FALSE(pressed->Visible);
      fake.PaintAll();
      for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 19; ++x) {
          ASSERT_EQ(fake.PixelAt(*Form3, arrow->Left + x, arrow->Top + y),
                    PixelToColor(arrow->Picture().Bitmap->PixelAt(x, y)))
              << x << "," << y;
        }
      }
      EXPECT_EQ(Form3->GetPageIndex(), 0);
      fake.Click(*Form3, OnHelp(Form3->Image2));
      fake.Click(*Form3, OnHelp(Form3->Image2));
      if (!forward) fake.Click(*Form3, OnHelp(Form3->Image3));
      EXPECT_EQ(Form3->GetPageIndex(), forward ? 2 : 1);
      fake.Deliver(*Form3, WM_CLOSE);
    }
  }
}

// The About box's link held down while Enter closes the box: the next save's About box shows
// it orange, and nothing was started.
TEST_F(ClosingWhilePressedTest, TheAboutLinkHeldWhileEnterClosesTheBoxIsOrangeAtTheNextSave) {
  StartWithColours();
  fake.SeedString(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
  fake.SeedString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "C:\\Web\\browser.exe \"%1\"");
  fake.QueueFileDialog((dir / "one.pal").string());
  fake.QueueModal([this](TForm&) {
    fake.Press(*AboutBox, OnAbout(AboutBox->Label5));
    ASSERT_EQ(AboutBox->Label5->Font->Color, clGray);
    fake.PressButton(*AboutBox->OKButton);  // what Enter does
  });
  main->SavePalette1Click(main);
  fake.SetKey(VK_LBUTTON, false);
  EXPECT_FALSE(AboutBox->Visible);
  EXPECT_FALSE(fake.CaptureHeld());

  std::vector<TColor> painted;
  fake.QueueFileDialog((dir / "two.pal").string());
  fake.QueueModal([&](TForm&) {
    fake.ClearTexts();
    painted = PaintedColours(*AboutBox, AboutBox->Label5);
    fake.PressButton(*AboutBox->OKButton);
  });
  main->SavePalette1Click(main);
  EXPECT_EQ(painted, std::vector<TColor>{LinkColor});
  EXPECT_TRUE(fake.ShellCalls().empty());
}

// The Import Palette window's close mark and links held down while the system closes the
// window: nothing is merged, and the next import shows all three orange.
TEST_F(ClosingWhilePressedTest, ALinkOfTheImportWindowHeldWhileItClosesIsOrangeAtTheNextImport) {
  StartWithColours();
  const std::string file = WriteRiff("red.pal");
  Select({1, 2});
  const Snapshot before = Working();
  for (TLabel* link : {Form1->Label8, Form1->Label5, Form1->Label3}) {
    SCOPED_TRACE(link->Name);
    Import(file, [&] {
      EndImportLockOut();
      fake.Press(*Form1, CentreOf(*Form1, *link));
      ASSERT_EQ(link->Font->Color, clGray);
      fake.Deliver(*Form1, WM_CLOSE);
    });
    fake.SetKey(VK_LBUTTON, false);
    EXPECT_FALSE(Form1->Visible);
    EXPECT_FALSE(fake.CaptureHeld());
    EXPECT_TRUE(Working() == before) << "nothing merged";

    std::vector<TColor> colours;
    Import(file, [&] {
      fake.ClearTexts();
      for (TLabel* l : {Form1->Label8, Form1->Label5, Form1->Label3}) {
        const std::vector<TColor> c = PaintedColours(*Form1, l);
        colours.insert(colours.end(), c.begin(), c.end());
      }
      ClickCancel();
    });
    EXPECT_EQ(colours, (std::vector<TColor>{LinkColor, LinkColor, LinkColor}));
  }
}

// The main window's "here." and close mark held down while the system closes the program:
// each is released without its click (the help does not open) before the window goes.
TEST_F(ClosingWhilePressedTest, TheMainWindowsLinksHeldWhileItClosesAreReleasedWithoutAClick) {
  for (const bool closeMark : {false, true}) {
    SCOPED_TRACE(closeMark ? "close mark" : "here.");
    TearDown();
    SetUp();
    Start();
    TLabel* link = closeMark ? main->Label8 : main->Label3;
    std::vector<TMouseButton> released;
    const TMouseEvent up = link->OnMouseUp;
    link->OnMouseUp = [&](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      released.push_back(b);
      up(s, b, sh, x, y);
    };
    fake.Press(*main, Centre(link));
    fake.Press(*main, Centre(link), mbRight);
    fake.Deliver(*main, WM_CLOSE);
    EXPECT_TRUE(app->Terminated);
    EXPECT_EQ(released, (std::vector<TMouseButton>{mbLeft, mbRight}));
    EXPECT_EQ(link->Font->Color, LinkColor);
    EXPECT_FALSE(Form3->Visible);
    EXPECT_FALSE(fake.CaptureHeld());
    fake.SetKey(VK_LBUTTON, false);
    fake.SetKey(VK_RBUTTON, false);
  }
}
