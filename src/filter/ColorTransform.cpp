// SPDX-License-Identifier: Apache-2.0
#include "ColorTransform.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// An open profile, closed with its holder.
class Profile {
public:
    // An empty path gives no handle without opening any file. A file that fails to open gives none
    // either, and isRgbDeviceProfile then refuses it.
    explicit Profile(const std::string& path)
        : mHandle(path.empty() ? nullptr : cmsOpenProfileFromFile(path.c_str(), "r")) {}
    ~Profile() {
        if (mHandle != nullptr) {
            cmsCloseProfile(mHandle);
        }
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    cmsHPROFILE get() const { return mHandle; }

private:
    cmsHPROFILE mHandle;
};

// The four ICC rendering intents, from 0 (perceptual) to 3 (absolute colorimetric); any other
// number turns matching off in create.
bool isIccIntent(int intent) {
    return intent >= 0 && intent <= 3;
}

// A profile between RGB device values and a connection space: anything else (another colour
// space, a device link, an abstract or named-colour profile) cannot stand at either end of an
// RGB-to-RGB match.
bool isRgbDeviceProfile(cmsHPROFILE profile) {
    if (profile == nullptr || cmsGetColorSpace(profile) != cmsSigRgbData) {
        return false;
    }
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
    if (kind == cmsSigLinkClass || kind == cmsSigAbstractClass || kind == cmsSigNamedColorClass) {
        return false;
    }
    const cmsColorSpaceSignature pcs = cmsGetPCS(profile);
    return pcs == cmsSigXYZData || pcs == cmsSigLabData;
}

// Chains the source and printer profiles, each with its own intent and with no black-point
// compensation. A null result means littleCMS could not build the chain.
cmsHTRANSFORM makeTransform(cmsHPROFILE source, cmsHPROFILE printer, const ColorSettings& settings,
                            cmsUInt32Number inputFormat, cmsUInt32Number outputFormat) {
    cmsHPROFILE profiles[2] = {source, printer};
    cmsBool blackPointCompensation[2] = {FALSE, FALSE};
    cmsUInt32Number intents[2] = {static_cast<cmsUInt32Number>(settings.sourceIntent),
                                  static_cast<cmsUInt32Number>(settings.printerIntent)};
    const cmsFloat64Number adaptation = cmsSetAdaptationState(-1); // the library's default
    cmsFloat64Number adaptationStates[2] = {adaptation, adaptation};
    return cmsCreateExtendedTransform(nullptr, 2, profiles, blackPointCompensation, intents,
                                      adaptationStates, nullptr, 0, inputFormat, outputFormat, 0);
}

} // namespace

ColorTransform::~ColorTransform() {
    release();
}

// The moved-from object keeps no handles, so its destructor deletes nothing and it converts like
// an inactive transform.
ColorTransform::ColorTransform(ColorTransform&& other) noexcept
    : mRows(std::exchange(other.mRows, nullptr)), mExact(std::exchange(other.mExact, nullptr)) {}

ColorTransform& ColorTransform::operator=(ColorTransform&& other) noexcept {
    // Without this check, a self-move would release both transforms and leave the object inactive.
    if (this != &other) {
        release();
        mRows = std::exchange(other.mRows, nullptr);
        mExact = std::exchange(other.mExact, nullptr);
    }
    return *this;
}

void ColorTransform::release() {
    if (mRows != nullptr) {
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(mRows));
        mRows = nullptr;
    }
    if (mExact != nullptr) {
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(mExact));
        mExact = nullptr;
    }
}

