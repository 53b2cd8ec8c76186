// The package key of the running application, as DataFile asks for it: the key the movie list
// record held, deciphered when the package was read. Installed for the run of a normal start.
#pragma once

#include "hostlib/streams/package_key.h"
#include "shell/package/movie_list_record.h"

namespace lumox::app {

class RunPackageKey : public PackageKeySource {
public:
    // The record stays alive as long as this is installed.
    explicit RunPackageKey(const package::MovieListRecord& movieList) : movieList_(movieList) {}
    std::string packageKey() const override { return movieList_.packageKey; }

private:
    const package::MovieListRecord& movieList_;
};

} // namespace lumox::app
