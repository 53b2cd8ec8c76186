// Values between a script and the movie: movie texts read by their meaning (movie_text.h),
// arrays and objects of movie variables, and the texts the control speaks.
#pragma once

#include "engine/value/value.h"
#include "framework/flash/shockwave_flash.h"

#include <string>
#include <string_view>

namespace lumox {
struct Engine;
struct ArrayRecord;
struct ScriptObject;
} // namespace lumox

namespace lumox::objects {

// A script string of the control's text, and the control's text of a script string.
Value WideText(Engine& engine, std::wstring_view text);
std::wstring ControlText(const Value& string);
// A name in the system code page (a symbol's text) as UTF-16.
std::u16string WideText(std::string_view ansi);

// The script value a movie variable's text stands for.
Value MovieTextValue(Engine& engine, std::wstring_view text);

// getArray: "NAME.length" read as a length 0 <= n < 5001 gives the elements "NAME.0" ...; else
// the variable itself split at commas.
Value MovieArray(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view name);
// putArray: element i written to "NAME.i" as its text.
void PutMovieArray(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view name, ArrayRecord* array);
// getObject: every string argument after the first and every string element of an array
// argument names a variable "PATH.NAME" read into the new object.
Value MovieObject(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view path, const Value* args);
// putObject: every string, boolean, number or array property written to "PATH.NAME".
void PutMovieObject(Engine& engine, framework::CShockwaveFlash& control, std::wstring_view path,
                    ScriptObject* object);

} // namespace lumox::objects
