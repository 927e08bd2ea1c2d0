// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MonitorTestBed.h"
#include "StatusInfo.h"
#include "UnreachableCupsServer.h"

namespace {

// Two languages, one status keyword and one reason keyword, each with English text and a French
// translation. The fixture status strings map status 32 to ready and error 1 to media-jam. Keyword
// alpha gets no text here, which the text lookups rely on.
const char* const EDGE_STATUS_TEXTS = "*cupsLanguages: \"en fr\"\n"
                                      "*cupsIPPStatus ready/Ready: \"\"\n"
                                      "*fr.cupsIPPStatus ready/Pr\xC3\xAAte: \"\"\n"
                                      "*cupsIPPReason media-jam/Card jam: \"\"\n"
                                      "*fr.cupsIPPReason media-jam/Carte coinc\xC3\xA9\x65: \"\"\n";

// The queue "cards" with a PPD of the test maker's edge model and its status strings from the
// fixtures; the CUPS server answers in English.
class StatusInfoTest : public ::testing::Test {
protected:
    // Also the CUPS server root, so ppd/cards.ppd written here is where the PPD lookup finds it.
    // It is declared before serverRoot, whose initializer uses its path.
    TemporaryDirectory folder;
    FakeCupsServer cups{""};
    // Unset, so the PPD is looked for in the server root unless a test sets it.
    ScopedEnvironment ppd{"PPD", nullptr};
    ScopedEnvironment serverRoot{"CUPS_SERVERROOT", folder.path().c_str()};
    // Fixture status strings, not the shipped ones, which hold the edge cases the lookup tests
    // need.
    ScopedEnvironment statusFolder{StatusInfo::EXTRA_FOLDER_VARIABLE, RDF_FIXTURES_DIR "/status"};
    ScopedEnvironment language{"LC_ALL", "C"};

    // Stays null when construction throws, and failure then holds the message.
    std::unique_ptr<StatusInfo> info;
    std::string failure;

    std::string writePpd(const std::string& manufacturer = "Testmaker",
                         const std::string& model = "Edge Model",
                         const std::string& texts = EDGE_STATUS_TEXTS) {
        return folder.write("ppd/cards.ppd", monitorPpdHead(manufacturer, model) + texts);
    }
    // Constructs the status information for "cards"; gives the lines it wrote.
    std::string construct() {
        // Cleared first so that a failing case leaves null and no message from an earlier call.
        info.reset();
        failure.clear();
        // On a fresh thread the CUPS library's server and language come from the environment this
        // fixture set. Only runtime_error is caught here; any other exception is reported as a
        // failure by stderrOfFreshThread.
        return stderrOfFreshThread([this] {
            try {
                info = std::make_unique<StatusInfo>("cards");
            } catch (const std::runtime_error& e) {
                failure = e.what();
            }
        });
    }
    // Runs a lookup where the CUPS library's language comes from the environment afresh.
    std::string lookup(const std::function<std::string()>& call, std::string& log) {
        std::string result;
        log = stderrOfFreshThread([&] { result = call(); });
        return result;
    }

    // One lookup with the text it gives and the lines it writes.
    struct LookupCase {
        std::string name;
        std::function<std::string()> call;
        std::string result;
        std::string log;
    };

    // Both the text and the exact standard-error output must match, so a missing or extra
    // diagnostic line fails the case.
    void checkLookups(const std::vector<LookupCase>& cases) {
        for (const LookupCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::string log;
            EXPECT_EQ(c.result, lookup(c.call, log));
            EXPECT_EQ(c.log, log);
        }
    }
};

} // namespace

TEST_F(StatusInfoTest, ThePpdIsLookedForInTheEnvironmentTheServerRootAndTheWorkingFolder) {
    // The order checked below: a PPD variable naming an existing file wins; otherwise the server
    // root; otherwise the working folder; otherwise a runtime_error.
    std::string inServerRoot = writePpd();
    // An English server makes construction write only its language line.
    ASSERT_EQ("CUPS language = en\n", construct());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(inServerRoot, info->findPPDFile());

    // An empty file is accepted, so the lookup checks only that the file exists and does not parse
    // it.
    std::string named = folder.write("elsewhere/named.ppd", "");
    {
        ScopedEnvironment set("PPD", named.c_str());
        EXPECT_EQ(named, info->findPPDFile());
    }
    // A PPD variable naming a missing file is passed over, and the lookup falls back to the server
    // root.
    ScopedEnvironment missing("PPD", (folder.path() + "/missing.ppd").c_str());
    EXPECT_EQ(inServerRoot, info->findPPDFile());

    // A server root without the file sends the lookup on to the working folder.
    ScopedEnvironment otherRoot("CUPS_SERVERROOT", (folder.path() + "/none").c_str());
    char previous[4096];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    ASSERT_EQ(0, ::chdir((folder.path() + "/ppd").c_str()));
    // The working-folder result is relative: ./ followed by the queue name and .ppd.
    EXPECT_EQ("./cards.ppd", info->findPPDFile());
    ASSERT_EQ(0, ::chdir(folder.path().c_str()));
    // The folder root holds only the ppd subfolder and not the file, so nothing is found.
    try {
        info->findPPDFile();
        ADD_FAILURE() << "found";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("PPD file not found: cards.ppd", e.what());
    }
    // Restores the working folder saved before the chdir calls, so the tests that follow run from
    // it.
    ASSERT_EQ(0, ::chdir(previous));
}

