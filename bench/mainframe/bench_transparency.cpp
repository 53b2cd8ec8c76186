// The pixel passes of transparent drawing for 640x480 and 1280x1024 windows: the alpha pass of
// the layered path and the run list of the region fallback, per frame, with the frame rates
// they allow next to movie rates of 12, 24 and 30 frames a second. The picture is a movie-like
// one: a transparent stage with a few opaque and half-transparent discs.
#include "shell/mainframe/layout/transparency.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

using namespace lumox::mainframe;
using Clock = std::chrono::steady_clock;

namespace {

// Both vectors hold width * height pixels row by row, so pixel (x, y) is at y * width + x; colours
// are 0xRRGGBB with the top byte left at zero.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> onBlack, onWhite;
};

Picture makePicture(int width, int height) {
    Picture p{width, height, std::vector<std::uint32_t>(std::size_t(width) * height),
              std::vector<std::uint32_t>(std::size_t(width) * height)};
    struct Disc { int x, y, r; std::uint32_t colour; int alpha; };
    // Centres and radii scale with the window: at 640x480 the first disc is at (160, 160) with
    // radius 96. The first two discs overlap, so some pixels are blended twice.
    const Disc discs[] = {{width / 4, height / 3, height / 5, 0x336699, 255},
                          {width / 2, height / 2, height / 4, 0xCC3300, 128},
                          {3 * width / 4, 2 * height / 3, height / 6, 0x00CC66, 255}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t black = 0x000000, white = 0xFFFFFF;
            for (const auto& d : discs) {
                if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) > d.r * d.r) continue;
                // Mixes each 8-bit channel by alpha. The red of 0xCC3300 at alpha 128 gives 204 *
                // 128 / 255 = 102 on black and (204 * 128 + 255 * 127) / 255 = 229 on white; the
                // gap of 127 is 255 - alpha. An opaque disc gives the same pixel on both.
                const auto blend = [&](std::uint32_t back) {
                    std::uint32_t out = 0;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int c = (d.colour >> shift) & 0xFF, b = (back >> shift) & 0xFF;
                        out |= std::uint32_t((c * d.alpha + b * (255 - d.alpha)) / 255) << shift;
                    }
                    return out;
                };
                black = blend(black);
                white = blend(white);
            }
            p.onBlack[std::size_t(y) * width + x] = black;
            p.onWhite[std::size_t(y) * width + x] = white;
        }
    return p;
}

template <typename Work> double millisecondsPerFrame(Work work) {
    int frames = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    // The time is checked after each frame, so at least one runs and the division below never
    // meets zero.
    while (elapsed < 1.0) {
        work();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed * 1000 / frames;
}

void report(const char* what, int width, int height, double ms) {
    // A frame of 40 ms allows 25 fps: ok for 12 and 24, too slow for 30.
    const double fps = 1000 / ms;
    std::printf("%-28s %4dx%-4d %8.3f ms/frame %8.0f fps   12 fps: %s  24 fps: %s  30 fps: %s\n", what, width,
                height, ms, fps, fps >= 12 ? "ok" : "too slow", fps >= 24 ? "ok" : "too slow",
                fps >= 30 ? "ok" : "too slow");
}

} // namespace

int main() {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{1280, 1024}}) {
        Picture picture = makePicture(width, height);
        std::vector<std::uint32_t> layered(picture.onBlack.size());
        report("alpha pass", width, height, millisecondsPerFrame([&] {
                   // Starts each frame from the same black picture; the copy is part of the
                   // reported time.
                   layered = picture.onBlack;
                   applyAlpha(layered, picture.onWhite);
               }));
        std::vector<RunRect> runs;
        report("region runs", width, height, millisecondsPerFrame([&] {
                   visibleRuns(picture.onBlack, picture.onWhite, width, height, runs);
               }));
        // runs is declared outside the lambda, so the list of the last frame is still here to be
        // counted.
        std::printf("%-28s %4dx%-4d %8zu rectangles\n", "  (region size)", width, height, runs.size());
    }
    return 0;
}
