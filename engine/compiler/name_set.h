// A set of names in a hash table keyed by the name hash: the compiler's structure-name table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::compiler {

class NameSet {
public:
    explicit NameSet(unsigned buckets);

    bool Contains(std::string_view name) const;
    // Adds the name unless it is there; true when it was added.
    bool Add(std::string_view name);

private:
    std::vector<std::vector<std::string>> buckets_;
};

} // namespace lumox::compiler
