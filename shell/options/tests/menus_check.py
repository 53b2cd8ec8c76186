#!/usr/bin/env python3
"""The frame's custom menu items and the About box tried as a user would: a packaged player under
Wine, one run per group of checks:

    menus_check.py GROUP --emulator WINE --pack LUMOX-PACK.EXE --player LUMOX-PLAYER.EXE
                         --probe WINDOW-PROBE.EXE --standin LUMOX-STANDIN.OCX --work FOLDER
                         --movie demo=FILE.swf

Menus belong to their process under Wine: the package's own script reads the system menu and the
About box through user32 (dllimport), called by the test with window-probe's WM_COPYDATA call,
which the frame also answers while the About box runs. Exit code 0 only when every check held.
"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "tests", "window"))
from player_session import Failure, Session, check  # noqa: E402

# Wine adds a separator and "About Wine" to every system menu: the custom items start at 9.
SYSTEM_MENU_BASE = 9

READER = r"""
dllimport "user32.dll" stdcall int GetSystemMenu(int, int);
dllimport "user32.dll" stdcall int GetMenuItemCount(int);
dllimport "user32.dll" stdcall int GetMenuStringA(int, int, char*, int, int);
dllimport "user32.dll" stdcall int GetMenuItemID(int, int);
dllimport "user32.dll" stdcall int FindWindowA(int, String);
dllimport "user32.dll" stdcall int GetDlgItemTextA(int, int, char*, int);
dllimport "user32.dll" stdcall int PostMessageA(int, int, int, int);

