// SPDX-License-Identifier: Apache-2.0
#include "binding/PrinterModelDocument.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include <xercesc/dom/DOMNode.hpp>

#include "RdfException.h"
#include "XercesScope.h"
#include "binding/BindingExceptions.h"

using namespace PrinterModel;

namespace {

// Each part of this document feeds a test: padded and absent attributes, text split by a comment,
// a processing instruction and CDATA, numbers outside their type's range or unparsable, a hex
// curve table, and a second model with no children.
const char* const kSmallModel = R"(<?xml version="1.0"?>
<printer schemaVersion="1.0">
  <model name="Alpha">
    <properties>
      <category name="Hidden">
        <prop name="ResolutionX" enabled=" 1 " page_property="0">
          <value type="xs_unsignedInt" device_code="RX">300</value>
        </prop>
        <prop name="Spaced"><value type="xs_string"> 5 </value></prop>
        <prop name="Split"><value>ab<!-- note -->cd<?pi x?><![CDATA[<e>]]></value></prop>
      </category>
    </properties>
    <media>
      <card_types>
        <card_size size="CR80">
          <page_area length="85.6" width="-1"/>
          <imageable_area left="0" top="4294967296" right="x" bottom=""/>
        </card_size>
      </card_types>
    </media>
    <color>
      <algebraic>
        <curveTable>00 ff 10</curveTable>
        <coefficient ribbonType="Default">
          <gamma yellow="70000" magenta="-20" cyan="0" black="1"/>
        </coefficient>
      </algebraic>
    </color>
  </model>
  <model name="Beta"/>
</printer>
)";

// Each test gets a freshly parsed copy of the sample, so writes made by one test never reach the
// next.
class Binding : public ::testing::Test {
protected:
    void SetUp() override { doc = CPrinterModel::LoadFromString(kSmallModel); }
    // The document is released explicitly here, before the members are destroyed.
    void TearDown() override { doc.DestroyDocument(); }

    // Views are rebuilt from the document root on every call, so they reflect the document's
    // current content, including earlier writes in the same test.
    CmodelType alpha() const { return doc.printer().first().model().first(); }
    CpropType prop(unsigned n) const {
        CcategoryType category = alpha().properties().first().category().first();
        // GetElementNth counts only prop elements, so 0, 1 and 2 select ResolutionX, Spaced and
        // Split.
        return CpropType(category.GetElementNth("prop", n));
    }

    // Declared before the document, so it is constructed first and destroyed last, around every
    // use of the parsed document.
    XercesScope xerces;
    CPrinterModel doc;
};

} // namespace

TEST_F(Binding, ReadsAttributesAndTextAsTyped) {
    CpropType resolution = prop(0);
    EXPECT_EQ(resolution.name().value(), "ResolutionX");
    // The enabled attribute holds " 1 " with spaces around it and still reads as true, while "0"
    // reads as false.
    EXPECT_TRUE(resolution.enabled().value());
    EXPECT_FALSE(resolution.page_property().value());
    CvalueType value = resolution.value().first();
    EXPECT_EQ(value.text(), "300");
    EXPECT_EQ(std::string(value.type()), "xs_unsignedInt");
    EXPECT_TRUE(value.device_code().exists());
    EXPECT_FALSE(value.min().exists());
    // Element text is not trimmed: the Spaced value keeps both of its spaces.
    EXPECT_EQ(prop(1).value().first().text(), " 5 ");
    // Comments and processing instructions drop out, CDATA counts as text.
    EXPECT_EQ(prop(2).value().first().text(), "abcd<e>");
}

// The Spaced prop has no enabled attribute, so reading its value throws.
TEST_F(Binding, AbsentAttributeFailsWithItsOwnMessage) {
    try {
        prop(1).enabled().value();
        FAIL();
    } catch (const altova::InvalidOperationException& e) {
        EXPECT_EQ(e.message(), "Cannot read value of non-existent attribute.");
        // what() gives only a fixed type string while message() carries the detail, and
        // RdfException maps this exception to the general error code.
        EXPECT_STREQ(e.what(), "altova::Exception");
        EXPECT_EQ(RdfException::getErrorCode(e), ERROR_GENERAL.code);
    }
}

