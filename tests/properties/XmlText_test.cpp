// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>
#include <vector>

#include "XercesScope.h"
#include "binding/BindingExceptions.h"
#include "binding/XmlText.h"

namespace {

using xmlbind::XmlString;

// What the XML library's own UTF-8 transcoder makes of the text, or "threw".
std::string libraryUtf8(const XmlString& text) {
    try {
        xercesc::TranscodeToStr utf8(text.c_str(), "UTF-8");
        return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
    } catch (const xercesc::XMLException&) {
        return "threw";
    }
}

std::string ourUtf8(const XmlString& text) {
    try {
        return xmlbind::toUtf8(text.c_str());
    } catch (const altova::StringParseException&) {
        return "threw";
    }
}

} // namespace

TEST(XmlText, EveryCharacterOfTheFirstPlaneIsWrittenAsTheLibraryWritesIt) {
    XercesScope xerces;
    // One character at a time, and all of them in one text, so lengths add up across widths.
    XmlString all;
    for (unsigned c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const XmlString one(1, static_cast<XMLCh>(c));
        ASSERT_EQ(libraryUtf8(one), ourUtf8(one)) << std::hex << c;
        all += one;
    }
    EXPECT_EQ(libraryUtf8(all), ourUtf8(all));
}

TEST(XmlText, SurrogatesAndEmptyTextGiveWhatTheLibraryGives) {
    XercesScope xerces;
    const std::vector<XmlString> texts = {
        {u'a', 0xD83D, 0xDE00, u'b'}, // a pair: one character beyond the first plane
        {0xD83D, 0xDE00},
        {u'a', 0xD83D},       // a leading half at the end
        {0xD83D, u'a'},       // a leading half before a plain character
        {u'a', 0xDE00, u'b'}, // a trailing half alone
        {0xE9, 0xD83D, 0xDE00, 0x20AC},
    };
    for (const XmlString& text : texts) {
        EXPECT_EQ(libraryUtf8(text), ourUtf8(text)) << text.size();
    }
    EXPECT_EQ("", xmlbind::toUtf8(nullptr));
    EXPECT_EQ("", xmlbind::toUtf8(u""));
}
