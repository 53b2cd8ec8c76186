// window-probe.exe: what a test of the player's window cannot see through X alone.
//   window-probe info TITLE        the visible top-level window with that exact title, as shell
//                                  assignments: its rectangle, its client area (screen pixels),
//                                  styles and whether it is maximized; exit code 1 when none
//   window-probe close TITLE       posts WM_CLOSE to it
//   window-probe map MODE MW MH CW CH X Y W H
//                                  where movie pixels (X, Y, W, H) show in a client area CW x CH
//                                  for the control's scale mode MODE and a MW x MH movie, by the
//                                  player's own mask transform: "left top right bottom"
//   window-probe backdrop RRGGBB X Y W H TITLE
//                                  shows a borderless window of that colour until it is closed
//                                  (or 120 s pass), so that a test can put something behind
//                                  the player
//   window-probe menu              the rectangle of the open popup menu; exit code 1 when none
//   window-probe box               the caption and text of the message box shown; 1 when none
//   window-probe children TITLE CLASS
//                                  the windows of that class inside the visible top-level window
//                                  with that title, one line each: their rectangle (screen
//                                  pixels) and whether they are visible; exit code 1 when the
//                                  top-level window is not there
//   window-probe call TITLE FUNCTION [ARGUMENT...]
//                                  calls the global script function of the player with that
//                                  window (shown or hidden) as another program does (WM_COPYDATA with a channel of
//                                  this probe) and prints its answer; exit code 3 without one,
//                                  1 when there is no such window
//   window-probe dialog TITLE [set ID TEXT | check ID 0|1 ...] press ID
//                                  in the visible dialogue (#32770) with that exact title: sets
//                                  an edit's text or a button's check, then presses the button
//                                  with that id; exit code 1 when there is no such dialogue
//   window-probe import TITLE MODULE DLL FUNCTION
//                                  in the process of that window: the name of the module that
//                                  MODULE's import of DLL!FUNCTION leads into now (a redirected
//                                  import leads into the redirecting module)
//   window-probe clipboard FILE    writes the clipboard's CF_DIB block to FILE; exit code 1 when
//                                  the clipboard holds none
#include "hostlib/system/copy_data_block.h"
#include "shell/mainframe/layout/mask_transform.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HWND findWindow(const char* title) {
    HWND window = FindWindowA(nullptr, title);
    return window && IsWindowVisible(window) ? window : nullptr;
}

int info(const char* title) {
    HWND window = findWindow(title);
    if (!window) return 1;
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("left=%ld top=%ld right=%ld bottom=%ld\n", outer.left, outer.top, outer.right, outer.bottom);
    std::printf("clientLeft=%ld clientTop=%ld clientWidth=%ld clientHeight=%ld\n", origin.x, origin.y, client.right,
                client.bottom);
    std::printf("style=0x%08lx exstyle=0x%08lx zoomed=%d\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), IsZoomed(window) ? 1 : 0);
    return 0;
}

int call(const char* title, const char* function, const std::vector<std::string>& arguments) {
    HWND window = FindWindowA(nullptr, title);  // hidden windows answer calls too
    if (!window) return 1;
    const std::string channel = "LumoxProbeChannel" + std::to_string(GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(lumox::system::kChannelSize), channel.c_str());
    if (!mapping) return 1;
    const auto block = lumox::system::buildCopyDataBlock(channel, function, arguments);
    int code = 1;
    if (block) {
        COPYDATASTRUCT data{0, static_cast<DWORD>(block->size()), const_cast<char*>(block->data())};
        const LRESULT length = SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        code = 3;
        if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, lumox::system::kChannelSize)) {
            const auto answer = lumox::system::channelAnswer(static_cast<const char*>(view), lumox::system::kChannelSize,
                                                              static_cast<long>(length));
            if (answer) {
                std::printf("%s\n", answer->c_str());
                code = 0;
            }
            UnmapViewOfFile(view);
        }
    }
    CloseHandle(mapping);
    return code;
}

