// Images in a packaged player under Wine: a hook module built by lumox-pack.exe loads the image
// family's samples, filters one and saves it in each format; the trace and the files it wrote
// (read back through the image codecs) are what a user gets.
#include "hostlib/image/image_codecs.h"
#include "shell/app/tests/player_run.h"
#include "shell/package/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace lumox::app {
namespace {

using package::readWholeFile;
using package::writeWholeFile;
using test::ChildEnvironment;
using test::fromBuildTree;
using test::runTool;

// Each test run packs a hook script with kPack around kPlayer, plays the result once, and checks
// it twice: by the exact trace text, then by the saved files on disk. The script and the expected
// trace must change together, since every trace call yields one expected line. The sample folder
// is only read; all output goes to the scratch folder.
const std::string kPack = fromBuildTree(LUMOX_PACK_EXE);
const std::string kPlayer = fromBuildTree(LUMOX_PLAYER_EXE);
// The trailing backslash lets the script append bare file names.
const std::string kSamples = fromBuildTree(LUMOX_IMAGE_SAMPLES) + "\\";

// Script text with the folders given as string literals.
std::string Quoted(std::string path) {
    std::string out = "\"";
    // Backslashes are doubled because the script parses the literal again: C:\a becomes "C:\\a".
    // Other characters pass unchanged, so a path holding a double quote would end the literal
    // early.
    for (char c : path) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

TEST(PlayerImages, AHookLoadsFiltersAndSavesImages) {
    package::ScratchFolder scratch("player-images");
    const std::string dir = scratch.path();
    CreateDirectoryA((dir + "files").c_str(), nullptr);
    writeWholeFile(dir + "files\\main.swf", "FWS main movie");
    writeWholeFile(dir + "init.lxs", "false;\n");
    // The transforms act on photo itself: the 23x17 page turns to 17x23, and zoom then doubles it
    // to 34x46, the size checked in the files below. The folder "missing" is not created, so the
    // last save has nowhere to write.
    writeWholeFile(dir + "hook.lxs",
                   "var samples = " + Quoted(kSamples) + "; var out = " + Quoted(dir) + ";\n"
                   "var names = ['tiff-3page.tif', 'gif-3frame-previous.gif', 'jpeg-cmyk.jpg', 'png-rgba8.png',\n"
                   "             'bmp-8bit-rle.bmp', 'tga-type10.tga', 'pcx-4plane.pcx', 'ico-sizes.ico'];\n"
                   "for (var i = 0; i < names.length; i++) {\n"
                   "    var image = Image.load(samples + names[i]);\n"
                   "    trace(names[i], ' ', image.width, 'x', image.height, ' ', image.bitCount, ' ',\n"
                   "          Image.getCount(samples + names[i]));\n"
                   "}\n"
                   "var photo = Image.load(samples + 'tiff-3page.tif', 0xFFFFFF, 1);\n"
                   "var rotated = photo.rotate90(); var blurred = photo.blur(); var zoomed = photo.zoom(34, 46);\n"
                   "trace(rotated, blurred, zoomed, photo.toGray());\n"
                   "trace(photo.save(out + 'out.bmp'), photo.save(out + 'out.png', 9, 0xFFFFFF), photo.save(out + 'out.jpg'),\n"
                   "      photo.save(out + 'out.gif'), photo.save(out + 'missing\\\\out.png'));\n"
                   "trace(Image.load(samples + 'damaged.xyz') == null, typeof Image.getCount('x.xyz'));\n");
    writeWholeFile(dir + "app.json",
                   R"({"identifier": "LumoxPlayerImages/Profile", "settings": {"applicationName": "Images"},
                       "mainMovie": "main.swf", "files": "files", "compression": 0,
                       "modules": {"AfterInstall": "hook.lxs", "Initialize": "init.lxs"}})");
    const std::string exe = dir + "images.exe";
    // Fatal, since nothing below can run without the executable; the packer's log explains a
    // failure.
    ASSERT_EQ(runTool(kPack, "\"" + dir + "app.json\" -o \"" + exe + "\" --player \"" + kPlayer + "\"", dir + "pack.log"), 0u)
        << readWholeFile(dir + "pack.log");

    // Must be set before the player starts, as a child takes its environment at creation.
    ChildEnvironment env;
    env.set("LUMOX_TRACE", dir + "trace.txt");
    const test::WatchedRun run = test::runWatched(exe, "/afterinstall", [](DWORD) {});
    EXPECT_EQ(run.exitCode, 0u);
    // Arguments are joined without separators, so four successful transforms read
    // "truetruetruetrue". In the saves' line, the two false values are the GIF and the missing
    // folder.
    EXPECT_EQ(readWholeFile(dir + "trace.txt"),
              "tiff-3page.tif 23x17 24 3\r\n"
              "gif-3frame-previous.gif 23x17 8 3\r\n"
              "jpeg-cmyk.jpg 23x17 24 1\r\n"
              "png-rgba8.png 23x17 24 1\r\n"
              "bmp-8bit-rle.bmp 23x17 8 1\r\n"
              "tga-type10.tga 23x17 24 1\r\n"
              "pcx-4plane.pcx 23x17 4 1\r\n"
              "ico-sizes.ico 16x16 24 1\r\n"
              "truetruetruetrue\r\n"
              "truetruetruefalsefalse\r\n"
              "trueundefined\r\n");
    // Decoding the files proves more than the script's own true results.
    image::Warnings warnings;
    for (const char* name : {"out.bmp", "out.png", "out.jpg"}) {
        const auto saved = image::LoadImageFile(dir + name, {}, warnings);
        ASSERT_TRUE(saved) << name;
        EXPECT_EQ(saved->width, 34) << name;
        EXPECT_EQ(saved->height, 46) << name;
    }
    // A refused save must not leave a file behind either.
    EXPECT_EQ(GetFileAttributesA((dir + "out.gif").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace lumox::app
