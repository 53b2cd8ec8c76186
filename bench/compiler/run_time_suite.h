// The run-time suite: each program in Lumox Script, Lua and JavaScript (Duktape and MuJS), run
// as a process of its interpreter; the best of three wall times counts. Then the programs whose
// cost grows with a size, at 10k, 100k and 1M elements, and the peak memory of a million values.
#pragma once

#include "bench/common/peer_suite.h"

#include <string>
#include <vector>

namespace lumox::bench {

const std::vector<SuiteProgram>& SuitePrograms();

// Runs the suites and prints their tables. False when an interpreter is missing or a program
// gives a different result than the others.
bool RunSuite(const std::string& lumoxTool);

// The peak resident sizes. A child starts with its parent's resident size as its peak, so this
// runs while the benchmark itself is still small.
void RunMemoryFigures(const std::string& lumoxTool);

} // namespace lumox::bench
