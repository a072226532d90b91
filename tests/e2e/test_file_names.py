"""End-to-end test of folders named in other scripts than the system's code page
(Wine's here is a Western one): a palette imported from a folder named in
Cyrillic, the palette saved into a folder named in Chinese, both folders kept
in the registry as they are named and the file dialogs opening in them after a
restart.

The folders are entered the way a user browses into them, from the dialog's list
(see Tintmesh.open_only_item).

A palette named on the command line by a name relative to the folder the
program starts in is imported from there, and that folder is remembered."""

import unittest

import mainwindow as mw
import palette_ui as ui
import realside as rs
from harness import Session
from palette_ui import BLACK, WHITE, ImportWindow, PaletteFolder, Tintmesh

SAVE_TITLE = "Save Palette As..."
IMPORT_TITLE = "Import Palette"


class FileNamesTest(unittest.TestCase):

    def setUp(self):
        self.folder = PaletteFolder()
        self.addCleanup(self.folder.remove)

    def test_folders_named_in_cyrillic_and_chinese_are_imported_from_saved_into_and_remembered(self):
        imports = self.folder.path / "in" / "Палитры"
        saves = self.folder.path / "out" / "調色板"
        imports.mkdir(parents=True)
        saves.mkdir(parents=True)
        picked = ui.distinct_colours(11)
        (imports / "красный.pal").write_bytes(ui.riff_palette(picked))
        expected = [picked[5] if i == 3 else WHITE for i in range(256)]

        with Session(self._testMethodName) as session:
            app = Tintmesh(session).start()
            app.select(3)
            rect = app.open_file_dialog(ui.IMPORT_PALETTE, IMPORT_TITLE, over=3)
            app.show_folder(imports.parent)
            app.open_only_item(rect)  # Палитры
            app.open_only_item(rect)  # красный.pal
            app.end_file_dialog(IMPORT_TITLE, rect)
            window = ImportWindow(app).wait_shown(picked)
            window.select(5)
            window.close_by(ImportWindow.OK_POINT)
            app.wait_grid([(BLACK, c) for c in expected], "square 3 taking the imported colour")
            rect = app.open_file_dialog(ui.SAVE_PALETTE, SAVE_TITLE)
            app.show_folder(saves.parent)
            app.open_only_item(rect)  # 調色板
            app.end_file_dialog(SAVE_TITLE, rect, typed="first.pal")
            rs.dismiss_about(app)
            self.assertEqual(rs.files_in(saves), ["first.pal"])
            self.assertEqual((saves / "first.pal").read_bytes(), ui.riff_palette(expected))
            rs.close_program(app)
            self.assertEqual(rs.exported_strings(session, rs.PALETTE_KEY),
                             {"LastOpened": PaletteFolder.windows_path(imports),
                              "LastSaved": PaletteFolder.windows_path(saves)})

            # Started again, each dialog opens in its folder: the import dialog shows the
            # Cyrillic folder's palette, and a bare name is written into the Chinese folder.
            app = Tintmesh(session).start()
            app.select(7)
            rect = app.open_file_dialog(ui.IMPORT_PALETTE, IMPORT_TITLE, over=7)
            app.open_only_item(rect)  # красный.pal
            app.end_file_dialog(IMPORT_TITLE, rect)
            window = ImportWindow(app).wait_shown(picked)
            window.select(0)
            window.close_by(ImportWindow.OK_POINT)
            expected = [picked[0] if i == 7 else WHITE for i in range(256)]
            app.wait_grid([(BLACK, c) for c in expected], "square 7 taking the colour of the Cyrillic folder's palette")
            rect = app.open_file_dialog(ui.SAVE_PALETTE, SAVE_TITLE)
            app.end_file_dialog(SAVE_TITLE, rect, typed="second.pal")
            rs.dismiss_about(app)
            self.assertEqual(rs.files_in(saves), ["first.pal", "second.pal"])
            self.assertEqual((saves / "second.pal").read_bytes(), ui.riff_palette(expected))
            rs.close_program(app)

    def test_a_relative_name_on_the_command_line_is_imported_from_the_starting_folder(self):
        colours = ui.distinct_colours(15)
        with Session(self._testMethodName) as session:
            rs.set_value(session, rs.PALETTE_KEY, "LastOpened", "REG_SZ", r"C:\windows")
            # The program starts in the session's own folder.
            (session.tmp / "red.pal").write_bytes(ui.riff_palette(colours))
            ui.move(session, 0, 0)
            session.program = session.start_wine(session.program_path, "red.pal")
            app = Tintmesh(session)
            app.left, app.top, _, _ = session.wait_window(mw.TITLE, mw.SIZE, ui.TIMEOUT)
            ImportWindow(app).wait_shown(colours).close_by(ImportWindow.CANCEL_POINT)
            rs.close_program(app)
            self.assertEqual(rs.exported_strings(session, rs.PALETTE_KEY),
                             {"LastOpened": PaletteFolder.windows_path(session.tmp)})


if __name__ == "__main__":
    unittest.main()
