// SPDX-License-Identifier: Apache-2.0
#include "ParseXmlProperties.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "ErrorDefinition.h"
#include "ModelFiles.h"
#include "RdfException.h"
#include "StderrCapture.h"
#include "binding/BindingExceptions.h"

namespace {

using Parser = boost::shared_ptr<IParseProperties>;

// Creates a parser for the named model from a fixture file's text; any creation failure propagates
// as an exception.
Parser parserFor(const std::string& fixture, const std::string& model) {
    return IParseProperties::createPropertyParser(model, fixtureText(fixture));
}

// The failure of making a parser, as code and message, with what it wrote to stderr.
struct Failure {
    // Stays 0 when creation succeeds, so a zero code means no RdfException was thrown.
    uint32_t code = 0;
    std::string message;
    std::string log;
};

// Only RdfException is caught, so any other exception type escapes this helper. The log is read
// after the try, so it includes whatever was written before the throw.
Failure failureOf(const std::string& model, const std::string& xml) {
    Failure failure;
    StderrCapture capture;
    capture.allowErrors(); // the caller checks the log
    try {
        IParseProperties::createPropertyParser(model, xml);
    } catch (const RdfException& e) {
        failure.code = e.getErrorCode();
        failure.message = e.what();
    }
    failure.log = capture.text();
    return failure;
}

// Records "Category/Property" with its value from firstProperty until isPropertyDone. One vector
// comparison then checks order, category crossings and repeated props.
std::vector<std::pair<std::string, std::string>> walk(IParseProperties& parser) {
    std::vector<std::pair<std::string, std::string>> seen;
    for (parser.firstProperty(); !parser.isPropertyDone(); parser.nextProperty()) {
        seen.emplace_back(parser.getCategoryName() + "/" + parser.getPropertyName(),
                          parser.getValue());
    }
    return seen;
}

} // namespace

// Model names match exactly and case-sensitively: "Alpha" and "alpha" are distinct models in the
// fixture, each with its own Technology value. "ALPHA", a leading space and an empty name all fail
// with the printer-not-found error.
TEST(ParseXmlProperties, SelectsTheFirstModelOfExactlyThatName) {
    EXPECT_EQ(parserFor("model-names.xml", "Alpha")->getPrinterModelName(), "Alpha");
    Parser first = parserFor("model-names.xml", "Alpha");
    first->goToProperty("Hidden", "Technology");
    EXPECT_EQ(first->getValue(), "first");
    Parser second = parserFor("model-names.xml", "alpha");
    second->goToProperty("Hidden", "Technology");
    EXPECT_EQ(second->getValue(), "second");

    for (const char* model : {"ALPHA", " Alpha", ""}) {
        Failure failure = failureOf(model, fixtureText("model-names.xml"));
        EXPECT_EQ(failure.code, 0xE2000003u) << model;
        EXPECT_EQ(failure.message, "Printer not found in initialization string");
        EXPECT_EQ(failure.log, "") << "no log line for a missing model";
    }
}

// Truncated XML fails with the parser-initialization code and logs one CRIT line starting with the
// SAX load prefix. Requiring the first '\n' at size()-1 proves there is exactly one line, ending
// in its newline.
TEST(ParseXmlProperties, UnloadableTextLogsOnceAndFailsAsParserInit) {
    Failure failure = failureOf("Alpha", fixtureText("model-truncated.xml"));
    EXPECT_EQ(failure.code, 0xE2000004u);
    EXPECT_EQ(failure.message, "property string parser initialization error");
    EXPECT_EQ(failure.log.rfind("CRIT: Exception: Xerces SAX error while loading: ", 0), 0u)
        << failure.log;
    EXPECT_EQ(failure.log.find('\n'), failure.log.size() - 1) << "exactly one line";
}

// A document declaring an external entity fails with the same parser-init code and SAX log line,
// and the log must not contain the text "root:".
TEST(ParseXmlProperties, ExternalEntityIsRefused) {
    Failure failure = failureOf("Leaky", fixtureText("model-external-entity.xml"));
    EXPECT_EQ(failure.code, 0xE2000004u);
    EXPECT_NE(failure.log.find("CRIT: Exception: Xerces SAX error while loading: "),
              std::string::npos)
        << failure.log;
    EXPECT_EQ(failure.log.find("root:"), std::string::npos);
}

