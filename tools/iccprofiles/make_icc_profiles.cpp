// SPDX-License-Identifier: Apache-2.0
// Writes the ICC profiles that the driver ships into a folder: the sRGB source profile and the
// RGB profile of each sample printer model, named after the model.
//
//   make_icc_profiles DIR
//
// The files are byte for byte the same on every run: the creation date in the header is a fixed
// date, not the time of the run. data/profiles/ holds what this tool writes.

#include <lcms2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How a printer model's RGB values relate to colour: its primaries and the tone curve of its
// channels. The curves have no infinite slope at black, so that an 8-bit transform stays within
// one step of the exact one.
struct PrinterProfile {
    const char* file;
    const char* description;
    cmsCIExyYTRIPLE primaries;
    // A parametric curve of Little CMS: type 1 is Y = X^g; type 4 is Y = (aX + b)^g for X >= d
    // and Y = cX below, parameters g, a, b, c, d.
    int curveType;
    cmsFloat64Number curve[5];
};

const PrinterProfile kPrinters[] = {
    // Dye sublimation straight onto the card: a smaller gamut than a display, tone curve 1.8.
    {"Ostravine-CP40.icc",
     "Ostravine CP40 card printer",
     {{0.615, 0.335, 1.0}, {0.305, 0.565, 1.0}, {0.160, 0.085, 1.0}},
     1,
     {1.8}},
    // Retransfer film: deeper primaries, the broadcast tone curve with its linear foot.
    {"Ostravine-RT60.icc",
     "Ostravine RT60 card printer",
     {{0.625, 0.335, 1.0}, {0.290, 0.585, 1.0}, {0.155, 0.075, 1.0}},
     4,
     {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081}},
};

bool setText(cmsHPROFILE profile, cmsTagSignature tag, const char* text) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    if (mlu == nullptr) {
        return false;
    }
    const bool ok = cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

cmsHPROFILE makePrinterProfile(const PrinterProfile& printer) {
    cmsCIExyY white;
    if (!cmsWhitePointFromTemp(&white, 6504)) {
        return nullptr;
    }
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, printer.curveType, printer.curve);
    if (curve == nullptr) {
        return nullptr;
    }
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &printer.primaries, curves);
    cmsFreeToneCurve(curve);
    if (profile == nullptr) {
        return nullptr;
    }
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    if (!setText(profile, cmsSigProfileDescriptionTag, printer.description) ||
        !setText(profile, cmsSigCopyrightTag, "No copyright, use freely")) {
        cmsCloseProfile(profile);
        return nullptr;
    }
    return profile;
}

void putU16BE(std::vector<unsigned char>& bytes, size_t offset, unsigned value) {
    bytes[offset] = static_cast<unsigned char>(value >> 8);
    bytes[offset + 1] = static_cast<unsigned char>(value & 0xFF);
}

bool writeProfile(cmsHPROFILE profile, const std::string& path) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size < 128) {
        return false;
    }
    std::vector<unsigned char> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) {
        return false;
    }
    // Header bytes 24 to 35: creation date and time, six big-endian 16-bit numbers.
    const unsigned fixedDate[6] = {2024, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        putU16BE(bytes, 24 + 2 * i, fixedDate[i]);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "make_icc_profiles: cannot write %s\n", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

// Writes one profile and closes it.
bool writeAndClose(cmsHPROFILE profile, const std::string& path) {
    if (profile == nullptr) {
        std::fprintf(stderr, "make_icc_profiles: %s not made\n", path.c_str());
        return false;
    }
    const bool ok = writeProfile(profile, path);
    cmsCloseProfile(profile);
    if (!ok) {
        std::fprintf(stderr, "make_icc_profiles: %s not written\n", path.c_str());
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = writeAndClose(cmsCreate_sRGBProfile(), dir + "/sRGB.icc");
    for (const PrinterProfile& printer : kPrinters) {
        ok = writeAndClose(makePrinterProfile(printer), dir + "/" + printer.file) && ok;
    }
    return ok ? 0 : 1;
}
