// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "FilterTestSupport.h"
#include "ModelFiles.h"
#include "PpdSettings.h"
#include "PrinterSetup.h"
#include "ScopedEnvironment.h"
#include "SupplyCodeTables.h"

namespace {

namespace fs = std::filesystem;

// The PPDs the driver ships (data/ppd) and their copies for the tests, whose paths point into
// this tree.
std::vector<std::string> shippedPpds() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(std::string(RDF_DATA_DIR) + "/ppd")) {
        if (entry.path().extension() == ".ppd") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string shippedPath(const std::string& name) {
    return std::string(RDF_DATA_DIR) + "/ppd/" + name;
}

std::string testPath(const std::string& name) {
    return std::string(RDF_TEST_PPD_DIR) + "/" + name;
}

class SamplePpdTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { clearSettings(); }
    void TearDown() override { clearSettings(); }
};

TEST(SamplePpds, OnePerSampleModel) {
    EXPECT_EQ(shippedPpds(),
              (std::vector<std::string>{"Ostravine-CP40.ppd", "Ostravine-RT60.ppd"}));
}

// cupstestppd looks for the filter programs the PPD names under a root directory.
TEST_P(SamplePpdTest, PassesCupstestppd) {
    TemporaryDirectory root;
    const std::string filters = root.file("usr/lib/cups/filter");
    ASSERT_EQ(std::system(("mkdir -p '" + filters + "'").c_str()), 0);
    writeFileText(filters + "/cardweave", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(::chmod((filters + "/cardweave").c_str(), 0755), 0);
    for (const std::string& path : {shippedPath(GetParam()), testPath(GetParam())}) {
        const std::string command =
            "cupstestppd -q -R '" + root.path() + "' '" + path + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << path;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "cupstestppd -R " << root.path() << " " << path;
    }
}

TEST_P(SamplePpdTest, NamesItsModelAndTheInstalledFiles) {
    OpenQueuePpd open(shippedPath(GetParam()));
    JobArguments arguments("");
    EXPECT_EQ(stderrOf([&] { initPropertyValues(arguments.argc(), arguments.argv()); }), "");
    const std::string model = GetParam().substr(0, GetParam().size() - 4);
    EXPECT_EQ(settingText(eModelName), settingText(eNickName));
    EXPECT_EQ(settingText(eNickName), std::string("Ostravine ") + model.substr(10));
    EXPECT_EQ(settingText(eXmlFilename), "/usr/share/cardweave/printer-models.xml");
    EXPECT_EQ(settingText(eCardvigilitorFilename), "/usr/lib/cardweave/cardvigil");
    EXPECT_EQ(settingText(eSystemColorProfile), "/usr/share/cardweave/profiles/sRGB.icc");
    EXPECT_EQ(settingText(eColorProfileFilename),
              "/usr/share/cardweave/profiles/" + model + ".icc");
    EXPECT_EQ(settingText(eCardvigilitor), "True");
    EXPECT_EQ(settingText(eRibbonAutoDetect), "True");
    EXPECT_EQ(settingText(eResAutoDetect), "True");
    EXPECT_NE(readFileText(shippedPath(GetParam())).find("\n*% Status texts for the monitor\n"),
              std::string::npos);
}

TEST_P(SamplePpdTest, TheTestCopyPointsIntoThisTree) {
    OpenQueuePpd open(testPath(GetParam()));
    JobArguments arguments("");
    initPropertyValues(arguments.argc(), arguments.argv());
    EXPECT_EQ(settingText(eXmlFilename), std::string(RDF_DATA_DIR) + "/printer-models.xml");
    EXPECT_EQ(readFileText(settingText(eXmlFilename)), sampleModelsText());
}

// A job option is accepted only where the PPD declares the setting: the per-job free texts are
// attributes, and every option is a setting of the table under its exact keyword.
TEST_P(SamplePpdTest, DeclaresEveryOptionAndFreeTextUnderItsKeyword) {
    OpenQueuePpd open(shippedPath(GetParam()));
    std::vector<std::string> perJob = {"MagTrack1", "MagTrack2", "MagTrack3"};
    for (RIP_SETTING first : {ePrintAreaFrontEnable1, eKPanelFrontEnable1}) {
        for (int i = 0; i < 50; ++i) {
            perJob.push_back(getPropertyDescr(static_cast<RIP_SETTING>(first + i)));
        }
    }
    for (const std::string& keyword : perJob) {
        EXPECT_NE(ppdFindAttr(ppd, keyword.c_str(), nullptr), nullptr) << keyword;
        EXPECT_EQ(ppdFindOption(ppd, keyword.c_str()), nullptr) << keyword;
    }
    std::vector<std::string> keywords;
    for (int i = 0; i < getPropertyTableNumRecords(); ++i) {
        keywords.push_back(getPropertyDescr(getPropertyEnum(i)));
    }
    int options = 0;
    for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd)) {
        const std::string keyword = option->keyword;
        if (keyword == "PageRegion" || keyword == "Resolution") {
            continue;
        }
        EXPECT_NE(std::find(keywords.begin(), keywords.end(), keyword), keywords.end()) << keyword;
        ++options;
    }
    EXPECT_GT(options, 40);
}

