// The HTML methods of String (anchor, big, ... sup): a template around the string, the output
// cut to 1023 units.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::text {

struct HtmlTemplate {
    std::u16string_view before;    // up to the first %s
    std::u16string_view between;   // between the attribute and the string (templates with one)
    std::u16string_view after;
    bool hasAttribute;
};

// The template of a method name, or nullopt when the name is not one of them.
std::optional<HtmlTemplate> FindHtmlTemplate(std::string_view method);

// The filled template; attribute is used only by the templates that have one.
std::u16string FillHtmlTemplate(const HtmlTemplate& html, std::u16string_view attribute, std::u16string_view text);

} // namespace lumox::text
