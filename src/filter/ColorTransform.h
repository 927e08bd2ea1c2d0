// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <string>

// The colour-matching settings of a job, read once per job.
struct ColorSettings {
    bool systemMatching = false; // ColorMatching is "System"
    std::string sourceProfile;   // SystemColorProfile: the RGB profile of the raster
    std::string printerProfile;  // ColorProfileFilename: the printer's RGB profile
    int sourceIntent = 0;        // ColorProfileRGBIntent, ICC numbering 0 to 3
    int printerIntent = 0;       // ColorProfileCLRIntent, ICC numbering 0 to 3
};

// One job's colour matching from the source profile to the printer's profile, or none, in which
// case pixels are copied. Rows go through an 8-bit transform, which stays within one step of the
// exact conversion for the shipped profiles; single colours (the level settings) go through the
// exact one: floats, limited to 0…1, rounded to the nearest byte.
class ColorTransform {
public:
    ColorTransform() = default;
    ~ColorTransform();
    ColorTransform(ColorTransform&& other) noexcept;
    ColorTransform& operator=(ColorTransform&& other) noexcept;
    ColorTransform(const ColorTransform&) = delete;
    ColorTransform& operator=(const ColorTransform&) = delete;

    // Both profiles RGB, both transforms made; null settings or any failure give no matching.
    static ColorTransform create(const ColorSettings& settings);

    bool active() const { return mRows != nullptr; }

    // `pixels` pixels of red, green and blue bytes at src become red, green, blue and 0 at dst.
    void convertRow(unsigned char* dst, const unsigned char* src, size_t pixels) const;
    // One colour by the exact conversion (copied when there is no matching).
    void convertExact(unsigned char rgb[3]) const;

private:
    void release();

    void* mRows = nullptr;  // 8-bit RGB to RGB with a fourth byte
    void* mExact = nullptr; // float RGB to RGB
};

// Converts one row of `pixels` RGB pixels into the 32-bit pixels of a colour line.
void applyColorCorrection(const ColorTransform& color, unsigned char* dst, const unsigned char* src,
                          size_t pixels);

// v limited to 0…1.
float unitClip(float v);

// A colour channel of 0…1 as a byte: limited to 0…1, then rounded to the nearest step.
unsigned char unitToByte(float v);

// Red, green and blue of a level setting, as integers.
struct LevelTriple {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The white level after matching: each channel the smaller of its value and the matched value.
LevelTriple matchWhiteLevel(const ColorTransform& color, LevelTriple level);
// The black threshold after matching: each channel the larger of its value and the matched value.
LevelTriple matchBlackThreshold(const ColorTransform& color, LevelTriple level);
