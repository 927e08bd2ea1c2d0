// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "Exception.h"
#include "PortControlBase.h"

namespace {

// Converts the definition's code to int so it compares with getErrorCode.
int code(const ErrorDefinition& definition) {
    return static_cast<int>(definition.code);
}

// Catches by std::exception reference, so getErrorCode must tell the error from its dynamic type
// alone.
template <typename E> int codeOfThrown(E e) {
    try {
        throw e;
    } catch (const std::exception& caught) {
        return Exception::getErrorCode(caught);
    }
}

} // namespace

TEST(PortException, CarriesTheDefinitionsTextAndCode) {
    Exception e(ERROR_USB_SEND_FAILED);
    EXPECT_STREQ("Send failed", e.what());
    EXPECT_EQ(code(ERROR_USB_SEND_FAILED), e.getErrorCode());
}

// Each standard exception type maps to its own code. An Exception keeps its definition's code, and
// runtime_error or a plain exception falls to ERROR_GENERAL whatever its message.
TEST(PortException, MapsEveryStandardExceptionToItsCode) {
    EXPECT_EQ(code(ERROR_TCP_CONNECT_FAILED), codeOfThrown(Exception(ERROR_TCP_CONNECT_FAILED)));
    EXPECT_EQ(code(ERROR_BAD_ALLOC), codeOfThrown(std::bad_alloc()));
    EXPECT_EQ(code(ERROR_BAD_CAST), codeOfThrown(std::bad_cast()));
    EXPECT_EQ(code(ERROR_BAD_EXCEPTION), codeOfThrown(std::bad_exception()));
    EXPECT_EQ(code(ERROR_BAD_TYPEID), codeOfThrown(std::bad_typeid()));
    EXPECT_EQ(code(ERROR_DOMAIN), codeOfThrown(std::domain_error("d")));
    EXPECT_EQ(code(ERROR_INVALID_ARGUMENT), codeOfThrown(std::invalid_argument("i")));
    EXPECT_EQ(code(ERROR_LENGTH), codeOfThrown(std::length_error("l")));
    EXPECT_EQ(code(ERROR_OUT_OF_RANGE), codeOfThrown(std::out_of_range("o")));
    EXPECT_EQ(code(ERROR_OVERFLOW), codeOfThrown(std::overflow_error("o")));
    EXPECT_EQ(code(ERROR_RANGE), codeOfThrown(std::range_error("r")));
    EXPECT_EQ(code(ERROR_UNDERFLOW), codeOfThrown(std::underflow_error("u")));
    EXPECT_EQ(code(ERROR_IOS_BASE_FAILURE), codeOfThrown(std::ios_base::failure("f")));
    EXPECT_EQ(code(ERROR_GENERAL), codeOfThrown(std::runtime_error("Error opening printer port.")));
    EXPECT_EQ(code(ERROR_GENERAL), codeOfThrown(std::exception()));
}

// The base class sends nothing: SendRecvData returns true with the reply and its length untouched,
// and the port does not count as open even after OpenPort returned true.
TEST(PortControlBase, BaseOperationsSucceedWithoutDoingAnything) {
    PortControlBase base;
    unsigned char command[1] = {7};
    unsigned char reply[4] = {1, 2, 3, 4};
    unsigned length = sizeof reply;
    EXPECT_TRUE(base.SendRecvData(command, 1, reply, &length));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(1, reply[0]);
    EXPECT_TRUE(base.OpenPort());
    base.ClosePort();
    EXPECT_FALSE(base.isPortOpen());
}
