"""End-to-end tests of the i686 release on the two older families of Windows, as
32-bit Wine presents them when the prefix reports Windows 98 or Windows NT 4.0:
the display keys of each family (large fonts and 256 colours, set in the
prefix's registry before the start), imports of a RIFF and a JASC palette
through the file dialog, a save with the About box after it, the help paged,
and the folders remembered from one run to the next.

Only the 32-bit program runs on these systems, so the tests run for it alone.
Windows 98 exports some wide-character functions only as stubs that fail, while
Wine's work whatever version it reports; the release imports one of them
(CreateSemaphoreW, for the C++ runtime) and earlier builds two more
(LoadLibraryW, GetModuleHandleW), so the Windows 98 journey runs once more on a
build of the release in which those three fail as on Windows 98
(build/win32/Tintmesh98Stubs.exe, tests/e2e/win98_wide_stubs.c). A test runs
as Windows 98 in the Japanese code page, with a file name whose second byte is
a backslash. As Windows 98, which has no atomic replace, a save over an
existing file replaces it and leaves no other file, and a read-only one is
kept. Last, a palette named in the Western code page (with letters
beyond ASCII) is imported from the command line as Windows 98, by the release
and by that build, in which the conversion functions also refuse the UTF-8
code page, as Windows 95's do.
"""

import os
import unittest

import mainwindow as mw
import palette_ui as ui
import realside as rs
from harness import Session, helper, wait_until
from palette_ui import BLACK, MAGENTA, WHITE, ImportWindow, PaletteFolder, Tintmesh

TIMEOUT = ui.TIMEOUT
IMPORT_TITLE = "Import Palette"
SAVE_TITLE = "Save Palette As..."
HELP_TITLE = "Tintmesh Help"
NINE_X_DISPLAY_KEY = r"HKEY_LOCAL_MACHINE\Config\0001\Display\Settings"

# The colour-depth warning in the large-font layout: outer 287 x 125 at its designed place,
# its label 242 wide at 22 and its button at 106.
WARNING_RECT = (626, 608, 287, 125)
WARNING_LABEL = (22, 9, 242, 32)
WARNING_BUTTON = (106, 60, 75, 25)

HERE_POINT = (254 + 20, 81 + 8)     # "here." in the large-font layout
FORWARD_POINT = (175 + 9, 104 + 9)  # the help's forward arrow in the large-font layout
HELP_PAGE_AREA = (16, 132, 308, 269)