int menu() {
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return 1;
    RECT rect{};
    GetWindowRect(popup, &rect);
    std::printf("left=%ld top=%ld right=%ld bottom=%ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
}

int box() {
    HWND dialog = FindWindowA("#32770", nullptr);
    if (!dialog || !IsWindowVisible(dialog)) return 1;
    char caption[256] = "", text[1024] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    GetDlgItemTextA(dialog, 0xFFFF, text, sizeof text);
    std::printf("%s\n%s\n", caption, text);
    return 0;
}

BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    auto* search = reinterpret_cast<std::pair<const char*, HWND>*>(found);
    char className[16] = "", caption[256] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && std::strcmp(className, "#32770") == 0 && std::strcmp(caption, search->first) == 0) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

int dialog(const char* title, char** steps, int count) {
    std::pair<const char*, HWND> search{title, nullptr};
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    HWND found = search.second;
    if (!found) return 1;
    for (int i = 0; i + 1 < count;) {
        const std::string step = steps[i];
        const int id = std::atoi(steps[i + 1]);
        if (step == "press") {
            // Posted: the dialogue's own thread acts on it, so the probe never waits on it.
            PostMessageA(found, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(found, id)));
            return 0;
        }
        if (i + 2 >= count) return 2;
        if (step == "set") SendDlgItemMessageA(found, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(steps[i + 2]));
        else if (step == "check") CheckDlgButton(found, id, std::atoi(steps[i + 2]) ? BST_CHECKED : BST_UNCHECKED);
        else return 2;
        i += 3;
    }
    return 2;  // no button to press
}

int close(const char* title) {
    HWND window = findWindow(title);
    return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int map(char** a) {
    const auto number = [](const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); };
    const lumox::mainframe::MaskTransform t = lumox::mainframe::computeMaskTransform(
        number(a[0]), {number(a[1]), number(a[2])}, {number(a[3]), number(a[4])}, {0, 0});
    const double x = number(a[5]), y = number(a[6]), w = number(a[7]), h = number(a[8]);
    std::printf("%ld %ld %ld %ld\n", t.offsetX + std::lround(x * t.scaleX), t.offsetY + std::lround(y * t.scaleY),
                t.offsetX + std::lround((x + w) * t.scaleX), t.offsetY + std::lround((y + h) * t.scaleY));
    return 0;
}

// Reads a value of another process's memory.
template <class T>
bool readAt(HANDLE process, std::uintptr_t address, T& value) {
    SIZE_T got = 0;
    return ReadProcessMemory(process, reinterpret_cast<const void*>(address), &value, sizeof value, &got) && got == sizeof value;
}

std::string readText(HANDLE process, std::uintptr_t address) {
    char text[128] = "";
    SIZE_T got = 0;
    ReadProcessMemory(process, reinterpret_cast<const void*>(address), text, sizeof text - 1, &got);
    return text;
}

// The address that `base`'s import address table holds for dll!function, or 0.
std::uintptr_t importedAddress(HANDLE process, std::uintptr_t base, const char* dll, const char* function) {
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS32 nt{};
    if (!readAt(process, base, dos) || !readAt(process, base + dos.e_lfanew, nt)) return 0;
    const IMAGE_DATA_DIRECTORY imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (std::uintptr_t at = base + imports.VirtualAddress; imports.VirtualAddress; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry{};
        if (!readAt(process, at, entry) || !entry.Name) return 0;
        if (lstrcmpiA(readText(process, base + entry.Name).c_str(), dll) != 0) continue;
        const std::uintptr_t names = base + (entry.OriginalFirstThunk ? entry.OriginalFirstThunk : entry.FirstThunk);
        for (std::uintptr_t i = 0;; ++i) {
            DWORD thunk = 0;
            if (!readAt(process, names + i * 4, thunk) || !thunk) return 0;
            if (thunk & IMAGE_ORDINAL_FLAG32) continue;
            if (readText(process, base + thunk + 2) != function) continue;
            DWORD address = 0;
            return readAt(process, base + entry.FirstThunk + i * 4, address) ? address : 0;
        }
    }
    return 0;
}

