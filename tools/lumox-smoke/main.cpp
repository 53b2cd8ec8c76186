// The engine's smoke program: shows that the engine library builds and runs on this target by
// printing, for each name given (or the engine's first five symbol names), its name hash, its
// symbol-table bucket and its object name-index bucket.
#include "engine/name_hash.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    static const char* const kFirstSymbols[] = {"__proto__", "prototype", "toSource", "toString", "valueOf"};
    const char* const* names = argc > 1 ? argv + 1 : kFirstSymbols;
    const int count = argc > 1 ? argc - 1 : 5;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t h = lumox::NameHash(names[i], std::strlen(names[i]));
        std::printf("%s %08x %u %u\n", names[i], static_cast<unsigned>(h), static_cast<unsigned>(h & 255u),
                    static_cast<unsigned>(h & 127u));
    }
    return 0;
}
