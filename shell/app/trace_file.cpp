/*
 * Writes trace texts through a stream that is never null, since open makes no object without one;
 * binary mode keeps "\r\n" from turning into "\r\r\n".
 */
#include "shell/app/trace_file.h"

namespace lumox::app {

std::unique_ptr<TraceFile> TraceFile::open(const std::string& path) {
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    return file ? std::unique_ptr<TraceFile>(new TraceFile(file)) : nullptr;
}

TraceFile::~TraceFile() { std::fclose(file_); }

void TraceFile::write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputs("\r\n", file_);
    std::fflush(file_);
}

} // namespace lumox::app
