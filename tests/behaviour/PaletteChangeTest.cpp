// Every change of the working palette, however it is made (a command from the menu, a key that
// undoes or redoes, an import), reaches each of the palette's listeners once, with the states
// just before and just after it.
#include "ImportFixture.h"

namespace {

class PaletteChangeTest : public ImportTest {
 protected:
  struct Heard {
    TPaletteChangeKind Kind;
    TPaletteState Before, After;
  };
  void Listen() {
    for (std::vector<Heard>* heard : {&first, &second}) {
      main->Palette().AddListener(
          [heard](const TPaletteChange& c) { heard->push_back(Heard{c.Kind, c.Before, c.After}); });
    }
  }
  // Runs `action` and expects each listener to have heard exactly one change of this kind, from
  // the palette as it stood before to the palette as it stands after.
  void ExpectOneChange(const char* what, TPaletteChangeKind kind, const std::function<void()>& action) {
    SCOPED_TRACE(what);
    const TPaletteState before = main->Palette().State();
    first.clear();
    second.clear();
    action();
    for (const std::vector<Heard>* heard : {&first, &second}) {
      ASSERT_EQ(heard->size(), 1u);
      EXPECT_EQ(heard->front().Kind, kind);
      EXPECT_TRUE(heard->front().Before == before);
      EXPECT_TRUE(heard->front().After == main->Palette().State());
      EXPECT_FALSE(heard->front().Before.Colors == heard->front().After.Colors);
    }
  }
  std::vector<Heard> first, second;
};

TEST_F(PaletteChangeTest, ACommandAnUndoARedoAndAnImportEachReachEveryListenerOnce) {
  StartWithColours();
  Listen();
  ClickSquare(3);
  ClickSquare(9);
  ExpectOneChange("Cut from the menu", TPaletteChangeKind::Command, [&] { RightClickSquare(3, "Edit/Cut"); });
  ExpectOneChange("Ctrl+Z", TPaletteChangeKind::Undo, [&] { ASSERT_TRUE(fake.TypeKey(*main, 'Z', ssCtrl)); });
  ExpectOneChange("Ctrl+Y", TPaletteChangeKind::Redo, [&] { ASSERT_TRUE(fake.TypeKey(*main, 'Y', ssCtrl)); });
  ClickSquare(20);
  ClickSquare(21);
  // The clicks in the Import Palette window select its own squares, not the working palette's.
  ExpectOneChange("an import", TPaletteChangeKind::Command, [&] {
    ImportFromMenu(WriteRiff("two.pal"), [&] {
      EndImportLockOut();
      ClickImported(0);
      ClickImported(1);
      ClickOk();
    });
  });
  EXPECT_EQ(Sq(20)->Brush->Color, FileColour(0));
  EXPECT_EQ(Sq(21)->Brush->Color, FileColour(1));
}

}  // namespace
