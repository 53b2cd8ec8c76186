/*
 * Support code for tests that host a control: it turns Unix paths into Wine paths, creates
 * per-process folders, and reads window positions and screen pixels. A StandinLog publishes its
 * file name in LUMOX_STANDIN_LOG when constructed and withdraws it when destroyed, so whatever is
 * to write the log must read the variable in between. Its lines() reads the file afresh on each
 * call, and the filtering overload and contains() work on that result.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test {

namespace {

// The first call measures and the second converts. Empty text returns early because
// MultiByteToWideChar treats a zero length as an error.
std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

const wchar_t kParentClass[] = L"LumoxTestParent";

// The log escapes a tab as "\t", a line feed as "\n", a carriage return as "\r" and a
// backslash as "\\"; the tabs between fields are real ones.
std::wstring unescape(const std::wstring& line) {
    std::wstring out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != L'\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        // Both characters of the pair are consumed here, so an escaped backslash followed by t
        // gives a backslash and a plain t, not a tab.
        switch (line[++i]) {
        case L't': out += L'\t'; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        default: out += line[i]; break;
        }
    }
    return out;
}

} // namespace

std::wstring windowsPath(const std::string& unixPath) {
    std::wstring path = L"Z:" + fromUtf8(unixPath);
    for (auto& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::wstring fileFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? windowsPath(value) : std::wstring();
}

std::wstring makeTempFolder(const std::wstring& name) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The process id keeps test processes that run side by side apart. Within one process the same
    // name gives the same folder, which is how successive logs come to share "logs".
    std::wstring folder = std::wstring(base) + L"lumox-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

bool copyFile(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; }

void setEnvironment(const wchar_t* name, const std::wstring& value) {
    SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
    // The C run-time keeps a copy of the environment of its own.
    std::string narrow(name, name + wcslen(name));
    std::string text(value.begin(), value.end());
    // "NAME=" with nothing after it removes the variable from the run-time's copy, matching the
    // null passed above.
    _putenv((narrow + "=" + text).c_str());
}

StandinLog::StandinLog() {
    static int serial = 0;
    path_ = makeTempFolder(L"logs") + L"\\standin-" + std::to_wstring(++serial) + L".log";
    DeleteFileW(path_.c_str());
    setEnvironment(L"LUMOX_STANDIN_LOG", path_);
}

StandinLog::~StandinLog() {
    setEnvironment(L"LUMOX_STANDIN_LOG", L"");
    DeleteFileW(path_.c_str());
}

std::vector<std::wstring> StandinLog::lines() const {
    std::vector<std::wstring> result;
    // The wide sharing lets the log be read while its writer still has it open. A file that is
    // missing counts as an empty log.
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return result;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
    CloseHandle(file);
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Splitting comes before unescaping, so a line feed inside a field, still written as an
        // escape, cannot break its line in two.
        result.push_back(unescape(fromUtf8(line)));
    }
    return result;
}

std::vector<std::wstring> StandinLog::lines(const std::wstring& event) const {
    std::vector<std::wstring> result;
    for (auto& line : lines()) {
        // The tab is part of the match, so asking for "Show" does not also return lines of
        // "ShowAll".
        if (line == event || line.rfind(event + L"\t", 0) == 0) result.push_back(line);
    }
    return result;
}

bool StandinLog::contains(const std::wstring& wanted) const {
    for (auto& line : lines()) {
        if (line == wanted) return true;
    }
    return false;
}

ParentWindow::ParentWindow() {
    ClassSpec spec;
    spec.name = kParentClass;
    spec.background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    registerClass(spec);
    RECT rect{kLeft, kTop, kLeft + kWidth, kTop + kHeight};
    // A popup without caption or border: its client area starts at (kLeft, kTop) on the screen.
    create(kParentClass, L"parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_TOPMOST, rect, nullptr);
    UpdateWindow(handle());
}

bool sameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

RECT childRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

unsigned long screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    // A COLORREF holds red in its lowest byte: 0x000000FF, pure red, becomes 0xFF0000.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void pumpFor(int ms) {
    // The signed difference in the loop condition survives the tick counter's wrap: with end at
    // 0x10 and the counter at 0xFFFFFFF0, it is 32 ms still to go.
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    MSG m;
    do {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

} // namespace test
