#!/usr/bin/python3
"""An assistive-technology client for the lab window, through AT-SPI only.

  atspi_client.py tree ROWS_HEADER   names, roles, states, texts and places of
                                     the whole tree; the worksheet rows driven
                                     by the buttons' actions; the events of a
                                     change; then "Выход"
  atspi_client.py exit               finds the application and invokes "Выход"
  atspi_client.py find               finds the application and leaves it be
  atspi_client.py storm SECONDS      for that long: walks the whole tree and
                                     clicks the buttons and the menu through
                                     their actions, in turn

Prints one "ok"/"FAIL" line a check (and the tree as it finds it); exits 1
if any check failed.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "Лабораторная работа"
FRAME = "Лабораторная работа (сдвигающий регистр)"
MENU_BAR = 20  # the bar above the client area, in pixels at scale 1

failures = 0


def check(name, condition, detail=""):
    global failures
    if condition:
        print("ok   " + name)
    else:
        failures += 1
        print("FAIL " + name + (": " + detail if detail else ""))
    return condition


def find_application(seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP:
                return app
        time.sleep(0.1)
    return None


def states_of(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def text_of(acc):
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def extents(acc, coords=pyatspi.DESKTOP_COORDS):
    e = acc.queryComponent().getExtents(coords)
    return (e.x, e.y, e.width, e.height)


def describe(acc, depth):
    line = "  " * depth + "[%s] %r" % (acc.getRoleName(), acc.name)
    if acc.description:
        line += " (%s)" % acc.description
    text = text_of(acc)
    if text is not None and text != acc.name:
        line += " text=%r" % text
    try:
        action = acc.queryAction()
        line += " actions=%s" % ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    line += " {%s}" % ",".join(sorted(states_of(acc)))
    print(line)
    for child in acc:
        describe(child, depth + 1)


def pump(seconds, done):
    """Runs GLib's loop (where the events arrive) until done() or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not done() and time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.005)
    return done()


def click(acc):
    action = acc.queryAction()
    return action.nActions == 1 and action.getName(0) == "click" and action.doAction(0)


def lab_window():
    return subprocess.run(["xdotool", "search", "--name", re.escape(FRAME)], capture_output=True,
                          text=True, timeout=10).stdout.split()[0]


def window_geometry():
    """The lab window's client area as X has it: x, y, width, height.  (xwininfo:
    xdotool's getwindowgeometry adds the frame's offset once more.)"""
    out = subprocess.run(["xwininfo", "-id", lab_window()], capture_output=True, text=True,
                         timeout=10).stdout
    values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", out, re.M))
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                          "Width", "Height"))


def worksheet_rows(header):
    source = open(header, encoding="utf-8").read()
    rows = re.findall(r'\{\s*([01]),\s*([01]),\s*([01]),\s*"([01]{8})"\s*\}', source)
    return [(d, c, r, stages) for d, c, r, stages in rows]


def line_name(name):
    """The line a button's or indicator's name is of: "Q1" of "Q1 0"."""
    return re.sub(r" [01]$", "", name or "")


def children_by_name(acc):
    return {line_name(child.name): child for child in acc}


# --- the tree ----------------------------------------------------------------

LINES = [  # name, role, description, client left and top, size
    ("D", "toggle button", "Вход данных D", 56, 148, 25, 25),
    ("C", "toggle button", "Вход синхронизации C: сдвиг при смене 0 на 1", 56, 197, 25, 25),
    ("R", "toggle button", "Вход сброса R: 1 очищает все разряды", 56, 245, 25, 25),
] + [("Q%d" % k, "label", "Выход разряда %d" % k, 304, 142 + 32 * (k - 1), 13, 23)
     for k in range(1, 9)]
SHOWN = {"enabled", "sensitive", "visible", "showing"}


