// SPDX-License-Identifier: Apache-2.0
#include <cmath>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "SPacket.h"
#include "SectionBuilder.h"

namespace {

// Section ids, which SectionBuilder writes as the little-endian u32 at offset 0 of each header.
// Lamination start and end share one layout and differ only in this id, which the cardStart flag
// picks.
constexpr uint32_t kStartOfJobSection = 0;
constexpr uint32_t kJobInformationSection = 1;
constexpr uint32_t kFilmSettingsSection = 3;
constexpr uint32_t kLaminationStartSection = 4;
constexpr uint32_t kLaminationEndSection = 21;
constexpr uint32_t kImageTransferStartSection = 17;
constexpr uint32_t kImageTransferSection = 18;
constexpr uint32_t kEndOfJobSection = 99;

// Byte stride between the two records of a lamination section: the first starts at offset 8 and
// the second at 26. The second record's last word, at 40, ends at byte 42, inside the 48 bytes of
// header plus 40-byte payload.
constexpr unsigned kLaminationRecord2 = 18;
// Used when the setting gives no positive dwell; laminatorSpeed turns it into 488.
constexpr double kDefaultLaminationDwell = 20.0;

// Only exactly 600 counts as high resolution. The job information section then sends 1536 and 1
// instead of 768 and 0.
bool highResolution(const JobSectionSettings& settings) {
    return settings.resolutionX == 600;
}

// Any hopper other than the two named ones, an unset one included, is sent as 0.
uint16_t hopperCode(EnumPropertyValue::PropertyValue hopper) {
    switch (hopper) {
    case EnumPropertyValue::Hopper2:
        return 2;
    case EnumPropertyValue::Hopper1:
        return 1;
    default:
        return 0;
    }
}

// backOnFront swaps the codes of the two single sides, so FrontSide sends 2 and BackSide 1. Both
// and opposite sides keep 3 and 4, and any other value gives 0.
uint16_t sideCode(EnumPropertyValue::PropertyValue side, bool backOnFront) {
    switch (side) {
    case EnumPropertyValue::FrontSide:
        return backOnFront ? 2 : 1;
    case EnumPropertyValue::BackSide:
        return backOnFront ? 1 : 2;
    case EnumPropertyValue::BothSides:
        return 3;
    case EnumPropertyValue::OppositeSides:
        return 4;
    default:
        return 0;
    }
}

// Laminator speed from the dwell time. A dwell that gives no speed falls back to the default.
uint16_t laminatorSpeed(double dwell) {
    // The test is written negated so that NaN, zero and negative dwells all take the default,
    // which also keeps the division below off zero.
    if (!(dwell > 0.0)) {
        RDF_LOG("Lamination dwell time %f unusable, using %f", dwell, kDefaultLaminationDwell);
        dwell = kDefaultLaminationDwell;
    }
    // Divides 9765625/dwell by 1000, rounding half up by adding 500 first. Dwell 20 gives
    // 488281.25, plus 500 is 488781.25, over 1000 is 488.78, truncated to 488. An infinite dwell
    // yields 0.
    const double speed = std::trunc((9765625.0 / dwell + 500.0) / 1000.0);
    // Very short dwells overflow the word and are held at 65535. Dwell 0.1 gives 97656250, then
    // 97656.75, which is above the limit.
    return speed >= 65535.0 ? uint16_t(65535) : static_cast<uint16_t>(speed);
}

// Mode codes of the two cartridges of the Solvane laminator, by (mode 1, mode 2).
struct ModeCodes {
    uint16_t first;
    uint16_t second;
};
// The lookup uses each mode's enum value directly as its row and column index.
const ModeCodes kSolvaneModeCodes[4][4] = {
    // mode 2:  Lam1          Lam2           FirstAvailable  None
    {{0x101, 0}, {0x100, 1}, {0x100, 2}, {0x100, 0}}, // mode 1 Lam1
    {{1, 0x100}, {0, 0x101}, {2, 0x100}, {0, 0x100}}, // mode 1 Lam2
    {{1, 0x200}, {0x200, 1}, {0x200, 2}, {0x200, 0}}, // mode 1 FirstAvailable
    {{1, 0}, {0, 1}, {2, 0}, {0, 0}},                 // mode 1 None
};

ModeCodes solvaneModeCodes(EnumLaminatorMode::LaminatorMode first,
                           EnumLaminatorMode::LaminatorMode second) {
    // A mode outside Lam1..None is read as None. For example, mode 1 Lam2 with an unknown mode 2
    // reads the None column, giving {0, 0x100}.
    const auto index = [](EnumLaminatorMode::LaminatorMode mode) {
        return mode >= EnumLaminatorMode::Lam1 && mode <= EnumLaminatorMode::None
                   ? static_cast<int>(mode)
                   : static_cast<int>(EnumLaminatorMode::None);
    };
    return kSolvaneModeCodes[index(first)][index(second)];
}

// Cartridge temperature step: -4 to 4, five units a step.
uint16_t cartridgeTemperature(double t) {
    // Clamps to -4..4 before scaling; NaN fails both comparisons and so reaches the third test.
    // Example: 2.5 gives 12.5, sent as 12, and -4 gives -20, sent as 65516.
    if (t < -4.0) {
        t = -4.0;
    } else if (t > 4.0) {
        t = 4.0;
    } else if (std::isnan(t)) {
        t = 0.0;
    }
    return truncatedWord(5.0 * t);
}

// Two's complement in 16 bits, done in unsigned arithmetic: position 10 becomes 0u - 10u, whose
// low 16 bits are 65526.
uint16_t negated(int value) {
    return static_cast<uint16_t>(0u - static_cast<unsigned>(value));
}

} // namespace

