// A long session of every command, dialog and window leaves nothing behind: no off-screen
// surface, window, timer or registry key more than the program had before it, and nothing at
// all once the program has ended. A window other than the main one gets its system window and
// its off-screen picture at its first show and keeps them until the program ends; those are
// all that the first round may add.
#include "ImportFixture.h"

namespace {

struct Live {
  int Surfaces, Windows, Timers, Keys;
  bool operator==(const Live& o) const {
    return Surfaces == o.Surfaces && Windows == o.Windows && Timers == o.Timers && Keys == o.Keys;
  }
};

void PrintTo(const Live& l, std::ostream* os) {
  *os << "surfaces " << l.Surfaces << ", windows " << l.Windows << ", timers " << l.Timers << ", keys " << l.Keys;
}

}  // namespace

TEST_F(ImportTest, ALongSessionLeavesNoSystemObjectBehind) {
  auto live = [&] {
    return Live{fake.LiveSurfaces(), fake.LiveWindows(), static_cast<int>(fake.RunningTimers()),
                fake.OpenRegistryKeys()};
  };
  StartWithColours();
  fake.PaintAll();
  const Live start = live();
  EXPECT_EQ(start.Timers, 0);
  EXPECT_EQ(start.Keys, 0);
  // What the windows shown once in the session hold: each form's window and picture, and the
  // windows of its windowed controls.
  auto keptByShownWindows = [&] {
    Live kept = start;
    for (TForm* form : app->Forms()) {
      if (form == main || !form->Handle()) continue;
      ++kept.Surfaces;
      ++kept.Windows;
      for (TControl* control : form->Controls()) kept.Windows += control->IsWindowed() ? 1 : 0;
    }
    return kept;
  };
  const std::string red = WriteRiff("red.pal");
  const std::string notes = Write("notes.pal", "not a palette");
  const std::string out = (dir / "out.pal").string();
  // A 1 x 1 skin of index 170.
  const std::string skin = Write("skin.bmp", std::string("BM\x3A\x04\0\0\0\0\0\0\x36\x04\0\0\x28\0\0\0\x01\0\0\0"
                                                        "\x01\0\0\0\x01\0\x08\0",
                                                        30) +
                                                std::string(24 + 1024, '\0') + std::string("\xAA\0\0\0", 4));
  ShownBox refused;

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Import and merge, then a cancelled import window, a cancelled dialog and a refused file.
    ClickSquare(0);
    ClickSquare(40, true);
    ImportFromMenu(red, [&] {
      fake.PaintAll();
      ClickImported(3);
      ClickImported(30, true);
      RightClickImported(50, "Select All");
      RightClickImported(50, "Clear All Selections");
      ClickImported(7);
      ClickOk();
    });
    ClickSquare(5);
    ImportFromMenu(red, [&] { ClickCancel(); });
    fake.QueueFileDialog(std::nullopt);
    RightClickSquare(5, "Import Palette");
    ShownBox refused;
    QueueMessageBox(refused);
    fake.QueueFileDialog(notes);
    RightClickSquare(5, "Import Palette");
    EXPECT_EQ(refused.Text, "Unsupported Palette.");
    ClickSquare(5);

    // Save with its About box, and a save that fails.
    fake.QueueFileDialog(out);
    fake.QueueModal([](TForm& about) { about.ModalResult = mrOk; });
    RightClickSquare(9, "Save Palette");
    fake.SetReplaceStatus(ReplaceStatus::Failed);
    ShownBox failed;
    QueueMessageBox(failed);
    fake.QueueFileDialog(out);
    RightClickSquare(9, "Save Palette");
    EXPECT_TRUE(failed.Shown);
    fake.SetReplaceStatus(std::nullopt);

    // The clipboard, sort and the colour dialog.
    ClickSquare(10);
    ClickSquare(20, true);
    RightClickSquare(12, "Edit/Copy");
    ClickSquare(100);
    ClickSquare(110, true);
    RightClickSquare(100, "Edit/Paste");
    ClickSquare(30);
    ClickSquare(35, true);
    RightClickSquare(30, "Edit/Cut");
    ClickSquare(60);
    ClickSquare(90, true);
    RightClickSquare(60, "Sort");
    ClickSquare(61);
    fake.QueueColorDialog(TColor{0x123456});
    RightClickSquare(61, "Choose Color");

    // Undo and redo from the keyboard, and the selection commands of the menu.
    ASSERT_TRUE(fake.TypeKey(*main, 'Z', ssCtrl));
    EXPECT_NE(Sq(61)->Brush->Color, TColor{0x123456});
    ASSERT_TRUE(fake.TypeKey(*main, 'Y', ssCtrl));
    EXPECT_EQ(Sq(61)->Brush->Color, TColor{0x123456});
    ASSERT_TRUE(fake.TypeKey(*main, 'Z', ssCtrl));
    ASSERT_TRUE(fake.TypeKey(*main, 'Z', ssCtrl | ssShift));
    EXPECT_EQ(Sq(61)->Brush->Color, TColor{0x123456});
    RightClickSquare(61, "Select All");
    EXPECT_EQ(Selected().size(), 256u);
    RightClickSquare(61, "Clear All Selections");
    EXPECT_TRUE(Selected().empty());

    // Duplicate mode: on, a hover over a duplicated colour, a colour chosen for it, off.
    SetColours({{70, 0x010203}, {71, 0x010203}});
    RightClickSquare(70, "Show Duplicates");
    Hover(70);
    fake.QueueColorDialog(std::nullopt);
    RightClickSquare(70, "Choose Color");
    RightClickSquare(70, "Don't Show Duplicates");

    // The help window, opened from the link, paged to its last page and back, and closed from
    // its icon menu; a hint shown.
    fake.Click(*main, Centre(main->Label3));
    ASSERT_TRUE(Form3->Visible);
    fake.PaintAll();
    for (int page = 0; page < 12; ++page) {
      fake.Click(*Form3, CentreOf(*Form3, *(page < 10 ? Form3->Image2 : Form3->Image3)));
      fake.PassTime(600);  // further apart than a double click
      fake.PaintAll();
    }
    EXPECT_EQ(Form3->GetPageIndex(), 8);
    fake.QueueMenuChoice("Close");
    fake.Click(*Form3, TPoint{Form3->Left + 24, Form3->Top + 28});
    EXPECT_FALSE(Form3->Visible);
    // The Team Colors window: opened, its settings changed with the keys and by a drag along a
    // strip, the palette changed under it, a hint over its preview, closed with its close mark.
    ASSERT_TRUE(fake.TypeKey(*main, 'T', ssCtrl));
    ASSERT_TRUE(TeamColors()->Visible);
    fake.PaintAll();
    ASSERT_TRUE(fake.TypeKey(*TeamColors(), VK_RIGHT));
    ASSERT_TRUE(fake.TypeKey(*TeamColors(), VK_TAB));
    ASSERT_TRUE(fake.TypeKey(*TeamColors(), VK_PRIOR));
    const TPoint strip = CentreOf(*TeamColors(), *TeamColors()->TopStrip);
    fake.Press(*TeamColors(), strip);
    fake.MovePointer(*TeamColors(), TPoint{strip.x + 40, strip.y + 30});
    fake.Release(*TeamColors(), TPoint{strip.x + 40, strip.y + 30});
    ClickSquare(170);
    RightClickSquare(170, "Sort");
    fake.MovePointer(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->GetSquares()[170]));
    fake.PassTime(700);
    fake.PaintAll();
    // A skin opened and shown, a refused one, the grid shown again.
    fake.QueueFileDialog(skin);
    fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinLink));
    EXPECT_TRUE(TeamColors()->SkinShown());
    fake.PaintAll();
    QueueMessageBox(refused);
    fake.QueueFileDialog(notes);
    ASSERT_TRUE(fake.TypeKey(*TeamColors(), 'O', ssCtrl));
    fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinText));
    fake.PaintAll();
    fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->Label8));
    EXPECT_FALSE(TeamColors()->Visible);

    fake.MovePointer(*main, Centre(main->Label8));
    fake.PassTime(700);
    fake.MovePointer(*main, OnMain(5, 200));  // the background, which has no hint
    fake.PassTime(250);  // the lock-outs are over
    fake.PaintAll();

    for (TForm* form : app->Forms()) EXPECT_NE(form->Handle(), WindowId{}) << "every window was shown";
    EXPECT_EQ(live(), keptByShownWindows());
  }
  EXPECT_TRUE(fake.Unscripted().empty());

  fake.Click(*main, Centre(main->Label8));
  ASSERT_TRUE(app->Terminated);
  EXPECT_EQ(fake.OpenRegistryKeys(), 0);
  EXPECT_EQ(fake.RunningTimers(), 0u);
  app.reset();
  EXPECT_EQ(live(), (Live{0, 0, 0, 0}));
}