TEST_F(Binding, NumericAttributesFollowTheirTypes) {
    Ccard_sizeType size = alpha().media().first().card_types().first().card_size().first();
    // "85.6" reads as 85 for this attribute; the fraction is dropped.
    EXPECT_EQ(size.page_area().first().length().value(), 85u);
    // A negative width does not fit the attribute's unsigned type and is reported as out of range.
    EXPECT_THROW(size.page_area().first().width().value(), altova::OutOfRangeException);
    Cimageable_areaType area = size.imageable_area().first();
    EXPECT_EQ(area.left().value(), 0u);
    // 4294967296 is 2^32, one past the largest 32-bit unsigned value, so it is out of range; "x"
    // and the empty string are parse errors instead.
    EXPECT_THROW(area.top().value(), altova::OutOfRangeException);
    EXPECT_THROW(area.right().value(), altova::StringParseException);
    EXPECT_THROW(area.bottom().value(), altova::StringParseException);

    CalgebraicType algebraic = alpha().color().first().algebraic().first();
    // The curve table's space-separated hex pairs decode to the bytes 0, 255 and 16.
    EXPECT_EQ(algebraic.curveTable().first().bytes(),
              (std::vector<unsigned char>{0x00, 0xFF, 0x10}));
    CgammaType gamma = algebraic.coefficient().first().gamma().first();
    // 70000 reads back intact, so yellow holds more than 16 bits, and magenta keeps its sign.
    EXPECT_EQ(gamma.yellow().value(), 70000);
    EXPECT_EQ(gamma.magenta().value(), -20);
}

// Beta is an empty element, so each child lookup below it gives a view over no node instead of
// throwing.
TEST_F(Binding, MissingElementsGiveNoNodeAndEmptyWalks) {
    CmodelType beta(doc.printer().first().GetElementNth("model", 1));
    ASSERT_NE(beta.GetNode(), nullptr);
    EXPECT_EQ(beta.media().first().GetNode(), nullptr);
    EXPECT_FALSE(beta.properties().first().category().all());
    // The sample holds two models, so index 2 is past the end.
    EXPECT_EQ(doc.printer().first().GetElementNth("model", 2), nullptr);
    // Navigation through a view over no node stays on no node.
    EXPECT_EQ(beta.media().first().card_types().first().GetNode(), nullptr);
}

// A default-constructed view or document holds no node; unlike navigation, each read, write or
// save through it throws.
TEST_F(Binding, ReadingThroughNoNodeThrows) {
    CmodelType none;
    // exists() itself throws on a view with no node, so an existence check cannot guard such a
    // view.
    EXPECT_THROW(none.name().exists(), altova::InvalidOperationException);
    EXPECT_THROW(none.name().value(), altova::InvalidOperationException);
    EXPECT_THROW(CvalueType().text(), altova::InvalidOperationException);
    EXPECT_THROW(CvalueType().setText("1"), altova::InvalidOperationException);
    EXPECT_THROW(ChexBinaryType().bytes(), altova::InvalidOperationException);
    EXPECT_THROW(CPrinterModel().SaveToString(true), altova::InvalidOperationException);
}

// The iterator converts to true while it sits on a model and to false once it has passed the last
// one.
TEST_F(Binding, IterationEndsByPosition) {
    Iterator<CmodelType> it = doc.printer().first().model().all();
    ASSERT_TRUE(it);
    EXPECT_EQ(it->name().value(), "Alpha");
    EXPECT_TRUE(++it);
    EXPECT_EQ(it->name().value(), "Beta");
    EXPECT_FALSE(++it);
    EXPECT_FALSE(it);
    EXPECT_FALSE(++it); // stays at the end, never repeats the last model
    // At the end the iterator refers to no node, so reading through it throws.
    EXPECT_THROW(it->name().value(), altova::InvalidOperationException);
}

// The x:model, Model and default-namespaced model elements do not match "model", and the comment,
// text and processing instruction between children are skipped, so First and Second are the only
// matches.
TEST_F(Binding, ChildMatchingIsExactAndNamespaceAware) {
    const char* xml = R"(<printer xmlns:x="urn:x">
      <x:model name="InNamespace"/><Model name="Capital"/><!-- c --> text
      <model name="First"/><?pi?><model name="Second"/>
      <model xmlns="urn:default" name="Defaulted"/></printer>)";
    CPrinterModel other = CPrinterModel::LoadFromString(xml);
    CprinterType printer = other.printer().first();
    EXPECT_EQ(CmodelType(printer.GetElementNth("model", 0)).name().value(), "First");
    EXPECT_EQ(CmodelType(printer.GetElementNth("model", 1)).name().value(), "Second");
    EXPECT_EQ(printer.GetElementNth("model", 2), nullptr);
    // This extra document is released by hand, because TearDown releases only the fixture's own.
    other.DestroyDocument();
}

