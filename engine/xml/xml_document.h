// A small XML reader for the texts the engine and the shell exchange: structure type texts and
// movie call requests. It reads UTF-16 text (script strings and the control's texts are UTF-16)
// into a tree of elements with their attributes and their content in document order.
//
// Accepted: an optional XML declaration, comments and processing instructions (skipped), one
// root element, attributes in single or double quotes, text, CDATA sections, the five named
// entities (&lt; &gt; &amp; &quot; &apos;) and character references (&#N; &#xH;). A document
// type declaration is refused, so no text can define entities of its own. Nesting is limited
// (kMaxDepth) so that a hostile text cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::xml {

constexpr std::size_t kMaxDepth = 256;

struct Attribute {
    std::u16string name;
    std::u16string value; // entities replaced
};

struct Node;

struct Element {
    std::u16string name;
    std::vector<Attribute> attributes;
    std::vector<Node> content; // text and child elements in document order

    // The value of the named attribute, or null when the element has none.
    const std::u16string* attribute(std::u16string_view attributeName) const;
    // The child elements in order.
    std::vector<const Element*> children() const;
    // The direct text pieces joined (child elements contribute nothing).
    std::u16string text() const;
};

struct Node {
    bool isText = false;
    std::u16string text; // when isText
    Element element;     // otherwise
};

struct ParseError {
    std::string message;
    std::size_t offset = 0; // in UTF-16 units from the start of the text
};

// The root element of a well-formed text; nullopt and *error filled otherwise.
std::optional<Element> parse(std::u16string_view text, ParseError* error = nullptr);

} // namespace lumox::xml
