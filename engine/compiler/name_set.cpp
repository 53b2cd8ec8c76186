/*
 * Hashes a name to pick a bucket, then compares whole strings there, so names that share a bucket
 * stay distinct.
 */
#include "engine/compiler/name_set.h"

#include "engine/name_hash.h"

#include <algorithm>

namespace lumox::compiler {

// At least one bucket, or the modulo would divide by zero.
NameSet::NameSet(unsigned buckets) : buckets_(buckets == 0 ? 1 : buckets) {}

bool NameSet::Contains(std::string_view name) const {
    const auto& bucket = buckets_[NameHash(name) % buckets_.size()];
    return std::find(bucket.begin(), bucket.end(), name) != bucket.end();
}

bool NameSet::Add(std::string_view name) {
    if (Contains(name)) {
        return false;
    }
    // Stores its own copy, so the caller's text may go away.
    buckets_[NameHash(name) % buckets_.size()].emplace_back(name);
    return true;
}

} // namespace lumox::compiler
