// A window the system cannot make (its resources for windows used up): the command that needed
// it says so in a message box, the windows it had disabled take input again, and the program
// goes on; the next try makes the window as usual. The main window failing at start ends the
// program with the message.
#include "ImportFixture.h"

namespace {

struct FailedWindow {
  const char* Name;
  const char* Caption;  // of the window, or of the button, that cannot be made
  bool Save;            // else the import
};

void PrintTo(const FailedWindow& c, std::ostream* os) { *os << c.Name; }

class WindowFailureTest : public ImportTest, public ::testing::WithParamInterface<FailedWindow> {};

}  // namespace

TEST_P(WindowFailureTest, TheCommandSaysSoAndTheProgramGoesOn) {
  const FailedWindow& c = GetParam();
  StartWithColours();
  Select({1});
  const std::string palette = WriteRiff("red.pal");
  const std::string saved = (dir / "out.pal").string();
  const int windows = fake.LiveWindows();
  TForm* const window = c.Save ? static_cast<TForm*>(AboutBox) : static_cast<TForm*>(Form1);

  fake.FailWindowCreation(c.Caption);
  fake.ExpectSystemMessageBox();
  fake.QueueFileDialog(c.Save ? saved : palette);
  RightClickSquare(20, c.Save ? "Save Palette" : "Import Palette");

  ASSERT_EQ(fake.SystemMessageBoxes().size(), 1u);
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Caption, "Tintmesh");
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Text, "Could not open window.");
  EXPECT_TRUE(fake.WindowOf(*main)->Enabled);
  EXPECT_FALSE(window->Visible);
  EXPECT_FALSE(window->IsModal());
  EXPECT_EQ(window->Handle(), WindowId{});
  EXPECT_EQ(fake.LiveWindows(), windows) << "nothing half made is left";
  EXPECT_TRUE(main->AtRest());
  if (c.Save) {
    EXPECT_EQ(ReadFile(saved).size(), 1048u) << "the save itself was done";
  }

  // The program still works: the squares answer, and the command runs in full next time.
  ClickSquare(3);
  EXPECT_EQ(Sq(3)->Pen->Color, clFuchsia);
  bool shown = false;
  fake.QueueFileDialog(c.Save ? saved : palette);
  fake.QueueModal([&](TForm& form) {
    ASSERT_EQ(&form, window);
    shown = true;
    if (c.Save) {
      fake.PressButton(*AboutBox->OKButton);
    } else {
      EndImportLockOut();
      ClickImported(7);
      ClickOk();
    }
  });
  RightClickSquare(20, c.Save ? "Save Palette" : "Import Palette");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(fake.WindowOf(*main)->Enabled);
  if (!c.Save) {
    EXPECT_EQ(Sq(1)->Brush->Color, FileColour(7));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowFailureTest,
    ::testing::Values(FailedWindow{"ImportPaletteWindow", "Import Palette", false},
                      FailedWindow{"AboutBox", "About Tintmesh", true},
                      FailedWindow{"AboutBoxButton", "OK", true}),
    [](const ::testing::TestParamInfo<FailedWindow>& info) { return std::string(info.param.Name); });

// The help window is shown without a loop of its own: it fails the same way.
TEST_F(ImportTest, AHelpWindowThatCannotBeMadeSaysSo) {
  StartWithColours();
  fake.FailWindowCreation("Tintmesh Help");
  fake.ExpectSystemMessageBox();
  fake.Click(*main, Centre(main->Label3));
  ASSERT_EQ(fake.SystemMessageBoxes().size(), 1u);
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Text, "Could not open window.");
  EXPECT_FALSE(Form3->Visible);
  fake.Click(*main, Centre(main->Label3));
  EXPECT_TRUE(Form3->Visible);
}

TEST(StartUpWindowFailure, EndsTheProgramWithTheMessageAndAFailureCode) {
  FakeSystem fake;
  fake.SetResourceDir(TINTMESH_RESOURCE_DIR);
  InstallSystemPort(&fake);
  fake.FailWindowCreation("Tintmesh");
  fake.ExpectSystemMessageBox();
  EXPECT_NE(TintmeshMain(), 0);
  ASSERT_EQ(fake.SystemMessageBoxes().size(), 1u);
  EXPECT_EQ(fake.SystemMessageBoxes()[0].Text, "Could not open window.");
  EXPECT_EQ(fake.LiveWindows(), 0);
  EXPECT_TRUE(fake.Unscripted().empty());
  InstallSystemPort(nullptr);
}
