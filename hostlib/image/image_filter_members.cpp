/*
 * Exposes the image filters as script methods that change the receiving image in place. Each
 * wrapper reads its arguments, calls the filter on c.self and returns its bool to the script.
 * Filters without arguments share the Plain template; the others have a wrapper each, which either
 * refuses a missing argument or puts a default in its place. ImageFilterMembers hands the finished
 * table to the class definition.
 */
#include "hostlib/image/image_filter_members.h"

#include "engine/value/value.h"
#include "hostlib/image/colour_adjustments.h"
#include "hostlib/image/convolution.h"
#include "hostlib/image/geometry.h"
#include "hostlib/image/pixel_formats.h"

#include <array>

namespace lumox {
namespace {

using image::DibImage;

// A filter without arguments.
template <bool (*Filter)(DibImage&)>
void Plain(MethodCall& c) {
    // The filter is a template argument, so each use in the table is a function of its own with
    // the signature Method takes.
    c.result = Value::Boolean(Filter(c.self<DibImage>()));
}

// This conversion and the grey one below have no refusal to report; the wrappers give them the
// bool result that Plain expects.
bool AlwaysTo24Bits(DibImage& image) {
    image::ConvertTo24Bits(image);
    return true;
}
bool AlwaysToGrey(DibImage& image) {
    image::ConvertToGrey(image);
    return true;
}

void Zoom(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto width = c.truncated(1);
    const auto height = c.truncated(2);
    // Both sizes are required: with either missing the image is left alone and the script gets
    // false.
    if (width && height) c.result = Value::Boolean(image::Zoom(c.self<DibImage>(), *width, *height));
}

void Crop(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto x = c.truncated(1);
    const auto y = c.truncated(2);
    const auto width = c.truncated(3);
    const auto height = c.truncated(4);
    // No coordinate has a default, so all four must be present before the image is touched.
    if (x && y && width && height) c.result = Value::Boolean(image::Crop(c.self<DibImage>(), *x, *y, *width, *height));
}

void AdjustRgb(MethodCall& c) {
    c.result = Value::Boolean(false);
    const auto red = c.truncated(1);
    const auto green = c.truncated(2);
    const auto blue = c.truncated(3);
    if (red && green && blue) c.result = Value::Boolean(image::AdjustRgb(c.self<DibImage>(), *red, *green, *blue));
}

// An integer is an offset, a double a factor.
void AdjustBrightness(MethodCall& c) {
    c.result = Value::Boolean(false);
    const Value* argument = c.arg(1);
    // The tag decides, not the value: 2 goes to AdjustBrightness as an offset, 2.0 to
    // ScaleBrightness as a factor.
    if (argument && argument->tag == TAG_INTEGER) {
        c.result = Value::Boolean(image::AdjustBrightness(c.self<DibImage>(), argument->as.integer));
    } else if (const auto factor = c.number(1)) {
        c.result = Value::Boolean(image::ScaleBrightness(c.self<DibImage>(), *factor));
    }
}

void AdjustContrast(MethodCall& c) {
    c.result = Value::Boolean(false);
    if (const auto percent = c.truncated(1)) c.result = Value::Boolean(image::AdjustContrast(c.self<DibImage>(), *percent));
}

// Unlike the other adjustments, a missing argument counts as 0, so a script may give the hue alone
// and the filter still runs.
void AdjustHs(MethodCall& c) {
    c.result = Value::Boolean(
        image::AdjustHueSaturation(c.self<DibImage>(), c.truncated(1).value_or(0), c.truncated(2).value_or(0)));
}

void Emboss(MethodCall& c) {
    // 2 stands in when the script gives no argument.
    c.result = Value::Boolean(image::Emboss(c.self<DibImage>(), c.truncated(1).value_or(2)));
}

// Must stay constexpr: the Image class definition, in another source file, takes this table while
// its own static object is being initialised, and only constant initialisation is sure to come
// before that.
constexpr std::array kFilterMembers{
    Method("mirror", Plain<image::Mirror>),
    Method("flip", Plain<image::Flip>),
    Method("rotate90", Plain<image::RotateClockwise>),
    Method("rotate270", Plain<image::RotateAnticlockwise>),
    Method("zoom", Zoom),
    Method("adjustRGB", AdjustRgb),
    Method("adjustBrightness", AdjustBrightness),
    Method("adjustContrast", AdjustContrast),
    Method("adjustHS", AdjustHs),
    Method("invert", Plain<image::Invert>),
    Method("blur", Plain<image::Blur>),
    Method("blurGauss", Plain<image::BlurGauss>),
    Method("sharpen", Plain<image::Sharpen>),
    Method("emboss", Emboss),
    Method("to24Bits", Plain<AlwaysTo24Bits>),
    Method("toGray", Plain<AlwaysToGrey>),
    Method("crop", Crop),
};

} // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const Member> ImageFilterMembers() { return kFilterMembers; }

} // namespace lumox
