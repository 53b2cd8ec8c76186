// Throughput of MIME generation (a text and a 20 MB attachment, saved as a message) and parsing
// (loading that message, then also decoding the attachment), each next to Python's email package
// doing the same work on the same bytes; Python's time is taken inside its own process.
#include "hostlib/mail/mail_message.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

using namespace lumox::mail;
using Clock = std::chrono::steady_clock;

namespace {

// 20 * 1048576 = 20971520 bytes; the rates below use the same 1048576-byte megabyte.
constexpr std::size_t kAttachment = 20u << 20;

double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the work three times and keeps the shortest time, so the work must be repeatable: the
// callers build a new message in each round and overwrite their output files.
double best(const std::function<void()>& work) {
    double fastest = 1e30;
    for (int i = 0; i < 3; ++i) fastest = std::min(fastest, seconds(work));
    return fastest;
}

// Starts the Python script with the name of the job and both paths, and reads the seconds it
// prints first. A result of 0 means no usable time.
double python(const std::string& what, const std::string& message, const std::string& attachment) {
    const std::string command = "python3 " LUMOX_BENCH_MAIL_PY " " + what + " " + message + " " + attachment;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return 0;
    double time = 0;
    if (std::fscanf(pipe, "%lf", &time) != 1) time = 0;
    // pclose waits for the child and gives its exit status, so a time printed by a run that then
    // failed is dropped.
    return ::pclose(pipe) == 0 ? time : 0;
}

// The ratio divides Python's time by ours, so above 1 means ours is faster: 0.1 s against 0.25 s
// gives 2.50.
void report(const char* what, std::size_t bytes, double ours, double theirs) {
    const double mb = double(bytes) / (1 << 20);
    if (theirs > 0) {
        std::printf("%-26s %9.1f MB/s   python email %9.1f MB/s   ratio %.2f\n", what, mb / ours, mb / theirs,
                    theirs / ours);
    } else {
        std::printf("%-26s %9.1f MB/s   python email: not run\n", what, mb / ours);
    }
}

} // namespace

// The steps depend on each other: the attachment must exist before a message is generated, and the
// last message saved is the input for both loading measurements and the size behind the rates.
int main() {
    // The random suffix keeps runs at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("lumox-bench-mail-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string attachment = (folder / "data.bin").string();
    const std::string message = (folder / "message.eml").string();
    {
        // A fixed seed gives the same attachment in every run, so results can be compared between
        // runs.
        std::mt19937 random(7);
        std::string bytes(kAttachment, '\0');
        for (char& c : bytes) c = char(random());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is attached.
        std::ofstream(attachment, std::ios::binary) << bytes;
    }

    const double generate = best([&] {
        auto m = MailMessage::Create();
        m->setField(MailMessage::Field::From, "bench@example.com");
        m->setField(MailMessage::Field::To, "reader@example.com");
        m->setField(MailMessage::Field::Subject, "benchmark");
        m->setText("a short text\n");
        m->addAttachment(attachment);
        // A failed step aborts, so that no rate is reported for work that was not done.
        if (!m->save(message)) std::abort();
    });
    const std::size_t size = std::size_t(std::filesystem::file_size(message));
    const double parse = best([&] {
        auto m = MailMessage::Create();
        if (!m->load(message) || m->attachments().size() != 1) std::abort();
    });
    // Loads the message again in each round, so this time includes the parsing measured above.
    const double decode = best([&] {
        auto m = MailMessage::Create();
        if (!m->load(message) || !m->saveAttachment(0, (folder / "out.bin").string())) std::abort();
    });

    std::printf("message of %.1f MB (a %zu MB attachment)\n", double(size) / (1 << 20), kAttachment >> 20);
    report("generate and save", size, generate, python("generate", message, attachment));
    report("load and parse", size, parse, python("parse", message, attachment));
    report("load, parse and decode", size, decode, python("decode", message, attachment));
    std::filesystem::remove_all(folder);
    return 0;
}