// Every early return gives an object with no transforms, which convertRow treats as a plain copy.
// The profiles close on return, once the transforms have been built from them.
ColorTransform ColorTransform::create(const ColorSettings& settings) {
    ColorTransform color;
    if (!settings.systemMatching || !isIccIntent(settings.sourceIntent) ||
        !isIccIntent(settings.printerIntent)) {
        return color;
    }
    Profile source(settings.sourceProfile);
    Profile printer(settings.printerProfile);
    if (!isRgbDeviceProfile(source.get()) || !isRgbDeviceProfile(printer.get())) {
        return color;
    }
    // Row pixels go from packed 8-bit RGB to 4-byte pixels, to fit the 32-bit print line. The
    // exact transform works on floats, one level at a time.
    color.mRows = makeTransform(source.get(), printer.get(), settings, TYPE_RGB_8, TYPE_RGBA_8);
    color.mExact = makeTransform(source.get(), printer.get(), settings, TYPE_RGB_FLT, TYPE_RGB_FLT);
    // The object holds both transforms or neither: if one failed, the other is deleted too.
    if (color.mRows == nullptr || color.mExact == nullptr) {
        color.release();
    }
    return color;
}

// dst needs 4 * pixels bytes and src 3 * pixels bytes. Without a transform, the RGB bytes are
// copied and the fourth byte is set to 0.
void ColorTransform::convertRow(unsigned char* dst, const unsigned char* src, size_t pixels) const {
    if (mRows == nullptr) {
        for (size_t i = 0; i < pixels; ++i) {
            dst[4 * i] = src[3 * i];
            dst[4 * i + 1] = src[3 * i + 1];
            dst[4 * i + 2] = src[3 * i + 2];
            dst[4 * i + 3] = 0;
        }
        return;
    }
    // The transform leaves the fourth byte alone; the core may have written it in the last line.
    std::memset(dst, 0, pixels * 4);
    cmsDoTransform(static_cast<cmsHTRANSFORM>(mRows), src, dst,
                   static_cast<cmsUInt32Number>(pixels));
}

void ColorTransform::convertExact(unsigned char rgb[3]) const {
    if (mExact == nullptr) {
        return;
    }
    // Bytes are scaled to 0..1 for the float transform: 255 becomes 1.0, and 128 about 0.502.
    float in[3] = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
    float out[3] = {};
    cmsDoTransform(static_cast<cmsHTRANSFORM>(mExact), in, out, 1);
    for (int i = 0; i < 3; ++i) {
        rgb[i] = unitToByte(out[i]);
    }
}

void applyColorCorrection(const ColorTransform& color, unsigned char* dst, const unsigned char* src,
                          size_t pixels) {
    color.convertRow(dst, src, pixels);
}

float unitClip(float v) {
    if (v < 0.0f) {
        return 0.0f;
    }
    if (v > 1.0f) {
        return 1.0f;
    }
    return v;
}

// Clips to 0..1, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.2 clips to
// 1.0 and gives 255.
unsigned char unitToByte(float v) {
    return static_cast<unsigned char>(static_cast<int>(double(unitClip(v)) * 255.0 + 0.5));
}

namespace {

// A setting outside the byte range is clamped for conversion only: 300 converts as 255, and -5 as
// 0.
unsigned char levelByte(int value) {
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// keep compares the setting's own value, unclamped, with the converted byte. So a white level of
// 300 becomes min(300, converted byte).
template <class Keep>
LevelTriple matchLevel(const ColorTransform& color, LevelTriple level, Keep keep) {
    unsigned char rgb[3] = {levelByte(level.red), levelByte(level.green), levelByte(level.blue)};
    color.convertExact(rgb);
    return {keep(level.red, int(rgb[0])), keep(level.green, int(rgb[1])),
            keep(level.blue, int(rgb[2]))};
}

} // namespace

// Each channel keeps the smaller value: a white level of {255, 255, 250} converted to {250, 252,
// 255} becomes {250, 252, 250}.
LevelTriple matchWhiteLevel(const ColorTransform& color, LevelTriple level) {
    return matchLevel(color, level, [](int a, int b) { return std::min(a, b); });
}

// Each channel keeps the larger value, so matching can only raise a black threshold, never lower
// it.
LevelTriple matchBlackThreshold(const ColorTransform& color, LevelTriple level) {
    return matchLevel(color, level, [](int a, int b) { return std::max(a, b); });
}
