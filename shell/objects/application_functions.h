// The global functions about the application: getMainWnd, getAppDir, getExeName, getMovies,
// setWindowless, readProfile, writeProfile, processMsg, getAdditionalFile, invoke, and the four
// URI functions under their global names. `_call` is the bridge's: it defines it with its context.
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::objects {

void RegisterApplicationFunctions(Engine& engine);

} // namespace lumox::objects