// A model element lacking its name attribute also fails as parser init, logging the attribute-read
// exception text alone.
TEST(ParseXmlProperties, ModelWithoutNameFailsAsParserInit) {
    Failure failure = failureOf("Named", fixtureText("model-nameless.xml"));
    EXPECT_EQ(failure.code, 0xE2000004u);
    EXPECT_EQ(failure.log, "CRIT: Exception: Cannot read value of non-existent attribute.\n");
}

// The walk crosses categories in document order and keeps repeated props: Hidden/ResolutionX
// appears twice, as 300 and then 600. " 5 " keeps its spaces, so values are not trimmed.
TEST(ParseXmlProperties, WalkVisitsEveryPropInDocumentOrder) {
    Parser parser = parserFor("model-props.xml", "Edge");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Hidden/PrinterModel", "from the document"},
        {"Hidden/ResolutionX", "300"},
        {"Hidden/ResolutionY", "300"},
        {"Hidden/Technology", "DirectToCard"},
        {"Hidden/LaminatorDevice", "Solvane"},
        {"ImageColor/Sharpness", " 5 "},
        {"ImageColor/Gamma", "7"},
        {"MediaSupport/Film", "from the document"},
        {"Hidden/ResolutionX", "600"},
    };
    EXPECT_EQ(walk(*parser), expected);
    parser->nextProperty(); // past the end stays at the end
    EXPECT_TRUE(parser->isPropertyDone());
    // Once done, reading the current prop throws the binding layer's InvalidOperationException
    // rather than an RdfException.
    EXPECT_THROW(parser->getPropertyName(), altova::InvalidOperationException);
}

// goToProperty compares category and prop names without case and stops at the first match, so
// "resolutionx" lands on the 300 entry, not the later 600. The name read back keeps the document's
// spelling. A missing prop throws 0xE2000001 with its name formatted into the message.
TEST(ParseXmlProperties, PositioningIgnoresCaseAndTakesTheFirstMatch) {
    Parser parser = parserFor("model-props.xml", "Edge");
    parser->goToProperty("hidden", "printermodel");
    EXPECT_EQ(parser->getPropertyName(), "PrinterModel");
    parser->goToProperty("HIDDEN", "resolutionx");
    EXPECT_EQ(parser->getValue(), "300");
    EXPECT_EQ(parser->getDeviceCode(), "RX");
    try {
        parser->goToProperty("Hidden", "NoSuchProp");
        FAIL();
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), 0xE2000001u);
        EXPECT_STREQ(e.what(), "Property 'NoSuchProp' not found");
    }
    // A category name with the prop of another category does not match.
    EXPECT_THROW(parser->goToProperty("ImageColor", "ResolutionX"), RdfException);
}

// Each case reads four attributes after positioning. Flags not marked false read true, as for
// Technology and Gamma, while ResolutionY has both flags false. Device code and type read as empty
// strings where none is given.
TEST(ParseXmlProperties, AttributesReadWithTheirDefaults) {
    struct Case {
        const char* category;
        const char* property;
        bool enabled;
        bool pageProperty;
        const char* deviceCode;
        const char* type;
    };
    const Case cases[] = {
        {"Hidden", "ResolutionX", true, true, "RX", "xs_unsignedInt"},
        {"Hidden", "ResolutionY", false, false, "", "xs_unsignedInt"},
        {"Hidden", "Technology", true, true, "", "xs_string"},
        {"ImageColor", "Gamma", true, true, "", ""},
    };
    Parser parser = parserFor("model-props.xml", "Edge");
    for (const Case& c : cases) {
        parser->goToProperty(c.category, c.property);
        EXPECT_EQ(parser->isEnabled(), c.enabled) << c.property;
        EXPECT_EQ(parser->isPageProperty(), c.pageProperty) << c.property;
        EXPECT_EQ(parser->getDeviceCode(), c.deviceCode) << c.property;
        EXPECT_EQ(parser->getPropertyType(), c.type) << c.property;
    }
}

