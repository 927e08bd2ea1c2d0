// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "MissingPackage.h"
#include "MonitorTestBed.h"

namespace {

// ppdName picks the shipped PPD file; model labels the trace and becomes the ModelName of the PPD
// head that the validity test puts in front of the status-text section.
struct SampleModel {
    const char* ppdName;
    const char* model;
};

const SampleModel SAMPLE_MODELS[] = {{"Ostravine-CP40", "Ostravine CP40"},
                                     {"Ostravine-RT60", "Ostravine RT60"}};

// The texts of the numbers 0 to 127 that the model's status strings know, in one language.
struct Texts {
    std::map<long, std::string> statuses;
    std::map<long, std::string> errors;
};

// Only numbers that the status strings map to a code are kept. The text then comes from the PPD,
// so a code that has no PPD text is stored as an empty string, and expectTranslated rejects it.
Texts textsOf(const StatusInfo& info) {
    Texts texts;
    for (long number = 0; number < 128; ++number) {
        if (!info.getStatusCode(number).empty()) {
            texts.statuses[number] = info.getStatusStringFromPPD(number);
        }
        if (!info.getErrorCode(number).empty()) {
            texts.errors[number] = info.getErrorStringFromPPD(number);
        }
    }
    return texts;
}

// Sets both the server language and the process language. StatusInfo takes its language from the
// server, while the PPD lookups follow the process language. The fresh thread lets the CUPS
// library read both from the environment.
Texts sampleTexts(const SampleModel& sample, const std::string& language) {
    MonitorTestBed bed(sample.ppdName);
    bed.cups.setLanguage(language);
    ScopedEnvironment processLanguage("LC_ALL", language == "fr" ? "fr_FR.UTF-8" : "C");
    Texts texts;
    stderrOfFreshThread([&] {
        StatusInfo info(MonitorTestBed::QUEUE);
        EXPECT_EQ(language, info.language());
        texts = textsOf(info);
    });
    return texts;
}

// Both maps come from the same status-string files, so their sizes must match. Each English text
// must be non-empty and have a French text that differs from it, so a copied English text fails. A
// size mismatch stops this call only.
void expectTranslated(const std::map<long, std::string>& english,
                      const std::map<long, std::string>& french) {
    ASSERT_EQ(english.size(), french.size());
    for (const auto& [number, text] : english) {
        SCOPED_TRACE(number);
        EXPECT_NE("", text);
        EXPECT_NE("", french.at(number));
        EXPECT_NE(text, french.at(number));
    }
}

} // namespace

TEST(SampleStatusTexts, EveryNumberOfTheStatusStringsHasItsTextsInEnglishAndFrench) {
    for (const SampleModel& sample : SAMPLE_MODELS) {
        SCOPED_TRACE(sample.model);
        Texts english = sampleTexts(sample, "en");
        Texts french = sampleTexts(sample, "fr");
        // At least 9 of each, so a model whose status strings load almost nothing fails here
        // instead of passing both translation checks vacuously.
        EXPECT_GE(english.statuses.size(), 9u);
        EXPECT_GE(english.errors.size(), 9u);
        expectTranslated(english.statuses, french.statuses);
        expectTranslated(english.errors, french.errors);
    }
}

// The shipped PPD's final section holds all the monitor reads, the languages included: it
// makes a valid PPD on its own with the lines every PPD needs.
TEST(SampleStatusTexts, TheStatusTextSectionMakesAValidPpd) {
    const char* const checker = "/usr/bin/cupstestppd";
    if (::access(checker, X_OK) != 0) {
        SKIP_FOR_MISSING_PACKAGE("no cupstestppd (Debian package cups-client)");
    }
    for (const SampleModel& sample : SAMPLE_MODELS) {
        SCOPED_TRACE(sample.model);
        const std::string texts = shippedStatusTexts(sample.ppdName);
        // shippedStatusTexts starts just after the newline that precedes the heading. Position 0
        // therefore means the heading is followed at once by the languages line.
        EXPECT_EQ(0u, texts.find("*% Status texts for the monitor\n*cupsLanguages: \"en fr\"\n"));
        TemporaryDirectory folder;
        std::string path =
            folder.write("sample.ppd", monitorPpdHead("Ostravine", sample.model) + texts);
        // The path is quoted for the shell. std::system returns 0 only when the quiet check exits
        // with status 0.
        std::string command = std::string(checker) + " -q '" + path + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }
}
