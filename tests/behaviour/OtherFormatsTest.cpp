// Palettes of every kind a painter has: each save type writes its format (or the typed name's),
// the import dialog shows the last file's kind first, and a file dropped on the window or named
// on the command line goes through the same check and Import Palette window as one chosen in the
// dialog, into every square when none is selected.
#include "ImportFixture.h"
#include "palettefiles/Formats.h"

namespace {

// A GIMP palette of the test's file colours.
std::string GimpText(const Colours& colours) {
  std::string text = "GIMP Palette\nName: test\n#\n";
  for (TColor c : colours) {
    text += std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " + std::to_string(GetBValue(c)) +
            "\tname\n";
  }
  return text;
}

class OtherFormatsTest : public ImportTest {
 protected:
  // Saves through the menu, the dialog answering `name` with the type `typeIndex` chosen.
  void SaveAs(const std::string& name, int typeIndex) {
    fake.QueueFileDialog(name, typeIndex);
    fake.QueueModal([this](TForm&) { fake.PressButton(*AboutBox->OKButton); });
    main->SavePalette1Click(main);
  }
  // The Import Palette window's colours, read from its squares while it is shown.
  Colours Shown() const {
    Colours c{};
    for (int i = 0; i < 256; ++i) c[i] = Imp(i)->Brush->Color;
    return c;
  }
  // The window's "Select All" and "OK", as the user gives them.
  void SelectAllAndOk() {
    EndImportLockOut();
    RightClickImported(0, "Select All");
    ClickOk();
  }
  Colours FileColoursRead(const std::string& file) {
    PaletteEntry entries[256];
    EXPECT_EQ(ReadPaletteFile(file, entries, StandardFileAccess()), FileResult::Ok);
    Colours c{};
    for (int i = 0; i < 256; ++i) c[i] = EntryToColor(entries[i]);
    return c;
  }
};

}  // namespace

TEST_F(OtherFormatsTest, EachSaveTypeWritesItsFormatUnlessTheNameSaysAnother) {
  StartWithColours();
  Colours working{};
  for (int i = 0; i < 256; ++i) working[i] = Sq(i)->Brush->Color;
  const struct {
    const char* name;
    int type;
    const PaletteFormatInfo* format;
  } saves[] = {
      {"riff.pal", 1, &RiffFormat}, {"jasc.pal", 2, &JascFormat},
      {"table.pal", 3, &ActFormat}, {"gimp", 4, &GplFormat},
      {"typed.act", 1, &ActFormat}, {"typed.gpl", 2, &GplFormat},
  };
  for (const auto& s : saves) {
    SCOPED_TRACE(s.name);
    const std::string file = (dir / s.name).string();
    SaveAs(file, s.type);
    EXPECT_EQ(CheckPaletteFormat(file, StandardFileAccess()), Known(*s.format));
    EXPECT_EQ(FileColoursRead(file), working);
    EXPECT_EQ(main->SaveDialog1->FilterIndex, s.type) << "the type chosen is shown at the next save";
  }
  EXPECT_EQ(ReadFile((dir / "riff.pal").string()), RiffBytes(working));
  EXPECT_EQ(fs::file_size(dir / "table.pal"), 768u);
}

TEST_F(OtherFormatsTest, TheImportDialogShowsTheLastFilesKindFirstAndReadsAnyFormat) {
  StartWithColours();
  const std::string gimp = Write("skins\\team.gpl", GimpText(FileColours()));
  Select({0});
  Import(gimp, [&] {
    EXPECT_EQ(Shown(), FileColours());
    ClickCancel();
  });
  fake.QueueFileDialog(std::nullopt);
  main->OpenPalette1Click(main);
  ASSERT_EQ(fake.FileDialogs().size(), 2u);
  EXPECT_EQ(fake.FileDialogs()[0].FilterIndex, 1);
  EXPECT_EQ(fake.FileDialogs()[1].FilterIndex, ImportFilterIndexFor("team.gpl"));
  EXPECT_EQ(fake.FileDialogs()[1].InitialDir, dir.string() + "/skins");
}

namespace {

struct OutsideCase {
  const char* Name;
  bool CommandLine;  // else dropped
  bool Selection;    // squares 3 and 7 selected, else none
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.Name; }

class FromOutsideTest : public OtherFormatsTest, public ::testing::WithParamInterface<OutsideCase> {};

}  // namespace

