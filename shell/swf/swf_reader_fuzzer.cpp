// Feeds arbitrary bytes to the SWF header reader and the tag walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "shell/swf/swf_header.h"
#include "shell/swf/swf_movie.h"

// Runs one input through ReadHeader and ReadMovie and aborts when only one of them finds a header,
// or when the body outgrows the 1 MiB limit given to ReadMovie.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const lumox::swf::HeaderResult header = lumox::swf::ReadHeader(file);
    const lumox::swf::MovieResult movie = lumox::swf::ReadMovie(file, 1 << 20);
    if (bool(header.header) != bool(movie.movie))
        std::abort(); // both read the same header
    if (movie.movie) {
        std::size_t sum = 0;
        // Touching each byte of each tag lets a sanitizer catch a tag range outside the body.
        for (const auto& frame : movie.movie->frames)
            for (const auto& tag : frame.tags)
                for (std::uint8_t byte : movie.movie->data(tag))
                    sum += byte;
        if (movie.movie->body.size() > (1 << 20))
            std::abort();
        (void)sum;
    }
    return 0;
}
