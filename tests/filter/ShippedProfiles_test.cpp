// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <dirent.h>
#include <lcms2.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ModelFiles.h"
#include "TemporaryDirectory.h"
#include "TestProfiles.h"

namespace {

// Collects the names in dir that end in ".icc" and are longer than the suffix alone, so an entry
// named just ".icc" is left out. A directory that cannot be opened gives an empty set rather than
// an error, so the set comparisons below report it.
std::set<std::string> profilesIn(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".icc") == 0) {
                names.insert(name);
            }
        }
        closedir(d);
    }
    return names;
}

// data/profiles holds exactly what the profile tool writes, byte for byte.
TEST(ShippedProfiles, AreWhatTheToolWrites) {
    TemporaryDirectory folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    // The tool path and the directory are each put in single quotes so the shell takes each as one
    // word even if it holds spaces. A nonzero exit stops the test and prints the command that was
    // run.
    const std::string command = std::string("'") + RDF_MAKE_ICC_PROFILES + "' '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<std::string> written = profilesIn(dir);
    EXPECT_EQ(written,
              (std::set<std::string>{"Ostravine-CP40.icc", "Ostravine-RT60.icc", "sRGB.icc"}));
    // The shipped folder must hold the same set of names as the tool writes, so a profile that is
    // missing from or extra in data/profiles fails here, before any contents are compared.
    EXPECT_EQ(profilesIn(std::string(RDF_DATA_DIR) + "/profiles"), written);
    for (const std::string& name : written) {
        const std::string made = readModelFile(dir + "/" + name);
        EXPECT_FALSE(made.empty()) << name;
        // The whole files are compared as byte strings, so any change in content fails, not only a
        // change in size.
        EXPECT_TRUE(made == readModelFile(shippedProfile(name))) << name << " differs";
    }
}

// A printer profile per sample model: an RGB output profile that PPDs can name.
TEST(ShippedProfiles, PrinterProfilesAreRgbOutputProfiles) {
    for (const char* name : {"Ostravine-CP40.icc", "Ostravine-RT60.icc"}) {
        cmsHPROFILE profile = cmsOpenProfileFromFile(shippedProfile(name).c_str(), "r");
        ASSERT_NE(profile, nullptr) << name;
        // Each profile must be RGB data of the output device class, which Little CMS reads from
        // the profile header.
        EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData) << name;
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass) << name;
        cmsCloseProfile(profile);
    }
}

} // namespace
