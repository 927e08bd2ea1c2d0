// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <string_view>

// Readers of the printer's text replies to the query packets. A reply is the bytes the printer
// sent, nothing more: it need not end with a zero byte and may hold zero bytes. Every reader
// needs "CMD_SUCCESSFUL" somewhere in the reply; markers are found at their first occurrence.
// Each gives false when the reply does not hold its item.

// Ribbon ("Ribbon Info:"), film ("Film Info:") and laminate ("Lam Info:") replies: the leading
// number of the fourth comma-separated field after the marker, read as strtol reads it.
bool readSupplyCode(std::string_view reply, std::string_view marker, long& code);

// Installed options: the digit after "PR:", 0 when the reply has no "PR:" or no digit there.
bool readResolutionCode(std::string_view reply, long& code);

// Status: the fourth comma-separated field after "ERR:", up to the ";" that ends it, with its
// line breaks made blanks (it is passed on as one line of text).
bool readStatusText(std::string_view reply, std::string& status);
