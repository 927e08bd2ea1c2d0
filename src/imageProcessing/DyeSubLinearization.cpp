// SPDX-License-Identifier: Apache-2.0
#include "DyeSubLinearization.h"

#include "BitmapRows.h"
#include "ByteTableMap.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "Panel.h"
#include "PanelRows.h"
#include "RdfException.h"

// mLineBuffer starts empty and is sized on each map. Its allocation is kept between panels.
DyeSubLinearization::DyeSubLinearization() = default;

DyeSubLinearization::~DyeSubLinearization() = default;

// Only yellow and cyan are matched by name; magenta and any other colour reach the default.
const uint8_t* DyeSubLinearization::tableFor(EnumPanelColor::PanelColor color) {
    switch (color) {
    case EnumPanelColor::Yellow:
        return abLinearizationTableY;
    case EnumPanelColor::Cyan:
        return abLinearizationTableC;
    default:
        return abLinearizationTableM;
    }
}

// Works over any row type with width(), line(y) and store(y, column, data, count), so panels and
// plain bitmaps share this loop. Lines run from firstLine to lastLine inclusive; when firstLine is
// greater than lastLine no line is touched.
template <class Rows>
void DyeSubLinearization::mapLines(Rows& rows, int firstLine, int lastLine, const uint8_t* table) {
    const int width = rows.width();
    // A negative width gives an empty buffer rather than a huge one.
    mLineBuffer.resize(static_cast<std::size_t>(width > 0 ? width : 0));
    uint8_t* out = mLineBuffer.data();
    for (int y = firstLine; y <= lastLine; ++y) {
        const uint8_t* in = rows.line(y);
        // Each line is mapped into the buffer first and reaches the rows only through store. Every
        // column from 0 is rewritten.
        mapThroughTable(table, in, out, width);
        rows.store(y, 0, out, width);
    }
}

void DyeSubLinearization::applyToBitmap(uint8_t* pixels, int width, int firstLine, int lastLine,
                                        EnumPanelColor::PanelColor color) {
    // The bitmap's rows are viewed through BitmapRows, so the same mapping loop serves them as
    // serves panel rows.
    BitmapRows rows(pixels, width);
    mapLines(rows, firstLine, lastLine, tableFor(color));
}

// Heat value -> value sent to the printer.
const uint8_t DyeSubLinearization::abLinearizationTableY[256] = {
    0,   17,  20,  22,  24,  26,  28,  29,  31,  32,  34,  35,  36,  37,  38,  39,  40,  42,  43,
    44,  45,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  54,  55,  56,  57,  58,  58,  59,
    60,  61,  62,  62,  63,  64,  65,  65,  66,  67,  68,  68,  69,  70,  71,  71,  72,  73,  73,
    74,  75,  76,  76,  77,  78,  78,  79,  80,  80,  81,  82,  82,  83,  84,  85,  85,  86,  87,
    87,  88,  89,  89,  90,  91,  91,  92,  93,  93,  94,  95,  96,  96,  97,  98,  98,  99,  100,
    100, 101, 102, 102, 103, 104, 104, 105, 106, 107, 107, 108, 109, 109, 110, 111, 111, 112, 113,
    114, 114, 115, 116, 116, 117, 118, 119, 119, 120, 121, 121, 122, 123, 124, 124, 125, 126, 127,
    127, 128, 129, 130, 131, 131, 132, 133, 134, 134, 135, 136, 137, 138, 138, 139, 140, 141, 142,
    143, 143, 144, 145, 146, 147, 148, 149, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159,
    159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 171, 172, 173, 174, 175, 176, 177, 178,
    179, 180, 182, 183, 184, 185, 186, 188, 189, 190, 191, 193, 194, 195, 196, 198, 199, 200, 202,
    203, 204, 206, 207, 209, 210, 211, 213, 214, 216, 217, 218, 220, 221, 223, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246,
    247, 248, 249, 250, 251, 252, 253, 254, 255,
};

