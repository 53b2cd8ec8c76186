// The script class Folder, bound also as File: one object wraps one path that names a file or a
// folder.
#pragma once

namespace lumox {

struct Engine;

// Binds `Folder` and `File` to one class.
void RegisterFolderClass(Engine& engine);

} // namespace lumox
