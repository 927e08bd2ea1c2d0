// SPDX-License-Identifier: Apache-2.0
#include "XmlText.h"

#include <cstddef>

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "BindingExceptions.h"

using namespace xercesc;

namespace xmlbind {

namespace {

// Covers both the high and the low halves of a UTF-16 surrogate pair.
bool isSurrogate(XMLCh c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The UTF-8 length of text without surrogates, or false at the first surrogate.
bool utf8Length(const XMLCh* text, std::size_t& length) {
    // Lengths per character: 'A' (U+0041) adds 1, U+00E9 adds 2, U+20AC adds 3. Surrogates are the
    // only code units that would need 4 bytes, and those are refused.
    length = 0;
    for (const XMLCh* c = text; *c != 0; ++c) {
        if (isSurrogate(*c)) {
            return false;
        }
        length += *c < 0x80 ? 1 : *c < 0x800 ? 2 : 3;
    }
    return true;
}

std::string transcodedByLibrary(const XMLCh* text) {
    try {
        TranscodeToStr utf8(text, "UTF-8");
        return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    } catch (const XMLException&) {
        throw altova::StringParseException("Text cannot be written as UTF-8.");
    }
}

} // namespace

std::string toUtf8(const XMLCh* text) {
    if (text == nullptr || *text == 0) {
        return std::string();
    }
    // Every read of the document comes through here, and the library looks its transcoder up
    // by name on each call: text of the first plane, nearly all there is, is written here.
    // Surrogates, paired or not, stay with the library, which decides what becomes of them.
    std::size_t length;
    // The hand-written path is used only when the text has no surrogate; any other text goes to
    // the library's transcoder.
    if (!utf8Length(text, length)) {
        return transcodedByLibrary(text);
    }
    // The string is sized in advance, so the loop below fills exactly `length` bytes.
    std::string out(length, '\0');
    char* o = &out[0];
    for (const XMLCh* c = text; *c != 0; ++c) {
        // For U+20AC: v >> 12 is 2, giving 0xE2; (v >> 6) & 0x3F is 0x02, giving 0x82; v & 0x3F is
        // 0x2C, giving 0xAC.
        const unsigned v = *c;
        if (v < 0x80) {
            *o++ = static_cast<char>(v);
        } else if (v < 0x800) {
            *o++ = static_cast<char>(0xC0 | (v >> 6));
            *o++ = static_cast<char>(0x80 | (v & 0x3F));
        } else {
            *o++ = static_cast<char>(0xE0 | (v >> 12));
            *o++ = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (v & 0x3F));
        }
    }
    return out;
}

XmlString fromUtf8(const std::string& text) {
    // Empty input returns at once, without calling the transcoder.
    if (text.empty()) {
        return XmlString();
    }
    try {
        TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
        // The result is built from a pointer and a length, so a NUL byte in the input stays in the
        // result, where isXmlText can refuse it.
        return XmlString(wide.str(), wide.length());
    } catch (const XMLException&) {
        throw altova::StringParseException("Text is not valid UTF-8.");
    }
}

bool isXmlText(const XmlString& text) {
    for (XMLCh c : text) {
        // For example, U+000B (vertical tab) is refused while tab, line feed and carriage return
        // pass. Surrogates are not checked here.
        bool control = c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
        if (control || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

namespace {

// Text and CDATA are appended in document order, and the walk recurses into child elements.
// Comments, processing instructions and other node kinds fall to the default case and add nothing.
void appendChildrenText(const DOMNode* parent, XmlString& out) {
    for (const DOMNode* child = parent->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        switch (child->getNodeType()) {
        case DOMNode::TEXT_NODE:
        case DOMNode::CDATA_SECTION_NODE:
            if (const XMLCh* value = child->getNodeValue()) {
                out += value;
            }
            break;
        case DOMNode::ELEMENT_NODE:
        // Entity reference nodes hold their replacement content as children, so that content is
        // counted like element content.
        case DOMNode::ENTITY_REFERENCE_NODE:
            appendChildrenText(child, out);
            break;
        default:
            break;
        }
    }
}

} // namespace

// A null node gives an empty string rather than an error.
std::string textContent(const DOMNode* node) {
    if (node == nullptr) {
        return std::string();
    }
    switch (node->getNodeType()) {
    case DOMNode::ATTRIBUTE_NODE:
    case DOMNode::TEXT_NODE:
    case DOMNode::CDATA_SECTION_NODE:
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
    case DOMNode::COMMENT_NODE:
        return toUtf8(node->getNodeValue());
    case DOMNode::ELEMENT_NODE:
    case DOMNode::ENTITY_REFERENCE_NODE:
    case DOMNode::DOCUMENT_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE: {
        XmlString text;
        appendChildrenText(node, text);
        return toUtf8(text.c_str());
    }
    // Document types, entities, notations and any other node kinds give an empty string.
    default:
        return std::string();
    }
}

} // namespace xmlbind
