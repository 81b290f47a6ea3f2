"""Reads the main window and a folder chooser back through AT-SPI, as a screen reader does,
and drives them with keys from outside the program: the grid's name, headers and cells, the
folder tree's name, Esc in the chooser, the row's menu opened by the Menu key, and the row's
history opened by Ctrl+H, with the names of its list and buttons and Esc; and where the focus
events land: on the grid's current cell whenever the focus comes to the grid, on the menu's
first command, on the history's current version, never on 保護 when its key marks a version.

    python3 accessible_names.py QUILPIK LIB_SH SCREENSHOT

QUILPIK's slot 1 holds a save named "ボブ" with the comment "四十時間" and one version in its
history; slot 2 is empty. It runs on the X display and the session's accessibility bus.
LIB_SH is scripts/lib.sh, whose window_drawn waits for the screen's picture, saved with the
row's menu open as SCREENSHOT.
"""

import os
import subprocess
import sys

import gi

from window_checks import DEADLINE_S, Checks, children

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAIN_WINDOW = "Vardo Quil セーブファイル選択"
IMPORT_CHOOSER = "ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択"
HISTORY_WINDOW = "セーブファイル 1番の履歴"
EMPTY_HISTORY_WINDOW = "セーブファイル 2番の履歴"
KEY_ESCAPE, KEY_MENU, KEY_F6, KEY_DOWN = 0xFF1B, 0xFF67, 0xFFC3, 0xFF54
KEYCODE_ALT_L, KEYCODE_CONTROL_L = 64, 37  # in the X server's default keymap

checks = Checks("accessible names")
program = None
focused = []  # what the focus events named, in their order


def descendants(root):
    pending = [root]
    while pending:
        node = pending.pop()
        if node is not None:
            yield node
            pending.extend(children(node))


def application():
    desktop = Atspi.get_desktop(0)
    return next((app for app in children(desktop) if app is not None and app.get_process_id() == program.pid), None)


def found(role, name=None):
    """The program's accessible of that role (and name), shown; None when there is none."""
    app = application()
    if app is None:
        return None
    return next((node for node in descendants(app) if node.get_role() == role
                 and (name is None or node.get_name() == name)
                 and node.get_state_set().contains(Atspi.StateType.SHOWING)), None)


def history_list(history):
    return checks.within_deadline("the history's list", lambda: next(
        (node for node in descendants(history) if node.get_role() in (Atspi.Role.TREE, Atspi.Role.TREE_TABLE,
                                                                      Atspi.Role.TABLE, Atspi.Role.LIST)), None))


def active(window):
    return window.get_state_set().contains(Atspi.StateType.ACTIVE)


def give_focus(window, title):
    """Gives the program's window of that title the keyboard focus, as a window manager would
    on a desktop (the virtual screen has none), and waits until the program knows it."""
    if active(window):
        return
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid), "--name",
                    f"^{title}$", "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL, timeout=DEADLINE_S)
    checks.within_deadline(f'"{title}" active', lambda: active(window))


def shown_by(action, what, accept):
    """The first accessible that accept() takes among those shown while action() runs and
    after it: a popup menu, which is no child of the program's node, is found so."""
    loop = GLib.MainLoop()
    shown = []

    def on_event(event):
        if event.detail1 == 1 and accept(event.source):
            shown.append(event.source)
            loop.quit()

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:showing")
    GLib.timeout_add_seconds(DEADLINE_S, loop.quit)
    action()
    loop.run()
    listener.deregister("object:state-changed:showing")
    if not shown:
        checks.failures.append(f"not shown within {DEADLINE_S} s: {what}")
        checks.finish()
    return shown[0]


def on_focus(event):
    if event.detail1 == 1:
        focused.append(event.source)


focus_listener = None


def hear_focus(on):
    """Notes the focus events from now on, or no longer: while a listener is registered, the
    states read are those of the events heard, and a window's showing would go unseen."""
    global focus_listener
    if on:
        del focused[:]
        focus_listener = Atspi.EventListener.new(on_focus)
        focus_listener.register("object:state-changed:focused")
    else:
        focus_listener.deregister("object:state-changed:focused")


def last_focus(accept):
    """The last object a focus event named until now, when accept() takes it."""
    while GLib.MainContext.default().iteration(False):
        pass  # the events that came meanwhile
    return focused and accept(focused[-1]) and focused[-1]


