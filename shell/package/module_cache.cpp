#include "shell/package/module_cache.h"

#include "engine/name_hash.h"
#include "shell/package/ansi_text.h"
#include "shell/package/sm_blob.h"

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
        if (equalsIgnoringCase(entry->name, name)) return &entry->bytes;
    }
    const std::optional<Bytes> resource = resources_.find("LUMOX", name);
    if (!resource) return nullptr;
    InflatedBlob blob = inflateBlob(*resource);
    if (!blob.data) {
        report_(blob.error);
        return nullptr;
    }
    bucket.push_back(std::make_unique<Entry>(Entry{std::string(name), std::move(*blob.data)}));
    return &bucket.back()->bytes;
}

} // namespace lumox::package