// The texts of the groups, options and choices as a print dialog shows them to a user whose
// language is `locale`, by keyword ("Ribbon", "Ribbon None"), and the groups, options and choices
// that have no text of their own in French (a choice named by a number reads the same).
struct DialogTexts {
    std::map<std::string, std::string> texts;
    std::vector<std::string> withoutFrench;
};

DialogTexts dialogTexts(const std::string& path, const char* locale) {
    DialogTexts dialog;
    ScopedEnvironment language("LC_ALL", locale);
    // The CUPS library settles a thread's language once: a new thread reads the one set here.
    std::thread client([&] {
        ppd_file_t* file = ppdOpenFile(path.c_str());
        ASSERT_NE(file, nullptr) << path;
        ppdLocalize(file);
        auto french = [&](const char* name, const char* keyword) {
            if (!ppdFindAttr(file, (std::string("fr.") + name).c_str(), keyword)) {
                dialog.withoutFrench.push_back(std::string(name) + " " + keyword);
            }
        };
        for (int g = 0; g < file->num_groups; ++g) {
            const ppd_group_t& group = file->groups[g];
            dialog.texts[group.name] = group.text;
            french("Translation", group.name);
            for (int o = 0; o < group.num_options; ++o) {
                const ppd_option_t& option = group.options[o];
                dialog.texts[option.keyword] = option.text;
                french("Translation", option.keyword);
                for (int c = 0; c < option.num_choices; ++c) {
                    const ppd_choice_t& choice = option.choices[c];
                    dialog.texts[std::string(option.keyword) + " " + choice.choice] = choice.text;
                    if (choice.text[std::strspn(choice.text, "-0123456789")] != '\0') {
                        french(option.keyword, choice.choice);
                    }
                }
            }
        }
        ppdClose(file);
    });
    client.join();
    return dialog;
}

TEST_P(SamplePpdTest, ClientsSeeTheOptionsInEnglishOrFrench) {
    const DialogTexts english = dialogTexts(shippedPath(GetParam()), "C");
    const DialogTexts french = dialogTexts(shippedPath(GetParam()), "fr_FR.UTF-8");
    EXPECT_EQ(french.withoutFrench, std::vector<std::string>{});
    ASSERT_EQ(english.texts.size(), french.texts.size());
    EXPECT_GT(english.texts.size(), 1000u);
    const struct {
        const char* keyword;
        const char* english;
        const char* french;
    } samples[] = {
        {"General", "General", "G\xC3\xA9n\xC3\xA9ral"},
        {"Ribbon", "Ribbon", "Ruban"},
        {"Ribbon None", "None", "Aucun"},
        {"PrintBothSides True", "Yes", "Oui"},
        {"Resolution 600dpi", "600 dpi", "600 ppp"},
        {"KPanelFrontApply None", "No black extraction", "Sans extraction du noir"},
        {"Mag3Parity Odd", "Odd", "Impaire"},
        {"DyesubIntensity -50", "-50", "-50"},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.keyword);
        EXPECT_EQ(english.texts.at(sample.keyword), sample.english);
        EXPECT_EQ(french.texts.at(sample.keyword), sample.french);
    }
}

// The raster of a page as CUPS makes it from the PPD for a card size and a resolution.
cups_page_header2_t rasterHeader(const std::string& size, const std::string& resolution) {
    ppdMarkDefaults(ppd);
    cups_option_t* options = nullptr;
    int count = cupsAddOption("PageSize", size.c_str(), 0, &options);
    count = cupsAddOption("Resolution", resolution.c_str(), count, &options);
    cupsMarkOptions(ppd, count, options);
    cups_page_header2_t header{};
    EXPECT_EQ(cupsRasterInterpretPPD(&header, ppd, count, options, nullptr), 0);
    cupsFreeOptions(count, options);
    return header;
}