def check_tree(app):
    check("one frame under the application, named by the caption",
          app.childCount == 1 and app[0].getRole() == pyatspi.ROLE_FRAME and app[0].name == FRAME,
          "%d children" % app.childCount)
    frame = app[0]
    check("the frame is shown", SHOWN <= states_of(frame), str(states_of(frame)))
    fx, fy, fw, fh = extents(frame)
    check("the frame covers the window's surface", (fx, fy, fw, fh) == window_geometry(),
          "%s against %s" % ((fx, fy, fw, fh), window_geometry()))

    bar = frame[0]
    check("the menu bar comes first", bar.getRole() == pyatspi.ROLE_MENU_BAR
          and extents(bar) == (fx, fy, fw, MENU_BAR), str(extents(bar)))
    menu = bar[0] if bar.childCount == 1 else None
    check("the bar holds the menu 'Файл'", menu is not None and menu.name == "Файл"
          and menu.getRole() == pyatspi.ROLE_MENU and SHOWN <= states_of(menu))
    item = menu[0] if menu is not None and menu.childCount == 1 else None
    check("'Файл' holds 'Выход', not shown while the menu is closed",
          item is not None and item.name == "Выход" and item.getRole() == pyatspi.ROLE_MENU_ITEM
          and "showing" not in states_of(item))
    check("both menu entries have the one action 'click'",
          menu is not None and item is not None and all(
              a.queryAction().nActions == 1 and a.queryAction().getName(0) == "click"
              for a in (menu, item)))

    named = children_by_name(frame)
    for name, role, description, left, top, width, height in LINES:
        acc = named.get(name)
        if not check("line %s is there" % name, acc is not None):
            continue
        states = states_of(acc)
        button = role == "toggle button"
        # The inputs' descriptions begin with the stages' levels.
        told = ("Q1–Q8: 0 0 0 0 0 0 0 0. " if button else "") + description
        check("line %s: %s '%s 0', '%s', shows '0'" % (name, role, name, told),
              acc.getRoleName() == role and acc.name == name + " 0" and acc.description == told
              and text_of(acc) == "0", "%s %r %r %r" % (acc.getRoleName(), acc.name,
                                                        acc.description, text_of(acc)))
        wanted = SHOWN | ({"checkable", "focusable"} if button else set())
        check("line %s: states %s, nothing more that matters" % (name, sorted(wanted)),
              wanted <= states and "checked" not in states
              and ("focusable" in states) == button, str(sorted(states)))
        check("line %s: at its place in the window" % name,
              extents(acc) == (fx + left, fy + MENU_BAR + top, width, height), str(extents(acc)))
    buttons = [named[n] for n in "DCR" if n in named]
    check("the buttons have the one action 'click'",
          len(buttons) == 3 and all(a.queryAction().getName(0) == "click" for a in buttons))

    labels = [c for c in frame
              if c.getRole() == pyatspi.ROLE_LABEL and not re.fullmatch(r"Q\d [01]", c.name)]
    texts = {c.name for c in labels}
    check("the sheet's fourteen texts are labels named by their captions",
          len(labels) == 14 and all(text_of(c) == c.name and c.name for c in labels)
          and {"Лабораторная работа № 8", "Контрольные вопросы:",
               "1. Назначение выводов регистра."} <= texts, str(sorted(texts)))
    images = [c for c in frame if c.getRole() == pyatspi.ROLE_IMAGE]
    check("the emblem is an image with a description",
          [c.name for c in images] == ["Эмблема"]
          and all(c.description and c.queryImage().imageDescription == c.description
                  for c in images))
    tables = [c for c in frame if c.getRole() == pyatspi.ROLE_TABLE]
    worksheet = tables[0] if len(tables) == 1 else None
    check("the worksheet picture is a table with a description, at its place",
          worksheet is not None and worksheet.name == "Таблица для заполнения"
          and worksheet.description
          and extents(worksheet) == (fx + 400, fy + MENU_BAR + 120, 321, 281))
    if worksheet is not None:
        check_worksheet(worksheet, worksheet_rows(sys.argv[2]))
    return frame, named, item


def check_worksheet(table, rows):
    """The table's cells, through the Table interface: the header, then the
    sheet's rows of D, C, R with empty stage columns, each inside the table."""
    t = table.queryTable()
    check("the worksheet table has 19 rows of 11 columns", (t.nRows, t.nColumns) == (19, 11),
          "%d x %d" % (t.nRows, t.nColumns))
    header = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    check("its column headers are D C R Q1..Q8",
          header == ["D", "C", "R"] + ["Q%d" % k for k in range(1, 9)], str(header))
    tx, ty, tw, th = extents(table)
    wrong = []
    for number, (d, c, r, _) in enumerate(rows):
        cells = [t.getAccessibleAt(number, col) for col in range(t.nColumns)]
        texts = [text_of(cell) for cell in cells]
        if texts != [d, c, r] + [""] * 8:
            wrong.append("row %d: %s" % (number + 1, texts))
        for cell in cells:
            x, y, w, h = extents(cell)
            if not (tx <= x and x + w <= tx + tw and ty <= y and y + h <= ty + th):
                wrong.append("row %d: cell at %s" % (number + 1, (x, y, w, h)))
    check("its rows are the sheet's D, C, R with the Q columns empty, inside the table",
          not wrong, "; ".join(wrong[:4]))


def check_moves(frame, named):
    """The places follow the window when it moves."""
    before = extents(frame)
    subprocess.run(["xdotool", "windowmove", lab_window(), str(before[0] + 77),
                    str(before[1] + 33)], timeout=10)
    deadline = time.monotonic() + 5
    while extents(frame) == before and time.monotonic() < deadline:
        time.sleep(0.05)
    fx, fy, _, _ = extents(frame)
    check("after a move the frame is where X has the window",
          extents(frame) != before and extents(frame) == window_geometry(),
          "%s against %s" % (extents(frame), window_geometry()))
    check("after a move the buttons and indicators moved with it",
          extents(named["D"])[:2] == (fx + 56, fy + MENU_BAR + 148)
          and extents(named["Q8"])[:2] == (fx + 304, fy + MENU_BAR + 142 + 7 * 32),
          "%s %s" % (extents(named["D"]), extents(named["Q8"])))
    check("window-relative places stay the same",
          extents(named["D"], pyatspi.WINDOW_COORDS)[:2] == (56, MENU_BAR + 148))


