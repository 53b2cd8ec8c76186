// The compiled script modules of a run ("LUMOX" resources), inflated once and cached by name for
// the whole run in 17 buckets of the name hash. Names compare without regard to case.
#pragma once

#include "shell/package/blob_reporter.h"
#include "shell/package/resource_source.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::package {

class ModuleCache {
public:
    static constexpr std::size_t kBuckets = 17;

    ModuleCache(ResourceSource& resources, BlobReporter report);

    // The inflated module bytes, valid for the cache's life; null when the resource is missing
    // or fails to inflate (neither is cached, so a later request looks again).
    const Bytes* moduleResource(std::string_view name);

    // The bucket of a name: its hash, over the name in capitals so that every spelling of one
    // name meets in one bucket, modulo 17.
    static std::size_t bucketOf(std::string_view name);

private:
    struct Entry {
        std::string name;
        Bytes bytes;
    };

    ResourceSource& resources_;
    BlobReporter report_;
    // Entries never move once stored: each bucket holds them by pointer.
    std::array<std::vector<std::unique_ptr<Entry>>, kBuckets> buckets_;
};

} // namespace lumox::package
