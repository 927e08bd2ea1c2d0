// SPDX-License-Identifier: Apache-2.0
#include "ParsedDocumentCache.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <list>

#include "binding/XmlDocumentIO.h"

using namespace xercesc;

namespace {

// Documents kept parsed while no reader holds them: the document text of the current job, and
// one more for the moment a setting changes it.
constexpr size_t kKeptIdle = 2;

struct Entry {
    std::string text;
    DOMDocument* document;
    int users;
};

// Each parsed document holds its own use of the XML library, so it may outlive every reader.
class Cache {
public:
    ~Cache() {
        for (Entry& entry : mEntries) {
            destroy(entry);
        }
    }

    DOMDocument* acquire(const std::string& xml) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if (it->text == xml) {
                ++it->users;
                mEntries.splice(mEntries.begin(), mEntries, it);
                return mEntries.front().document;
            }
        }
        XMLPlatformUtils::Initialize(XMLUni::fgXercescDefaultLocale);
        DOMDocument* document = nullptr;
        try {
            document = xmlbind::loadXml(xml);
        } catch (...) {
            XMLPlatformUtils::Terminate();
            throw;
        }
        mEntries.push_front(Entry{xml, document, 1});
        trimIdle();
        return document;
    }

    void release(DOMDocument* document) {
        for (Entry& entry : mEntries) {
            if (entry.document == document) {
                --entry.users;
                break;
            }
        }
        trimIdle();
    }

private:
    static void destroy(Entry& entry) {
        entry.document->release();
        entry.document = nullptr;
        XMLPlatformUtils::Terminate();
    }

    // Drops the least recently used idle documents beyond the few kept.
    void trimIdle() {
        size_t idle = 0;
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            if (it->users == 0 && ++idle > kKeptIdle) {
                destroy(*it);
                it = mEntries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::list<Entry> mEntries;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

namespace ParsedDocumentCache {

DOMDocument* acquire(const std::string& xml) {
    return cache().acquire(xml);
}

void release(DOMDocument* document) {
    cache().release(document);
}

} // namespace ParsedDocumentCache
