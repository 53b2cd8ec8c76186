// Function: new Function(p1, ..., pn, body) compiles "function (p1, ..., pn) {body}" as a new module
// of the same engine and gives the anonymous function it defines (the global "@F_<n>", n being the
// engine's anonymous-function counter before the compilation), or null when the text does not
// compile. The class has no `call`. The tag class of functions: toString gives
// "[object Function]", valueOf the function itself (the Function global on the class object).
#pragma once

#include <string>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::corelib {

void RegisterFunctionClass(Engine& engine);

// The source text for the given parameter names and body.
std::string FunctionSource(const std::vector<std::string>& parameters, const std::string& body);

} // namespace lumox::corelib