function text(menu, i) {
    var t = {value: "                                                                "};
    GetMenuStringA(menu, i, t, 64, 0x400);
    return t.value;
}
// The items after the system's own ("none" without any): "-" a separator, ">text" a pop-up, "text=id" a command.
function items() {
    var menu = GetSystemMenu(getMainWnd().handle, 0);
    var out = "";
    for (var i = BASE; i < GetMenuItemCount(menu); i++) {
        var id = GetMenuItemID(menu, i);
        var entry = id == 0 ? "-" : (id == -1 ? ">" + text(menu, i) : text(menu, i) + "=" + id);
        out = out + (out == "" ? "" : "|") + entry;
    }
    return out == "" ? "none" : out;
}
function forbid() { Application.Behaviour.bAllowExtendContextMenu = false; return items(); }
function allow() { Application.Behaviour.bAllowExtendContextMenu = true; return items(); }
function extend() { Application.Behaviour.extendContextMenu = 0x10; return items(); }
function allowed() { return Application.Behaviour.bAllowExtendContextMenu; }
function about() { Application.about(); return "posted"; }
function aboutText(id) {
    var box = FindWindowA(0, "About");
    if (box == 0) return "no box";
    var t = {value: "                                                                                "};
    GetDlgItemTextA(box, id * 1, t, 80);  // the probe passes texts
    return t.value;
}
dllimport "user32.dll" stdcall int SendMessageA(int, int, int, int);
dllimport "user32.dll" stdcall int GetDlgItem(int, int);
// The options sheet: opened as the "Config..." item does, its Behaviour page's "Always on top"
// clicked, then OK or Cancel (1 or 2).
function options() { PostMessageA(getMainWnd().handle, 0x112, 0x8009, 0); return "posted"; }
function sheetTabs() {
    var sheet = FindWindowA(0, "Options");
    if (sheet == 0) return "no sheet";
    return SendMessageA(SendMessageA(sheet, 0x474, 0, 0), 0x1304, 0, 0);  // PSM_GETTABCONTROL, TCM_GETITEMCOUNT
}
function alwaysOnTop(button) {
    var sheet = FindWindowA(0, "Options");
    SendMessageA(sheet, 0x465, 3, 0);                // PSM_SETCURSEL: Behaviour
    var page = SendMessageA(sheet, 0x476, 0, 0);     // PSM_GETCURRENTPAGEHWND
    var box = GetDlgItem(page, 1701);
    if (box == 0) return "no check box";
    SendMessageA(box, 0xF5, 0, 0);                   // BM_CLICK
    PostMessageA(GetDlgItem(sheet, button * 1), 0xF5, 0, 0);
    return "clicked";
}
function aboutOk() { return PostMessageA(FindWindowA(0, "About"), 0x111, 1, 0); }
""".replace("BASE", str(SYSTEM_MENU_BASE))

CONFIG, HELP, ABOUT, PLAYER = "Config...=32777", "Help=32778", "About...=32780", ">Macromedia Flash Player"


def group_items(args):
    """The items contextMenu selects, the Behaviour properties that change them, and the About
    box's texts from the item's command (Application.about)."""
    with Session(args, "options-items") as s:
        s.pack({"caption": "Demo", "contextMenu": 1, "version": "1.2", "copyright": "(c) Demo",
                "applicationName": "Demo"}, modules={"Initialize": READER})
        s.start()
        s.wait_shown()
        check(s.call("items") == f"-|{CONFIG}", f"contextMenu 0x1 gives {s.call('items')!r}")
        extended = s.call("extend")
        check(extended == f"-|{PLAYER}|{CONFIG}", f"extendContextMenu = 0x10 after 0x1 gives {extended!r}")
        forbidden = s.call("forbid")
        check(forbidden == "none", f"bAllowExtendContextMenu = false left {forbidden!r}")
        check(s.call("allowed") == "false", "bAllowExtendContextMenu does not read back false")
        check(s.call("allow") == f"-|{PLAYER}|{CONFIG}", "bAllowExtendContextMenu = true did not bring them back")

        check(s.call("about") == "posted", "Application.about was not called")
        s.wait_window("About")
        check(s.call("aboutText", "3001") == "Demo", f"the name line is {s.call('aboutText', '3001')!r}")
        check(s.call("aboutText", "3002") == "Version 1.2", f"the version line is {s.call('aboutText', '3002')!r}")
        check(s.call("aboutText", "3003") == "(c) Demo", f"the copyright line is {s.call('aboutText', '3003')!r}")
        total = s.call("aboutText", "3007")
        check(total.startswith("Physical memory available to Windows:\t") and total.endswith(" KB"), f"{total!r}")
        s.call("aboutOk")
        s.wait_for("the About box gone", lambda: s.call("aboutText", "3001") == "no box")
        s.alt_f4(s.window())
        s.check_clean_exit()


def group_close_during_about(args):
    """A close while the About box is open ends the box first, then the player, cleanly."""
    with Session(args, "options-close-about") as s:
        s.pack({"caption": "Demo", "contextMenu": 0x100}, modules={"Initialize": READER})
        s.start()
        s.wait_shown()
        check(s.call("items") == f"-|{ABOUT}", f"contextMenu 0x100 gives {s.call('items')!r}")
        s.call("about")
        s.wait_window("About")
        check(s.probe("close", "Demo").returncode == 0, "no frame to post WM_CLOSE to")
        time.sleep(0.5)
        s.check_clean_exit()


WS_EX_TOPMOST = 0x8


def saved_options(s):
    query = s.wine("reg", "query", f"HKCU\\Software\\{s.key}\\Demo\\Settings", "/v", "Options")
    return query.stdout if query.returncode == 0 else None


def group_options(args):
    """The options sheet: five tabs; Cancel changes neither the frame nor the profile; OK with
    "Always on top" ticked makes the frame topmost, saves "Options", and a restart keeps it."""
    with Session(args, "options-sheet") as s:
        s.pack({"caption": "Demo", "contextMenu": 1, "behaviour": 0}, modules={"Initialize": READER})
        s.start()
        s.wait_shown()
        before = saved_options(s)
        s.call("options")
        s.wait_window("Options")
        check(s.call("sheetTabs") == "5", f"the sheet has {s.call('sheetTabs')} tabs")
        check(s.call("alwaysOnTop", "2") == "clicked", "no Always on top check box on the Behaviour page")
        s.wait_for("the sheet gone", lambda: s.call("sheetTabs") == "no sheet")
        check(not s.window()["exstyle"] & WS_EX_TOPMOST, "Cancel made the frame topmost")
        check(saved_options(s) == before, "Cancel changed the profile")

        s.call("options")
        s.wait_window("Options")
        check(s.call("alwaysOnTop", "1") == "clicked", "no Always on top check box on the Behaviour page")
        s.wait_for("the sheet gone", lambda: s.call("sheetTabs") == "no sheet")
        s.settle(s.window, lambda w: w["exstyle"] & WS_EX_TOPMOST)
        check(s.window()["exstyle"] & WS_EX_TOPMOST, "OK with Always on top did not make the frame topmost")
        saved = saved_options(s)
        check(saved is not None and saved != before, f"OK did not save Options: {saved}")
        s.alt_f4(s.window())
        s.check_clean_exit()

        s.start()
        s.wait_window("Demo")
        s.settle(s.window, lambda w: w["exstyle"] & WS_EX_TOPMOST)
        check(s.window()["exstyle"] & WS_EX_TOPMOST, "the saved Always on top did not survive a restart")
        s.alt_f4(s.window())
        s.check_clean_exit()


def group_close_during_options(args):
    """A close while the sheet is open ends the sheet as by Cancel, then the player, cleanly,
    with the profile unchanged."""
    with Session(args, "options-close-sheet") as s:
        s.pack({"caption": "Demo", "contextMenu": 1}, modules={"Initialize": READER})
        s.start()
        s.wait_shown()
        before = saved_options(s)
        s.call("options")
        s.wait_window("Options")
        check(s.probe("close", "Demo").returncode == 0, "no frame to post WM_CLOSE to")
        s.check_clean_exit()
        check(saved_options(s) == before, "the close during the sheet changed the profile")


GROUPS = {name[len("group_"):].replace("_", "-"): f for name, f in globals().items() if name.startswith("group_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(GROUPS))
    for option in ("emulator", "pack", "player", "probe", "standin", "work"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--movie", action="append", default=[], help="NAME=FILE")
    args = parser.parse_args()
    args.movies = dict(m.split("=", 1) for m in args.movie)
    try:
        GROUPS[args.case](args)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS:", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
