// Every member reports failure through its result (null from load, undefined from getCount,
// false from save); the libraries' warnings go to the trace.
#include "hostlib/image/image_class.h"

#include "engine/binding/class_binding.h"
#include "engine/core/warning.h"
#include "hostlib/image/image_codecs.h"
#include "hostlib/image/image_capture_members.h"
#include "hostlib/image/image_filter_members.h"
#include "hostlib/image/image_save.h"
#include "hostlib/image/packed_dib.h"
#ifdef _WIN32
#include "hostlib/image/twain_members.h"
#endif

#include <array>
#include <string>

namespace lumox {
namespace {

using image::DibImage;

void TraceWarnings(Engine& engine, const image::Warnings& warnings) {
    for (const std::string& text : warnings) Warn(engine, "Warning: " + text);
}

// A file name; none for a missing one or one with a NUL inside (the C library would open only
// the part before it, whose extension may not be the one the codec was chosen by).
std::optional<std::string> PathArgument(const MethodCall& c, std::int64_t i) {
    auto path = c.ansi(i);
    if (!path || path->find('\0') != std::string::npos) return std::nullopt;
    return path;
}

std::optional<image::ColourRef> ColourArgument(const MethodCall& c, std::int64_t i) {
    if (const auto colour = c.integer(i)) return static_cast<image::ColourRef>(*colour & 0xFFFFFF);
    return std::nullopt;
}

// Image.load(file, background, width, height): the page of a TIFF file and the frame of a GIF file
// in the width position, the size asked of an icon in width and height.
void Load(MethodCall& c) {
    c.result = Value::Null();
    const auto path = PathArgument(c, 1);
    if (!path) return;
    image::LoadOptions options;
    options.background = ColourArgument(c, 2).value_or(0xFFFFFF);
    options.width = c.integer(3).value_or(0);
    options.height = c.integer(4).value_or(0);
    image::Warnings warnings;
    auto picture = image::LoadImageFile(*path, options, warnings);
    TraceWarnings(c.engine, warnings);
    if (picture) c.result = NewImageValue(c.engine, std::move(*picture));
}

void GetCount(MethodCall& c) {
    const auto path = PathArgument(c, 1);
    if (!path) return;
    image::Warnings warnings;
    const auto count = image::ImageFrameCount(*path, warnings);
    TraceWarnings(c.engine, warnings);
    if (count) c.result = Value::Integer(*count);
}

// image.save(file, option, transparent colour)
void Save(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto path = PathArgument(c, 1);
    if (!path) return;
    image::Warnings warnings;
    const bool saved = image::SaveImageFile(c.self<DibImage>(), *path, c.integer(2), ColourArgument(c, 3), warnings);
    TraceWarnings(c.engine, warnings);
    c.result = Value::Boolean(saved);
}

void Width(PropertyCall& c) { c.cell = Value::Integer(c.self<DibImage>().width); }
void Height(PropertyCall& c) { c.cell = Value::Integer(c.self<DibImage>().height); }
void BitCount(PropertyCall& c) { c.cell = Value::Integer(c.self<DibImage>().bitCount); }

void Destroy(NativeClass*, void* instance) { delete static_cast<DibImage*>(instance); }

constexpr std::array kMembers{
    Method("load", Load, Receiver::ClassObject),
    Method("getCount", GetCount, Receiver::ClassObject),
    Method("save", Save),
    Getter("width", Width),
    Getter("height", Height),
    Getter("bitCount", BitCount),
#ifdef _WIN32
    Method("twainInit", TwainInit, Receiver::ClassObject),
    Method("twainSelectSource", TwainSelectSource, Receiver::ClassObject),
    Method("twainAcquire", TwainAcquire, Receiver::ClassObject),
    Getter("twainReady", TwainReady, Receiver::ClassObject),
    Getter("twainSourceSelected", TwainSourceSelected, Receiver::ClassObject),
    Property("onCopyImage", OnCopyImage, SetOnCopyImage, Receiver::ClassObject),
    Method("captureScreen", image_members::CaptureScreen, Receiver::ClassObject),
    Method("captureMovie", image_members::CaptureMovie, Receiver::ClassObject),
    Method("captureFrame", image_members::CaptureFrame, Receiver::ClassObject),
    Method("copy", image_members::CopyToClipboard),
    Method("loadImage", image_members::LoadIntoLayer),
#endif
};

// Not constexpr: the filters' table lives in their own file.
const ClassDefinition kImage{
    .name = "Image",
    .text = "[object Image]",
    .members = kMembers,
    .sharedMembers = ImageFilterMembers(),
    .use = ClassObjectUse::Singleton,  // Image() and new Image() give the class object
    .destroy = Destroy,
#ifdef _WIN32
    .releaseState = ReleaseTwainClassState,
#endif
};
} // namespace

void RegisterImageClass(Engine& engine) {
    NativeClass* cls = BindClass(engine, kImage);
#ifdef _WIN32
    if (cls != nullptr) SetClassState(cls, NewTwainClassState(engine));
#endif
    (void)cls;
}

Value NewImageValue(Engine& engine, DibImage picture) {
    return WrapNew(engine, kImage, new DibImage(std::move(picture)));
}

Value ImageValueFromPackedDib(Engine& engine, std::span<const std::uint8_t> block) {
    auto picture = image::ImageFromDib(block);
    return picture ? NewImageValue(engine, std::move(*picture)) : Value::Null();
}

const DibImage* ImageOfValue(const Value& value) { return InstanceOf<DibImage>(value, kImage); }

std::optional<std::vector<std::uint8_t>> PackedDibOfValue(const Value& value) {
    const DibImage* picture = ImageOfValue(value);
    if (!picture) return std::nullopt;
    return image::PackedDibOf(*picture);
}

} // namespace lumox
