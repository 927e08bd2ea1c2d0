// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <string>

// The row of `table` (of `rows` rows) whose name equals `name` ignoring letter case. Rows are
// compared from the second to last down to the first; the last row is the not-found answer and
// is never compared.
std::size_t findEnumNameRow(const std::string* table, std::size_t rows, const std::string& name);