TEST_F(Binding, WritingAValueReplacesItsContent) {
    CvalueType value = prop(2).value().first();
    // Writing replaces all of Split's mixed content; even an empty string leaves exactly one text
    // node rather than none.
    value.setText("");
    xercesc::DOMNode* element = value.GetNode();
    ASSERT_NE(element->getFirstChild(), nullptr);
    EXPECT_EQ(element->getFirstChild(), element->getLastChild());
    EXPECT_EQ(element->getFirstChild()->getNodeType(), xercesc::DOMNode::TEXT_NODE);
    EXPECT_EQ(value.text(), "");
    value.setText("12");
    EXPECT_EQ(value.text(), "12");
    // Writing text adds no type attribute to the value element.
    EXPECT_EQ(value.type().exists(), false);
}

TEST_F(Binding, SavedTextLoadsAgainWithTheSameValues) {
    prop(0).value().first().setText("600 \xC3\xA9"); // e acute, as UTF-8
    std::string saved = doc.SaveToString(true);
    // The saved text declares UTF-8, and the written characters appear in it as the same UTF-8
    // bytes.
    EXPECT_NE(saved.find("encoding=\"UTF-8\""), std::string::npos);
    EXPECT_NE(saved.find("600 \xC3\xA9"), std::string::npos);
    CPrinterModel again = CPrinterModel::LoadFromString(saved);
    CpropType reloaded(again.printer()
                           .first()
                           .model()
                           .first()
                           .properties()
                           .first()
                           .category()
                           .first()
                           .GetElementNth("prop", 0));
    EXPECT_EQ(reloaded.value().first().text(), "600 \xC3\xA9");
    // The device_code attribute survives the save and reload unchanged.
    EXPECT_EQ(reloaded.value().first().device_code().value(), "RX");
    // Surrounding spaces in element text also survive saving and loading.
    EXPECT_EQ(CpropType(again.printer()
                            .first()
                            .model()
                            .first()
                            .properties()
                            .first()
                            .category()
                            .first()
                            .GetElementNth("prop", 1))
                  .value()
                  .first()
                  .text(),
              " 5 ");
    again.DestroyDocument();
}

TEST_F(Binding, CreatedDocumentHasNoRoot) {
    // CreateDocument gives a document node with no root element, so the printer view is over no
    // node.
    CPrinterModel created = CPrinterModel::CreateDocument();
    ASSERT_NE(created.GetDocumentNode(), nullptr);
    EXPECT_EQ(created.printer().first().GetNode(), nullptr);
    created.DestroyDocument();
    // Destroying clears the document node, so the second call below has nothing left to release.
    EXPECT_EQ(created.GetDocumentNode(), nullptr);
    created.DestroyDocument(); // a second release touches nothing
}

namespace {

// Returns the load failure's message, or "loaded" when the text parses; exceptions of any other
// type are not caught and fail the calling test.
std::string loadFailure(const std::string& xml) {
    try {
        CPrinterModel loaded = CPrinterModel::LoadFromString(xml);
        loaded.DestroyDocument();
    } catch (const altova::DataSourceUnavailableException& e) {
        return e.message();
    }
    return "loaded";
}

} // namespace

TEST_F(Binding, BrokenTextFailsAsSaxError) {
    // The text ends inside an attribute name, so parsing stops with an error whose message carries
    // the SAX prefix.
    std::string message = loadFailure("<?xml version=\"1.0\"?>\n<printer schemaVers");
    // rfind with start position 0 can only match at position 0, so comparing its result with 0 is
    // a prefix test.
    EXPECT_EQ(message.rfind("Xerces SAX error while loading: ", 0), 0u) << message;
}

TEST_F(Binding, InternalEntitiesStillExpand) {
    // An entity declared in the document's internal subset is still substituted into attribute
    // values: &res; followed by dpi reads as "300dpi".
    CPrinterModel loaded = CPrinterModel::LoadFromString(
        "<!DOCTYPE printer [<!ENTITY res \"300\">]><printer><model name=\"&res;dpi\"/></printer>");
    EXPECT_EQ(loaded.printer().first().model().first().name().value(), "300dpi");
    loaded.DestroyDocument();
}

