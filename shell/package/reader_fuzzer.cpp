// Feeds arbitrary bytes to the readers of packaged data: SM blobs and the records inside them.
#include "hostlib/crypto/builtin_keys.h"
#include "shell/package/application_identifier.h"
#include "shell/package/flash_player_record.h"
#include "shell/package/movie_list_record.h"
#include "shell/package/settings_record.h"
#include "shell/package/sm_blob.h"
#include "shell/package/window_mask_list.h"

using namespace lumox::package;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan bytes(data, size);
    inflateBlob(bytes);
    parseSettings(bytes);
    parseMovieList(bytes, lumox::crypto::builtinListKey());
    parseWindowMasks(bytes);
    parseFlashPlayerRecord(bytes);
    readIdentifier(bytes, lumox::crypto::builtinDataKey());
    return 0;
}
