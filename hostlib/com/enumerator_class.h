// The script class Enumerator: walks an automation collection, an ActiveXObject whose type
// information has both _NewEnum and Count. `item` fetches the next element of the collection's
// IEnumVARIANT on every call; `atEnd`, `moveFirst` and `moveNext` keep a count of their own
// against the collection's Count.
#pragma once

namespace lumox {

struct Engine;

// The routine of the REG_ENUMERATOR entry.
void RegisterEnumeratorClass(Engine& engine);

} // namespace lumox