int importTarget(const char* title, const char* moduleName, const char* dll, const char* function) {
    HWND window = findWindow(title);
    DWORD id = 0;
    if (!window || !GetWindowThreadProcessId(window, &id)) return 1;
    HANDLE process = OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, id);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id);
    std::vector<MODULEENTRY32> modules;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    if (snapshot != INVALID_HANDLE_VALUE && Module32First(snapshot, &module)) {
        do modules.push_back(module);
        while (Module32Next(snapshot, &module));
    }
    std::uintptr_t address = 0;
    for (const MODULEENTRY32& m : modules) {
        if (process && lstrcmpiA(m.szModule, moduleName) == 0)
            address = importedAddress(process, reinterpret_cast<std::uintptr_t>(m.modBaseAddr), dll, function);
    }
    std::string target = address ? "(elsewhere)" : "(not found)";
    for (const MODULEENTRY32& m : modules) {
        const auto start = reinterpret_cast<std::uintptr_t>(m.modBaseAddr);
        if (address >= start && address < start + m.modBaseSize) target = m.szModule;
    }
    std::printf("%s\n", target.c_str());
    if (snapshot != INVALID_HANDLE_VALUE) CloseHandle(snapshot);
    if (process) CloseHandle(process);
    return address ? 0 : 1;
}

struct ChildSearch {
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK collectChild(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ChildSearch*>(data);
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, search->className) == 0) search->found.push_back(window);
    return TRUE;
}

int children(const char* title, const char* className) {
    HWND window = findWindow(title);
    if (!window) return 1;
    ChildSearch search{className, {}};
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&search));
    for (HWND child : search.found) {
        RECT rect{};
        GetWindowRect(child, &rect);
        std::printf("left=%ld top=%ld right=%ld bottom=%ld visible=%d\n", rect.left, rect.top, rect.right, rect.bottom,
                    IsWindowVisible(child) ? 1 : 0);
    }
    return 0;
}

COLORREF backdropColour = 0;

LRESULT CALLBACK backdropProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window, &area);
        HBRUSH brush = CreateSolidBrush(backdropColour);
        FillRect(reinterpret_cast<HDC>(wParam), &area, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_TIMER:
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int backdrop(char** a) {
    const unsigned long rgb = std::strtoul(a[0], nullptr, 16);
    backdropColour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    WNDCLASSA type{};
    type.lpfnWndProc = backdropProcedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "LumoxTestBackdrop";
    if (!RegisterClassA(&type)) return 1;
    HWND window = CreateWindowExA(0, type.lpszClassName, a[5], WS_POPUP, std::atoi(a[1]), std::atoi(a[2]), std::atoi(a[3]),
                                  std::atoi(a[4]), nullptr, nullptr, type.hInstance, nullptr);
    if (!window) return 1;
    SetTimer(window, 1, 120000, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}

int clipboardDib(const char* file) {
    if (!OpenClipboard(nullptr)) return 1;
    int result = 1;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const void* bytes = GlobalLock(data);
        if (FILE* out = bytes ? std::fopen(file, "wb") : nullptr) {
            const std::size_t size = GlobalSize(data);
            result = std::fwrite(bytes, 1, size, out) == size ? 0 : 1;
            std::fclose(out);
        }
        if (bytes) GlobalUnlock(data);
    }
    CloseClipboard();
    return result;
}

} // namespace

int main(int count, char** arguments) {
    const std::string command = count > 1 ? arguments[1] : "";
    if (command == "info" && count == 3) return info(arguments[2]);
    if (command == "close" && count == 3) return close(arguments[2]);
    if (command == "menu" && count == 2) return menu();
    if (command == "box" && count == 2) return box();
    if (command == "dialog" && count >= 5) return dialog(arguments[2], arguments + 3, count - 3);
    if (command == "children" && count == 4) return children(arguments[2], arguments[3]);
    if (command == "import" && count == 6) return importTarget(arguments[2], arguments[3], arguments[4], arguments[5]);
    if (command == "map" && count == 11) return map(arguments + 2);
    if (command == "backdrop" && count == 8) return backdrop(arguments + 2);
    if (command == "clipboard" && count == 3) return clipboardDib(arguments[2]);
    if (command == "call" && count >= 4) return call(arguments[2], arguments[3], {arguments + 4, arguments + count});
    std::fprintf(stderr, "usage: window-probe info|close|menu|box|children|import|map|backdrop|clipboard|call ...\n");
    return 2;
}