class OldWindowsTest(unittest.TestCase):
    arches = ("win32",)

    def setUp(self):
        self.imports = PaletteFolder()
        self.saves = PaletteFolder()
        self.addCleanup(self.imports.remove)
        self.addCleanup(self.saves.remove)

    # -- the journey, on either family ---------------------------------------

    def start_past_the_warning(self, session):
        """Starts the program on a 256-colour display: the warning comes first, in its
        large-font size, with no main window yet; OK lets the grid come up."""
        rs.launch_without_waiting(session)
        app = Tintmesh(session)
        box = app.wait_dialog("Tintmesh", not_size=mw.SIZE)
        # The outer rectangle by its sides and its bottom edge: the frame is 3 pixels a side on
        # every system, while the caption's height is the system's own (NT 4.0's is taller).
        left, top, width, height = box
        self.assertEqual((left - ui.FRAME, width + 2 * ui.FRAME, top + height + ui.FRAME),
                         (WARNING_RECT[0], WARNING_RECT[2], WARNING_RECT[1] + WARNING_RECT[3]),
                         "the warning's left edge, width and bottom edge (mapped %s)" % (box,))
        self.assertIsNone(session.window_rect(mw.TITLE, mw.SIZE), "no main window, no squares yet")
        shot = session.wait_screen_stable(what="the warning to finish drawing")
        points = rs.message_box_ink(shot, box, WARNING_BUTTON)
        self.assertEqual(rs.inside(points, WARNING_LABEL), [], "the warning's ink outside its label")
        self.assertEqual(len(rs.text_lines(points)), 2, "the warning's two lines")
        rs.assert_button_at(self, shot, box, WARNING_BUTTON)
        ui.click(session, box[0] + WARNING_BUTTON[0] + 37, box[1] + WARNING_BUTTON[1] + 12)
        app.left, app.top, _, _ = session.wait_window(mw.TITLE, mw.SIZE, TIMEOUT)
        app.park()
        app.wait_grid([(BLACK, WHITE)] * 256, "the grid once the warning is dismissed")
        return app

    def import_into(self, app, squares, path, colours, take):
        """Selects the working squares `squares` (first, last), imports `path` through the file
        dialog and takes the imported squares `take` (first, last) with OK."""
        app.select(squares)
        app.import_file(path, over=squares[0])
        window = ImportWindow(app).wait_shown(colours)
        window.select(take)
        window.close_by(ImportWindow.OK_POINT)

    def journey(self, session):
        # A stored folder of the wrong type makes the settings store's read throw (and catch)
        # at every start: the C++ runtime's exception path runs on each system.
        rs.set_value(session, rs.PALETTE_KEY, "LastOpened", "REG_DWORD", "5")
        riff = ui.distinct_colours(11)
        jasc = ui.distinct_colours(12)
        self.imports.write("skin.pal", ui.riff_palette(riff))
        self.imports.write("team.pal", ui.jasc_palette(jasc))

        app = self.start_past_the_warning(session)
        ink = rs.label_ink(app)
        for name, place in rs.LARGE_LABELS.items():
            self.assertGreater(len(ink[name]), 10, "the %s is drawn" % name)
            self.assertEqual(rs.inside(ink[name], place), [], "the %s in its large-font place" % name)
        self.assertGreaterEqual(rs.bbox(ink["link"])[0], rs.LARGE_LABELS["link"][0],
                                "\"here.\" starts where the large-font layout puts it")

        # A RIFF palette into squares 0 to 3, a JASC one into the first team rows.
        self.import_into(app, (0, 3), self.imports.file("skin.pal"), riff, (10, 13))
        self.import_into(app, (160, 161), self.imports.file("team.pal"), jasc, (0, 1))
        palette = [WHITE] * 256
        palette[0:4] = riff[10:14]
        palette[160:162] = jasc[0:2]
        app.wait_grid([(BLACK, c) for c in palette], "both imports merged")

        # The save, and the About box after it.
        app.command(ui.SAVE_PALETTE, over=0)
        app.choose_file(SAVE_TITLE, self.saves.file("built.pal"))
        rs.dismiss_about(app)
        self.assertEqual(self.saves.file("built.pal").read_bytes(), ui.riff_palette(palette))

        # The help, paged once.
        ui.click(session, *app.at(HERE_POINT))
        help_rect = wait_until(lambda: session.window_rect(HELP_TITLE, mw.SIZE), TIMEOUT, "the help window",
                               interval=0.1)
        session.move(help_rect[0] + 20, help_rect[1] + 395)
        first = session.wait_screen_stable(what="the help's first page")
        area = lambda shot: [p for _, _, p in shot.rect_pixels(help_rect[0] + HELP_PAGE_AREA[0],
                                                                 help_rect[1] + HELP_PAGE_AREA[1],
                                                                 *HELP_PAGE_AREA[2:])]
        ui.click(session, help_rect[0] + FORWARD_POINT[0], help_rect[1] + FORWARD_POINT[1])
        session.move(help_rect[0] + 20, help_rect[1] + 395)
        session.wait_screen(lambda shot: area(shot) != area(first), TIMEOUT, "the help's second page")
        ui.click(session, help_rect[0] + mw.CLOSE_MARK_POINT[0], help_rect[1] + mw.CLOSE_MARK_POINT[1])
        wait_until(lambda: session.window_rect(HELP_TITLE, mw.SIZE) is None, TIMEOUT, "the help to close")
        app.park()
        rs.close_program(app)

        # The folders, stored at the close, are where the next run's dialogs open: bare file
        # names are found in the import folder and written into the save folder.
        self.assertEqual(rs.reg_values(session, rs.PALETTE_KEY),
                         {"LastOpened": ("REG_SZ", PaletteFolder.windows_path(self.imports.path)),
                          "LastSaved": ("REG_SZ", PaletteFolder.windows_path(self.saves.path))})
        app = self.start_past_the_warning(session)
        app.select(5)
        app.command(ui.IMPORT_PALETTE, over=5)
        rs.type_into_file_dialog(app, IMPORT_TITLE, "skin.pal")
        window = ImportWindow(app).wait_shown(riff)
        window.select(20)
        window.close_by(ImportWindow.OK_POINT)
        app.wait_grid([(BLACK, riff[20] if i == 5 else WHITE) for i in range(256)], "square 5 from skin.pal")
        app.command(ui.SAVE_PALETTE, over=0)
        rs.type_into_file_dialog(app, SAVE_TITLE, "again.pal")
        rs.dismiss_about(app)
        self.assertEqual(sorted(p.name for p in self.saves.path.iterdir()), ["again.pal", "built.pal"])
        rs.close_program(app)

    # -- the tests --------------------------------------------------------------

    def as_windows_98(self, program=None):
        with Session(self._testMethodName, program=program) as session:
            rs.set_windows_version(session, "win98")
            rs.set_value(session, NINE_X_DISPLAY_KEY, "DPILogicalX", "REG_SZ", "120")
            rs.set_value(session, NINE_X_DISPLAY_KEY, "BitsPerPixel", "REG_SZ", "8")
            self.journey(session)

    def test_as_windows_98_with_large_fonts_and_256_colours(self):
        self.as_windows_98()

    def stubs_build(self):
        program = helper("Tintmesh98Stubs.exe")
        if not program.exists():
            self.fail("%s does not exist (build it with: cmake --preset win32 && cmake --build build/win32)"
                      % program)
        return program

    def test_as_windows_98_where_the_wide_character_stubs_fail(self):
        self.as_windows_98(self.stubs_build())

    def test_as_windows_nt_4_with_large_fonts_and_256_colours(self):
        with Session(self._testMethodName) as session:
            rs.set_windows_version(session, "nt40")
            rs.set_value(session, rs.FONTS_KEY, "LogPixels", "REG_DWORD", "120")
            rs.set_colour_depth(session, 8)
            self.journey(session)

    def test_as_windows_98_in_code_page_932_a_file_named_with_a_backslash_byte_keeps_its_folder(self):
        # In code page 932 the second byte of 表 is a backslash (95 5C): a folder taken at the
        # last backslash byte of "...\\ソフト\\表.pal" would end inside the file's name.
        folder = self.imports.path / "ソフト"
        folder.mkdir()
        colours = ui.distinct_colours(13)
        (folder / "表.pal").write_bytes(ui.riff_palette(colours))
        with Session(self._testMethodName, locale="ja_JP.UTF-8") as session:
            rs.set_windows_version(session, "win98")
            app = Tintmesh(session).start()
            app.select(2)
            rect = app.open_file_dialog(ui.IMPORT_PALETTE, IMPORT_TITLE, over=2)
            app.show_folder(self.imports.path)
            app.open_only_item(rect)  # ソフト
            app.open_only_item(rect)  # 表.pal
            app.end_file_dialog(IMPORT_TITLE, rect)
            ImportWindow(app).wait_shown(colours).close_by(ImportWindow.CANCEL_POINT)
            rs.close_program(app)
            self.assertEqual(rs.exported_strings(session, rs.PALETTE_KEY),
                             {"LastOpened": PaletteFolder.windows_path(folder)})

            # The next run's import dialog opens in that folder.
            app = Tintmesh(session).start()
            app.select(2)
            rect = app.open_file_dialog(ui.IMPORT_PALETTE, IMPORT_TITLE, over=2)
            app.open_only_item(rect)  # 表.pal
            app.end_file_dialog(IMPORT_TITLE, rect)
            window = ImportWindow(app).wait_shown(colours)
            window.select(9)
            window.close_by(ImportWindow.OK_POINT)
            app.wait_grid([(BLACK, colours[9] if i == 2 else WHITE) for i in range(256)], "square 2 from 表.pal")
            rs.close_program(app)

    def test_as_windows_98_a_save_over_a_file_replaces_it_unless_it_is_read_only(self):
        old = ui.riff_palette(ui.distinct_colours(16))
        target = self.saves.write("keep.pal", old)
        self.addCleanup(os.chmod, target, 0o644)
        with Session(self._testMethodName) as session:
            rs.set_windows_version(session, "win98")
            app = Tintmesh(session).start()

            os.chmod(target, 0o444)
            rs.save_as_typed(app, SAVE_TITLE, target, overwrite=True)
            box = app.wait_dialog("Tintmesh", not_size=mw.SIZE)  # "Could not save palette file."
            self.assertEqual(target.read_bytes(), old, "the read-only file keeps its bytes")
            ui.click(session, box[0] + 80 + 37, box[1] + 60 + 12)
            app.wait_gone("Tintmesh", box)
            app.park()

            os.chmod(target, 0o644)
            rs.save_as_typed(app, SAVE_TITLE, target, overwrite=True)
            rs.dismiss_about(app)
            self.assertEqual(target.read_bytes(), ui.riff_palette([WHITE] * 256))
            self.assertEqual(rs.files_in(self.saves.path), ["keep.pal"], "no other file is left")
            rs.close_program(app)

    def imports_a_name_beyond_ascii(self, program=None):
        folder = self.imports.path / "Farbtöne"
        folder.mkdir()
        colours = ui.distinct_colours(14)
        (folder / "grün.pal").write_bytes(ui.riff_palette(colours))
        with Session(self._testMethodName, program=program, locale="en_US.UTF-8") as session:
            rs.set_windows_version(session, "win98")
            ui.move(session, 0, 0)
            session.program = session.start_wine(session.program_path, PaletteFolder.windows_path(folder / "grün.pal"))
            app = Tintmesh(session)
            app.left, app.top, _, _ = session.wait_window(mw.TITLE, mw.SIZE, TIMEOUT)
            ImportWindow(app).wait_shown(colours).close_by(ImportWindow.CANCEL_POINT)
            rs.close_program(app)
            self.assertEqual(rs.exported_strings(session, rs.PALETTE_KEY),
                             {"LastOpened": PaletteFolder.windows_path(folder)})

    def test_as_windows_98_a_palette_named_beyond_ascii_on_the_command_line_is_imported(self):
        self.imports_a_name_beyond_ascii()

    def test_as_windows_98_without_the_utf_8_code_page_a_palette_named_beyond_ascii_is_imported(self):
        self.imports_a_name_beyond_ascii(self.stubs_build())


if __name__ == "__main__":
    unittest.main()