// One page of cupsWidth x cupsHeight pixels through the driver core with the PPD's settings:
// a K-panel mask and the colour lines. Every line must be
// taken.
void printFullPage(const cups_page_header2_t& header) {
    InternalApiHandle* handle = nullptr;
    const std::string xml = readFileText(settingText(eXmlFilename));
    ASSERT_EQ(RdfCreateHandle(&handle, xml.c_str(), getPropertyValueString(eNickName)), 0);
    FILE* spool = std::tmpfile();
    ASSERT_NE(spool, nullptr);
    gExitCode = 0;
    sendPrinterProperties(handle);
    EXPECT_EQ(gExitCode, 0) << "the core refused a setting of the PPD";
    EXPECT_EQ(RdfStartDocument(handle, spool), 0);
    const std::string x = std::to_string(header.HWResolution[0]);
    const std::string y = std::to_string(header.HWResolution[1]);
    EXPECT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionX", x.c_str()), 0);
    EXPECT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY", y.c_str()), 0);
    EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
    std::vector<uint8_t> mask((header.cupsWidth + 7) / 8, 0xFF);
    PrintLine maskLine{1, static_cast<int>(header.cupsWidth), 0, 0, 1, 49, mask.data()};
    std::vector<uint8_t> pixels(header.cupsWidth * 4, 0x80);
    PrintLine colourLine{1, static_cast<int>(header.cupsWidth), 0, 0, 32, 16, pixels.data()};
    unsigned refused = 0;
    for (unsigned row = 0; row < header.cupsHeight; ++row) {
        refused += RdfWritePrintLine(handle, &maskLine) != 0;
    }
    for (unsigned row = 0; row < header.cupsHeight; ++row) {
        refused += RdfWritePrintLine(handle, &colourLine) != 0;
    }
    EXPECT_EQ(refused, 0u);
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    EXPECT_GT(std::ftell(spool), 0);
    std::fclose(spool);
}

TEST_P(SamplePpdTest, EveryCardSizeAndResolutionPrintsAWholePage) {
    OpenQueuePpd open(testPath(GetParam()));
    JobArguments arguments("");
    initPropertyValues(arguments.argc(), arguments.argv());
    // Black prints from the K panel over the whole card unless the job asks otherwise; the mask
    // lines are exercised with "None", which masks every pixel.
    ASSERT_STREQ(getPropertyValueString(eKPanelFrontApply), "FullCard");
    ASSERT_STREQ(getPropertyValueString(eKPanelBackApply), "FullCard");
    setPropertyValue(eKPanelFrontApply, "None");
    ppd_option_t* sizes = ppdFindOption(ppd, "PageSize");
    ppd_option_t* resolutions = ppdFindOption(ppd, "Resolution");
    ASSERT_TRUE(sizes && resolutions);
    int pages = 0;
    for (int s = 0; s < sizes->num_choices; ++s) {
        for (int r = 0; r < resolutions->num_choices; ++r) {
            const std::string size = sizes->choices[s].choice;
            const cups_page_header2_t header = rasterHeader(size, resolutions->choices[r].choice);
            SCOPED_TRACE(size + " at " + std::to_string(header.HWResolution[0]) +
                         " dpi: " + std::to_string(header.cupsWidth) + " x " +
                         std::to_string(header.cupsHeight));
            ASSERT_EQ(header.cupsBitsPerColor, 8u);
            ASSERT_EQ(header.cupsColorSpace, CUPS_CSPACE_RGB);
            // The page is the image area: nothing for the front end to turn or to crop.
            EXPECT_EQ(header.ImagingBoundingBox[0], 0u);
            EXPECT_EQ(header.ImagingBoundingBox[1], 0u);
            setPropertyValue(ePageSize, size.c_str());
            const std::string log = stderrOf([&] { printFullPage(header); });
            EXPECT_EQ(log.find("CRIT"), std::string::npos) << log;
            EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
            ++pages;
        }
    }
    EXPECT_EQ(pages, 4);
}

TEST_P(SamplePpdTest, EveryDetectedResolutionIsAChoiceOfThePpd) {
    // The filter announces a detected resolution as the option's new default; CUPS keeps it only
    // when the PPD offers a choice of that name.
    OpenQueuePpd open(testPath(GetParam()));
    for (size_t i = 0; i + 1 < resTable.size(); ++i) {
        const std::string choice = std::string(resTable[i].name) + "dpi";
        EXPECT_NE(ppdFindChoice(ppdFindOption(ppd, "Resolution"), choice.c_str()), nullptr)
            << choice;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedPpds, SamplePpdTest, testing::ValuesIn(shippedPpds()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
