// SPDX-License-Identifier: Apache-2.0
#include "ParsedDocumentCache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ErrorDefinition.h"
#include "LaminateSupport.h"
#include "ModelFiles.h"
#include "RdfException.h"
#include "SnapshotBuilder.h"

namespace {

// Each variant number gives different text and so a separate cache entry; variant 1 gives a model
// named "M1", variant 2 one named "M2".
std::string modelText(int variant) {
    return "<printer><model name=\"M" + std::to_string(variant) + "\"/></printer>";
}

} // namespace

// The cache is keyed by document text and counts acquires against releases: equal text gives the
// very same document pointer, different text gives another one.
TEST(ParsedDocumentCache, ReadersOfOneTextShareItsDocument) {
    const std::string text = modelText(1);
    xercesc::DOMDocument* first = ParsedDocumentCache::acquire(text);
    // A separately built copy of the text still maps to the first document, so lookup compares
    // content rather than the string object.
    xercesc::DOMDocument* second = ParsedDocumentCache::acquire(std::string(text));
    EXPECT_EQ(first, second);
    xercesc::DOMDocument* other = ParsedDocumentCache::acquire(modelText(2));
    EXPECT_NE(other, first);
    // After these two releases one acquire of the first text is still outstanding.
    ParsedDocumentCache::release(second);
    ParsedDocumentCache::release(other);
    // Still held by the first reader, then kept for the next one.
    EXPECT_EQ(ParsedDocumentCache::acquire(text), first);
    // These two releases balance the original acquire and the one inside the check above; the next
    // acquire still returns the same pointer, so a document with no readers stays cached.
    ParsedDocumentCache::release(first);
    ParsedDocumentCache::release(first);
    EXPECT_EQ(ParsedDocumentCache::acquire(text), first);
    ParsedDocumentCache::release(first);
}

// Ten distinct texts are acquired and released one by one, then a malformed one; a parse failure
// must not leave the cache unable to serve later texts.
TEST(ParsedDocumentCache, ManyTextsAndFailuresLeaveItUsable) {
    for (int variant = 10; variant < 20; ++variant) {
        xercesc::DOMDocument* document = ParsedDocumentCache::acquire(modelText(variant));
        ASSERT_NE(document, nullptr);
        ParsedDocumentCache::release(document);
    }
    // The text stops inside a start tag, so parsing fails and acquire throws instead of returning
    // a document.
    EXPECT_ANY_THROW(ParsedDocumentCache::acquire("<printer><model"));
    xercesc::DOMDocument* document = ParsedDocumentCache::acquire(modelText(3));
    EXPECT_NE(document, nullptr);
    ParsedDocumentCache::release(document);
}

// The list repeats Veltrax_06, so the third pass builds the same snapshot again over a models text
// already parsed, and it must read exactly as the first pass did.
TEST(ParsedDocumentCache, MediaReadersReadTheSameThroughSharedDocuments) {
    const std::string models = sampleModelsText();
    using C = EnumCategory::Category;
    using P = EnumProperty::Property;
    for (const char* laminate : {"Veltrax_06", "HolographicFilm", "Veltrax_06"}) {
        auto props = SnapshotBuilder("Ostravine CP40", models)
                         .set(C::Lamination1, P::Type, laminate)
                         .set(C::Lamination2, P::Type, "ClearFilm")
                         .build();
        // As the expectations show, the top laminator reads the Lamination2 type and the bottom
        // one reads the Lamination1 type.
        auto top = LaminateSupport::createLaminateSupport(props, EnumLaminatorNumber::Top);
        auto bottom = LaminateSupport::createLaminateSupport(props, EnumLaminatorNumber::Bottom);
        EXPECT_EQ(top->getLamName(), "ClearFilm");
        EXPECT_EQ(bottom->getLamName(), laminate);
    }
    // A document that names no such model still fails as before.
    auto missing =
        SnapshotBuilder("No such model", models).set(C::Lamination1, P::Type, "ClearFilm").build();
    // The printer name matches no model in the text, so creation throws an RdfException carrying
    // the printer-not-found code.
    try {
        LaminateSupport::createLaminateSupport(missing, EnumLaminatorNumber::Bottom);
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_PROP_PRINTER_NOT_FOUND.code);
    }
}
