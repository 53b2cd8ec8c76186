/*
 * Keeps the benchmark scripts as constant tables and hands each table to the runner for its kind:
 * fixed-size programs, programs with a size to fill in, and programs measured for memory. A row
 * holds the same computation written once per language, so a change to one source must be carried
 * into the others or their results stop matching. The tables are built before main starts and are
 * only read afterwards. RunSuite joins the verdicts of the first two kinds into one result, the
 * memory run reports no verdict, and SuitePrograms lends out the fixed-size table so that two
 * Lumox tools can be compared on the same programs.
 */
#include "bench/compiler/run_time_suite.h"


#include "bench/common/scaling_suite.h"

namespace lumox::bench {
namespace {

// Every program leaves its result as its last value (lumox run -p prints it) and prints it in
// the peers, so the four results can be compared.
const std::vector<SuiteProgram> kPrograms = {
    {"fib(30)",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\nfib(30);\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\nprint(fib(30))\n",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\nprint(fib(30));\n"},
    {"integer loop 10M",
     "function run() { var s = 0; for (var i = 0; i < 10000000; i++) { s = s + (i & 7); } return s; }\nrun();\n",
     "local function run() local s = 0 for i = 0, 9999999 do s = s + (i & 7) end return s end\nprint(run())\n",
     "function run() { var s = 0; for (var i = 0; i < 10000000; i++) { s = s + (i & 7); } return s; }\n"
     "print(run());\n"},
    {"string concatenation 20k",
     "function run() { var s = \"\"; for (var i = 0; i < 20000; i++) { s = s + \"ab\"; } return s; }\nrun();\n",
     "local function run() local s = \"\" for i = 1, 20000 do s = s .. \"ab\" end return s end\nprint(run())\n",
     "function run() { var s = \"\"; for (var i = 0; i < 20000; i++) { s = s + \"ab\"; } return s; }\n"
     "print(run());\n"},
    {"array fill and sum 20k",
     "function run() { var a = new Array(); var n = 20000; for (var i = 0; i < n; i++) a[i] = i;\n"
     "  var s = 0; for (var r = 0; r < 10; r++) for (var j = 0; j < n; j++) s = s + a[j]; return s; }\nrun();\n",
     "local function run() local a = {} local n = 20000 for i = 0, n - 1 do a[i] = i end\n"
     "  local s = 0 for r = 1, 10 do for j = 0, n - 1 do s = s + a[j] end end return s end\nprint(run())\n",
     "function run() { var a = new Array(); var n = 20000; for (var i = 0; i < n; i++) a[i] = i;\n"
     "  var s = 0; for (var r = 0; r < 10; r++) for (var j = 0; j < n; j++) s = s + a[j]; return s; }\n"
     "print(run());\n"},
    {"object properties 1M",
     "function run() { var o = {x: 0, y: 0, z: 0}; for (var i = 0; i < 1000000; i++) { o.x = o.x + 1; o.y = o.x + o.z; }\n"
     "  return o.y; }\nrun();\n",
     "local function run() local o = {x = 0, y = 0, z = 0} for i = 1, 1000000 do o.x = o.x + 1 o.y = o.x + o.z end\n"
     "  return o.y end\nprint(run())\n",
     "function run() { var o = {x: 0, y: 0, z: 0}; for (var i = 0; i < 1000000; i++) { o.x = o.x + 1; o.y = o.x + o.z; }\n"
     "  return o.y; }\nprint(run());\n"},
    {"method calls 1M",
     "function inc(k) { this.n = this.n + k; }\n"
     "function run() { var o = {n: 0}; o.inc = inc; for (var i = 0; i < 1000000; i++) o.inc(1); return o.n; }\nrun();\n",
     "local function run() local o = {n = 0} function o:inc(k) self.n = self.n + k end\n"
     "  for i = 1, 1000000 do o:inc(1) end return o.n end\nprint(run())\n",
     "function inc(k) { this.n = this.n + k; }\n"
     "function run() { var o = {n: 0}; o.inc = inc; for (var i = 0; i < 1000000; i++) o.inc(1); return o.n; }\n"
     "print(run());\n"},
    {"local loop 10M",
     "function f() { var s = 0; for (var i = 0; i < 1e7; i++) s = s + i; return s; }\nf();\n",
     "local function f() local s = 0 for i = 0, 9999999 do s = s + i end return s end\nprint(f())\n",
     "function f() { var s = 0; for (var i = 0; i < 1e7; i++) s = s + i; return s; }\nprint(f());\n"},
    {"global loop 10M",
     "s = 0; for (i = 0; i < 1e7; i++) s = s + i;\ns;\n",
     "s = 0 for i = 0, 9999999 do s = s + i end\nprint(s)\n",
     "s = 0; for (i = 0; i < 1e7; i++) s = s + i;\nprint(s);\n"},
};

// Both programs return a short number that depends on the size, so a wrong loop bound shows as a
// differing result. For 10000 the dictionary sums 0 to 9999, which is 49995000, and the string
// program gives a length of 20000. The Lua loops that start at 0 end at {N} - 1 because Lua
// includes the upper bound. The last number in a row is the peer limit: the dictionary runs
// everywhere at all three sizes, while the string program at 1000000 is left to Lumox alone.
const std::vector<ScalingProgram> kScalingPrograms = {
    {"dictionary of string keys",
     "function run() { var o = {}; for (var i = 0; i < {N}; i++) o[\"k\" + i] = i;\n"
     "  var s = 0; for (var i = 0; i < {N}; i++) s = s + o[\"k\" + i]; return s; }\nrun();\n",
     "local function run() local o = {} for i = 0, {N} - 1 do o[\"k\" .. i] = i end\n"
     "  local s = 0 for i = 0, {N} - 1 do s = s + o[\"k\" .. i] end return s end\nprint(run())\n",
     "function run() { var o = {}; for (var i = 0; i < {N}; i++) o[\"k\" + i] = i;\n"
     "  var s = 0; for (var i = 0; i < {N}; i++) s = s + o[\"k\" + i]; return s; }\nprint(run());\n",
     {10000, 100000, 1000000},
     1000000},
    // The peers copy the whole string at every append: past 100k appends they take minutes.
    {"string building s = s + x",
     "function run() { var s = \"\"; for (var i = 0; i < {N}; i++) s = s + \"ab\"; return s.length; }\nrun();\n",
     "local function run() local s = \"\" for i = 1, {N} do s = s .. \"ab\" end return #s end\nprint(run())\n",
     "function run() { var s = \"\"; for (var i = 0; i < {N}; i++) s = s + \"ab\"; return s.length; }\n"
     "print(run());\n",
     {10000, 100000, 1000000},
     100000},
};

// The last statement reads the length of the array, which keeps all its elements reachable until
// the end, so the peak includes the whole million. Lumox fills indexes 0 to 999999 and Lua 1 to
// 1000000, because Lua's # counts from 1; both end with 1000000.
const std::vector<MemoryProgram> kMemoryPrograms = {
    {"array of 1M integers",
     "var a = new Array(); for (var i = 0; i < 1000000; i++) a[i] = i;\na.length;\n",
     "local a = {} for i = 1, 1000000 do a[i] = i end\nprint(#a)\n"},
    {"1M small objects in an array",
     "var a = new Array(); for (var i = 0; i < 1000000; i++) a[i] = {x: i, y: i};\na.length;\n",
     "local a = {} for i = 1, 1000000 do a[i] = {x = i, y = i} end\nprint(#a)\n"},
};

} // namespace

// The reference points at the table itself, which lives until the program exits, so callers may
// keep it. It must not be used from another file's static initializer, which could run before the
// table is built.
const std::vector<SuiteProgram>& SuitePrograms() { return kPrograms; }

// Runs the fixed-size programs first, then the growing ones; main turns the result into the exit
// code.
bool RunSuite(const std::string& lumoxTool) {
    const bool fixed = RunPeerSuite(kPrograms, lumoxTool);
    // Called as its own statement, not behind && on the line above, so that the scaling table is
    // still printed after a failure in the fixed-size programs.
    const bool scaling = RunScalingSuite(kScalingPrograms, lumoxTool);
    return fixed && scaling;
}

// Kept out of RunSuite so that main can call it before it generates the large script, whose memory
// would otherwise count towards the children's peaks.
void RunMemoryFigures(const std::string& lumoxTool) { RunMemorySuite(kMemoryPrograms, lumoxTool); }

} // namespace lumox::bench
