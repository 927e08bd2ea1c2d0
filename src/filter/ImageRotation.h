// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// The rotation settings of a job, read once per page.
struct RotationSettings {
    bool rotateFront = false; // RotateImageFront is "True"
    bool rotateBack = false;  // RotateImageBack is "True"
    bool backOnly = false;    // PrintBackOnly is "True"
};

// The rotation settings from the settings table.
RotationSettings readRotationSettings();

// Whether the page of this side is turned by 180 degrees. A back side is turned unless
// RotateImageBack asks not to; a front side only when RotateImageFront asks for it. Where the
// page's image lies (its ImagingBoundingBox, which CUPS's image filter sets when it centres a
// picture) says nothing of which way up it is.
bool isPageRotated(const RotationSettings& settings, int side);

// A page read whole and turned by 180 degrees: the rows read fill the end of the buffer, the
// first row read last, so `firstRow` is where the turned page starts.
struct RotatedPage {
    std::unique_ptr<unsigned char[]> bytes;
    uint32_t firstRow = 0;
    uint32_t rows = 0; // rows read from the raster
    size_t bytesPerRow = 0;

    const unsigned char* row(uint32_t index) const {
        return bytes.get() + static_cast<size_t>(firstRow + index) * bytesPerRow;
    }
};

// Larger pages than any card side at any resolution are not turned but printed as they come.
constexpr uint64_t kMaxRotatedPageBytes = uint64_t(256) << 20;

// The page read from the raster into one buffer and turned, when the settings ask for it;
// otherwise, or when the buffer cannot be had, no bytes (and the caller reads the rows itself).
// `row` is a buffer of cupsBytesPerLine bytes for the reading.
RotatedPage checkAndRotateImage(cups_raster_t* raster, const cups_page_header2_t& header,
                                unsigned char* row, int side, const RotationSettings& settings);
