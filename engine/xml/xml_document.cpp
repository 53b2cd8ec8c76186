/*
 * Parses UTF-16 text into a tree of elements by recursive descent in one forward pass, and offers
 * lookups on the finished tree. The parser skips what may precede the root, reads its start tag,
 * then works through content and child elements until the matching end tag. All steps share one
 * position and one error record; a step that fails returns false, and its callers pass that up
 * without reading on. The tree is handed out only when the whole text was accepted.
 */
#include "engine/xml/xml_document.h"

#include <algorithm>
#include <cstdint>

namespace lumox::xml {

// Null means the attribute is absent; one with an empty value gives a pointer to an empty string.
// The pointer refers into this element and lasts only as long as its attributes stay unchanged.
const std::u16string* Element::attribute(std::u16string_view attributeName) const {
    for (const Attribute& a : attributes) {
        if (a.name == attributeName) return &a.value;
    }
    return nullptr;
}

// Direct children in document order. The pointers refer into `content`, so changing that vector
// can invalidate them.
std::vector<const Element*> Element::children() const {
    std::vector<const Element*> result;
    for (const Node& node : content) {
        if (!node.isText) result.push_back(&node.element);
    }
    return result;
}

// Joins only the text directly inside this element: for a<b>c</b>d in its content the result is
// "ad".
std::u16string Element::text() const {
    std::u16string result;
    for (const Node& node : content) {
        if (node.isText) result += node.text;
    }
    return result;
}

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Every code unit from 0x80 up is accepted, surrogate halves included, so names beyond ASCII need
// no decoding.
bool isNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
           c >= 0x80;
}