def focus_after(action, what, accept):
    """The last object a focus event named once action() has run, when accept() takes it."""
    hear_focus(True)
    action()
    found_focus = checks.within_deadline(what, lambda: last_focus(accept))
    hear_focus(False)
    return found_focus


def cell_heard(table, cell):
    """A table's cell as a screen reader tells it: its row's and column's headers, its text."""
    if cell.get_role() != Atspi.Role.TABLE_CELL or cell.get_parent() != table:
        return None
    index = cell.get_index_in_parent()
    row, column = table.get_row_at_index(index), table.get_column_at_index(index)
    headers = [table.get_row_header(row), table.get_column_header(column)]
    return " ".join([header.get_name() for header in headers if header] + [cell.get_name()])


def focus_on_current_cell(action, what, table):
    """The grid's current cell, slot 1's name, is what the focus event names after action()."""
    cell = focus_after(action, what, lambda node: cell_heard(table, node) is not None)
    checks.check(f"the focus {what}", cell_heard(table, cell), "1 プレーヤ名 ボブ")


def key(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def with_modifier(keycode, keysym):
    Atspi.generate_keyboard_event(keycode, None, Atspi.KeySynthType.PRESS)
    key(keysym)
    Atspi.generate_keyboard_event(keycode, None, Atspi.KeySynthType.RELEASE)


def with_alt(keysym):
    with_modifier(KEYCODE_ALT_L, keysym)


def with_control(keysym):
    with_modifier(KEYCODE_CONTROL_L, keysym)


def main():
    global program
    quilpik, lib_sh, screenshot = sys.argv[1:4]
    os.makedirs(os.path.dirname(screenshot), exist_ok=True)
    program = subprocess.Popen([quilpik])
    checks.processes.append(program)

    window = checks.within_deadline("the main window", lambda: found(Atspi.Role.FRAME, MAIN_WINDOW))
    grid = checks.within_deadline("the grid", lambda: found(Atspi.Role.TABLE))
    checks.check("the grid's name", grid.get_name(), "セーブファイル")
    table = grid
    # As the window opens, and when F6 has gone round the buttons back to the grid.
    focus_on_current_cell(lambda: give_focus(window, MAIN_WINDOW), "as the window opens", table)
    focus_on_current_cell(lambda: [key(KEY_F6) for _ in range(3)], "after F6 back to the grid", table)
    # One row a slot: the header row is the columns' headers, not a row of data.
    checks.check("rows", table.get_n_rows(), 8)
    checks.check("columns", table.get_n_columns(), 4)
    # The number column's header is drawn empty: its name is for the screen reader alone.
    header = table.get_column_header(0)
    checks.check("the number column's header", header.get_name() if header else None, "番号")
    for col, title in enumerate(["プレーヤ名", "保存時刻", "コメント"], start=1):
        header = table.get_column_header(col)
        checks.check(f"column {col}'s header", header.get_name() if header else None, title)
        checks.check(f"column {col}'s description", table.get_column_description(col), title)
    for slot in range(1, 9):
        header = table.get_row_header(slot - 1)
        checks.check(f"row {slot}'s header", header.get_name() if header else None, str(slot))
        checks.check(f"row {slot}'s description", table.get_row_description(slot - 1), str(slot))
    checks.check("slot 1's number", table.get_accessible_at(0, 0).get_name(), "１")
    checks.check("slot 1's name", table.get_accessible_at(0, 1).get_name(), "ボブ")
    checks.check("slot 1's comment", table.get_accessible_at(0, 3).get_name(), "四十時間")
    checks.check("slot 2's name", table.get_accessible_at(1, 1).get_name(), "（空き）")

    # File > Import from the keyboard: the chooser's tree has a name, and Esc ends the chooser.
    give_focus(window, MAIN_WINDOW)
    with_alt(ord("f"))
    key(ord("i"))
    chooser = checks.within_deadline("the import chooser", lambda: found(Atspi.Role.DIALOG, IMPORT_CHOOSER))
    tree = checks.within_deadline("the folder tree", lambda: next(
        (node for node in descendants(chooser) if node.get_role() in (Atspi.Role.TREE, Atspi.Role.TREE_TABLE)), None))
    checks.check("the folder tree's name", tree.get_name(), "フォルダ")
    checks.within_deadline("the import chooser active", lambda: active(chooser))
    key(KEY_ESCAPE)
    checks.within_deadline("the import chooser closed by Esc", lambda: found(Atspi.Role.DIALOG, IMPORT_CHOOSER) is None)

    # The Menu key opens the current row's menu, one menu only, its first command told.
    give_focus(window, MAIN_WINDOW)
    menus = []
    menu_listener = Atspi.EventListener.new(
        lambda event: event.detail1 == 1 and event.source.get_role() == Atspi.Role.POPUP_MENU
        and menus.append(event.source))
    menu_listener.register("object:state-changed:showing")
    hear_focus(True)
    menu = shown_by(lambda: key(KEY_MENU), "the row's menu", lambda node: node.get_role() == Atspi.Role.POPUP_MENU)
    checks.check("the row's menu", [item.get_name() for item in children(menu)],
          ["コピー(C)", "貼り付け(V)", "削除(D)", "", "履歴(H)..."])
    checks.within_deadline("the menu's first command told", lambda: last_focus(lambda node: node.get_name() == "コピー(C)"))
    menu_listener.deregister("object:state-changed:showing")
    hear_focus(False)
    checks.check("menus shown", len(menus), 1)
    subprocess.run(["sh", "-c", '. "$1" && window_drawn root && import -window root "$2"', "picture", lib_sh,
                    screenshot], check=True)
    focus_on_current_cell(lambda: key(KEY_ESCAPE), "after Esc from the row's menu", table)
    checks.within_deadline("the row's menu closed by Esc",
                    lambda: not menu.get_state_set().contains(Atspi.StateType.SHOWING))

    # Ctrl+H opens the row's history: the list and the buttons have names, the focus is on
    # the current version, and Esc ends it.
    give_focus(window, MAIN_WINDOW)
    version = focus_after(lambda: with_control(ord("h")), "the history's current version",
                          lambda node: node.get_role() == Atspi.Role.TABLE_CELL)
    history = checks.within_deadline("the history window", lambda: found(Atspi.Role.DIALOG, HISTORY_WINDOW))
    versions = history_list(history)
    checks.check("the history's list's name", versions.get_name(), "履歴")
    checks.check("the version the focus is on", (version.get_parent() == versions,
                                          versions.get_row_at_index(version.get_index_in_parent())), (True, 0))
    # 保護 is read as a check box (Qt's role for a button that stays pressed), with its state.
    button_roles = (Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX)
    checks.check("the history's buttons",
          sorted((node.get_name(), node.get_role()) for node in descendants(history) if node.get_role() in button_roles),
          sorted([("この版に戻す", Atspi.Role.PUSH_BUTTON), ("保護", Atspi.Role.CHECK_BOX),
                  ("閉じる", Atspi.Role.PUSH_BUTTON)]))
    checks.within_deadline("the history window active", lambda: active(history))

    # 保護's key marks the version; the focus stays on the list's line, never on the button.
    keep = next(node for node in descendants(history) if node.get_name() == "保護")
    focus_after(lambda: with_alt(ord("p")), "the line told again", lambda node: node.get_role() == Atspi.Role.TABLE_CELL)
    checks.within_deadline("the version protected", lambda: keep.get_state_set().contains(Atspi.StateType.CHECKED))
    checks.check("the focus after 保護's key",
          sorted({(node.get_role(), versions.get_row_at_index(node.get_index_in_parent())) for node in focused}),
          [(Atspi.Role.TABLE_CELL, 0)])

    key(KEY_ESCAPE)
    checks.within_deadline("the history window closed by Esc", lambda: found(Atspi.Role.DIALOG, HISTORY_WINDOW) is None)
    # The window system gives the main window its activation back, as a desktop's would.
    focus_on_current_cell(lambda: give_focus(window, MAIN_WINDOW), "after Esc from the history", table)

    # An empty history says so.
    key(KEY_DOWN)
    with_control(ord("h"))
    empty = checks.within_deadline("the empty history", lambda: found(Atspi.Role.DIALOG, EMPTY_HISTORY_WINDOW))
    lines = history_list(empty)
    checks.check("the empty history's list", (lines.get_name(), lines.get_description()), ("履歴", "履歴はありません"))
    checks.within_deadline("the empty history active", lambda: active(empty))
    key(KEY_ESCAPE)
    checks.within_deadline("the empty history closed by Esc",
                    lambda: found(Atspi.Role.DIALOG, EMPTY_HISTORY_WINDOW) is None)
    checks.finish()


if __name__ == "__main__":
    main()
