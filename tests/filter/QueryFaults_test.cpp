// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorDefinition.h"
#include "FilterTestSupport.h"
#include "GetSupplyInfo.h"
#include "SimulatedPrinter.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

const std::string STATUS_ANSWER = "CMD_SUCCESSFUL ERR:0,0,0,32;";

} // namespace

// A printer that misbehaves while it answers the status query: the query ends within the port's
// time-out, and every failure is reported with the port's code and a CRIT line, never as an answer.
TEST(GetSupplyInfoPrinterFaults, EachFaultEndsTheQueryAndIsReported) {
    struct Case {
        const char* fault;
        SimReply answer; // in place of the answer frame; the command is acknowledged
        int code;        // 0: the answer is read
    };
    const int receiveFailed = static_cast<int>(ERROR_TCP_SOCKET_RECEIVE.code);
    const Case cases[] = {
        {"stalls", SimReply::stall(), receiveFailed},
        {"resets the connection", SimReply::close(), receiveFailed},
        {"resets after half a header", SimReply::raw({0, 0, 0, 1, 0, 0}).thenReset(),
         receiveFailed},
        {"splits the answer byte by byte",
         SimReply::text(STATUS_ANSWER).splitInto(std::vector<size_t>(40, 1)), 0},
        {"answers garbage", SimReply::raw(bytesOf("HELLO, I AM A PRINTER")).thenClose(),
         receiveFailed},
        {"answers too much",
         SimReply::frame(0, std::vector<uint8_t>(GetSupplyInfo::REPLY_CAPACITY + 1, 'x')),
         receiveFailed},
        {"announces more than it sends",
         SimReply::frameAnnouncing(0, 200, bytesOf(STATUS_ANSWER)).thenClose(), receiveFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SimulatedPrinter sim;
        sim.printer.script(SimReply::frame(0, {}));
        sim.printer.script(c.answer);
        int code = 0;
        std::string status = "previous";
        std::string lines = stderrOf([&] {
            GetSupplyInfo info("cards");
            code = info.getInfo(GetSupplyInfo::eCmdStatus, "", status);
        });
        EXPECT_EQ(c.code, code);
        if (c.code == 0) {
            EXPECT_EQ("32", status);
        } else {
            EXPECT_EQ("", status);
            EXPECT_NE(std::string::npos, lines.find("CRIT: Exception occurred: ")) << lines;
            // A port failure is not asked again.
            EXPECT_EQ(1u, sim.printer.queries().size());
        }
    }
}