// Indexed by heat value like the yellow table; tableFor also hands it out for colours other than
// yellow and cyan.
const uint8_t DyeSubLinearization::abLinearizationTableM[256] = {
    0,   29,  32,  34,  36,  38,  39,  41,  42,  44,  45,  46,  47,  49,  50,  51,  52,  53,  54,
    55,  56,  57,  58,  59,  59,  60,  61,  62,  63,  64,  65,  65,  66,  67,  68,  68,  69,  70,
    71,  72,  72,  73,  74,  74,  75,  76,  77,  77,  78,  79,  79,  80,  81,  82,  82,  83,  84,
    84,  85,  86,  86,  87,  88,  88,  89,  90,  90,  91,  91,  92,  93,  93,  94,  95,  95,  96,
    97,  97,  98,  99,  99,  100, 100, 101, 102, 102, 103, 104, 104, 105, 106, 106, 107, 107, 108,
    109, 109, 110, 111, 111, 112, 112, 113, 114, 114, 115, 116, 116, 117, 118, 118, 119, 119, 120,
    121, 121, 122, 123, 123, 124, 125, 125, 126, 126, 127, 128, 128, 129, 130, 130, 131, 132, 132,
    133, 134, 134, 135, 136, 136, 137, 138, 138, 139, 140, 140, 141, 142, 143, 143, 144, 145, 145,
    146, 147, 148, 148, 149, 150, 150, 151, 152, 153, 153, 154, 155, 156, 156, 157, 158, 159, 160,
    160, 161, 162, 163, 164, 164, 165, 166, 167, 168, 169, 170, 170, 171, 172, 173, 174, 175, 176,
    177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 191, 192, 193, 194, 195, 197,
    198, 199, 201, 202, 204, 205, 207, 208, 210, 212, 213, 215, 217, 219, 222, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246,
    247, 248, 249, 250, 251, 252, 253, 254, 255,
};

// Indexed by heat value like the other two; tableFor returns it only for cyan panels.
const uint8_t DyeSubLinearization::abLinearizationTableC[256] = {
    0,   30,  34,  36,  39,  41,  42,  44,  46,  47,  48,  50,  51,  52,  54,  55,  56,  57,  58,
    59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  70,  71,  72,  73,  74,  75,  75,
    76,  77,  78,  79,  79,  80,  81,  82,  83,  83,  84,  85,  86,  86,  87,  88,  89,  89,  90,
    91,  91,  92,  93,  94,  94,  95,  96,  96,  97,  98,  98,  99,  100, 100, 101, 102, 103, 103,
    104, 105, 105, 106, 107, 107, 108, 109, 109, 110, 111, 111, 112, 113, 113, 114, 114, 115, 116,
    116, 117, 118, 118, 119, 120, 120, 121, 122, 122, 123, 124, 124, 125, 126, 126, 127, 128, 128,
    129, 130, 130, 131, 131, 132, 133, 133, 134, 135, 135, 136, 137, 137, 138, 139, 139, 140, 141,
    141, 142, 143, 143, 144, 145, 145, 146, 147, 148, 148, 149, 150, 150, 151, 152, 152, 153, 154,
    154, 155, 156, 157, 157, 158, 159, 160, 160, 161, 162, 162, 163, 164, 165, 165, 166, 167, 168,
    168, 169, 170, 171, 172, 172, 173, 174, 175, 176, 176, 177, 178, 179, 180, 181, 181, 182, 183,
    184, 185, 186, 187, 188, 189, 190, 191, 191, 192, 193, 194, 195, 196, 198, 199, 200, 201, 202,
    203, 204, 205, 207, 208, 209, 210, 212, 213, 214, 216, 217, 219, 221, 222, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246,
    247, 248, 249, 250, 251, 252, 253, 254, 255,
};

void DyeSubLinearization::apply(Panel* panel) {
    // The blank test comes before the media test, so a blank panel of any media returns without
    // error.
    if (panel->isBlank()) {
        return;
    }
    // Only dye-sub panels have linearisation tables. Resin and other media are refused rather than
    // passed through.
    if (!panel->isDyeSub()) {
        RDF_LOG("Panel not a dye sub media!");
        throw RdfException(ERROR_PANEL_MEDIA_UNKNOWN);
    }
    // Only the panel's data lines are mapped; lines outside that range keep their values.
    PanelRows rows(*panel);
    mapLines(rows, panel->getIdxFirstDataLine(), panel->getIdxLastDataLine(),
             tableFor(panel->getColor()));
}