def check_menu(frame):
    """"Файл" opens its popup as a click does, and a second click closes it."""
    menu = frame[0][0]
    item = menu[0]
    opened = click(menu)
    check("clicking 'Файл' opens it: expanded, 'Выход' shown",
          opened and "expanded" in states_of(menu) and "showing" in states_of(item),
          "%s / %s" % (sorted(states_of(menu)), sorted(states_of(item))))
    closed = click(menu)
    check("clicking it again closes it",
          closed and "expanded" not in states_of(menu) and "showing" not in states_of(item))


def drive_rows(named, rows):
    buttons = [named["D"], named["C"], named["R"]]
    stages = [named["Q%d" % k] for k in range(1, 9)]
    for number, (d, c, r, expected) in enumerate(rows, 1):
        acted = True
        for button, level in zip(buttons, (d, c, r)):
            if text_of(button) != level:
                acted = click(button) and acted
        inputs = "".join(text_of(b) for b in buttons)
        checked = "".join("1" if "checked" in states_of(b) else "0" for b in buttons)
        shown = "".join(text_of(q) for q in stages)
        check("row %d: D C R = %s %s %s, stages %s" % (number, d, c, r, expected),
              acted and inputs == d + c + r and checked == inputs and shown == expected,
              "inputs %s, checked %s, stages %s" % (inputs, checked, shown))


def check_events(named):
    """A screen reader hears a button change state and an indicator change text."""
    heard = []

    def listen(event):
        heard.append((event.type, line_name(event.source.name), event.detail1, event.any_data))

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:checked",
                                           "object:text-changed")
    pump(0.5, lambda: False)  # the bridge learns that someone listens
    d, c = named["D"], named["C"]
    # From the last row D = 1, C = 1, R = 1: let R and C up, then clock a 1 in.
    for name in ("R", "C"):
        click(named[name])
    pump(2, lambda: len(heard) >= 2)
    heard.clear()
    click(c)
    got = pump(5, lambda: ("object:state-changed:checked", "C", 1) in [h[:3] for h in heard]
               and any(t.startswith("object:text-changed:insert") and s == "Q1" and data == "1"
                       for t, s, _, data in heard))
    check("clocking C: state-changed:checked on C, text-changed on Q1", got, str(heard))
    heard.clear()
    click(d)
    got = pump(5, lambda: ("object:state-changed:checked", "D", 0) in [h[:3] for h in heard]
               and any(t.startswith("object:text-changed:insert") and s == "D" and data == "0"
                       for t, s, _, data in heard))
    check("letting D up: state-changed:checked on D, its text now '0'", got, str(heard))
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:checked",
                                             "object:text-changed")


def walk(acc):
    """Reads what a screen reader reads of every node."""
    acc.name, acc.description, acc.getRoleName(), states_of(acc), text_of(acc)
    if acc.getRole() != pyatspi.ROLE_APPLICATION:
        extents(acc)
    for child in acc:
        walk(child)


def storm(app, seconds):
    frame = app[0]
    named = children_by_name(frame)
    targets = [named[n] for n in "DCR"] + [frame[0][0]]
    deadline = time.monotonic() + seconds
    walks = clicks = 0
    while time.monotonic() < deadline:
        walk(app)
        walks += 1
        for target in targets:
            clicks += 1 if click(target) else 0
    check("storm: %d tree walks and %d clicks through actions" % (walks, clicks),
          walks > 0 and clicks > 0)
    if "expanded" in states_of(frame[0][0]):
        click(frame[0][0])  # "Файл" left open: the exit opens it itself


def choose_exit(app):
    frame = app[0]
    item = frame[0][0][0]
    try:
        item.queryAction().doAction(0)
    except Exception:  # the program may end before its answer arrives
        pass


def main():
    mode = sys.argv[1]
    app = find_application()
    if not check("the application %r is on the desktop" % APP, app is not None):
        return 1
    if mode == "tree":
        print("--- the tree as found ---")
        describe(app, 0)
        print("---")
        frame, named, _ = check_tree(app)
        if all(name in named for name, *_ in LINES):
            check_moves(frame, named)
            check_menu(frame)
            drive_rows(named, worksheet_rows(sys.argv[2]))
            check_events(named)
    if mode == "find":
        return 0
    if mode == "storm":
        storm(app, float(sys.argv[2]))
        return 1 if failures else 0
    choose_exit(app)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
