"""End-to-end test of the skin under Wine: the working palette saved into an
8-bit bitmap that ImageMagick wrote (tests/palettes/bmp8-imagemagick.bmp), by
the extension typed and over the overwrite prompt, its bytes checked: the
headers and every pixel byte as they were, the colour table the palette; then
that skin opened in the Team Colors window with "Skin...", and each of its
pixels found painted, enlarged 16 times where the grid was, in the palette's
colours with the team rows recoloured by the game's rule (computed here
apart from the program)."""

import shutil
import unittest

import mainwindow as mw
import palette_ui as ui
import realside as rs
from harness import REPO, Session, wait_until
from palette_ui import PaletteFolder, Tintmesh

SAVE_TITLE = "Save Palette As..."
TOP, BOTTOM = 40, 200
SKIN_LINK = (260 + 20, 387 + 7)  # "Skin..." in the normal layout
SKIN_ORIGIN = (43, 116)          # a 16 x 16 skin, 16 times, centred where the grid is
HEADERS = 14 + 40
TABLE_END = HEADERS + 1024


class SkinTest(unittest.TestCase):

    def setUp(self):
        self.folder = PaletteFolder()
        self.addCleanup(self.folder.remove)

    def test_the_palette_goes_into_an_imagemagick_skin_which_shows_in_team_colours(self):
        skin = self.folder.file("skin.bmp")
        shutil.copyfile(REPO / "tests" / "palettes" / "bmp8-imagemagick.bmp", skin)
        original = skin.read_bytes()
        self.assertEqual(len(original), TABLE_END + 256, "16 x 16, one byte a pixel")
        # Pixel (x, y) from the top left; the rows are stored from the bottom.
        indices = [[original[TABLE_END + (15 - y) * 16 + x] for x in range(16)] for y in range(16)]
        self.assertTrue(any(160 <= i < 224 for row in indices for i in row), "team-row pixels to recolour")
        colours = ui.distinct_colours(41)
        expected = ui.previewed(colours, TOP, BOTTOM)

        with Session(self._testMethodName) as session:
            rs.set_value(session, rs.PALETTE_KEY, "TopColor", "REG_SZ", str(TOP))
            rs.set_value(session, rs.PALETTE_KEY, "BottomColor", "REG_SZ", str(BOTTOM))
            app = Tintmesh(session).start()
            app.load_palette(self.folder, colours)

            # The save, with the type list left at "Palette (*.pal)": the typed .bmp chooses the skin.
            rs.save_as_typed(app, SAVE_TITLE, skin, overwrite=True)
            rs.dismiss_about(app)
            written = skin.read_bytes()
            self.assertEqual(len(written), len(original))
            self.assertEqual(written[:HEADERS], original[:HEADERS], "the headers as they were")
            self.assertEqual(written[HEADERS:TABLE_END], b"".join(bytes((b, g, r, 0)) for r, g, b in colours),
                             "the colour table is the palette")
            self.assertEqual(written[TABLE_END:], original[TABLE_END:], "every pixel byte as it was")
            self.assertEqual(rs.files_in(self.folder.path), ["load.pal", "skin.bmp"], "no stray file")

            # The Team Colors window, and the skin opened there.
            app.park()
            session.key("ctrl+t")
            rect = wait_until(lambda: session.window_rect("Team Colors", mw.SIZE), ui.TIMEOUT,
                              "the Team Colors window", interval=0.1)
            session.click(rect[0] + SKIN_LINK[0], rect[1] + SKIN_LINK[1])
            app.choose_file("Open Skin", skin)
            left, top = rect[0] + SKIN_ORIGIN[0], rect[1] + SKIN_ORIGIN[1]

            def blocks(shot):
                """Each skin pixel's square of 16 x 16 screen pixels: the first differing one."""
                for y in range(16):
                    for x in range(16):
                        want = expected[indices[y][x]]
                        for dx, dy in ((0, 0), (15, 0), (0, 15), (15, 15), (8, 8)):
                            got = shot.pixel(left + 16 * x + dx, top + 16 * y + dy)
                            if got != want:
                                return "skin pixel (%d, %d), index %d: %s at +%d,+%d, want %s" % (
                                    x, y, indices[y][x], got, dx, dy, want)
                return None

            session.wait_screen(lambda shot: blocks(shot) is None, ui.TIMEOUT, "the skin painted in team colours")
            shot = session.wait_screen_stable()
            self.assertIsNone(blocks(shot))
            rs.close_program(app)


if __name__ == "__main__":
    unittest.main()
