// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstddef>

// The printer's numeric supply codes and the names the PPD options use for them. A code that a
// table does not list stands for the table's last row.
struct SupplyCode {
    int code;
    const char* name;
};

extern const std::array<SupplyCode, 29> ribbonTable;
extern const std::array<SupplyCode, 4> filmTable;
extern const std::array<SupplyCode, 3> resTable;
// Laminates of the "Solvane" laminator, and of every other laminator.
extern const std::array<SupplyCode, 12> laminateTableSolvane;
extern const std::array<SupplyCode, 8> laminateTable;

template <size_t N> const char* supplyName(const std::array<SupplyCode, N>& table, long code) {
    for (const SupplyCode& row : table) {
        if (row.code == code) {
            return row.name;
        }
    }
    return table[N - 1].name;
}
