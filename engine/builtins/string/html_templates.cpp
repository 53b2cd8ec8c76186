/*
 * Looks up an HTML method's template by name and builds the output by joining its pieces around
 * the text. FindHtmlTemplate returns a copy whose views point at string literals, so it stays
 * valid for the whole run. FillHtmlTemplate adds the attribute and the piece after it only when
 * the template has one.
 */
#include "engine/builtins/string/html_templates.h"

#include <array>

namespace lumox::text {
namespace {

constexpr std::size_t kOutputLimit = 1023;

struct NamedTemplate {
    std::string_view method;
    HtmlTemplate html;
};

constexpr std::array<NamedTemplate, 13> kTemplates = {{
    {"anchor", {u"<A NAME=\"", u"\">", u"</A>", true}},
    {"big", {u"<BIG>", u"", u"</BIG>", false}},
    {"blink", {u"<BLINK>", u"", u"</BLINK>", false}},
    {"bold", {u"<B>", u"", u"</B>", false}},
    {"fixed", {u"<TT>", u"", u"</TT>", false}},
    {"fontColor", {u"<FONT COLOR=\"", u"\">", u"</FONT>", true}},
    {"fontSize", {u"<FONT SIZE=\"", u"\">", u"</FONT>", true}},
    {"italics", {u"<I>", u"", u"</I>", false}},
    {"link", {u"<A HREF=\"", u"\">", u"</A>", true}},
    {"small", {u"<SMALL>", u"", u"</SMALL>", false}},
    {"strike", {u"<STRIKE>", u"", u"</STRIKE>", false}},
    {"sub", {u"<SUB>", u"", u"</SUB>", false}},
    {"sup", {u"<SUP>", u"", u"</SUP>", false}},
}};

} // namespace

std::optional<HtmlTemplate> FindHtmlTemplate(std::string_view method) {
    for (const NamedTemplate& t : kTemplates) {
        if (t.method == method) return t.html;
    }
    return std::nullopt;
}

std::u16string FillHtmlTemplate(const HtmlTemplate& html, std::u16string_view attribute, std::u16string_view text) {
    std::u16string out(html.before);
    if (html.hasAttribute) {
        out += attribute;
        out += html.between;
    }
    out += text;
    out += html.after;
    // The cut can take the closing tag: bold around 1020 units makes 3 + 1020 + 4 = 1027, and the
    // four units of the closing tag are dropped.
    if (out.size() > kOutputLimit) out.resize(kOutputLimit);
    return out;
}

} // namespace lumox::text