bool isNameChar(char16_t c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Sorted, so that an element with very many attributes costs n log n, not n squared.
bool hasDuplicateNames(const std::vector<Attribute>& attributes) {
    // Views into the attributes' own strings, which avoids copying the names; they are used only
    // within this call.
    std::vector<std::u16string_view> names;
    names.reserve(attributes.size());
    for (const Attribute& a : attributes) names.push_back(a.name);
    std::sort(names.begin(), names.end());
    // Sorting has put equal names side by side, so comparing neighbours finds any duplicate.
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// One pass over the text; every method returns false after recording the first error.
class Reader {
public:
    // Keeps only a view; the caller's text must outlive the reader.
    explicit Reader(std::u16string_view text) : text_(text) {}

    std::optional<Element> document(ParseError* error) {
        std::optional<Element> root;
        if (skipMisc() && expectRootStart()) {
            // The root counts as depth 1. It is built aside and moved into the result only once
            // nothing but white space, comments and processing instructions follows, so a second
            // root element is refused too.
            Element element;
            if (readElement(element, 1) && skipMisc()) {
                if (pos_ == text_.size()) {
                    root = std::move(element);
                } else {
                    fail("text after the root element");
                }
            }
        }
        // On success the caller's error object is left untouched.
        if (!root && error) *error = error_;
        return root;
    }

private:
    bool fail(const char* message) {
        // An empty message means no error yet, so each message must be non-empty. A later call
        // cannot overwrite the first error or its offset.
        if (error_.message.empty()) {
            error_.message = message;
            error_.offset = pos_;
        }
        return false;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // substr throws if pos_ lies past the end, so steps advance only over characters they have
    // already matched.
    bool startsWith(std::u16string_view s) const { return text_.substr(pos_).starts_with(s); }
    void skipSpace() {
        while (!atEnd() && isSpace(text_[pos_])) ++pos_;
    }

    // Skips to just past `terminator`; false when the text ends first.
    bool skipPast(std::u16string_view terminator, const char* message) {
        const std::size_t found = text_.find(terminator, pos_);
        if (found == std::u16string_view::npos) {
            // The error is therefore reported at the end of the text, not where the construct
            // began.
            pos_ = text_.size();
            return fail(message);
        }
        pos_ = found + terminator.size();
        return true;
    }

    // White space, comments and processing instructions outside the root element.
    bool skipMisc() {
        // Loops because these pieces may follow one another in any mix. The end of the text counts
        // as success here; expectRootStart reports a missing root.
        for (;;) {
            skipSpace();
            if (startsWith(u"<!--")) {
                if (!skipComment()) return false;
            } else if (startsWith(u"<?")) {
                if (!skipPast(u"?>", "unterminated processing instruction")) return false;
            } else if (startsWith(u"<!DOCTYPE")) {
                return fail("document type declarations are not supported");
            } else {
                return true;
            }
        }
    }

    bool skipComment() {
        // Steps over the opening four characters first, so their dashes cannot serve as part of
        // the terminator: "<!-->" does not close itself.
        pos_ += 4;
        return skipPast(u"-->", "unterminated comment");
    }

    bool expectRootStart() {
        if (atEnd()) return fail("no root element");
        if (text_[pos_] != u'<') return fail("text before the root element");
        return true;
    }

    bool readName(std::u16string& name) {
        if (atEnd() || !isNameStart(text_[pos_])) return fail("name expected");
        const std::size_t start = pos_;
        while (!atEnd() && isNameChar(text_[pos_])) ++pos_;
        name.assign(text_.substr(start, pos_ - start));
        return true;
    }

    static void appendCodePoint(std::u16string& out, std::uint32_t c) {
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // Splits a code point above 0xFFFF into a surrogate pair: 0x1F600 leaves 0xF600, whose
            // upper part 0x3D gives 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        }
    }

    // At '&': appends the character the reference stands for.
    bool readReference(std::u16string& out) {
        // A reference is short ("&#x10FFFF;"); longer ones, leading zeros and all, are refused.
        const std::size_t inWindow = text_.substr(pos_, 13).find(u';');
        if (inWindow == std::u16string_view::npos) return fail("unterminated entity reference");
        const std::size_t semicolon = pos_ + inWindow;
        const std::u16string_view body = text_.substr(pos_ + 1, semicolon - pos_ - 1);
        static const struct { std::u16string_view name; char16_t c; } kNamed[] = {
            {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
        for (const auto& named : kNamed) {
            if (body == named.name) {
                out += named.c;
                pos_ = semicolon + 1;
                return true;
            }
        }
        // The length check comes first so that body[1] below exists.
        if (body.size() < 2 || body[0] != u'#') return fail("unknown entity");
        // Only a lower-case x selects hexadecimal; in "&#X41;" the X is taken for a decimal digit
        // and refused.
        const bool hex = body[1] == u'x';
        const std::u16string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return fail("malformed character reference");
        std::uint32_t code = 0;
        for (char16_t d : digits) {
            std::uint32_t v;
            if (d >= u'0' && d <= u'9') {
                v = d - u'0';
            } else if (hex && d >= u'a' && d <= u'f') {
                v = d - u'a' + 10;
            } else if (hex && d >= u'A' && d <= u'F') {
                v = d - u'A' + 10;
            } else {
                return fail("malformed character reference");
            }
            code = code * (hex ? 16 : 10) + v;
            // Checked after each digit, so code is at most 0x10FFFF before the next one; times 16
            // plus 15 that is 0x10FFFFF, which cannot overflow 32 bits.
            if (code > 0x10FFFF) return fail("character reference out of range");
        }
        // A reference to a surrogate would put half a pair into the text.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) {
            return fail("character reference out of range");
        }
        appendCodePoint(out, code);
        pos_ = semicolon + 1;
        return true;
    }

    bool readAttributeValue(std::u16string& value) {
        if (atEnd() || (text_[pos_] != u'"' && text_[pos_] != u'\'')) {
            return fail("quoted attribute value expected");
        }
        // Only the same quote character ends the value; the other kind is ordinary text inside it.
        const char16_t quote = text_[pos_++];
        for (;;) {
            if (atEnd()) return fail("unterminated attribute value");
            const char16_t c = text_[pos_];
            if (c == quote) {
                ++pos_;
                return true;
            }
            if (c == u'<') return fail("'<' in attribute value");
            if (c == u'&') {
                if (!readReference(value)) return false;
            } else {
                value += c;
                ++pos_;
            }
        }
    }

    // At '<' of a start tag. Reads the element, its content and its end tag.
    bool readElement(Element& element, std::size_t depth) {
        // Each level of nesting is a level of recursion here, so this limit bounds the use of the
        // call stack.
        if (depth > kMaxDepth) return fail("elements nested too deeply");
        ++pos_;
        if (!readName(element.name)) return false;
        for (;;) {
            // Remembered to tell whether any space was skipped: a="1"b="2" is refused at b.
            const std::size_t beforeSpace = pos_;
            skipSpace();
            if (atEnd()) return fail("unterminated start tag");
            if (startsWith(u"/>") || text_[pos_] == u'>') {
                // Checked once, when the tag is complete, instead of after each attribute.
                if (hasDuplicateNames(element.attributes)) return fail("duplicate attribute");
                if (text_[pos_] == u'>') {
                    ++pos_;
                    break;
                }
                // A self-closing element has no content and no end tag, so it is finished here.
                pos_ += 2;
                return true;
            }
            if (pos_ == beforeSpace) return fail("space expected before attribute");
            Attribute attribute;
            if (!readName(attribute.name)) return false;
            skipSpace();
            if (atEnd() || text_[pos_] != u'=') return fail("'=' expected after attribute name");
            ++pos_;
            skipSpace();
            if (!readAttributeValue(attribute.value)) return false;
            element.attributes.push_back(std::move(attribute));
        }
        return readContent(element, depth);
    }

    // Continues the last text node if there is one, so characters, references and CDATA that only
    // a comment separates form a single node: a&amp;<!-- x -->b becomes "a&b". The reference is
    // good only until the next node is added.
    Node& textNode(Element& element) {
        if (element.content.empty() || !element.content.back().isText) {
            element.content.emplace_back();
            element.content.back().isText = true;
        }
        return element.content.back();
    }

    bool readContent(Element& element, std::size_t depth) {
        for (;;) {
            if (atEnd()) return fail("missing end tag");
            const char16_t c = text_[pos_];
            if (c == u'<') {
                if (startsWith(u"</")) return readEndTag(element);
                if (startsWith(u"<!--")) {
                    if (!skipComment()) return false;
                } else if (startsWith(u"<![CDATA[")) {
                    pos_ += 9;
                    const std::size_t start = pos_;
                    if (!skipPast(u"]]>", "unterminated CDATA section")) return false;
                    // pos_ is now past "]]>", hence the 3: for "<![CDATA[ab]]>" at offset 0, start
                    // is 9 and pos_ is 14, which leaves 2 characters. They are taken literally,
                    // without resolving references.
                    textNode(element).text += text_.substr(start, pos_ - 3 - start);
                } else if (startsWith(u"<?")) {
                    if (!skipPast(u"?>", "unterminated processing instruction")) return false;
                } else if (startsWith(u"<!")) {
                    return fail("unsupported markup declaration");
                } else {
                    element.content.emplace_back();
                    // The child is filled in place. The reference stays valid during the recursion
                    // because nested calls append to the child's content, not to this element's.
                    if (!readElement(element.content.back().element, depth + 1)) return false;
                }
            } else if (c == u'&') {
                if (!readReference(textNode(element).text)) return false;
            } else {
                textNode(element).text += c;
                ++pos_;
            }
        }
    }

    // The name must follow "</" directly and equal the start tag's exactly; white space is allowed
    // only before the '>'.
    bool readEndTag(const Element& element) {
        pos_ += 2;
        std::u16string name;
        if (!readName(name)) return false;
        if (name != element.name) return fail("end tag does not match start tag");
        skipSpace();
        if (atEnd() || text_[pos_] != u'>') return fail("'>' expected in end tag");
        ++pos_;
        return true;
    }

    std::u16string_view text_;
    std::size_t pos_ = 0;
    ParseError error_;
};

} // namespace

std::optional<Element> parse(std::u16string_view text, ParseError* error) {
    return Reader(text).document(error);
}

} // namespace lumox::xml