// A file dropped on the window, or named on the command line, opens the Import Palette window
// with its colours; with no square selected "OK" loads it whole, with squares selected it merges
// into them as the dialog's import does. Its folder becomes the import dialog's.
TEST_P(FromOutsideTest, AFileIsImportedIntoTheSelectionOrTheWholePalette) {
  const OutsideCase& c = GetParam();
  const std::string gimp = Write("skins\\drop.gpl", GimpText(FileColours()));
  if (c.CommandLine) fake.SetCommandLine({"-unknown", (dir / "missing.pal").string(), gimp});
  StartWithColours();
  if (c.Selection) Select({3, 7});
  const Snapshot before = Working();
  bool shown = false;
  fake.QueueModal([&](TForm& form) {
    ASSERT_EQ(&form, Form1);
    shown = true;
    EXPECT_EQ(Shown(), FileColours());
    SelectAllAndOk();
  });
  if (c.CommandLine) {
    fake.DispatchPosted();
  } else {
    fake.DropFiles(*main, {gimp, (dir / "other.pal").string()});
  }
  ASSERT_TRUE(shown);
  EXPECT_TRUE(fake.FileDialogs().empty()) << "no dialog";
  for (int i = 0; i < 256; ++i) {
    const bool target = !c.Selection || i == 3 || i == 7;
    const TColor expected = !c.Selection ? FileColour(i) : i == 3 ? FileColour(0) : i == 7 ? FileColour(1)
                                                                                : before.Brush[i];
    ASSERT_EQ(Sq(i)->Brush->Color, expected) << i;
    ASSERT_EQ(Sq(i)->Pen->Color, target ? clBlack : before.Pen[i]) << i;
  }
  fake.QueueFileDialog(std::nullopt);
  main->OpenPalette1Click(main);
  EXPECT_EQ(fake.FileDialogs().back().InitialDir, dir.string() + "/skins");
}

INSTANTIATE_TEST_SUITE_P(Outside, FromOutsideTest,
                         ::testing::Values(OutsideCase{"Dropped", false, false},
                                           OutsideCase{"DroppedOnASelection", false, true},
                                           OutsideCase{"CommandLine", true, false},
                                           OutsideCase{"CommandLineWithASelection", true, true}),
                         [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.Name); });

TEST_F(OtherFormatsTest, AnUnsupportedDropSaysSoAndChangesNothing) {
  StartWithColours();
  const Snapshot before = Working();
  ShownBox box;
  QueueMessageBox(box);
  fake.DropFiles(*main, {Write("notes.txt", "not a palette")});
  EXPECT_TRUE(box.Shown);
  EXPECT_EQ(box.Text, "Unsupported Palette.");
  EXPECT_TRUE(Working() == before);
}

// While the Import Palette window or a file dialog is open, or duplicate display mode is on
// (where the menu offers no import), a drop does nothing.
TEST_F(OtherFormatsTest, ADropWhileAWindowOrDialogIsOpenOrInDuplicateModeIsIgnored) {
  StartWithColours();
  const std::string file = WriteRiff("red.pal");
  const std::string other = Write("other.gpl", GimpText(FileColours()));
  Select({1});
  Import(file, [&] {
    fake.DropFiles(*main, {other});
    ClickCancel();
  });
  fake.QueueFileDialog(std::nullopt, 0, [&] { fake.DropFiles(*main, {other}); });
  RightClickSquare(2, "Import Palette");
  main->CheckforDuplicates1Click(main);
  fake.DropFiles(*main, {other});
  EXPECT_EQ(fake.ModalForms().size(), 1u) << "only the first import's window";
  EXPECT_EQ(fake.FileDialogs().size(), 2u);
}

// Only the main window takes drops, and a command line of no file has no effect.
TEST_F(OtherFormatsTest, ACommandLineOfNoFileDoesNothing) {
  fake.SetCommandLine({"/s", "C:\\no such folder\\no.pal"});
  StartWithColours();
  EXPECT_TRUE(fake.Posted().empty());
  fake.DispatchPosted();
  EXPECT_TRUE(fake.ModalForms().empty());
  EXPECT_TRUE(fake.WindowOf(*main)->Params.ExStyle & WS_EX_ACCEPTFILES);
}
