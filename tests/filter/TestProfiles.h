// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <lcms2.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

// The ICC profiles the driver ships.
inline std::string shippedProfile(const std::string& file) {
    return std::string(RDF_DATA_DIR) + "/profiles/" + file;
}

// A profile written to a file of its own for one test, removed with this object.
class ProfileFile {
public:
    // Takes ownership of the profile handle.
    explicit ProfileFile(cmsHPROFILE profile) {
        char pattern[] = "/tmp/cardweave-profile-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd < 0) {
            cmsCloseProfile(profile);
            throw std::runtime_error("no temporary file");
        }
        ::close(fd);
        mPath = pattern;
        const bool saved = profile != nullptr && cmsSaveProfileToFile(profile, mPath.c_str());
        if (profile != nullptr) {
            cmsCloseProfile(profile);
        }
        if (!saved) {
            ::unlink(mPath.c_str());
            throw std::runtime_error("profile not saved");
        }
    }
    ~ProfileFile() { ::unlink(mPath.c_str()); }
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// An RGB profile with the sRGB primaries and white and a pure power curve per channel, so that a
// grey of the sRGB profile comes out of it as the three given channel values. (The sRGB grey g
// is linear light L; channel k answers L with L^(1/gamma_k).)
inline cmsHPROFILE greyMappingProfile(int sourceGrey, const int target[3]) {
    const double v = sourceGrey / 255.0;
    const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    cmsToneCurve* curves[3];
    for (int k = 0; k < 3; ++k) {
        const double gamma = std::log(linear) / std::log(target[k] / 255.0);
        curves[k] = cmsBuildGamma(nullptr, gamma);
    }
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {
        {0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    for (cmsToneCurve* curve : curves) {
        cmsFreeToneCurve(curve);
    }
    return profile;
}