// Replaces every setting at once and resets the job-encryption setting from them, so an earlier
// setJobDataEncrypt call is overridden. The new value still takes effect only at the next card
// start.
int SPacket::initProperties(boost::shared_ptr<Properties> props) {
    mSettings = readJobSectionSettings(props);
    setJobDataEncrypt(mSettings.encryptJobData);
    return 0;
}

// A ribbon change re-reads the full settings, not just the ribbon ones, so the encryption setting
// is reset here too.
int SPacket::updateRibbonProperties(boost::shared_ptr<Properties> props) {
    return initProperties(props);
}

uint16_t SPacket::getSendTOF() const {
    // Same unsigned negation as negated(): horizontal 5 gives 0 - 20, sent as 65516.
    return static_cast<uint16_t>(0u - 4u * static_cast<unsigned>(mSettings.horizontal));
}

int SPacket::sendStartOfPrintJob() {
    // An 8-byte header with an empty payload.
    SectionBuilder(kStartOfJobSection, 0).appendTo(*this);
    // Anything already buffered shares this Vs packet. Afterwards the sections that follow begin a
    // new packet.
    flushMessageSystem(true);
    return 0;
}

int SPacket::sendJobInformationSection() {
    const JobSectionSettings& s = mSettings;
    // The 52-byte payload makes 60 bytes in all. Word offsets count from the start of the header,
    // so 8 is the first payload word and 54 the last.
    SectionBuilder section(kJobInformationSection, 52);
    section.word(8, 46)
        .word(10, 1)
        .word(14, static_cast<uint16_t>(s.ribbonType))
        .word(18, getSendTOF())
        .word(22, highResolution(s) ? 1536 : 768)
        .word(24, 1)
        .word(30, hopperCode(s.cardHopper))
        .word(36, static_cast<uint16_t>(s.transferFilmType))
        .word(38, s.directToCard ? 0 : 1)
        .word(40, static_cast<uint16_t>(s.cardThickness))
        .word(44, 1)
        .word(46, s.disablePrinting ? 1 : 0)
        .word(54, highResolution(s) ? 1 : 0);
    section.appendTo(*this);
    return 0;
}

int SPacket::sendIntFilmSettingsSection() {
    const JobSectionSettings& s = mSettings;
    // Example: 175.9 is sent as 175.
    const uint16_t temperature = truncatedWord(s.transferTemperature);
    // The 18-byte payload makes 26 bytes in all; the last word, at offset 20, fills bytes 20 and
    // 21.
    SectionBuilder section(kFilmSettingsSection, 18);
    // The second temperature word repeats the transfer temperature only when no lamination side is
    // set; otherwise it stays 0.
    section.word(8, 12)
        .word(10, temperature)
        .word(12, s.lamination.side == EnumPropertyValue::None ? temperature : 0)
        .word(14, s.flattenerEnabled ? 1 : 0)
        .word(16, static_cast<uint16_t>(s.flattenerTemperatureOffset))
        .word(18, static_cast<uint16_t>(s.flattenerDwellTimeOffset))
        .word(20, static_cast<uint16_t>(s.flattenerDelay));
    section.appendTo(*this);
    return 0;
}

