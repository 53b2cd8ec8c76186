// Prints the file named by its argument byte for byte: the script runner's tests use it as an
// interpreter whose output is known.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: script-echo FILE\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::fprintf(stderr, "script-echo: cannot open %s\n", argv[1]);
        return 1;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) std::fwrite(buffer, 1, n, stdout);
    std::fclose(f);
    return 0;
}
