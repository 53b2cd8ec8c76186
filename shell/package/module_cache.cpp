/*
 * Looks for a module in the bucket of its name and, on a miss, loads, stores and returns it.
 * Pointers handed out earlier survive a growing bucket, since only its unique_ptrs move.
 */
#include "shell/package/module_cache.h"

#include "engine/name_hash.h"
#include "shell/package/letter_case.h"
#include "shell/package/blob_resource.h"

namespace lumox::package {

ModuleCache::ModuleCache(ResourceSource& resources, BlobReporter report)
    : resources_(resources), report_(std::move(report)) {}

std::size_t ModuleCache::bucketOf(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = upperCase(c);
    return NameHash(upper) % kBuckets;
}

const Bytes* ModuleCache::moduleResource(std::string_view name) {
    auto& bucket = buckets_[bucketOf(name)];
    for (const auto& entry : bucket) {
        // Different names can share a bucket, as the hash is taken modulo 17, so the name itself
        // must match too.
        if (equalsIgnoringCase(entry->name, name)) return &entry->bytes;
    }
    std::optional<Bytes> module = loadBlobResource(resources_, "LUMOX", name, report_);
    if (!module) return nullptr;
    bucket.push_back(std::make_unique<Entry>(Entry{std::string(name), std::move(*module)}));
    return &bucket.back()->bytes;
}

} // namespace lumox::package
