// Programs whose cost grows with a size: each runs at several sizes in Lumox Script and its peers,
// and the table shows the time per element, so that a cost worse than linear shows as a column
// that grows down the sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumox::bench {

struct ScalingProgram {
    std::string name;
    // Sources with "{N}" where the size goes; same result convention as SuiteProgram.
    std::string lumox;
    std::string lua;
    std::string javascript;
    std::vector<std::uint64_t> sizes;
    std::uint64_t peerLimit;  // the peers run only sizes up to this one (they may be quadratic)
};

// Runs each program once per size in each interpreter; false when a result differs.
bool RunScalingSuite(const std::vector<ScalingProgram>& programs, const std::string& lumoxTool);

// Peak resident size of programs that hold a million values, in Lumox Script and Lua 5.4.
struct MemoryProgram {
    std::string name;
    std::string lumox;
    std::string lua;
};
void RunMemorySuite(const std::vector<MemoryProgram>& programs, const std::string& lumoxTool);

} // namespace lumox::bench