// setValue changes the current prop in memory, and getPropertyString serializes the whole document
// with the value element carrying its device_code and type. A new parser built from that text for
// the same model sees the new value and the untouched Sharpness.
TEST(ParseXmlProperties, WrittenValueIsSavedAndReadBySecondParser) {
    Parser parser = parserFor("model-props.xml", "Edge");
    parser->goToProperty("Hidden", "Technology");
    parser->setValue("12");
    EXPECT_EQ(parser->getValue(), "12");
    std::string saved = parser->getPropertyString();
    EXPECT_NE(saved.find("<value device_code=\"\" type=\"xs_string\">12</value>"),
              std::string::npos)
        << saved;

    Parser second = IParseProperties::createPropertyParser("Edge", saved);
    second->goToProperty("hidden", "technology");
    EXPECT_EQ(second->getValue(), "12");
    EXPECT_EQ(second->getPropertyType(), "xs_string");
    EXPECT_TRUE(second->isEnabled());
    second->goToProperty("ImageColor", "Sharpness");
    EXPECT_EQ(second->getValue(), " 5 ");
}

TEST(ParseXmlProperties, MissingPartsGiveEmptyWalksAndCleanErrors) {
    // A model with no properties element, or an empty one, starts already done, and any
    // positioning throws.
    for (const char* model : {"NoProperties", "EmptyProperties"}) {
        Parser parser = parserFor("model-gaps.xml", model);
        EXPECT_TRUE(parser->isPropertyDone()) << model;
        EXPECT_THROW(parser->goToProperty("Hidden", "Technology"), RdfException);
    }
    // Empty categories contribute nothing, so the walk goes straight from Hidden/Technology to
    // ImageColor/Gamma.
    Parser categories = parserFor("model-gaps.xml", "EmptyCategories");
    std::vector<std::pair<std::string, std::string>> expected = {{"Hidden/Technology", "x"},
                                                                 {"ImageColor/Gamma", "2"}};
    EXPECT_EQ(walk(*categories), expected);

    // The first prop here has no value element. Its name, device code and type still read, but
    // getValue and setValue throw the prop-not-found error naming it, while the next prop reads
    // normally.
    Parser noValue = parserFor("model-gaps.xml", "NoValue");
    EXPECT_EQ(noValue->getPropertyName(), "Technology");
    EXPECT_EQ(noValue->getDeviceCode(), "");
    EXPECT_EQ(noValue->getPropertyType(), "");
    try {
        noValue->getValue();
        FAIL();
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), 0xE2000001u);
        EXPECT_STREQ(e.what(), "Property 'Technology' not found");
    }
    EXPECT_THROW(noValue->setValue("1"), RdfException);
    noValue->nextProperty();
    EXPECT_EQ(noValue->getValue(), "300");
}

// Parsers hold separate state: resetting one before or after creating another leaves the others'
// reads intact.
TEST(ParseXmlProperties, ReadersLiveSideBySideAndEndInAnyOrder) {
    Parser a = parserFor("model-names.xml", "Alpha");
    Parser b = parserFor("model-props.xml", "Edge");
    a.reset();
    b->goToProperty("Hidden", "ResolutionX");
    EXPECT_EQ(b->getValue(), "300");
    Parser c = parserFor("model-names.xml", "alpha");
    b.reset();
    EXPECT_EQ(c->getPrinterModelName(), "alpha");
}

// setPropertyString reloads in place and positions on the first prop of the new model. A failed
// reload throws and leaves no document behind, so model-name and prop reads throw
// InvalidOperationException and the cursor reports done.
TEST(ParseXmlProperties, SecondParseReplacesTheFirst) {
    Parser parser = parserFor("model-names.xml", "Alpha");
    parser->setPropertyString("Edge", fixtureText("model-props.xml"));
    EXPECT_EQ(parser->getPrinterModelName(), "Edge");
    EXPECT_EQ(parser->getPropertyName(), "PrinterModel");
    EXPECT_THROW(parser->setPropertyString("Edge", "<printer"), RdfException);
    EXPECT_THROW(parser->getPrinterModelName(), altova::InvalidOperationException);
    EXPECT_TRUE(parser->isPropertyDone());
    EXPECT_THROW(parser->getPropertyName(), altova::InvalidOperationException);
}
