// SPDX-License-Identifier: Apache-2.0
#pragma once

class SPacket;

// Appends one line record (section 16): id, a length field of 0 (the receiver finds the end by
// decoding one full line), the number of lines the record stands for, on a retransfer printer
// the bytes 1 and 0, then the coded line. `record` is a complete record of `length` bytes.
void sendLineRecord(SPacket& packet, const unsigned char* record, int length, bool retransfer);
