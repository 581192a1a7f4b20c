"""The running program as a person sees it: one window at known places, and its dialogs."""

import os
import time

from desktop import StepFailed, wait_for

TWIPS_PER_PIXEL = 15
TITLE = "Glyphtally"
ERROR_BOX_TITLE = "Application Error"

# The window's design, in twips from the client area's top left: left, top, width, height.
BUTTONS = {
    "Add Text Or Word Doc File(s)": (120, 1680, 3840, 405),
    "Add All File(s) In Folder": (4080, 1665, 3840, 405),
    "Clear List": (120, 2190, 3840, 405),
    "Load Sample/Example Files": (4080, 2190, 3840, 405),
    "Start Counting Character Frequency In Text File(s)": (120, 2700, 7800, 405),
    "Start Counting Character Frequency In Word Document(s)": (120, 3210, 7800, 405),
    "Save Results As Text File": (120, 6930, 3840, 405),
    "Save Results As Excel File": (4080, 6930, 3840, 405),
    "Copy Results To Clipboard": (120, 7455, 3840, 405),
    "Clear Results": (4080, 7455, 3840, 405),
}
# The option buttons stand inside the Options frame, which stands at (120, 3690).
OPTIONS = {
    "Give one count for all files": (120 + 240, 3690 + 300, 3750, 285),
    "Give separate counts for each file": (120 + 240, 3690 + 650, 3750, 285),
}
FILE_LIST = (120, 120, 7800, 1455)
RESULTS_LIST = (120, 4890, 7800, 1935)
PROGRESS_BAR = (120, 7965, 7800, 405)
# Below the column headers of the results list: a point on its first row.
FIRST_RESULT_ROW_OFFSET = (100, 27)


DESIGNED_SIZE = (536, 565)


