// The run-time suite: each program in Lumox Script, Lua and JavaScript (Duktape and MuJS), run
// as a process of its interpreter; the best of three wall times counts.
#pragma once

#include "bench/common/peer_suite.h"

#include <string>
#include <vector>

namespace lumox::bench {

const std::vector<SuiteProgram>& SuitePrograms();

// Runs the suite and prints a table of seconds and of ratios to Duktape. False when an
// interpreter is missing or a program gives a different result than the others.
bool RunSuite(const std::string& lumoxTool);

} // namespace lumox::bench
