// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <string>

#include "FilterJob.h"

// The texts of magnetic tracks 1 to 3 as the settings hold them (URL-encoded), read once per
// page; an empty text means no data for that track.
using MagneticTrackTexts = std::array<std::string, 3>;

// Decodes a URL-encoded track text: "%HH" is the byte HH, "%u00LL" the byte LL; every other
// character, and a "%" that does not start one of these escapes, is copied. "%uHHLL" with HH
// other than 00 is not a byte and is copied unchanged. Never longer than the text.
std::string prepareMagEncodingString(const std::string& text);

// Writes the tracks that have data, in track order, decoded. A track whose decoded text holds a
// zero byte is not written (ERROR line). A refused track fails the job; the other tracks are
// still written.
void writeMagneticTracks(FilterJob& job, const MagneticTrackTexts& tracks);

// Writes the card's tracks as the MagTrack1, MagTrack2 and MagTrack3 settings hold them.
void checkForMagneticEncodingRequest(FilterJob& job);
