// The script object Application: the settings objects and the other shell objects as
// properties, the command line, the cursor, mouse capture and focus of the movie control, the
// start-up handlers, the control's base URL and drag region, timers, the trace file, messages,
// movie functions and file associations.
#pragma once

#include <optional>
#include <string>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

void RegisterApplicationClass(Engine& engine);

// The start-up step that asks for the movie: onGetMovie called with a new empty object; its
// "value" when the handler returned a true value and "value" is a string. None otherwise.
std::optional<std::string> AskScriptForMovie(Engine& engine);
// onMovieLoaded called with the path after a movie load.
void TellScriptMovieLoaded(Engine& engine, const std::string& path);

} // namespace lumox::objects
