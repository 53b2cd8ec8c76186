// bench-builtins: each program in Lumox Script, Lua and JavaScript (Duktape and MuJS), run as a
// process of its interpreter; the best of three wall times counts, and every interpreter must
// print the same result. Lua has no regular expressions: its patterns do the same replace.
#include "bench/common/peer_suite.h"

#include <vector>

namespace {

using lumox::bench::SuiteProgram;

// A 1 MB text of words made by doubling; 100 000 pseudo-random integers from a small
// multiplicative generator (exact in doubles too).
#define LX_TEXT "var s = \"lorem ipsum dolor sit amet \"; while (s.length < 1048576) s = s + s;\n"
#define JS_TEXT LX_TEXT
#define LUA_TEXT "local s = 'lorem ipsum dolor sit amet ' while #s < 1048576 do s = s .. s end\n"
#define LX_NUMBERS "var a = []; var x = 1; for (var i = 0; i < 100000; i++) { x = (x * 75 + 74) % 65537; a[i] = x; }\n"
#define LUA_NUMBERS "local a = {} local x = 1 for i = 1, 100000 do x = (x * 75 + 74) % 65537 a[i] = x end\n"

const std::vector<SuiteProgram> kPrograms = {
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

} // namespace

int main() { return lumox::bench::RunPeerSuite(kPrograms, LUMOX_TOOL) ? 0 : 1; }
