// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SupplyCodeTables.h"

namespace {

// One expectation: the name that supplyName should give for code in the table under test.
struct NameCase {
    long code;
    const char* name;
};

// Works for a table of any length N, since the tables are std::arrays with different row counts. A
// failure names the code that gave the wrong name.
template <size_t N>
void expectNames(const std::array<SupplyCode, N>& table, std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
        EXPECT_STREQ(c.name, supplyName(table, c.code)) << "code " << c.code;
    }
}

} // namespace

TEST(SupplyCodeTables, Ribbons) {
    // The 29 rows are codes 0 to 16, 18 to 25, 27 to 29 and 32. Codes 17, 26, 30 and 31 have no
    // row, and the fallback cases below rely on that.
    EXPECT_EQ(29u, ribbonTable.size());
    expectNames(ribbonTable,
                {
                    {0, "None"},     {1, "KStandard"},    {2, "KPremium"},      {3, "MonoColor"},
                    {4, "Metalic"},  {5, "KO"},           {6, "YMCKK"},         {7, "YMCKO"},
                    {8, "YMCKOK"},   {9, "BO"},           {10, "YMC"},          {11, "YMCKH"},
                    {12, "YMCBO"},   {13, "YMCKO_Half"},  {14, "YMCI"},         {15, "YMCKI"},
                    {16, "YMCKIKI"}, {18, "YMCK"},        {19, "YMCFKO"},       {20, "YMCFKOK"},
                    {21, "YMCFK"},   {22, "YMCFKK"},      {23, "YMCK_Half"},    {24, "YMCKK_Half"},
                    {25, "YMCIKH"},  {27, "YMCKOK_Half"}, {28, "YMCKOKO_Half"}, {29, "KI"},
                    {32, "Unknown"},
                });
    // Codes without a row stand for the last one.
    expectNames(ribbonTable, {{17, "Unknown"},
                              {26, "Unknown"},
                              {30, "Unknown"},
                              {31, "Unknown"},
                              {-1, "Unknown"},
                              {33, "Unknown"},
                              {LONG_MAX, "Unknown"}});
}

// Here the last row is a real film rather than "Unknown". Codes without a row, such as 9 and -1,
// therefore come back as "HighDurableClear".
TEST(SupplyCodeTables, FilmsNeverGiveUnknown) {
    expectNames(filmTable, {{0, "None"},
                            {1, "Clear"},
                            {2, "Holographic"},
                            {3, "HighDurableClear"},
                            {9, "HighDurableClear"},
                            {-1, "HighDurableClear"}});
}

TEST(SupplyCodeTables, Resolutions) {
    // Codes 0 and 1 map to dpi strings. Codes 2 and 7 have no row of their own and fall to the
    // last row, "Unknown".
    expectNames(resTable, {{0, "300"}, {1, "600"}, {2, "Unknown"}, {7, "Unknown"}});
}

// This table starts at -1 for "None" and runs to 9. Codes past each end, such as 10, 11 and -2,
// give "Unknown".
TEST(SupplyCodeTables, LaminatesOfTheSolvaneLaminator) {
    expectNames(laminateTableSolvane, {{-1, "None"},
                                       {0, "ClearFull"},
                                       {1, "ClearFullUV"},
                                       {2, "HoloZephelFull"},
                                       {3, "HoloCustomFull"},
                                       {4, "ClearHalf"},
                                       {5, "ClearHalfUV"},
                                       {6, "HoloCustomHalf"},
                                       {7, "ClearIC"},
                                       {8, "ClearICUV"},
                                       {9, "HoloCustomIC"},
                                       {10, "Unknown"},
                                       {11, "Unknown"},
                                       {-2, "Unknown"}});
}

// Codes 1 and 2 lie inside this table's range but have no row of their own, so like 8, which is
// past the end, they fall back to "Unknown".
TEST(SupplyCodeTables, LaminatesOfOtherLaminators) {
    expectNames(laminateTable, {{-1, "None"},
                                {0, "ClearFilm"},
                                {3, "Veltrax_06"},
                                {4, "Veltrax_10"},
                                {5, "VeltraxAltPatch"},
                                {6, "RegisteredFilm"},
                                {7, "HolographicFilm"},
                                {8, "Unknown"},
                                {1, "Unknown"},
                                {2, "Unknown"}});
}
