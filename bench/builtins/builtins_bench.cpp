// bench-builtins: each program in Lumox Script, Lua and JavaScript (Duktape and MuJS), run as a
// process of its interpreter; the best of three wall times counts, and every interpreter must
// print the same result. Lua has no regular expressions: its patterns do the same replace.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Program {
    const char* name;
    const char* lumox;
    const char* lua;
    const char* javascript;
};

// A 1 MB text of words made by doubling; 100 000 pseudo-random integers from a small
// multiplicative generator (exact in doubles too).
#define LX_TEXT "var s = \"lorem ipsum dolor sit amet \"; while (s.length < 1048576) s = s + s;\n"
#define JS_TEXT LX_TEXT
#define LUA_TEXT "local s = 'lorem ipsum dolor sit amet ' while #s < 1048576 do s = s .. s end\n"
#define LX_NUMBERS "var a = []; var x = 1; for (var i = 0; i < 100000; i++) { x = (x * 75 + 74) % 65537; a[i] = x; }\n"
#define LUA_NUMBERS "local a = {} local x = 1 for i = 1, 100000 do x = (x * 75 + 74) % 65537 a[i] = x end\n"

const Program kPrograms[] = {
    {"regexp replace 1 MB (g)",
     LX_TEXT "var r = s.replace(/(\\w+) (\\w+)/g, \"$2-$1\"); r.length + \" \" + r.substring(0, 24);\n",
     LUA_TEXT "local r = s:gsub('(%w+) (%w+)', '%2-%1') print(#r .. ' ' .. r:sub(1, 24))\n",
     JS_TEXT "var r = s.replace(/(\\w+) (\\w+)/g, \"$2-$1\"); print(r.length + \" \" + r.substring(0, 24));\n"},
    {"split and join 100k",
     "var a = []; for (var i = 0; i < 100000; i++) a[i] = i;\n"
     "var t = a.join(\",\"); var b = t.split(\",\"); var c = b.join(\";\"); b.length + \" \" + c.length;\n",
     "local a = {} for i = 1, 100000 do a[i] = i - 1 end\n"
     "local t = table.concat(a, ',') local b = {} for w in t:gmatch('[^,]+') do b[#b + 1] = w end\n"
     "local c = table.concat(b, ';') print(#b .. ' ' .. #c)\n",
     "var a = []; for (var i = 0; i < 100000; i++) a[i] = i;\n"
     "var t = a.join(\",\"); var b = t.split(\",\"); var c = b.join(\";\"); print(b.length + \" \" + c.length);\n"},
    // Without a function the order is that of the numbers' texts; Lua sorts the texts themselves.
    {"sort 100k (string order)",
     LX_NUMBERS "a.sort(); a[0] + \" \" + a[50000] + \" \" + a[99999];\n",
     LUA_NUMBERS "for i = 1, #a do a[i] = tostring(a[i]) end table.sort(a) print(a[1] .. ' ' .. a[50001] .. ' ' .. a[100000])\n",
     LX_NUMBERS "a.sort(); print(a[0] + \" \" + a[50000] + \" \" + a[99999]);\n"},
    {"sort 100k (function)",
     "function byValue(p, q) { return p - q; }\n" LX_NUMBERS
     "a.sort(byValue); a[0] + \" \" + a[50000] + \" \" + a[99999];\n",
     LUA_NUMBERS "table.sort(a, function (p, q) return p < q end) print(a[1] .. ' ' .. a[50001] .. ' ' .. a[100000])\n",
     "function byValue(p, q) { return p - q; }\n" LX_NUMBERS
     "a.sort(byValue); print(a[0] + \" \" + a[50000] + \" \" + a[99999]);\n"},
};

struct Timing {
    double seconds = -1;
    std::string output;
};

std::string WriteTemp(const std::string& text, const char* suffix) {
    char path[] = "/tmp/lumox-bench-builtins-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    close(fd);
    const std::string named = std::string(path) + suffix;
    std::rename(path, named.c_str());
    std::ofstream(named) << text;
    return named;
}

Timing Time(const std::string& command, const std::string& file) {
    Timing timing;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* pipe = popen((command + " " + file + " 2>&1").c_str(), "r");
        if (pipe == nullptr) return timing;
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        const int status = pclose(pipe);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        timing.output = output;
        if (status != 0) {
            timing.seconds = -1;
            return timing;
        }
        if (timing.seconds < 0 || seconds < timing.seconds) timing.seconds = seconds;
    }
    return timing;
}

} // namespace

int main() {
    struct Peer {
        const char* name;
        std::string command;
        const char* Program::*source;
        const char* suffix;
    };
    const Peer peers[] = {
        {"lumox", std::string(LUMOX_TOOL) + " run -p", &Program::lumox, ".lxs"},
        {"lua5.4", "lua5.4", &Program::lua, ".lua"},
        {"duk", "duk", &Program::javascript, ".js"},
        {"mujs", "mujs", &Program::javascript, ".js"},
    };
    bool ok = true;
    std::printf("%-26s %10s %10s %10s %10s   %s\n", "program (seconds)", "lumox", "lua5.4", "duk", "mujs",
                "lumox/duk  lumox/lua  lumox/mujs");
    for (const Program& program : kPrograms) {
        Timing timings[4];
        for (int p = 0; p < 4; ++p) {
            const std::string file = WriteTemp(program.*(peers[p].source), peers[p].suffix);
            timings[p] = Time(peers[p].command, file);
            std::remove(file.c_str());
        }
        std::printf("%-26s", program.name);
        for (const Timing& t : timings) std::printf(" %10.3f", t.seconds);
        const auto ratio = [&](int p) { return timings[p].seconds > 0 ? timings[0].seconds / timings[p].seconds : 0; };
        std::printf("   %8.2fx  %8.2fx  %8.2fx\n", ratio(2), ratio(1), ratio(3));
        for (int p = 1; p < 4; ++p) {
            if (timings[p].output != timings[0].output || timings[p].seconds < 0) {
                std::printf("  ! %s gave \"%.60s\", lumox \"%.60s\"\n", peers[p].name, timings[p].output.c_str(),
                            timings[0].output.c_str());
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
