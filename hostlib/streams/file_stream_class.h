// The script class FileStream, bound under the globals `Stream` and `FileStream`: a byte stream
// over an open file with the members and layouts of StringStream.
#pragma once

namespace lumox {

struct Engine;

void RegisterFileStreamClass(Engine& engine);

} // namespace lumox
