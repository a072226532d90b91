"""End-to-end test of the Team Colors window under Wine: with the team settings
stored in the registry before the start, a palette loaded into every square,
Ctrl+T shows the window with the team rows painted as the game's rule
recolours them (computed here independently, in 32-bit floating point) and
every other square as it is; an undo of the import, typed in that window,
shows in both windows at once."""

import unittest

import mainwindow as mw
import palette_ui as ui
import realside as rs
from harness import Session, wait_until
from palette_ui import BLACK, MAGENTA, WHITE, Grid, PaletteFolder, Tintmesh

TOP, BOTTOM = 40, 200


def previewed(colours):
    return ui.previewed(colours, TOP, BOTTOM)


class TeamColorsTest(unittest.TestCase):

    def setUp(self):
        self.folder = PaletteFolder()
        self.addCleanup(self.folder.remove)

    def test_the_team_rows_show_the_games_recolouring_and_follow_an_undo(self):
        colours = ui.distinct_colours(31)
        expected = previewed(colours)
        self.assertNotEqual(expected[160:224], colours[160:224], "the team rows change")
        with Session(self._testMethodName) as session:
            rs.set_value(session, rs.PALETTE_KEY, "TopColor", "REG_SZ", str(TOP))
            rs.set_value(session, rs.PALETTE_KEY, "BottomColor", "REG_SZ", str(BOTTOM))
            app = Tintmesh(session).start()
            app.load_palette(self.folder, colours)

            app.park()  # the keys go to the window under the pointer
            session.key("ctrl+t")
            rect = wait_until(lambda: session.window_rect("Team Colors", mw.SIZE), ui.TIMEOUT,
                              "the Team Colors window", interval=0.1)
            team = Grid(session)
            team.left, team.top = rect[0], rect[1]
            self.assertGreaterEqual(team.left, app.left + mw.SIZE[0], "beside the main window, not over it")
            team.wait_grid([(BLACK, c) for c in expected], "the team rows recoloured, the rest as it is")

            # The import undone (the keys of the main window work in this one too): the palette
            # before it, white and every square selected, and the preview shows it.
            session.key("ctrl+z")
            app.wait_grid([(MAGENTA, WHITE)] * 256, "the import undone")
            team.wait_grid([(BLACK, WHITE)] * 256, "the preview following the undo")
            rs.close_program(app)


if __name__ == "__main__":
    unittest.main()