TEST_F(StatusInfoTest, ConstructionFailsWhenThePpdOrTheStatusStringsCannotBeRead) {
    struct Case {
        std::string name;
        std::string ppd; // empty: no PPD at all
        std::string failure;
    };
    const std::string head = monitorPpdHead("Testmaker", "Edge Model");
    // Failure texts are compared whole, so the status-string cases expect nothing after the colon.
    // A manufacturer or model containing a path step or a line break fails, even when the path
    // would lead back to the same folder.
    const Case cases[] = {
        {"no PPD", "", "PPD file not found: cards.ppd"},
        {"not a PPD", "just some text\n", "Cannot open PPD file: cards"},
        {"no manufacturer", monitorPpdHead("", "Edge Model") + EDGE_STATUS_TEXTS,
         "Manufacturer name not found in PPD file"},
        {"no model", monitorPpdHead("Testmaker", "") + EDGE_STATUS_TEXTS,
         "Model name not found in PPD file"},
        {"no languages", head + "*cupsIPPStatus ready/Ready: \"\"\n",
         "PPD attribute not found: cupsLanguages"},
        {"no status strings for the model",
         monitorPpdHead("Testmaker", "Other Model") + EDGE_STATUS_TEXTS,
         "Failed to load status string file: "},
        {"manufacturer leaving its folder",
         monitorPpdHead("testmaker/../testmaker", "Edge Model") + EDGE_STATUS_TEXTS,
         "Failed to load status string file: "},
        {"model leaving its folder",
         monitorPpdHead("Testmaker", "Edge Model/../Edge Model") + EDGE_STATUS_TEXTS,
         "Failed to load status string file: "},
        {"model over two lines", monitorPpdHead("Testmaker", "Edge\nModel") + EDGE_STATUS_TEXTS,
         "Failed to load status string file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((folder.path() + "/ppd/cards.ppd").c_str());
        if (!c.ppd.empty()) {
            folder.write("ppd/cards.ppd", c.ppd);
        }
        construct();
        // A failed construction leaves info null.
        EXPECT_EQ(nullptr, info);
        EXPECT_EQ(c.failure, failure);
    }
}

TEST_F(StatusInfoTest, TheManufacturerFolderIsTheLowerCasedManufacturer) {
    // An upper-case manufacturer still finds the lower-case fixture folder.
    writePpd("TESTMAKER", "Edge Model");
    construct();
    EXPECT_NE(nullptr, info) << failure;

    // Bytes outside ASCII are kept as they are.
    ScopedEnvironment extra(StatusInfo::EXTRA_FOLDER_VARIABLE, (folder.path() + "/").c_str());
    // The literal is split so the hex escape ends before the following letters, which are
    // themselves hex digits. The file maps 32 to key S and S to ready.
    folder.write("\xC3\x89"
                 "carts/Mod\xC3\x88le/Mod\xC3\x88le.ini",
                 "[StatusEnums]\nS=32\n[StatusMap]\nS=ready\n");
    writePpd("\xC3\x89"
             "CARTS",
             "Mod\xC3\x88le");
    construct();
    ASSERT_NE(nullptr, info) << failure;
    std::string log;
    // Gives ready only if the lower-cased folder name kept the non-ASCII bytes as they are.
    EXPECT_EQ("ready", lookup([&] { return info->getStatusCode(32); }, log));
}

TEST_F(StatusInfoTest, TheLanguageIsTheServersWhenThePpdHasTextsInIt) {
    struct Case {
        std::string server;
        std::string languages;
        std::string expected;
        std::string log;
    };
    // The first two letters of the server language are looked for anywhere in cupsLanguages. fr-CA
    // becomes fr; de is not listed, so English with a notice; en-US falls to English without a
    // notice; pt-PT matches inside pt_BR.
    const Case cases[] = {
        {"fr", "en fr", "fr", "CUPS language = fr\n"},
        {"fr-CA", "en fr", "fr", "CUPS language = fr-CA\n"},
        {"de", "en fr", "en",
         "CUPS language = de\nCUPS language not supported. Defaulting to English\n"},
        {"en-US", "fr", "en", "CUPS language = en-US\n"},
        // Any occurrence of the two letters counts, also inside a longer entry.
        {"pt-PT", "en pt_BR", "pt", "CUPS language = pt-PT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        cups.setLanguage(c.server);
        writePpd("Testmaker", "Edge Model",
                 "*cupsLanguages: \"" + c.languages + "\"\n*cupsIPPStatus ready/Ready: \"\"\n");
        EXPECT_EQ(c.log, construct());
        ASSERT_NE(nullptr, info) << failure;
        EXPECT_EQ(c.expected, info->language());
    }
}

TEST_F(StatusInfoTest, WithoutAnAnswerFromTheServerTheLanguageIsEnglish) {
    writePpd();
    UnreachableCupsServer unreachable;
    // An unreachable server writes no language line at all.
    EXPECT_EQ("", construct());
    ASSERT_NE(nullptr, info) << failure;
    EXPECT_EQ("en", info->language());
}

TEST_F(StatusInfoTest, NumbersAreLookedUpInTheStatusStrings) {
    writePpd();
    construct();
    ASSERT_NE(nullptr, info) << failure;
    // Map keys match only in the same case. Negative numbers are simply absent. Keyword 42 comes
    // back as one line, so its STATE text never starts a line of standard error.
    checkLookups({
        {"first value of a repeated key", [&] { return info->getStatusCode(32); }, "ready", ""},
        {"first code in key order", [&] { return info->getStatusCode(40); }, "alpha", ""},
        {"map key in another case", [&] { return info->getStatusCode(41); }, "",
         "Status map not found for keyword: IDS_STATUS_CASE\n"},
        {"status number without code", [&] { return info->getStatusCode(77); }, "",
         "Status string not found for value: 77\n"},
        {"keyword over several lines", [&] { return info->getStatusCode(42); },
         "broken STATE: +media-jam-error", ""},
        {"error", [&] { return info->getErrorCode(1); }, "media-jam", ""},
        {"error code without keyword", [&] { return info->getErrorCode(2); }, "",
         "Error map not found for keyword: IDS_ERROR_UNMAPPED\n"},
        {"error number without code", [&] { return info->getErrorCode(-9); }, "",
         "Error string not found for value: -9\n"},
    });
}

TEST_F(StatusInfoTest, TextsComeFromThePpd) {
    writePpd();
    construct();
    ASSERT_NE(nullptr, info) << failure;
    // A number without a code writes two lines: the failed number lookup, then the text lookup for
    // the empty keyword it gave.
    checkLookups({
        {"status text", [&] { return info->getStatusStringFromPPD(32); }, "Ready", ""},
        {"status keyword without text", [&] { return info->getStatusStringFromPPD(40); }, "",
         "status text not found for keyword: alpha\n"},
        {"status number without code", [&] { return info->getStatusStringFromPPD(77); }, "",
         "Status string not found for value: 77\nstatus text not found for keyword: \n"},
        {"keyword over several lines", [&] { return info->getStatusStringFromPPD(42); }, "",
         "status text not found for keyword: broken STATE: +media-jam-error\n"},
        {"error text", [&] { return info->getErrorStringFromPPD(1); }, "Card jam", ""},
        {"error code without keyword", [&] { return info->getErrorStringFromPPD(2); }, "",
         "Error map not found for keyword: IDS_ERROR_UNMAPPED\n"
         "Error text not found for keyword: \n"},
    });
}

TEST_F(StatusInfoTest, StatusTextsFollowTheServerErrorTextsTheProcessLanguage) {
    cups.setLanguage("fr");
    writePpd();
    construct();
    ASSERT_NE(nullptr, info) << failure;
    ASSERT_EQ("fr", info->language());
    std::string log;
    {
        ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
        // A French server and a French process language give the French texts from the PPD.
        EXPECT_EQ("Pr\xC3\xAAte", lookup([&] { return info->getStatusStringFromPPD(32); }, log));
        EXPECT_EQ("Carte coinc\xC3\xA9\x65",
                  lookup([&] { return info->getErrorStringFromPPD(1); }, log));
    }
    // The library reads no French texts for an English process: the English ones stand in.
    EXPECT_EQ("Ready", lookup([&] { return info->getStatusStringFromPPD(32); }, log));
    // The fallback to English writes no diagnostic line.
    EXPECT_EQ("", log);
    EXPECT_EQ("Card jam", lookup([&] { return info->getErrorStringFromPPD(1); }, log));
}

TEST_F(StatusInfoTest, ThePpdIsReadAfreshForEveryLookup) {
    writePpd();
    construct();
    ASSERT_NE(nullptr, info) << failure;
    // Rewritten after construction with a new status text and only English.
    writePpd("Testmaker", "Edge Model",
             "*cupsLanguages: \"en\"\n*cupsIPPStatus ready/Idle: \"\"\n");
    std::string log;
    // The new text shows up, so the PPD is not cached at construction.
    EXPECT_EQ("Idle", lookup([&] { return info->getStatusStringFromPPD(32); }, log));
    EXPECT_EQ("en", info->getLanguagesSupported());
}
