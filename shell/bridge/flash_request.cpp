/*
 * Translates between invoke XML and script values. Reading fills an argument array whose first
 * element is reserved for the count, so decoded values start at index 1; building takes a plain
 * argument array and writes the opposite direction.
 */
#include "shell/bridge/flash_request.h"

#include "engine/xml/xml_document.h"
#include "shell/bridge/value_decoder.h"
#include "shell/bridge/value_encoder.h"

namespace lumox::bridge {
namespace {

void setCount(FlashRequest& request) {
    // Element 0 is not counted: two decoded arguments make an array of three, and the stored count
    // is 2.
    request.arguments[0] = Value::Integer(static_cast<std::int64_t>(request.arguments.size() - 1));
}

} // namespace

FlashRequest parseRequest(Engine& engine, std::u16string_view xml) {
    FlashRequest request;
    // Pushed before parsing, so count() gives 0 and does not wrap around when the text is
    // rejected.
    request.arguments.push_back(Value::Integer(0));
    const auto root = xml::parse(xml);
    if (!root) return request;
    if (root->name != u"invoke") {
        Value value;
        if (decodeValue(engine, *root, value)) request.arguments.push_back(value);
        setCount(request);
        return request;
    }
    if (const std::u16string* name = root->attribute(u"name")) request.name = *name;
    for (const xml::Element* child : root->children()) {
        if (child->name != u"arguments") continue;
        for (const xml::Element* argument : child->children()) {
            Value value;
            if (decodeValue(engine, *argument, value)) request.arguments.push_back(value);
        }
        // A second arguments element is ignored.
        break;
    }
    setCount(request);
    return request;
}

std::u16string buildInvoke(Engine& engine, std::u16string_view name, const Value* arguments, std::uint32_t count,
                           ReferenceTable* references) {
    std::u16string out = u"<invoke name=\"";
    appendEscaped(name, out);
    out += u"\" returntype=\"xml\"><arguments>";
    for (std::uint32_t i = 0; i < count; ++i) encodeValue(engine, arguments[i], references, out);
    out += u"</arguments></invoke>";
    return out;
}

} // namespace lumox::bridge
