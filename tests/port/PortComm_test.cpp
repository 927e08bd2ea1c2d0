// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeCupsServer.h"
#include "PortComm.h"
#include "PortTestSupport.h"
#include "PrinterSimulator.h"
#include "ScriptedResolver.h"
#include "StderrCapture.h"
#include "TCPPortControl.h"
#include "USBPortControl.h"
#include "UnreachableCupsServer.h"

namespace {

// What opening a queue with a given device URI gives.
struct UriCase {
    const char* uri;
    bool opens;
    int type;
    const char* host;   // network
    const char* maker;  // USB
    const char* model;  // USB
    const char* serial; // USB
    const char* fault;  // why no query port can be made from the URI
};

const UriCase URI_CASES[] = {
    {"socket://192.0.2.5:9100", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    {"socket://192.0.2.5:", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    // The socket backend's own port when none is given.
    {"socket://192.0.2.5", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    {"socket://192.0.2.5/?waiteof=false", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "",
     ""},
    {"socket://192.0.2.5?contimeout=30", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    {"socket://[2001:db8::5]:9100", true, PortComm::PORT_NETWORK, "2001:db8::5", "", "", "", ""},
    {"socket://[2001:db8::5]", true, PortComm::PORT_NETWORK, "2001:db8::5", "", "", "", ""},
    // An IPv6 zone as CUPS writes it, and in the older form libcups still reads.
    {"socket://[fe80::1%25lo]:9100", true, PortComm::PORT_NETWORK, "fe80::1%lo", "", "", "", ""},
    {"socket://[v1.fe80::1+lo]", true, PortComm::PORT_NETWORK, "fe80::1%lo", "", "", "", ""},
    // User info is never the host.
    {"socket://card:pw@192.0.2.5:9100", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    {"socket://pw@192.0.2.5", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    // libcups reads user info up to its "@", "#" included; the fragment comes after the host.
    {"socket://admin:s3cr#t@192.0.2.5:9100", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "",
     ""},
    {"socket://admin:s3cr#t@192.0.2.5#front", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "",
     ""},
    {"socket://192.0.2.%35:9100", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    {"socket://192.0.2.5#front", true, PortComm::PORT_NETWORK, "192.0.2.5", "", "", "", ""},
    {"socket://192.0.2.5:9100/?waiteof=false#front", true, PortComm::PORT_NETWORK, "192.0.2.5", "",
     "", "", ""},
    {"usb://Maker/Model%20X?serial=A1&interface=0", true, PortComm::PORT_USB, "", "Maker",
     "Vorna Model X", "A1&interface=0", ""},
    {"usb://Ostra%20Vine/%20Card%2BPrinter%20?serial=00%41", true, PortComm::PORT_USB, "",
     "Ostra Vine", "Vorna Card+Printer", "00%41", ""},
    {"usb://Maker/Model?id=1&serial=B2", true, PortComm::PORT_USB, "", "Maker", "Vorna Model", "B2",
     ""},
    {"usb://Maker/Model?serial=A1#x", true, PortComm::PORT_USB, "", "Maker", "Vorna Model", "A1",
     ""},
    {"usb://Maker/Model", false, 0, "", "", "", "", "it names no model or no serial number"},
    {"usb://Maker/Model?id=1", false, 0, "", "", "", "", "it names no model or no serial number"},
    {"usb://Maker", false, 0, "", "", "", "", "it names no model or no serial number"},
    {"socket://:9100", false, 0, "", "", "", "", "it names no host"},
    {"socket://[::1:9100", false, 0, "", "", "", "", "its host cannot be read"},
    {"socket://[fe80::1%eth0]", false, 0, "", "", "", "", "its host cannot be read"},
    {"socket://printer.invalid:9100", false, 0, "", "", "", "",
     "host \"printer.invalid\" does not resolve (Name or service not known)"},
    {"socket://[fe80::1%25nosuch0]:9100", false, 0, "", "", "", "",
     "host \"fe80::1%nosuch0\" does not resolve (no such network interface)"},
    {"lpd://192.0.2.5/queue", false, 0, "", "", "", "", "its scheme has no query port"},
    {"ipp://192.0.2.9/ipp/print", false, 0, "", "", "", "", "its scheme has no query port"},
    {"ipps://192.0.2.9:443/ipp/print", false, 0, "", "", "", "", "its scheme has no query port"},
    // Only the scheme the URI begins with counts.
    {"ipp://192.0.2.9/?x=socket://127.0.0.1", false, 0, "", "", "", "",
     "its scheme has no query port"},
    {"ipp://192.0.2.9/?x=usb://Maker/Model?serial=A1", false, 0, "", "", "", "",
     "its scheme has no query port"},
    {"dnssd://Card%20Printer._pdl-datastream._tcp.local/?uuid=4509a320", false, 0, "", "", "", "",
     "its scheme has no query port"},
};

// The text of the port layer's refusal of a URI.
std::string refusal(const std::string& uri, const std::string& fault) {
    return "The printer cannot be queried at \"" + uri + "\": " + fault + ".";
}

class PortCommTest : public ::testing::Test {
protected:
    UnreachableCupsServer cups;
};

} // namespace

TEST_F(PortCommTest, DeviceUrisAreParsedIntoTheirTransport) {
    for (const UriCase& c : URI_CASES) {
        SCOPED_TRACE(c.uri);
        ScopedEnvironment deviceUri("DEVICE_URI", c.uri);
        StderrCapture capture;
        capture.allowErrors();
        if (c.opens) {
            PortComm port("cards", 2);
            EXPECT_EQ("", capture.text());
            EXPECT_EQ(c.type, port.getType());
            if (c.type == PortComm::PORT_NETWORK) {
                EXPECT_EQ(c.host, port.getHost());
                EXPECT_EQ("5402", port.getPortText());
                EXPECT_NE(nullptr, dynamic_cast<TCPPortControl*>(port.getTransport()));
            } else {
                EXPECT_EQ(c.maker, port.getMaker());
                EXPECT_EQ(c.model, port.getModel());
                EXPECT_EQ(c.serial, port.getSerial());
                EXPECT_NE(nullptr, dynamic_cast<USBPortControl*>(port.getTransport()));
            }
            // The transport is created closed.
            EXPECT_FALSE(port.isPortOpen());
        } else {
            // Said in the exception alone: its users decide how to report it.
            try {
                PortComm port("cards", 2);
                ADD_FAILURE() << "opened";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(refusal(c.uri, c.fault), e.what());
            }
            EXPECT_EQ("", capture.text());
        }
    }
}

// A device that can never be queried, as opposed to one not found yet (a host the resolver
// cannot answer for now): a URI without a query port, and no URI at all from the server or the
// environment (a filter run by hand). Said in the exception alone.
TEST_F(PortCommTest, ADeviceThatCanNeverServeIsUnqueryable) {
    struct Case {
        const char* uri; // DEVICE_URI
        const char* why;
    };
    const Case cases[] = {
        {"lpd://192.0.2.5/queue",
         "The printer cannot be queried at \"lpd://192.0.2.5/queue\": its scheme has no query "
         "port."},
        {nullptr, "Unable to find DEVICE_URI"},
        {"", "Unable to find DEVICE_URI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri ? c.uri : "(unset)");
        ScopedEnvironment deviceUri("DEVICE_URI", c.uri);
        StderrCapture capture;
        try {
            PortComm port("cards", 2);
            ADD_FAILURE() << "opened";
        } catch (const UnqueryableDevice& e) {
            EXPECT_EQ(c.why, std::string(e.what()));
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << "asking again cannot help: " << e.what();
        }
        EXPECT_EQ("", capture.text());
    }
}

TEST_F(PortCommTest, APasswordInTheUriStaysOutOfTheText) {
    struct Case {
        const char* uri;
        const char* shown;
        const char* fault;
    };
    // All of the user info goes: a password may stand there alone.
    const Case cases[] = {
        {"ipp://card:s3cret@192.0.2.9/ipp/print", "ipp://****@192.0.2.9/ipp/print",
         "its scheme has no query port"},
        {"socket://s3cret@printer.invalid", "socket://****@printer.invalid",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        {"socket://card:s3cret@printer.invalid:9100#x", "socket://****@printer.invalid:9100#x",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        // As libcups reads it, user info runs to the authority's first "@", "?" and "#" included.
        {"ipp://admin:pa?ss@printer/printers/x", "ipp://****@printer/printers/x",
         "its scheme has no query port"},
        {"ipps://admin:p#ss@printer:631/ipp/print", "ipps://****@printer:631/ipp/print",
         "its scheme has no query port"},
        {"lpd://user:pw?x@host/queue", "lpd://****@host/queue", "its scheme has no query port"},
        {"socket://admin:s3cr?t@printer.invalid:9100", "socket://****@printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        {"socket://admin:s3cr#t@printer.invalid:9100", "socket://****@printer.invalid:9100",
         "host \"printer.invalid\" does not resolve (Name or service not known)"},
        // Without a scheme, libcups reads the URI as ipp.
        {"//card:s3cret@192.0.2.9/ipp/print", "//****@192.0.2.9/ipp/print",
         "its scheme has no query port"},
        // A "/" in the user info: libcups reads none, and takes its start for the host (the query
        // goes there). Whatever stands before the last "@" may be user info, the host so read too.
        {"socket://admin.invalid:s3cr/t@printer:9100", "socket://****@printer:9100",
         "host \"****\" does not resolve (Name or service not known)"},
        {"socket://admin.invalid:s3cr#t/x@printer:9100", "socket://****@printer:9100",
         "host \"****\" does not resolve (Name or service not known)"},
        {"socket://admin.invalid:s3cr?x/y@printer", "socket://****@printer",
         "host \"****\" does not resolve (Name or service not known)"},
        {"socket://s3cr.invalid/t@printer:9100", "socket://****@printer:9100",
         "host \"****\" does not resolve (Name or service not known)"},
        {"ipp://admin:s3cr/t@192.0.2.9/ipp/print", "ipp://****@192.0.2.9/ipp/print",
         "its scheme has no query port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        ScopedEnvironment deviceUri("DEVICE_URI", c.uri);
        try {
            PortComm port("cards", 2);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(refusal(c.shown, c.fault), e.what());
        }
    }
}

namespace {

// One status query through a queue whose device URI is uri; the reply text.
std::string statusThrough(const std::string& uri, PrinterSimulator& printer) {
    ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
    printer.scriptAnswer("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;");
    PortComm port("cards", 2);
    std::vector<uint8_t> command = statusQuery();
    unsigned char reply[1024];
    unsigned length = sizeof reply;
    EXPECT_TRUE(port.SendRecvData(command.data(), 43, reply, &length));
    return std::string(reinterpret_cast<char*>(reply), length);
}

} // namespace

TEST_F(PortCommTest, DeviceUrisAsCupsWritesThemReachTheQueryPort) {
    PrinterSimulator printer;
    const std::string host = printer.host();
    // The host with its last digit percent-escaped.
    const std::string escaped = host.substr(0, host.size() - 1) + "%3" + host.back();
    const std::vector<std::string> uris = {"socket://" + host,
                                           "socket://" + host + "/?waiteof=false&contimeout=30",
                                           "socket://" + host + ":9100?waiteof=false",
                                           "socket://card:pw@" + host + ":9100",
                                           "socket://pw@" + host,
                                           "socket://" + escaped + ":9100",
                                           "socket://" + host + "#front",
                                           "socket://" + host + ":9100/?waiteof=false#front"};
    for (const std::string& uri : uris) {
        SCOPED_TRACE(uri);
        EXPECT_EQ("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;", statusThrough(uri, printer));
    }
    EXPECT_EQ(2 * uris.size(), printer.received().size());
}

TEST_F(PortCommTest, AHostNameIsResolved) {
    // "localhost" is the one name every machine resolves, without a name server.
    auto printer = PrinterSimulator::sharedAddress("127.0.0.1");
    for (const char* uri : {"socket://localhost:9100", "socket://LOCALHOST/?waiteof=false"}) {
        SCOPED_TRACE(uri);
        EXPECT_EQ("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;", statusThrough(uri, *printer));
    }
    EXPECT_EQ(4u, printer->received().size());
}

TEST_F(PortCommTest, AnIpv6PrinterIsQueriedOverIpv6) {
    if (!LoopbackServer::ipv6LoopbackAvailable()) {
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    }
    auto printer = PrinterSimulator::sharedAddress("::1");
    // With a zone, as CUPS writes it: the loopback address through the loopback interface.
    for (const char* uri : {"socket://[::1]:9100", "socket://[::1]", "socket://[::1%25lo]:9100"}) {
        SCOPED_TRACE(uri);
        EXPECT_EQ("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;", statusThrough(uri, *printer));
    }
    EXPECT_EQ(6u, printer->received().size());
}

TEST_F(PortCommTest, AHostTheResolverCannotAnswerForNowIsAPrinterNotFoundYet) {
    PrinterSimulator printer;
    ScriptedResolver resolver;
    resolver.point("cards.example", printer.host(), 1);
    const std::string uri = "socket://cards.example:9100";
    try {
        ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
        PortComm port("cards", 2);
        ADD_FAILURE() << "opened";
    } catch (const UnqueryableDevice& e) {
        ADD_FAILURE() << "asking again may help: " << e.what();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ("The printer is not found yet at \"socket://cards.example:9100\": host "
                  "\"cards.example\" does not resolve (Temporary failure in name resolution).",
                  std::string(e.what()));
    }
    // Asked again, the resolver answers and the printer is queried.
    EXPECT_EQ("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;", statusThrough(uri, printer));
    EXPECT_EQ(2u, resolver.lookups("cards.example"));
}

TEST_F(PortCommTest, AHostIsResolvedOncePerProgramRun) {
    PrinterSimulator printer;
    ScriptedResolver resolver;
    resolver.point("cards.example", printer.host());
    for (int port = 0; port < 3; ++port) {
        EXPECT_EQ("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;",
                  statusThrough("socket://cards.example:9100", printer));
    }
    EXPECT_EQ(1u, resolver.lookups("cards.example"));
}

TEST_F(PortCommTest, TheEnvironmentIsReadAgainAtEveryLookup) {
    PortComm port("", 2);
    std::string uri;
    {
        ScopedEnvironment deviceUri("DEVICE_URI", "socket://192.0.2.1:9100");
        ASSERT_TRUE(port.getPrinterURI(uri));
        EXPECT_EQ("socket://192.0.2.1:9100", uri);
    }
    ScopedEnvironment deviceUri("DEVICE_URI", "usb://A/B?serial=C");
    ASSERT_TRUE(port.getPrinterURI(uri));
    EXPECT_EQ("usb://A/B?serial=C", uri);
}

TEST(PortCommUnopened, EveryPortOperationNeedsAnOpenedObject) {
    PortComm port("", 2);
    unsigned char command[43] = {};
    unsigned char reply[8];
    unsigned length = sizeof reply;
    auto expectImproper = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("PortComm was improperly opened.", e.what());
        }
    };
    expectImproper([&] { port.SendRecvData(command, 43, reply, &length); });
    expectImproper([&] { port.OpenPort(); });
    expectImproper([&] { port.ClosePort(); });
    expectImproper([&] { port.isPortOpen(); });
}

TEST(PortCommDecoding, PercentEscapesAreDecodedFromTheStartAgain) {
    struct Case {
        std::string in;
        std::string out;
        bool replaced;
    };
    const Case cases[] = {
        {"plain", "plain", false},
        {"Model%20X", "Model X", true},
        {"%2541", "A", true},
        {"%252541", "A", true},
        {"%4", std::string(1, '\x04'), true},
        {"a%zz", std::string("a\0", 2), true},
        {"%4g", std::string(1, '\x04'), true}, // both characters go, digit or not
        {"100%", std::string("100\0", 4), true},
        {"%e9t%C3%A9", "\xe9t\xc3\xa9", true},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(c.replaced, PortComm::decodeURI(text)) << c.in;
        EXPECT_EQ(c.out, text) << c.in;
    }
}

TEST(PortCommDecoding, TrimRemovesSurroundingWhiteSpaceOnly) {
    std::string text = " \t Card  Printer \n";
    PortComm::trim(text);
    EXPECT_EQ("Card  Printer", text);
    std::string blank = " \t\r\n";
    PortComm::trim(blank);
    EXPECT_EQ("", blank);
}

TEST_F(PortCommTest, ANetworkQueueQueriesThePrinterOnItsQueryPort) {
    PrinterSimulator printer;
    std::string uri = "socket://" + printer.host() + ":9100";
    ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
    PortComm port("cards", 2);
    printer.scriptAnswer("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;");
    std::vector<uint8_t> command = statusQuery();
    unsigned char reply[1024];
    unsigned length = sizeof reply;
    ASSERT_TRUE(port.SendRecvData(command.data(), 43, reply, &length));
    EXPECT_EQ("CMD_SUCCESSFUL MEM:1 ERR:0,0,0,32;",
              std::string(reinterpret_cast<char*>(reply), length));
    EXPECT_TRUE(port.isPortOpen());
    port.ClosePort();
    EXPECT_FALSE(port.isPortOpen());
    EXPECT_EQ(requestFrame(0x220038, 1024, command), printer.received().at(0).bytes);
}

// Queries in a row through the queue's port are all answered, whether the printer keeps the
// connection, closes or resets it after each answer, or sends a byte more than it announces.
TEST_F(PortCommTest, QueriesInARowAreAnsweredWhateverThePrinterDoesWithTheConnection) {
    for (PrinterSimulator::AfterAnswer habit : PrinterSimulator::EVERY_AFTER_ANSWER) {
        SCOPED_TRACE(static_cast<int>(habit));
        PrinterSimulator printer;
        printer.setAfterAnswer(habit);
        printer.answerQueries([](const std::vector<uint8_t>& query) {
            return SimReply::text(query == ribbonQuery() ? "ribbon" : "film");
        });
        std::string uri = "socket://" + printer.host() + ":9100";
        ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
        PortComm port("cards", 2);
        for (const std::vector<uint8_t>& query : {ribbonQuery(), filmQuery(), ribbonQuery()}) {
            std::vector<uint8_t> command = query;
            unsigned char reply[1024];
            unsigned length = sizeof reply;
            ASSERT_EQ(0,
                      portErrorOf([&] { port.SendRecvData(command.data(), 43, reply, &length); }));
            EXPECT_EQ(query == ribbonQuery() ? "ribbon" : "film",
                      std::string(reinterpret_cast<char*>(reply), length));
        }
    }
}

TEST_F(PortCommTest, ASilentNetworkPrinterTimesOutAfterTwoSeconds) {
    PrinterSimulator printer;
    std::string uri = "socket://" + printer.host() + ":9100";
    ScopedEnvironment deviceUri("DEVICE_URI", uri.c_str());
    PortComm port("cards", 2);
    printer.script(SimReply::stall());
    std::vector<uint8_t> command = statusQuery();
    unsigned char reply[1024];
    unsigned length = sizeof reply;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(codeOf(ERROR_TCP_SOCKET_RECEIVE),
              portErrorOf([&] { port.SendRecvData(command.data(), 43, reply, &length); }));
    // Only a lower bound: the wait may take longer on a busy machine, never less.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(PortCommCups, TheDeviceUriComesFromTheCupsServerAndIsKept) {
    FakeCupsServer cups("socket://192.0.2.7:9100");
    ScopedEnvironment deviceUri("DEVICE_URI", "usb://Not/Used?serial=X");
    PortComm port("Card Printer", 2);
    EXPECT_EQ(PortComm::PORT_NETWORK, port.getType());
    EXPECT_EQ("192.0.2.7", port.getHost());
    auto requests = cups.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0x000B, requests[0].operation);
    EXPECT_EQ("/", requests[0].resource);
    // The queue name is coded into the printer's URI.
    EXPECT_EQ("ipp://" + cups.host() + ":631/printers/Card%20Printer", requests[0].printerUri);

    std::string uri;
    ASSERT_TRUE(port.getPrinterURI(uri));
    EXPECT_EQ("socket://192.0.2.7:9100", uri);
    EXPECT_EQ(1u, cups.requests().size());
}

TEST(PortCommCups, AnAnswerWithoutDeviceFallsBackToTheEnvironment) {
    FakeCupsServer cups("");
    ScopedEnvironment deviceUri("DEVICE_URI", "usb://Maker/Model?serial=A1");
    PortComm port("cards", 2);
    EXPECT_EQ(PortComm::PORT_USB, port.getType());
    EXPECT_EQ(1u, cups.requests().size());
}
