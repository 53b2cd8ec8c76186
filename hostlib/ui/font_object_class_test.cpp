// FontObject under Wine: the properties as scripts see them, the installed fonts, and the
// conversion for real device contexts (the screen's and a memory one).
#include "engine/arrays/array_record.h"
#include "framework/handles/unique_handle.h"
#include "hostlib/testing/host_class_test.h"
#include "hostlib/ui/font_object_class.h"
#include "hostlib/ui/windows_font.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumox {
namespace {

// Texts flattens a script array to C++ strings, so the font lists can be searched with the
// standard algorithms; a value that is no array gives an empty vector.
class FontObjectTest : public testing::HostClassTest {
protected:
    std::vector<std::string> Texts(const Value& v) {
        std::vector<std::string> texts;
        Value element;
        // The tag is tested before as.array is read, since getFonts may answer null; the walk ends
        // at the first index ArrayGet refuses.
        for (std::uint64_t i = 0; v.tag == TAG_ARRAY && ArrayGet(v.as.array, i, element); ++i)
            texts.push_back(Text(element));
        return texts;
    }
};

TEST_F(FontObjectTest, PropertiesReadBackWhatWasSet) {
    // The rows run in order against one engine: the first declares f and later rows read or change
    // it, so they cannot be reordered freely. The long name has 36 characters and keeps 31 (26
    // letters and 01234). The sizes of plus and minus 2^40 stop at the 32-bit limits, while the
    // colour is cast instead, so -1 reads back as 4294967295. A setter given the wrong kind of
    // value leaves the earlier one.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"var f = new FontObject(); [f.name, f.size, f.color, f.bold, f.italic, f.underline].join()",
         ",0,0,false,false,false"},
        {"f.name = 'DejaVu Sans'; f.name", "DejaVu Sans"},
        {"f.name = 'abcdefghijklmnopqrstuvwxyz0123456789'; f.name", "abcdefghijklmnopqrstuvwxyz01234"},
        {"f.name = 'Sans'; f.name = 42; f.name", "Sans"},
        {"f.size = 12; f.size", "12"},
        {"f.size = 0x10000000000; f.size", "2147483647"},
        {"f.size = -0x10000000000; f.size", "-2147483648"},
        {"f.size = 9; f.size = '10'; f.size", "9"},
        {"f.color = 0xFF0000; f.color", "16711680"},
        {"f.color = -1; f.color", "4294967295"},
        {"f.bold = true; f.bold", "true"},
        {"f.bold = false; f.bold", "false"},
        {"f.italic = true; f.underline = 1; [f.italic, f.underline].join()", "true,true"},
        {"f.italic = false; f.underline = 0; [f.italic, f.underline].join()", "false,false"},
        {"[String(f), f.toString(), FontObject.toString()].join()",
         "[object FontObject],[object FontObject],[object FontObject]"},
    };
    for (const auto& c : cases) {
        const auto outcome = RunScript(c.script);
        ASSERT_TRUE(outcome.ran) << c.script << ": " << outcome.error;
        EXPECT_EQ(outcome.last, c.result) << c.script;
    }
}

