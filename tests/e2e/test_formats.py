"""End-to-end tests of the palette formats beyond RIFF and JASC under Wine:
real palettes written by other programs (a Photoshop color table, a GIMP
palette, an 8-bit bitmap written by Pillow) imported through the file dialog
into chosen squares and saved; the palette saved as a JASC palette (chosen in
the save dialog's type list), a Photoshop color table and a GIMP palette (each
by the extension typed), their bytes checked; and a palette named on the
command line, as Explorer's "Open with" names it."""

import shutil
import time
import unittest

import mainwindow as mw
import palette_ui as ui
import realside as rs
from harness import REPO, Session
from palette_ui import BLACK, WHITE, ImportWindow, PaletteFolder, Tintmesh

PALETTES = REPO / "tests" / "palettes"
SAVE_TITLE = "Save Palette As..."


def act_colours(data):
    """A Photoshop color table's colours, padded with black; its count read big-endian."""
    count = int.from_bytes(data[768:770], "big") if len(data) == 772 else 256
    return [tuple(data[3 * i:3 * i + 3]) if i < count else BLACK for i in range(256)]


def gimp_colours(text):
    colours = []
    for line in text.splitlines()[1:]:
        line = line.strip()
        if not line or line[0] == "#" or line.startswith(("Name:", "Columns:")):
            continue
        colours.append(tuple(int(v) for v in line.split()[:3]))
    return (colours + [BLACK] * 256)[:256]


def pillow_20_colours():
    """The 20 colours tests/palettes/make-bitmaps.sh gave bmp8-20-pillow.bmp, padded with black."""
    return [(12 * k, 200 - 9 * k, 50 + 5 * k) for k in range(20)] + [BLACK] * 236


def gimp_text(name, colours):
    lines = ["GIMP Palette", "Name: %s" % name, "Columns: 16", "#"]
    lines += ["%3d %3d %3d\tIndex %d" % (r, g, b, i) for i, (r, g, b) in enumerate(colours)]
    return ("\n".join(lines) + "\n").encode("ascii")


class FormatsTest(unittest.TestCase):

    def setUp(self):
        self.folder = PaletteFolder()
        self.addCleanup(self.folder.remove)

    def copy(self, name):
        target = self.folder.file(name)
        shutil.copyfile(PALETTES / name, target)
        return target

    def import_into(self, app, squares, path, colours, take):
        app.select(squares)
        app.import_file(path, over=squares[0])
        window = ImportWindow(app).wait_shown(colours)
        window.select(take)
        window.close_by(ImportWindow.OK_POINT)

    def save_as(self, app, path, type_steps=0):
        """"Save Palette" with the type `type_steps` entries down the dialog's type list chosen
        (Alt+T focuses it) and `path` typed into the name box (Alt+N)."""
        app.command(ui.SAVE_PALETTE, over=0)
        dialog = app.wait_dialog(SAVE_TITLE, not_size=mw.SIZE)
        app.session.move(dialog[0] + dialog[2] // 2, dialog[1] + dialog[3] // 2)
        if type_steps:
            app.session.key("alt+t")
            for _ in range(type_steps):
                app.session.key("Down")
        app.session.key("alt+n")
        app.session.xdotool("type", "--delay", "20", PaletteFolder.windows_path(path))
        app.session.key("Return")
        app.wait_gone(SAVE_TITLE, dialog)
        app.park()
        rs.dismiss_about(app)

    def test_real_act_gimp_and_bitmap_palettes_import_into_chosen_squares(self):
        act = act_colours((PALETTES / "arne-v20-16.act").read_bytes())
        gimp = gimp_colours((PALETTES / "Default.gpl").read_text())
        bitmap = pillow_20_colours()
        with Session(self._testMethodName) as session:
            app = Tintmesh(session).start()
            self.import_into(app, (0, 3), self.copy("arne-v20-16.act"), act, (1, 4))
            self.import_into(app, (160, 162), self.copy("Default.gpl"), gimp, (10, 12))
            self.import_into(app, (192, 193), self.copy("bmp8-20-pillow.bmp"), bitmap, (18, 19))
            palette = [WHITE] * 256
            palette[0:4] = act[1:5]
            palette[160:163] = gimp[10:13]
            palette[192:194] = bitmap[18:20]
            app.wait_grid([(BLACK, c) for c in palette], "the three imports merged")
            self.save_as(app, self.folder.file("merged.pal"))
            self.assertEqual(self.folder.file("merged.pal").read_bytes(), ui.riff_palette(palette))

    def test_the_palette_is_saved_as_jasc_act_and_gimp(self):
        colours = ui.distinct_colours(21)
        with Session(self._testMethodName) as session:
            app = Tintmesh(session).start()
            app.load_palette(self.folder, colours)
            # JASC, the second type of the list; the dialog gives the name its ".pal".
            self.save_as(app, self.folder.file("skin"), type_steps=1)
            self.assertEqual(self.folder.file("skin.pal").read_bytes(), ui.jasc_palette(colours))
            # The typed extension decides, whatever type the list shows.
            self.save_as(app, self.folder.file("skin.act"))
            self.assertEqual(self.folder.file("skin.act").read_bytes(), b"".join(bytes(c) for c in colours))
            self.save_as(app, self.folder.file("skin.gpl"))
            self.assertEqual(self.folder.file("skin.gpl").read_bytes(), gimp_text("skin", colours))

    def test_a_palette_named_on_the_command_line_opens_in_the_import_window(self):
        colours = gimp_colours((PALETTES / "pear36-sep-rn.gpl").read_text())
        path = self.copy("pear36-sep-rn.gpl")
        with Session(self._testMethodName) as session:
            ui.move(session, 0, 0)
            session.program = session.start_wine(session.program_path, PaletteFolder.windows_path(path))
            app = Tintmesh(session)
            app.left, app.top, _, _ = session.wait_window(mw.TITLE, mw.SIZE, ui.TIMEOUT)
            window = ImportWindow(app).wait_shown(colours)
            # No square was selected: "OK" with every imported square selected loads it whole.
            window.menu_command(0, ImportWindow.SELECT_ALL)
            window.close_by(ImportWindow.OK_POINT)
            app.wait_grid([(BLACK, c) for c in colours], "the whole palette from the command line")
            rs.close_program(app)
            self.assertEqual(rs.reg_values(session, rs.PALETTE_KEY).get("LastOpened"),
                             ("REG_SZ", PaletteFolder.windows_path(self.folder.path)))


if __name__ == "__main__":
    unittest.main()
