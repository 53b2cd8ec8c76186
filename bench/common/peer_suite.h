// Programs run by Lumox Script and its peers (Lua 5.4, Duktape, MuJS), each as a process of its
// interpreter; the best of three wall times counts, and every interpreter must give the same result.
#pragma once

#include <string>
#include <vector>

namespace lumox::bench {

struct SuiteProgram {
    std::string name;
    std::string lumox;      // leaves its result as the last value (lumox run -p prints it)
    std::string lua;        // prints its result
    std::string javascript; // prints its result (Duktape and MuJS)
};

// Runs every program in every interpreter and prints a table of seconds and of ratios to the
// peers. False when an interpreter is missing or a program gives a different result.
bool RunPeerSuite(const std::vector<SuiteProgram>& programs, const std::string& lumoxTool);

// Runs the Lumox programs with two builds of the lumox tool (the native one and, say, lumox.exe
// under Wine) and prints both times and their ratio. False when a result differs.
bool CompareLumoxTools(const std::vector<SuiteProgram>& programs, const std::string& nativeTool,
                       const std::string& otherTool, const char* otherName);

} // namespace lumox::bench
