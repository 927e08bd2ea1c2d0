// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

#include "BindingExceptions.h"
#include "BindingNodes.h"
#include "XmlText.h"
#include "XmlValueConversions.h"

// Typed access to the children and attributes of one element view. Accessors are made on demand
// by the element classes and hold the owner's node, never the owner itself.
namespace PrinterModel {

// A node's text converted to V by the XML Schema rules.
template <class V> V castAs(const xercesc::DOMNode* node);
template <> inline std::string castAs<std::string>(const xercesc::DOMNode* node) {
    return xmlbind::textContent(node);
}
template <> inline bool castAs<bool>(const xercesc::DOMNode* node) {
    return xmlbind::toBool(xmlbind::textContent(node));
}
template <> inline int castAs<int>(const xercesc::DOMNode* node) {
    return xmlbind::toInt(xmlbind::textContent(node));
}
template <> inline unsigned int castAs<unsigned int>(const xercesc::DOMNode* node) {
    return xmlbind::toUnsigned(xmlbind::textContent(node));
}
template <> inline double castAs<double>(const xercesc::DOMNode* node) {
    return xmlbind::toDouble(xmlbind::textContent(node));
}
template <>
inline std::vector<unsigned char> castAs<std::vector<unsigned char>>(const xercesc::DOMNode* node) {
    return xmlbind::toBytes(xmlbind::textContent(node));
}

// Walks the matching children of one parent in document order. The walk's position is the
// current node itself, so once past the last match the iterator is false and its current
// object is over no node (reading through it fails cleanly).
template <class T> class Iterator {
public:
    Iterator() : mName("") {}
    Iterator(xercesc::DOMNode* first, const char* name) : mCurrent(first), mName(name) {}

    explicit operator bool() const { return mCurrent.GetNode() != nullptr; }
    T* operator->() { return &mCurrent; }
    const T* operator->() const { return &mCurrent; }
    T& operator*() { return mCurrent; }
    const T& operator*() const { return mCurrent; }

    // Moves to the next match; false at the end.
    bool operator++() {
        mCurrent = T(nextSiblingElement(mCurrent.GetNode(), mName));
        return static_cast<bool>(*this);
    }

private:
    T mCurrent;
    const char* mName;
};

// A child-element member: the children of the owner named `name`.
template <class T> class MemberElement {
public:
    MemberElement(xercesc::DOMNode* owner, const char* name) : mOwner(owner), mName(name) {}

    // The first match, or an object over no node.
    T first() const { return T(firstChildElement(mOwner, mName)); }
    Iterator<T> all() const { return Iterator<T>(firstChildElement(mOwner, mName), mName); }

private:
    xercesc::DOMNode* mOwner;
    const char* mName;
};

// An attribute member of value type V.
template <class V> class MemberAttribute {
public:
    MemberAttribute(xercesc::DOMNode* owner, const char* name) : mOwner(owner), mName(name) {}

    bool exists() const { return findAttribute(owner(), mName) != nullptr; }

    V value() const {
        xercesc::DOMNode* attribute = findAttribute(owner(), mName);
        if (attribute == nullptr) {
            throw altova::InvalidOperationException("Cannot read value of non-existent attribute.");
        }
        return castAs<V>(attribute);
    }
    operator V() const { return value(); }

private:
    xercesc::DOMNode* owner() const {
        if (mOwner == nullptr) {
            throw altova::InvalidOperationException("Cannot read through an object over no node.");
        }
        return mOwner;
    }

    xercesc::DOMNode* mOwner;
    const char* mName;
};

} // namespace PrinterModel