def pixels(rectangle):
    return tuple(value // TWIPS_PER_PIXEL for value in rectangle)


def placed(rectangle, extra=(0, 0)):
    """A control's place in pixels in a window extra larger than designed: the full-width
    controls widen, the two of a pair share the extra width, a third of the extra height goes
    to the file list and the rest to the results, and what stands below each moves down."""
    left, top, width, height = pixels(rectangle)
    extra_width, extra_height = extra
    left_share = extra_width // 2
    if width == pixels(FILE_LIST)[2]:
        width += extra_width
    elif left == pixels(FILE_LIST)[0]:
        width += left_share
    else:
        left += left_share
        width += extra_width - left_share
    file_list_growth = extra_height // 3
    if rectangle == FILE_LIST:
        height += file_list_growth
    elif rectangle == RESULTS_LIST:
        top += file_list_growth
        height += extra_height - file_list_growth
    elif top < pixels(RESULTS_LIST)[1]:
        top += file_list_growth
    else:
        top += extra_height
    return left, top, width, height


def centre(rectangle, extra=(0, 0)):
    left, top, width, height = placed(rectangle, extra)
    return left + width // 2, top + height // 2


class GlyphtallyWindow:
    """One run of the program on the desktop."""

    def __init__(self, desktop, program, env, cwd, log_name, arguments=()):
        self.desktop = desktop
        self.process = desktop.start([program, *arguments], log_name, env, cwd=cwd)
        self.window = wait_for(self._main_window, "the Glyphtally window", desktop.timeout)
        desktop.activate(self.window)
        # How much larger than designed the window is.
        self.extra = (0, 0)

    def _main_window(self):
        self.require_running()
        for window, title in self.desktop.visible_windows(self.process.pid).items():
            if title == TITLE:
                return window
        return None

    def require_running(self):
        if self.process.poll() is not None:
            raise StepFailed(f"the program ended unexpectedly with status {self.process.returncode}")

    # --- windows ------------------------------------------------------------------

    def dialogs(self):
        """The program's visible windows other than the main window, as {id: title}."""
        self.require_running()
        windows = self.desktop.visible_windows(self.process.pid)
        windows.pop(self.window, None)
        return windows

    def _dialogs_checked(self):
        dialogs = self.dialogs()
        if ERROR_BOX_TITLE in dialogs.values():
            raise StepFailed("the program showed an error box")
        return dialogs

    def wait_for_dialog(self, title):
        def shown():
            return next((window for window, name in self._dialogs_checked().items() if name == title), None)

        dialog = wait_for(shown, f'the window "{title}"', self.desktop.timeout)
        self.desktop.activate(dialog)
        return dialog

    def wait_until_no_dialog(self):
        wait_for(lambda: not self._dialogs_checked(), "the dialogs to close", self.desktop.timeout)

    def wait_without_dialogs(self, condition, what):
        """Waits for condition while the program shows no dialog at all."""
        def met():
            if self._dialogs_checked():
                raise StepFailed(f"a dialog opened while waiting for {what}")
            return condition()

        return wait_for(met, what, self.desktop.timeout)

    def answer_message(self):
        """Presses Return on the message box the program shows now."""
        self.wait_for_dialog(TITLE)
        self.desktop.press("Return")
        self.wait_until_no_dialog()

    # --- the person's actions -------------------------------------------------------

    def click_button(self, caption):
        self._click_idle(*centre(BUTTONS[caption], self.extra))

    def resize(self, width, height):
        """Drags the window to this size, and waits until its controls have followed."""
        before = self.region(RESULTS_LIST)
        self.desktop.run("xdotool", "windowsize", "--sync", self.window, str(width), str(height))
        wait_for(lambda: self.desktop.window_width(self.window) == width, "the window to take its new size",
                 self.desktop.timeout)
        self.extra = (width - DESIGNED_SIZE[0], height - DESIGNED_SIZE[1])
        self.wait_for_change(RESULTS_LIST, before, "the results list to fill the larger window")

    def choose_option(self, caption):
        left, top, _, height = pixels(OPTIONS[caption])
        self._click_idle(left + 40, top + height // 2)

    def _click_idle(self, x, y):
        if self._dialogs_checked():
            raise StepFailed("a dialog is still open")
        self.desktop.activate(self.window)
        self.desktop.click(self.window, x, y)

    def click_first_result_row(self):
        left, top, _, _ = placed(RESULTS_LIST, self.extra)
        self._click_idle(left + FIRST_RESULT_ROW_OFFSET[0], top + FIRST_RESULT_ROW_OFFSET[1])

    def tick_result_rows(self, rows):
        """Ticks the given result rows (numbered from 1) from the keyboard, as space does."""
        self.click_first_result_row()
        self.desktop.press("Home")
        current = 1
        for row in sorted(rows):
            self.desktop.press(*(["Down"] * (row - current)), "space")
            current = row

    def close_window(self, limit):
        """Alt+F4 on the main window; returns how long the program took to end."""
        self.desktop.activate(self.window)
        closed = time.monotonic()
        self.desktop.press("alt+F4")
        while self.process.poll() is None:
            if time.monotonic() - closed > limit:
                raise StepFailed(f"the program was still running {limit} s after its window was closed")
            time.sleep(0.05)
        if self.process.returncode != 0:
            raise StepFailed(f"closing the window ended the program with status {self.process.returncode}")
        return time.monotonic() - closed

    # --- what the window shows ------------------------------------------------------

    def region(self, rectangle):
        return self.desktop.grab(self.window).region(*placed(rectangle, self.extra))

    def wait_for_change(self, rectangle, before, what):
        """Waits until the region differs from before and then holds still."""
        def settled():
            first = self.region(rectangle)
            if first == before:
                return None
            time.sleep(0.3)
            return first == self.region(rectangle)

        wait_for(settled, what, self.desktop.timeout)


def write_settings(config_home, values):
    """The program's settings file, as the settings store keeps it."""
    with open(os.path.join(config_home, "Marlowind.ini"), "w", encoding="utf-8") as ini:
        ini.write("[Glyphtally]\n")
        for key, value in values.items():
            ini.write(f"{key}={value}\n")


def read_setting(config_home, key):
    with open(os.path.join(config_home, "Marlowind.ini"), encoding="utf-8") as ini:
        for line in ini:
            if line.startswith(key + "="):
                return line[len(key) + 1:].rstrip("\n")
    return None