namespace {

// The text of the document's first prop value, or "refused: " and the load failure.
std::string firstValueOrRefusal(const std::string& xml) {
    // Default-constructed outside the try so the loaded document is still in scope after it.
    CPrinterModel loaded;
    try {
        loaded = CPrinterModel::LoadFromString(xml);
    } catch (const altova::DataSourceUnavailableException& e) {
        return "refused: " + e.message();
    }
    CcategoryType category =
        loaded.printer().first().model().first().properties().first().category().first();
    std::string text = CpropType(category.GetElementNth("prop", 0)).value().first().text();
    loaded.DestroyDocument();
    return text;
}

std::string writeTempFile(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is returned.
    std::ofstream(path) << text;
    return path;
}

} // namespace

// Each document is well-formed and would read the file's SECRET into its value if the entity were
// fetched; the load fails with the refusal instead.
TEST_F(Binding, ExternalEntitiesAreNeverFetched) {
    const std::string text = writeTempFile("binding_secret.txt", "SECRET");
    const std::string declarations = writeTempFile("binding_secret.dtd", "<!ENTITY s \"SECRET\">");
    const std::string body = "<printer><model name=\"m\"><properties><category name=\"c\">"
                             "<prop name=\"p\"><value>&s;</value></prop>"
                             "</category></properties></model></printer>";
    // The same document with the entity declared in place reads the text.
    EXPECT_EQ(firstValueOrRefusal("<!DOCTYPE printer [<!ENTITY s \"SECRET\">]>" + body), "SECRET");
    // The three documents reach a file through a general entity, a parameter entity and an
    // external DTD subset respectively.
    const std::string cases[] = {
        // An external general entity in element content.
        "<!DOCTYPE printer [<!ENTITY s SYSTEM \"file://" + text + "\">]>" + body,
        // An external parameter entity that declares the general one.
        "<!DOCTYPE printer [<!ENTITY % p SYSTEM \"file://" + declarations + "\"> %p;]>" + body,
        // An external DTD subset that declares it.
        "<!DOCTYPE printer SYSTEM \"file://" + declarations + "\">" + body,
    };
    for (const std::string& xml : cases) {
        const std::string result = firstValueOrRefusal(xml);
        // Each load must fail with the refusal, and the message names the refused file URL.
        EXPECT_EQ(result.rfind("refused: Xerces SAX error while loading: External entity refused: "
                               "file://",
                               0),
                  0u)
            << result << "\n"
            << xml;
        // The file's contents appear neither in a value nor in the failure message.
        EXPECT_EQ(result.find("SECRET"), std::string::npos);
    }
    // The temporary files are removed once every case has run.
    std::remove(text.c_str());
    std::remove(declarations.c_str());
}

// Entity a is 10 characters and each of b through h repeats the previous one 10 times, so &h;
// would expand to 10^8 characters; the load must fail with a SAX error instead.
TEST_F(Binding, EntityExpansionIsLimited) {
    std::string xml = "<!DOCTYPE printer [<!ENTITY a \"aaaaaaaaaa\">";
    std::string previous = "a";
    for (char level = 'b'; level <= 'h'; ++level) {
        xml += std::string("<!ENTITY ") + level + " \"";
        for (int i = 0; i < 10; ++i) {
            xml += "&" + previous + ";";
        }
        xml += "\">";
        previous = std::string(1, level);
    }
    xml += "]><printer><model name=\"&h;\"/></printer>";
    // The failure comes from the loader, not from the attribute read, so the model is never
    // reached.
    std::string message = loadFailure(xml);
    EXPECT_EQ(message.rfind("Xerces SAX error while loading: ", 0), 0u) << message;
}

TEST_F(Binding, TextTheDocumentCannotHoldIsRefusedAndChangesNothing) {
    // Bytes that are not UTF-8, and characters that XML 1.0 text cannot carry (a control
    // character, U+FFFE, NUL): the write fails in the binding's own family and the value keeps
    // its text, so the document still saves.
    const std::string refused[] = {"M\xFCller", "\xED\xA0\x80",
                                   "a\x01"
                                   "b",
                                   "\xEF\xBF\xBE", std::string("a\0b", 3)};
    CvalueType value = prop(0).value().first();
    for (const std::string& text : refused) {
        // Each refused text throws a parse exception and the value keeps its earlier text "300",
        // so no partial write is left behind.
        EXPECT_THROW(value.setText(text), altova::StringParseException) << text;
        EXPECT_EQ(value.text(), "300") << text;
    }
    // The document still saves after all the refused writes.
    EXPECT_NO_THROW(doc.SaveToString(true));
    // Tab, line ends and characters beyond the 16-bit range are text like any other.
    const std::string kept = "a\tb\r\n\xF0\x9F\x98\x80";
    // The same value accepts this text and returns it byte for byte.
    value.setText(kept);
    EXPECT_EQ(value.text(), kept);
}