int SPacket::sendLaminationSectionExtended(bool cardStart) {
    const LaminationSettings& lam = mSettings.lamination;
    // No lamination side means no section at all, at card start and card end alike.
    if (lam.side == EnumPropertyValue::None) {
        return 0;
    }
    const uint16_t speed = laminatorSpeed(lam.dwellTime);
    SectionBuilder section(cardStart ? kLaminationStartSection : kLaminationEndSection, 40);
    // The two records differ only in device id and temperature. Speed and the negated position are
    // the same in both.
    for (unsigned record = 0; record < 2; ++record) {
        const unsigned at = 8 + record * kLaminationRecord2;
        section.word(at, 16)
            .word(at + 2, 1)
            .word(at + 6, static_cast<uint16_t>(record == 0 ? lam.deviceId1 : lam.deviceId2))
            .word(at + 10, speed)
            .word(at + 12, truncatedWord(record == 0 ? lam.temperature1 : lam.temperature2))
            .word(at + 14, negated(lam.position));
    }
    // Offset 16 is a slot of the first record that the loop leaves zero. The side code therefore
    // sits in record one only, and writing it after the loop overwrites nothing.
    section.word(16, sideCode(lam.side, mSettings.backOnFront));
    section.appendTo(*this);
    return 0;
}

int SPacket::sendLaminationSectionSolvane(bool cardStart) {
    const LaminationSettings& lam = mSettings.lamination;
    const ModeCodes modes = solvaneModeCodes(lam.mode1, lam.mode2);
    // Only the [None][None] cell of the table is all zero, so when both cartridges are unused
    // nothing is appended.
    if (modes.first == 0 && modes.second == 0) {
        return 0;
    }
    SectionBuilder section(cardStart ? kLaminationStartSection : kLaminationEndSection, 40);
    // Two records at 8 and 26, as in the standard section, but each carries its own mode code,
    // cartridge temperature and position. The word at 30 is set only in the second record.
    section.word(8, 16)
        .word(10, 1)
        .word(14, static_cast<uint16_t>(lam.deviceId1))
        .word(16, modes.first)
        .word(20, cartridgeTemperature(lam.cartridgeTemperature1))
        .word(22, negated(lam.position1))
        .word(26, 16)
        .word(28, 1)
        .word(30, 1)
        .word(32, static_cast<uint16_t>(lam.deviceId2))
        .word(34, modes.second)
        .word(38, cartridgeTemperature(lam.cartridgeTemperature2))
        .word(40, negated(lam.position2));
    section.appendTo(*this);
    return 0;
}

int SPacket::sendImageTransferSections(double dwellTime) {
    // Section 17 carries only its fixed word; section 18 follows with the speed.
    SectionBuilder(kImageTransferStartSection, 10).word(8, 4).appendTo(*this);
    // The dwell is read as a signed 16-bit value. 300 gives speed 20, while -30 arrives as 65506,
    // reads back as -30 and yields -200, which is sent as 65336.
    const int16_t dwell = static_cast<int16_t>(truncatedWord(dwellTime));
    // A dwell that truncates to 0, such as NaN or 0.9, sends speed 0 instead of dividing by zero.
    const int speed = dwell == 0 ? 0 : 6000 / dwell;
    SectionBuilder(kImageTransferSection, 10)
        .word(8, 4)
        .word(10, static_cast<uint16_t>(speed))
        .appendTo(*this);
    return 0;
}

int SPacket::sendEndofJobSection() {
    // Passing false sends the buffered bytes as a Vg packet, or nothing when the buffer is empty,
    // so section 99 begins a new payload.
    flushMessageSystem(false);
    // Section 99 stays buffered and leaves with the caller's next flushMessageSystem.
    SectionBuilder(kEndOfJobSection, 6).appendTo(*this);
    return 0;
}
