// The INI layout of saved variables: each variable NAME is a section [NAME] with the keys "type"
// and "value"; array elements and object properties are sections NAME.index and NAME.property,
// written after their parent. Save and load live in data_file_save.cpp and data_file_load.cpp.
#pragma once

#include <string>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::streams {

// Writes each named global (empty names skipped) into the profile file, then flushes it.
// Sections of an earlier save that are not overwritten stay.
void SaveGlobals(Engine& engine, const std::string& path, const std::vector<std::string>& names);

// Restores every section of the profile file into the globals, in file order.
void LoadGlobals(Engine& engine, const std::string& path);

// The text of a saved float: the shortest decimal that reads back as the same double, and the
// engine's own texts for infinities and NaN. ParseSavedFloat reads both back.
std::string SavedFloatText(Engine& engine, double value);
double ParseSavedFloat(Engine& engine, const std::string& text);

} // namespace lumox::streams
