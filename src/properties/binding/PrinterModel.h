// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

#include "BindingAccessors.h"

// Typed views on the elements of a printer-model document, one class per element kind, each
// over one DOM node. Members are reached through accessor functions named after the element or
// attribute they stand for.
namespace PrinterModel {

using TextAttribute = MemberAttribute<std::string>;
using BoolAttribute = MemberAttribute<bool>;
using IntAttribute = MemberAttribute<int>;
using UnsignedAttribute = MemberAttribute<unsigned int>;
using DoubleAttribute = MemberAttribute<double>;

// An element whose content is one simple value (a `value` or an `option`).
class CsimpleContentType : public TypeBase {
public:
    using TypeBase::TypeBase;
    // The text content, unchanged (whitespace, CDATA and entity text included).
    std::string text() const;
    // The implicit conversion lets a value or option stand where a std::string is expected. It
    // goes through text(), so on a view over no node it throws altova::InvalidOperationException.
    operator std::string() const { return text(); }
};

// Adds the attributes of a `value` element to the simple content. All five are read as text, so
// min, max and default_value are not converted to numbers here.
class CvalueType : public CsimpleContentType {
public:
    using CsimpleContentType::CsimpleContentType;
    // Each accessor passes GetNode(), which may be null, together with the attribute name. What
    // happens for an absent node or attribute is left to MemberAttribute.
    TextAttribute type() const { return {GetNode(), "type"}; }
    TextAttribute device_code() const { return {GetNode(), "device_code"}; }
    TextAttribute min() const { return {GetNode(), "min"}; }
    TextAttribute max() const { return {GetNode(), "max"}; }
    TextAttribute default_value() const { return {GetNode(), "default_value"}; }
    // Replaces the whole content of the element by one text node holding `text`. Text that is
    // not UTF-8 or holds a character XML cannot carry fails with altova::StringParseException
    // and leaves the element as it was.
    void setText(const std::string& text);
};

// A `prop` element: its name, two flags read as bool, and its `value` child.
class CpropType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute name() const { return {GetNode(), "name"}; }
    BoolAttribute enabled() const { return {GetNode(), "enabled"}; }
    BoolAttribute page_property() const { return {GetNode(), "page_property"}; }
    // The template argument decides the view class through which the `value` children are read.
    MemberElement<CvalueType> value() const { return {GetNode(), "value"}; }
};

// A `category` element: a name and the `prop` children grouped under it.
class CcategoryType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute name() const { return {GetNode(), "name"}; }
    MemberElement<CpropType> prop() const { return {GetNode(), "prop"}; }
};

// The `properties` element holds only `category` children.
class CpropertiesType : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<CcategoryType> category() const { return {GetNode(), "category"}; }
};

using CoptionType = CsimpleContentType;

// A `panel` element: three text attributes, a numeric length, and `option` children read as plain
// simple content.
class CpanelType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute color() const { return {GetNode(), "color"}; }
    TextAttribute composition() const { return {GetNode(), "composition"}; }
    TextAttribute device_id() const { return {GetNode(), "device_id"}; }
    // Here length is read as a double, while the length of page_area is read as unsigned int. The
    // same attribute name converts differently depending on the class it belongs to.
    DoubleAttribute length() const { return {GetNode(), "length"}; }
    MemberElement<CoptionType> option() const { return {GetNode(), "option"}; }
};

// A `ribbon` element: identifying text attributes and its `panel` children.
class CribbonType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute name() const { return {GetNode(), "name"}; }
    TextAttribute device_id() const { return {GetNode(), "device_id"}; }
    TextAttribute part_number() const { return {GetNode(), "part_number"}; }
    TextAttribute oem_part_number() const { return {GetNode(), "oem_part_number"}; }
    TextAttribute grade() const { return {GetNode(), "grade"}; }
    MemberElement<CpanelType> panel() const { return {GetNode(), "panel"}; }
};

// A container that holds only `ribbon` children.
class Cribbon_typesType : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<CribbonType> ribbon() const { return {GetNode(), "ribbon"}; }
};

// A `laminate` element carries the same identifying attributes as a ribbon, but has no grade and
// no panels.
class ClaminateType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute name() const { return {GetNode(), "name"}; }
    TextAttribute device_id() const { return {GetNode(), "device_id"}; }
    TextAttribute part_number() const { return {GetNode(), "part_number"}; }
    TextAttribute oem_part_number() const { return {GetNode(), "oem_part_number"}; }
};

// A container that holds only `laminate` children.
class Claminate_typesType : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<ClaminateType> laminate() const { return {GetNode(), "laminate"}; }
};

