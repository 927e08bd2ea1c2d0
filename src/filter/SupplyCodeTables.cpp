// SPDX-License-Identifier: Apache-2.0
#include "SupplyCodeTables.h"

// The names are the PPD's choices, spelling included ("Metalic").
const std::array<SupplyCode, 29> ribbonTable = {{
    {0, "None"},     {1, "KStandard"},    {2, "KPremium"},      {3, "MonoColor"},
    {4, "Metalic"},  {5, "KO"},           {6, "YMCKK"},         {7, "YMCKO"},
    {8, "YMCKOK"},   {9, "BO"},           {10, "YMC"},          {11, "YMCKH"},
    {12, "YMCBO"},   {13, "YMCKO_Half"},  {14, "YMCI"},         {15, "YMCKI"},
    {16, "YMCKIKI"}, {18, "YMCK"},        {19, "YMCFKO"},       {20, "YMCFKOK"},
    {21, "YMCFK"},   {22, "YMCFKK"},      {23, "YMCK_Half"},    {24, "YMCKK_Half"},
    {25, "YMCIKH"},  {27, "YMCKOK_Half"}, {28, "YMCKOKO_Half"}, {29, "KI"},
    {32, "Unknown"},
}};

// Film codes run 0 to 3, so each code equals its index.
const std::array<SupplyCode, 4> filmTable = {{
    {0, "None"},
    {1, "Clear"},
    {2, "Holographic"},
    {3, "HighDurableClear"},
}};

// The codes are indexes, and the names are the resolutions as text: code 0 is "300", code 1 is
// "600".
const std::array<SupplyCode, 3> resTable = {{
    {0, "300"},
    {1, "600"},
    {2, "Unknown"},
}};

// The codes start at -1 for None, so each index is one more than its code. For example, code 4,
// ClearHalf, is at index 5.
const std::array<SupplyCode, 12> laminateTableSolvane = {{
    {-1, "None"},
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
}};

// Codes 1 and 2 are absent, so a code cannot serve as an index. For example, code 3, Veltrax_06,
// is at index 2, and code 8, Unknown, is at index 7.
const std::array<SupplyCode, 8> laminateTable = {{
    {-1, "None"},
    {0, "ClearFilm"},
    {3, "Veltrax_06"},
    {4, "Veltrax_10"},
    {5, "VeltraxAltPatch"},
    {6, "RegisteredFilm"},
    {7, "HolographicFilm"},
    {8, "Unknown"},
}};
