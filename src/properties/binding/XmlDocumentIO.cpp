// SPDX-License-Identifier: Apache-2.0
#include "XmlDocumentIO.h"

#include <memory>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include "BindingExceptions.h"
#include "XmlText.h"

using namespace xercesc;

namespace xmlbind {

namespace {

// The "LS" feature asks the registry for an implementation with load and save support, which
// provides createLSSerializer and createLSOutput.
const XMLCh kLs[] = {chLatin_L, chLatin_S, chNull};
// The encoding name handed to the output in saveXml.
const XMLCh kUtf8[] = {chLatin_U, chLatin_T, chLatin_F, chDash, chDigit_8, chNull};

DOMImplementation* implementation() {
    return DOMImplementationRegistry::getDOMImplementation(kLs);
}

// Refuses every external entity and external DTD subset the document asks for, so that no
// file or URL named by a document is ever opened.
class RefusingEntityResolver : public XMLEntityResolver {
public:
    // Throwing makes the whole parse fail. The SAXException is turned into
    // altova::DataSourceUnavailableException by loadXml. The system id goes into the message, or
    // nothing when there is none.
    InputSource* resolveEntity(XMLResourceIdentifier* resource) override {
        throw SAXException((XmlString(u"External entity refused: ") +
                            (resource->getSystemId() ? resource->getSystemId() : u""))
                               .c_str());
    }
};

// These deleters release the serializer and the output on every exit from saveXml, including a
// throw during write.
struct SerializerRelease {
    void operator()(DOMLSSerializer* s) const { s->release(); }
};
struct OutputRelease {
    void operator()(DOMLSOutput* o) const { o->release(); }
};

} // namespace

DOMDocument* loadXml(const std::string& xml) {
    try {
        XercesDOMParser parser;
        // No DTD or schema validation is done. Namespaces are on, so nodes get a namespace URI and
        // a local name, which the element and attribute matching in the binding compare against.
        parser.setValidationScheme(XercesDOMParser::Val_Never);
        parser.setDoNamespaces(true);
        parser.setDoSchema(false);
        // The external subset is asked for like any external entity, so the resolver refuses
        // it and a document that declares one fails instead of loading half-defined.
        parser.setLoadExternalDTD(true);
        // Stops the parser from resolving an entity by itself, so every entity request goes
        // through the resolver set below.
        parser.setDisableDefaultEntityResolution(true);
        RefusingEntityResolver resolver;
        parser.setXMLEntityResolver(&resolver);
        SecurityManager security;
        // Once a document causes more expansions than the limit, the parse stops with an error,
        // which is caught below.
        security.setEntityExpansionLimit(kEntityExpansionLimit);
        parser.setSecurityManager(&security);
        // The default fatalError of HandlerBase throws a SAXParseException, a SAXException, which
        // is caught below.
        HandlerBase errorHandler; // fatal errors throw, errors and warnings are passed over
        parser.setErrorHandler(&errorHandler);

        // Parses straight from the string's bytes. "String" is only the system id shown in
        // messages.
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                 "String");
        parser.parse(source);
        // adoptDocument hands ownership of the tree to the caller, so the tree outlives the
        // parser, which goes out of scope here.
        return parser.adoptDocument();
    } catch (const XMLException& e) {
        throw altova::DataSourceUnavailableException("Xerces XML error while loading: " +
                                                     toUtf8(e.getMessage()));
    } catch (const SAXException& e) {
        throw altova::DataSourceUnavailableException("Xerces SAX error while loading: " +
                                                     toUtf8(e.getMessage()));
    } catch (const DOMException&) {
        throw altova::DataSourceUnavailableException("Xerces DOM error while loading");
    }
}

std::string saveXml(const DOMDocument* document, bool prettyPrint) {
    try {
        DOMImplementation* impl = implementation();
        std::unique_ptr<DOMLSSerializer, SerializerRelease> serializer(impl->createLSSerializer());
        DOMConfiguration* config = serializer->getDomConfig();
        // Pretty printing is set only when the serializer accepts it; otherwise the output is
        // written unformatted rather than failing.
        if (prettyPrint && config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true)) {
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        }
        MemBufFormatTarget target;
        std::unique_ptr<DOMLSOutput, OutputRelease> output(impl->createLSOutput());
        // The bytes go into an in-memory target, encoded as UTF-8.
        output->setByteStream(&target);
        output->setEncoding(kUtf8);
        serializer->write(document, output.get());
        // The buffer is copied into the string before the target is destroyed at the end of the
        // block.
        return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    } catch (const XMLException& e) {
        throw altova::DataTargetUnavailableException("Xerces XML error while saving: " +
                                                     toUtf8(e.getMessage()));
    } catch (const SAXException& e) {
        throw altova::DataTargetUnavailableException("Xerces SAX error while saving: " +
                                                     toUtf8(e.getMessage()));
    } catch (const DOMException&) {
        throw altova::DataTargetUnavailableException("Xerces DOM error while saving");
    }
}

// The document has no root element and no doctype. The caller releases it, as
// CPrinterModel::DestroyDocument does.
DOMDocument* createXml() {
    return implementation()->createDocument();
}

} // namespace xmlbind
