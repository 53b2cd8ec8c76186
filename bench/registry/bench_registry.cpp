// Ini.getSection and Ini.getSectionNames on a file of one 20,000-key section (570 KB) and on a
// file of 20,000 sections (570 KB of names), through the engine's own dispatch. Beside each: one
// profile call with a buffer large enough (the floor), the shared profile reader alone (without
// making the script array), and the same read grown by 1024 bytes a call instead of doubling.
#include "engine/arrays/array_record.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "hostlib/host_classes.h"
#include "hostlib/streams/profile_file.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace lumox;
using Clock = std::chrono::steady_clock;

namespace {

// Used both for writing the two files and as the array length that Measure expects.
constexpr int kEntries = 20000;

double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of three runs, in seconds.
double Best(const std::function<void()>& work) {
    // Starts above any real time, so the first run always replaces it. Taking the minimum drops
    // runs slowed by other activity.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) best = std::min(best, Seconds(work));
    return best;
}

// Zero padding gives every entry the same width and a distinct name: 42 becomes 00042, and the
// highest index, 19999, still fits five digits.
std::string Padded(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%05d", i);
    return text;
}

// A list read grown by `step` bytes a call until the list leaves the buffer's last 2 bytes free.
template <typename Read>
DWORD LinearRead(Read read, DWORD step, int& calls) {
    // The profile calls return size - 2 when a list was cut off, so only a smaller result proves
    // it complete; a list of exactly size - 2 bytes costs one more call. For the key file, 20000
    // entries of 28 bytes make 560000 bytes, which first fit at 547 * 1024 = 560128, the 547th
    // call.
    std::string buffer;
    for (DWORD size = step;; size += step) {
        buffer.assign(size, '\0');
        ++calls;
        const DWORD n = read(buffer.data(), size);
        if (n < size - 2) return n;
    }
}

// `floor` is the time of the single large call, so that row shows 1.0 x. A `calls` of 0 leaves the
// count out.
void Row(const char* what, double seconds, double floor, int calls) {
    std::printf("%-44s %9.2f ms  %5.1f x one call", what, seconds * 1000, seconds / floor);
    if (calls > 0) std::printf("  (%d calls)", calls);
    std::printf("\n");
}

// `read` is the raw profile call and `shared` the hostlib reader, both for the same list that
// `member` returns as a script array. Every row is set against the floor measured first.
template <typename Read, typename Shared>
void Measure(const char* member, Engine& engine, const Value& ini, const std::string& section, Read read,
             Shared shared) {
    // 4 MiB is well above either list, so a single call gets all of it.
    std::string big(4u << 20, '\0');
    DWORD bytes = 0;
    const double floor = Best([&] { bytes = read(big.data(), DWORD(big.size())); });
    std::printf("%s: %lu bytes\n", member, static_cast<unsigned long>(bytes));
    Row("  one call, buffer large enough", floor, floor, 1);

    const double reader = Best(shared);
    Row("  the shared reader alone (1024, doubled)", reader, floor, 0);

    // Element 0 is the argument count, as natives expect. Without a section name it is 0 and only
    // that one cell is passed on.
    Value args[2] = {Value::Integer(section.empty() ? 0 : 1), StringFromAnsi(engine, section)};
    std::uint64_t length = 0;
    // A result that is not an array counts as length 0, so a failed call shows up in the check
    // below instead of passing as a fast time.
    const double ours = Best([&] {
        CallMethod(engine, ini, member, section.empty() ? 1 : 2, args);
        length = engine.lastResult.tag == TAG_ARRAY ? engine.lastResult.as.array->length : 0;
    });
    Row("  Ini, the reader and the script array", ours, floor, 0);
    if (length != kEntries) std::printf("  Ini gave %llu elements, not %d\n", static_cast<unsigned long long>(length), kEntries);

    int calls = 0;
    // Runs once and not through Best, because `calls` keeps adding up and three runs would triple
    // the printed count.
    const double linear = Seconds([&] { LinearRead(read, 1024, calls); });
    Row("  grown by 1024 bytes a call", linear, floor, calls);
}

} // namespace

int main() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string keys = std::string(folder) + "bench-registry-keys.ini";
    const std::string names = std::string(folder) + "bench-registry-names.ini";
    {
        // Binary mode keeps the written "\r\n" as it is. The inner scope closes the file, so
        // everything is flushed before the profile calls read it.
        std::ofstream out(keys, std::ios::binary | std::ios::trunc);
        out << "[Big]\r\n";
        for (int i = 0; i < kEntries; ++i) out << "key" << Padded(i) << "=value number " << Padded(i) << "\r\n";
    }
    {
        std::ofstream out(names, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kEntries; ++i) out << "[section number " << Padded(i) << " pad]\r\n";
    }

    ClassRegistry registry;
    FillHostClassEntries(registry);
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* context = CreateContext(&options);
    Engine& engine = *context->engine;
    Value iniKeys[2] = {Value::Integer(1), StringFromAnsi(engine, keys)};
    ConstructByName(engine, "Ini", 2, iniKeys);
    // The object is stored in a script global because later calls overwrite lastResult; the global
    // keeps it reachable for the whole measurement.
    engine.globals.cells[Intern(engine, "keysFile")] = engine.lastResult;
    Value iniNames[2] = {Value::Integer(1), StringFromAnsi(engine, names)};
    ConstructByName(engine, "Ini", 2, iniNames);
    engine.globals.cells[Intern(engine, "namesFile")] = engine.lastResult;

    // The section name appears three times, for the script member, the raw call and the shared
    // reader, and must be the same in each.
    Measure("getSection", engine, engine.globals.cells[Intern(engine, "keysFile")], "Big",
            [&](char* buffer, DWORD size) { return GetPrivateProfileSectionA("Big", buffer, size, keys.c_str()); },
            [&] { streams::ProfileSection(keys, "Big"); });
    Measure("getSectionNames", engine, engine.globals.cells[Intern(engine, "namesFile")], "",
            [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, names.c_str()); },
            [&] { streams::ProfileSectionNames(names); });

    DestroyContext(context);
    DeleteFileA(keys.c_str());
    DeleteFileA(names.c_str());
    return 0;
}
