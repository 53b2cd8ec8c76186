// The global variables the shell objects keep their script values in. Globals are roots of the
// collector, so handlers and timer entries kept there stay alive without a mark slot.
#pragma once

#include "engine/value/value.h"

#include <string_view>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

inline constexpr std::string_view kMainWindowGlobal = "$_KAVREL_MAIN_WINDOW_";
inline constexpr std::string_view kOnGetMovieGlobal = "$_KAVREL_ON_GET_MOVIE_";
inline constexpr std::string_view kOnGetFlashPlayerGlobal = "$_KAVREL_ON_GET_FLASH_PLAYER_";
inline constexpr std::string_view kOnMovieLoadedGlobal = "$_KAVREL_ON_MOVIE_LOADED_";
inline constexpr std::string_view kTimersGlobal = "$_KAVREL_TIMERS_";  // an array by timer id

// The global cell of `name` (interned on first use). Valid until the next name is interned.
Value& ShellGlobal(Engine& engine, std::string_view name);

} // namespace lumox::objects
