// The global functions decodeURI, encodeURI, decodeURIComponent and encodeURIComponent. Without an
// argument they give undefined; invalid input sends "Invalid URI string" to the trace sink as a
// warning and gives undefined. They are bound with the application's global functions, whose
// registration routine calls RegisterUriFunctions.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::corelib {

void RegisterUriFunctions(Engine& engine);

} // namespace lumox::corelib