// The page dimensions are both read as unsigned int.
class Cpage_areaType : public TypeBase {
public:
    using TypeBase::TypeBase;
    UnsignedAttribute length() const { return {GetNode(), "length"}; }
    UnsignedAttribute width() const { return {GetNode(), "width"}; }
};

// The four edges of the printable region, each read as unsigned int.
class Cimageable_areaType : public TypeBase {
public:
    using TypeBase::TypeBase;
    UnsignedAttribute left() const { return {GetNode(), "left"}; }
    UnsignedAttribute top() const { return {GetNode(), "top"}; }
    UnsignedAttribute right() const { return {GetNode(), "right"}; }
    UnsignedAttribute bottom() const { return {GetNode(), "bottom"}; }
};

// A `card_size` element: a size name and two child elements describing its areas.
class Ccard_sizeType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute size() const { return {GetNode(), "size"}; }
    MemberElement<Cpage_areaType> page_area() const { return {GetNode(), "page_area"}; }
    MemberElement<Cimageable_areaType> imageable_area() const {
        return {GetNode(), "imageable_area"};
    }
};

// A container that holds only `card_size` children.
class Ccard_typesType : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<Ccard_sizeType> card_size() const { return {GetNode(), "card_size"}; }
};

// Groups the three media container kinds under one `media` element.
class CmediaType : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<Cribbon_typesType> ribbon_types() const { return {GetNode(), "ribbon_types"}; }
    MemberElement<Claminate_typesType> laminate_types() const {
        return {GetNode(), "laminate_types"};
    }
    MemberElement<Ccard_typesType> card_types() const { return {GetNode(), "card_types"}; }
};

// One set of colour coefficients (`principal`, `gamma` or `gray`); read as 32-bit integers.
class CcoefficientSetType : public TypeBase {
public:
    using TypeBase::TypeBase;
    // The four colour channels, each read through IntAttribute.
    IntAttribute yellow() const { return {GetNode(), "yellow"}; }
    IntAttribute magenta() const { return {GetNode(), "magenta"}; }
    IntAttribute cyan() const { return {GetNode(), "cyan"}; }
    IntAttribute black() const { return {GetNode(), "black"}; }
};
using CprincipalType = CcoefficientSetType;
using CgammaType = CcoefficientSetType;
using CgrayType = CcoefficientSetType;

// The ribbonType is text. The three child sets share one view class and differ only in the element
// name they are looked up by.
class CcoefficientType : public TypeBase {
public:
    using TypeBase::TypeBase;
    // This name is camel-cased and is matched exactly as written.
    TextAttribute ribbonType() const { return {GetNode(), "ribbonType"}; }
    MemberElement<CprincipalType> principal() const { return {GetNode(), "principal"}; }
    MemberElement<CgammaType> gamma() const { return {GetNode(), "gamma"}; }
    MemberElement<CgrayType> gray() const { return {GetNode(), "gray"}; }
};

// An element whose text is xs:hexBinary.
class ChexBinaryType : public TypeBase {
public:
    using TypeBase::TypeBase;
    // Converts the element's text to bytes as hexBinary. readableNode makes a view over no node
    // throw before any conversion starts.
    std::vector<unsigned char> bytes() const {
        return castAs<std::vector<unsigned char>>(readableNode());
    }
};

// An `algebraic` element: its coefficient sets and a hexBinary curve table.
class CalgebraicType : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<CcoefficientType> coefficient() const { return {GetNode(), "coefficient"}; }
    // The curveTable children are read through ChexBinaryType, so their content is taken as bytes,
    // not text.
    MemberElement<ChexBinaryType> curveTable() const { return {GetNode(), "curveTable"}; }
};

// A `color` element, which holds only `algebraic` children.
class CcolorType2 : public TypeBase {
public:
    using TypeBase::TypeBase;
    MemberElement<CalgebraicType> algebraic() const { return {GetNode(), "algebraic"}; }
};

// A `model` element: a name plus its properties, media and colour sections.
class CmodelType : public TypeBase {
public:
    using TypeBase::TypeBase;
    TextAttribute name() const { return {GetNode(), "name"}; }
    MemberElement<CpropertiesType> properties() const { return {GetNode(), "properties"}; }
    MemberElement<CmediaType> media() const { return {GetNode(), "media"}; }
    MemberElement<CcolorType2> color() const { return {GetNode(), "color"}; }
};

// The `printer` root element, reached from CPrinterModel::printer().
class CprinterType : public TypeBase {
public:
    using TypeBase::TypeBase;
    // schemaVersion is read as a double, not as text.
    DoubleAttribute schemaVersion() const { return {GetNode(), "schemaVersion"}; }
    MemberElement<CmodelType> model() const { return {GetNode(), "model"}; }
};

} // namespace PrinterModel
