#include "CompareNoCase.h"

#include <boost/algorithm/string/predicate.hpp>
#include <locale>

bool compareNoCase(const std::string& a, const std::string& b) {
    // The classic locale keeps the result independent of the process locale.
    return boost::algorithm::iequals(a, b, std::locale::classic());
}