TEST_F(FontObjectTest, TheRecordBehindTheProperties) {
    const auto outcome = RunScript("font = new FontObject(); font.bold = true; font.name = 'DejaVu Sans'; font");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    const ui::FontRecord* record = FontRecordOf(Global("font"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->font.weight, 700);
    EXPECT_EQ(record->font.charSet, 1);
    // The pointer fetched earlier is the object's live record, not a copy, so the script's change
    // shows through it.
    RunScript("font.bold = false");
    EXPECT_EQ(record->font.weight, 400);
    // The class object itself is not an instance, so it gives null just as a string does.
    EXPECT_EQ(FontRecordOf(Global("FontObject")), nullptr);
    EXPECT_EQ(FontRecordOf(Str("DejaVu Sans")), nullptr);

    // A record made in C++ reads back through the properties.
    ui::FontRecord made;
    ui::SetFaceName(made.font, "DejaVu Sans Mono");
    // 800 is above the 700 the bold setter writes, so this checks that the getter compares with a
    // threshold and not for equality.
    made.font.weight = 800;
    made.font.italic = 1;
    made.colour = 0x00FF00;
    made.size = 14;
    Global("made") = NewFontObject(*engine, made);
    const auto read = RunScript("[made.name, made.size, made.color, made.bold, made.italic, made.underline].join()");
    ASSERT_TRUE(read.ran) << read.error;
    EXPECT_EQ(read.last, "DejaVu Sans Mono,14,65280,true,true,false");
}

TEST_F(FontObjectTest, GetFontsListsTheInstalledFaces) {
    const std::vector<std::string> all = Texts(Call("FontObject", "getFonts"));
    EXPECT_NE(std::find(all.begin(), all.end(), "DejaVu Sans"), all.end());

    const std::vector<std::string> dejaVu = Texts(Call("FontObject", "getFonts", {Value::Integer(1), Str("DejaVu Sans")}));
    ASSERT_FALSE(dejaVu.empty());
    // rfind with start 0 can match only at the beginning: full names may add a style after the
    // face but must start with it.
    for (const std::string& name : dejaVu) EXPECT_EQ(name.rfind("DejaVu Sans", 0), 0u) << name;

    // The second name has 33 characters, over the 31 that fit, so the lookup gives up before
    // asking the system.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        // null (which reads as "undefined" in text)
        {"FontObject.getFonts(1, 'No Such Font') === null", "true"},
        {"FontObject.getFonts(1, 'abcdefghijklmnopqrstuvwxyz0123456') === null", "true"},
        // SYMBOL_CHARSET: DejaVu Sans covers no symbol script.
        {"FontObject.getFonts(2, 'DejaVu Sans') === null", "true"},
        // 257 is no character set, not DEFAULT_CHARSET cut to a byte.
        {"FontObject.getFonts(257, 'DejaVu Sans') === null", "true"},
        {"var n = FontObject.getFonts(0, 'DejaVu Sans'); n.length > 0 && n[0]", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        const auto outcome = RunScript(c.script);
        ASSERT_TRUE(outcome.ran) << c.script << ": " << outcome.error;
        EXPECT_EQ(outcome.last, c.result) << c.script;
    }
}

// The character height a converted font really gets on the device, in pixels.
int CharacterHeight(HDC device, const LOGFONTA& font) {
    const framework::UniqueGdiObject made(CreateFontIndirectA(&font));
    if (!made) return 0;
    // The previous font goes back before `made` leaves scope, because a font must not be deleted
    // while it is selected into a device context.
    const HGDIOBJ previous = SelectObject(device, made.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(device, &metrics);
    SelectObject(device, previous);
    // A negative lfHeight asks for the character height, which is the cell height less the
    // internal leading.
    return metrics.tmHeight - metrics.tmInternalLeading;
}

TEST_F(FontObjectTest, ConversionForRealDevices) {
    const framework::WindowDC screen(nullptr);
    ASSERT_NE(screen.get(), nullptr);
    const framework::UniqueMemoryDC memory(CreateCompatibleDC(screen.get()));
    ASSERT_TRUE(memory);
    // The fixed -16 at the end holds only at 96 pixels per inch: 12 * 96 / 72 = 16.
    ASSERT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), 96);

    ui::FontRecord record;
    ui::SetFaceName(record.font, "DejaVu Sans");
    record.colour = 0xFF8000;
    for (const HDC device : {screen.get(), memory.get()}) {
        const int pixelsPerInch = GetDeviceCaps(device, LOGPIXELSY);
        for (const std::int32_t size : {6, 9, 10, 11, 12, 14, 36, 72}) {
            record.size = size;
            const ui::DeviceLogFont converted = ui::ConvertForDevice(record, device);
            // MulDiv serves as an independent reference for the portable rounding: at 96 pixels
            // per inch size 10 gives 13.33, so -13, and size 11 gives 14.67, so -15.
            EXPECT_EQ(converted.font.lfHeight, -MulDiv(size, pixelsPerInch, 72)) << size;
            EXPECT_EQ(converted.colour, RGB(0xFF, 0x80, 0x00));
            EXPECT_STREQ(converted.font.lfFaceName, "DejaVu Sans");
            // The rasteriser rounds ascent and descent apart, so the sum may be a pixel off.
            EXPECT_NEAR(CharacterHeight(device, converted.font), -converted.font.lfHeight, 1) << size;
        }
    }
    record.size = 12;
    EXPECT_EQ(ui::ConvertForDevice(record, screen.get()).font.lfHeight, -16);
}

} // namespace
} // namespace lumox
