#!/usr/bin/env python3
"""A person's session with the real Glyphtally program, end to end.

Under a virtual X server with a window manager, a person adds two text files by the open
dialog, counts them, ticks rows, copies them and saves them as a text file; switches to
separate counts, adds a folder tree, counts again and hands ticked rows to the spreadsheet
program; closes the window in the middle of a long count; and starts the program again,
which offers the extension and the folder of last time; starts it with files named on its
command line; and, in a window made larger, ticks every row from the keyboard and copies
them, the emoji among them drawn in colour in rows that fit them.

Exit status: 0 passed, 1 failed (screenshots and logs are kept in --artifacts), 77 skipped.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # the helpers below are imported from the source folder, which stays as it is

from desktop import Desktop, StepFailed, missing_tools
from glyphtally_window import FILE_LIST, PROGRESS_BAR, RESULTS_LIST, GlyphtallyWindow, read_setting, write_settings

SKIPPED = 77
OPEN_DIALOG = "Add File(s) - Hold Ctrl to select multiple files"
SAVE_DIALOG = "Save List"
FOLDER_BROWSER = "Please select folder:"
COUNT_TEXT_FILES = "Start Counting Character Frequency In Text File(s)"
SEPARATE_COUNTS = "Give separate counts for each file"
# Closing the window ends the program at once, also from inside a count.
EXIT_LIMIT_SECONDS = 2

# The documents, in the windows-1252 code page, with CR LF line ends.
FIRST_FILES = {
    "docs/a.txt": b"Na\xefve caf\xe9\r\n\tcaf\xe9 \x80 22\r\n",
    "docs/b.txt": b"==zz\r\nz9 zzzzzzz\r\n",
}
TREE_FILES = {
    "tree/c.txt": b"x=1+1\r\n",
    "tree/D.TXT": b"Dd\xe9\xe9\r\n",
    "tree/sub/e.txt": b"~ok\r\n",
    # Neither is added: the wrong extension, and a name beginning with "~".
    "tree/notes.md": b"not a text file by its extension\r\n",
    "tree/~lock.txt": b"an editor's lock file\r\n",
}

# Rows by falling count; equal counts stand in the order the exchange sort leaves them.
# Every file's text ends in one joint space, which takes part in that order but is not listed.
BOTH_FIRST_FILES = [("z", 10), ("a", 3), ("f", 2), ("é", 2), ("2", 2), ("=", 2), ("c", 2), ("e", 1), ("\t", 1),
                    ("€", 1), ("N", 1), ("ï", 1), ("v", 1), ("9", 1)]
PER_FILE = {
    "docs/a.txt": [("a", 3), ("c", 2), ("f", 2), ("é", 2), ("2", 2), ("ï", 1), ("v", 1), ("e", 1), ("\t", 1),
                   ("€", 1), ("N", 1)],
    "docs/b.txt": [("z", 10), ("=", 2), ("9", 1)],
    "tree/c.txt": [("1", 2), ("=", 1), ("x", 1), ("+", 1)],
    "tree/D.TXT": [("é", 2), ("d", 1), ("D", 1)],
    "tree/sub/e.txt": [("~", 1), ("o", 1), ("k", 1)],
}
# UTF-8 text with emoji, read with the setting CodePage=UTF-8: one row for each emoji.
EMOJI_FILE = ("emoji/faces.txt", "👍👍👍👨👨e".encode("utf-8"))
EMOJI_ROWS = [("👍", "3"), ("👨", "2"), ("e", "1")]
# The size the person drags the window to.
LARGER_WINDOW = (800, 900)
WHOLE_TREE = [("1", 2), ("é", 2), ("+", 1), ("=", 1), ("D", 1), ("d", 1), ("x", 1), ("~", 1), ("o", 1), ("k", 1)]


def text_file_bytes(rows):
    return b"".join("\t".join(cells).encode("cp1252") + b"\r\n" for cells in rows)


def clipboard_bytes(rows, ticked):
    """The ticked rows padded to the widths of all rows, trailing blanks trimmed."""
    widths = [max(len(row[c]) for row in rows) for c in range(len(rows[0]))]
    lines = []
    for number in sorted(ticked):
        cells = rows[number - 1]
        line = "\t".join(cell.ljust(width) for cell, width in zip(cells, widths)).rstrip(" ")
        lines.append(line + "\r\n")
    return "".join(lines).encode("utf-8")


def one_count_rows(table):
    return [(character, str(count)) for character, count in table]


def compare(what, actual, expected, session):
    if actual != expected:
        session.keep(what.replace(" ", "-") + ".actual", actual)
        raise StepFailed(f"{what} differs\n  expected: {expected!r}\n  actual:   {actual!r}")


class Session:
    """Everything one run of the story owns: folders, desktop, program runs, pictures."""

    def __init__(self, arguments, work_dir):
        self.arguments = arguments
        self.artifacts = arguments.artifacts
        self.work = work_dir
        self.shots = 0
        self.step_timeout = 60 * arguments.slowness
        for name in ("config", "home", "runtime", "tmp", "stubs", "out"):
            os.makedirs(self.path(name), mode=0o700)
        self.desktop = Desktop(work_dir, self.artifacts, self.step_timeout)
        self.window = None

    def path(self, relative):
        return os.path.join(self.work, relative)

    def keep(self, name, data):
        with open(os.path.join(self.artifacts, name), "wb") as kept:
            kept.write(data)

    def screenshot(self, label):
        self.shots += 1
        self.desktop.screenshot(os.path.join(self.artifacts, f"{self.shots:02d}-{label}.png"))

    def program_environment(self):
        env = dict(self.desktop.env)
        for variable in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                         "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            env.pop(variable, None)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "HOME": self.path("home"),
            "XDG_CONFIG_HOME": self.path("config"),
            "XDG_RUNTIME_DIR": self.path("runtime"),
            "TMPDIR": self.path("tmp"),
            # The handed-over workbooks land in the cache, and go with the folder.
            "XDG_CACHE_HOME": self.path("cache"),
            # The home page, opened once in a hundred starts, goes to a stub instead of a browser.
            "PATH": self.path("stubs") + os.pathsep + env.get("PATH", ""),
            "ASAN_OPTIONS": "detect_leaks=0",
            # The session's files and expectations are in windows-1252, the C locale's page.
            "LC_ALL": "C",
        })
        return env

    def start_program(self, run, arguments=()):
        self.window = GlyphtallyWindow(self.desktop, self.arguments.program, self.program_environment(),
                                       self.path("home"), f"glyphtally-{run}.log", arguments)

    def stop(self):
        self.desktop.stop_all()


def make_fixtures(session):
    for relative, data in {**FIRST_FILES, **TREE_FILES, EMOJI_FILE[0]: EMOJI_FILE[1]}.items():
        path = session.path(relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as document:
            document.write(data)
    # A long count: one sparse file far larger than anything is counted in a few seconds.
    os.makedirs(session.path("big"))
    with open(session.path("big/huge.dat"), "wb") as huge:
        huge.truncate(64 << 30)

    received = session.path("out/received.xlsx")
    spreadsheet = session.path("stubs/fake-spreadsheet")
    with open(spreadsheet, "w", encoding="utf-8") as script:
        script.write(f'#!/bin/sh\ncp "$1" "{received}.part" && mv "{received}.part" "{received}"\n')
    os.chmod(spreadsheet, 0o755)
    with open(session.path("stubs/xdg-open"), "w", encoding="utf-8") as stub:
        stub.write("#!/bin/sh\nexit 0\n")
    os.chmod(session.path("stubs/xdg-open"), 0o755)
    write_settings(session.path("config"), {"SpreadsheetProgram": spreadsheet})


def add_files_by_dialog(session, folder, names):
    window = session.window
    before = window.region(FILE_LIST)
    window.click_button("Add Text Or Word Doc File(s)")
    window.wait_for_dialog(OPEN_DIALOG)
    session.desktop.type_text(folder)
    session.desktop.press("Return")
    session.desktop.type_text(" ".join(f'"{name}"' for name in names))
    session.screenshot("open-dialog")
    session.desktop.press("Return")
    window.wait_until_no_dialog()
    window.wait_for_change(FILE_LIST, before, "the files to join the list")


# "Glyphtally" in a title bar beside its icon and three buttons: a box any narrower shows
# the title cut to "G..." or "..".
DONE_BOX_MINIMUM_WIDTH = 200


def count_text_files(session, label):
    session.window.click_button(COUNT_TEXT_FILES)
    # Found by its window name, so the title is there in full.
    box = session.window.wait_for_dialog("Glyphtally")
    session.screenshot(label)
    width = session.desktop.window_width(box)
    if width < DONE_BOX_MINIMUM_WIDTH:
        raise StepFailed(f"the Done box is {width} pixels wide, too narrow for its title")
    session.window.answer_message()


def save_results_as_text_file(session, name):
    path = session.path(f"out/{name}")
    session.window.click_button("Save Results As Text File")
    session.window.wait_for_dialog(SAVE_DIALOG)
    session.desktop.type_text(path)
    session.desktop.press("Return")
    session.window.wait_until_no_dialog()
    # The program writes the file whole under a temporary name and then renames it.
    session.window.wait_without_dialogs(lambda: os.path.exists(path), f"{path} to be written")
    with open(path, "rb") as saved:
        return saved.read()


def copy_results(session):
    session.window.click_button("Copy Results To Clipboard")
    session.window.wait_for_dialog("Glyphtally")
    session.screenshot("copied")
    session.window.answer_message()
    return session.desktop.clipboard()


def add_folder(session, extension, folder):
    """"Add All File(s) In Folder": types the extension and the folder, or accepts what is offered."""
    window = session.window
    before = window.region(FILE_LIST)
    window.click_button("Add All File(s) In Folder")
    window.wait_for_dialog("Glyphtally")
    session.screenshot("extension-prompt")
    if extension is not None:
        session.desktop.press("ctrl+a")
        session.desktop.type_text(extension)
    session.desktop.press("Return")
    window.wait_for_dialog(FOLDER_BROWSER)
    if folder is not None:
        session.desktop.type_text(folder)
    session.screenshot("folder-browser")
    session.desktop.press("Return")
    window.wait_until_no_dialog()
    window.wait_for_change(FILE_LIST, before, "the folder's files to join the list")


def coloured_pixels(region):
    """How many pixels of an RGB region are clearly coloured rather than grey."""
    return sum(1 for k in range(0, len(region) - 2, 3)
               if max(region[k:k + 3]) - min(region[k:k + 3]) > 80)


def read_workbook(path):
    import openpyxl  # Debian's python3-openpyxl

    sheet = openpyxl.load_workbook(path).active
    return [[(cell.value, cell.data_type) for cell in row] for row in sheet.iter_rows()]


# --- the story ----------------------------------------------------------------------------

def story(session):
    make_fixtures(session)
    docs = session.path("docs")
    first_paths = [session.path(relative) for relative in FIRST_FILES]
    tree_paths = [session.path(relative) for relative in ("tree/c.txt", "tree/D.TXT", "tree/sub/e.txt")]

    session.start_program("first")
    session.screenshot("started")

    # 1. Two text files through the open dialog: the folder first, then both names.
    add_files_by_dialog(session, docs, ["a.txt", "b.txt"])
    session.screenshot("two-files-added")

    # 2. One count over both.
    count_text_files(session, "first-count-done")
    session.screenshot("first-results")

    # 3. Ticked rows to the clipboard.
    rows = one_count_rows(BOTH_FIRST_FILES)
    ticked = [1, 2, 9, 10]
    session.window.tick_result_rows(ticked)
    session.screenshot("rows-ticked")
    compare("clipboard after the first count", copy_results(session), clipboard_bytes(rows, ticked), session)

    # 4. Every row to a text file, in the code page, CR LF after each line.
    compare("first results text file", save_results_as_text_file(session, "first.txt"), text_file_bytes(rows),
            session)

    # 5. Separate counts: the results are cleared for the three columns.
    session.window.choose_option(SEPARATE_COUNTS)
    session.screenshot("separate-counts")

    # 6. The folder tree, by extension "txt".
    tree = session.path("tree")
    add_folder(session, "txt", tree)
    session.screenshot("folder-added")
    if read_setting(session.path("config"), "Extension") != "txt" or \
            read_setting(session.path("config"), "LastFolder") != tree:
        raise StepFailed("the extension and the folder were not remembered")

    # 7. A count per file, in list order.
    count_text_files(session, "separate-count-done")
    session.screenshot("separate-results")
    per_file_rows = [(path, character, str(count))
                     for path, relative in zip(first_paths + tree_paths, PER_FILE)
                     for character, count in PER_FILE[relative]]

    # 8. Ticked rows, a "=" and a digit among them, to the clipboard and to the spreadsheet.
    ticked = [1, 13, 15, 16, len(per_file_rows)]
    session.window.tick_result_rows(ticked)
    compare("clipboard of separate counts", copy_results(session), clipboard_bytes(per_file_rows, ticked), session)
    received = session.path("out/received.xlsx")
    session.window.click_button("Save Results As Excel File")
    session.window.wait_without_dialogs(lambda: os.path.exists(received), "the spreadsheet program to get the workbook")
    session.screenshot("exported")
    expected_sheet = [[("Filename", "s"), ("Character", "s"), ("Count", "s")]]
    for number, (path, character, count) in enumerate(per_file_rows, start=1):
        expected_sheet.append([(path, "s"), (character, "s"), (int(count), "n")] if number in ticked
                              else [(None, "n")] * 3)
    compare("workbook", read_workbook(received), expected_sheet, session)

    # 9. Closing the window in the middle of a long count ends the program at once.
    add_files_by_dialog(session, session.path("big"), ["huge.dat"])
    idle_progress = session.window.region(PROGRESS_BAR)
    session.window.click_button(COUNT_TEXT_FILES)
    session.window.wait_without_dialogs(lambda: session.window.region(PROGRESS_BAR) != idle_progress,
                                        "the count to show its progress")
    session.screenshot("long-count-running")
    # No "Done." yet: the count is still running when the window closes.
    if session.window.dialogs():
        raise StepFailed("the long count ended before the window could be closed")
    took = session.window.close_window(EXIT_LIMIT_SECONDS)
    print(f"closing during the count ended the program in {took:.2f} s")

    # 10. A new start offers the extension and the folder of last time: accepting both adds the tree.
    session.start_program("second")
    add_folder(session, None, None)
    session.screenshot("remembered-folder-added")
    count_text_files(session, "second-start-count-done")
    compare("text file after the new start", save_results_as_text_file(session, "second.txt"),
            text_file_bytes(one_count_rows(WHOLE_TREE)), session)
    session.window.close_window(EXIT_LIMIT_SECONDS)

    # 11. Files named on the command line, as "Open With" names them (one relative to the
    #     working folder), are in the list once the window shows.
    session.start_program("third", [first_paths[0], os.path.relpath(first_paths[1], session.path("home"))])
    session.screenshot("started-with-files")
    count_text_files(session, "files-given-count-done")
    compare("text file of the files given at start", save_results_as_text_file(session, "third.txt"),
            text_file_bytes(rows), session)
    session.window.close_window(EXIT_LIMIT_SECONDS)

    # 12. Emoji in a larger window: every row ticked with Ctrl+A and Space, and copied; the emoji
    #     are drawn in colour. The window opens again at the size it was closed at.
    write_settings(session.path("config"), {"CodePage": "UTF-8"})
    session.start_program("fourth", [session.path(EMOJI_FILE[0])])
    count_text_files(session, "emoji-count-done")
    session.window.resize(*LARGER_WINDOW)
    session.window.click_first_result_row()
    session.desktop.press("ctrl+a", "space")
    session.screenshot("larger-window-all-ticked")
    compare("clipboard of every row ticked from the keyboard", copy_results(session),
            clipboard_bytes(EMOJI_ROWS, range(1, len(EMOJI_ROWS) + 1)), session)
    if coloured_pixels(session.window.region(RESULTS_LIST)) < 20:
        raise StepFailed("the emoji rows show no colour")
    session.window.close_window(EXIT_LIMIT_SECONDS)
    session.start_program("fifth")
    if session.desktop.window_width(session.window.window) != LARGER_WINDOW[0]:
        raise StepFailed("the window did not open at the size it was closed at")
    session.window.close_window(EXIT_LIMIT_SECONDS)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the glyphtally executable, with Samples/ beside it")
    parser.add_argument("--artifacts", required=True, help="where screenshots and logs are kept on failure")
    parser.add_argument("--slowness", type=int, default=1, help="factor on every wait (3 for sanitizer builds)")
    parser.add_argument("--keep", action="store_true", help="keep the artifacts also when the session passes")
    arguments = parser.parse_args()
    arguments.program = os.path.abspath(arguments.program)
    return arguments


def on_timeout(_signal, _frame):
    raise StepFailed("the whole session took too long")


def on_terminate(_signal, _frame):
    raise StepFailed("the session was told to stop")


def main():
    arguments = parse_arguments()
    missing = missing_tools()
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return SKIPPED
    shutil.rmtree(arguments.artifacts, ignore_errors=True)
    os.makedirs(arguments.artifacts)
    signal.signal(signal.SIGTERM, on_terminate)
    signal.signal(signal.SIGALRM, on_timeout)
    signal.alarm(240 * arguments.slowness)
    started = time.monotonic()
    session = None
    passed = False
    try:
        with tempfile.TemporaryDirectory(prefix="glyphtally-e2e-") as work:
            try:
                session = Session(arguments, work)
                story(session)
                passed = True
            except StepFailed as failure:
                print(f"FAILED: {failure}", file=sys.stderr)
                if session is not None:
                    try:
                        session.screenshot("failure")
                    except Exception as picture_failure:  # the desktop may be gone already
                        print(f"(no screenshot of the failure: {picture_failure})", file=sys.stderr)
            finally:
                signal.alarm(0)
                if session is not None:
                    session.stop()
    finally:
        signal.alarm(0)
    print(f"session took {time.monotonic() - started:.1f} s")
    if passed and not arguments.keep:
        shutil.rmtree(arguments.artifacts, ignore_errors=True)
        return 0
    print(f"screenshots and logs are in {arguments.artifacts}", file=sys.stderr if not passed else sys.stdout)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
