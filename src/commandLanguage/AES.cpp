// SPDX-License-Identifier: Apache-2.0
#include "AES.h"

#include <cstring>

#include "ErrorDefinition.h"
#include "RdfException.h"

namespace {

// The S-box, the four forward round tables (SubBytes, ShiftRows and MixColumns of one column
// combined) and the round constants; shared by every cipher and built when the first key is set.
struct CipherTables {
    uint8_t sbox[256];
    uint32_t te[4][256];
    uint32_t rcon[10];
};

CipherTables gTables;
bool gTablesBuilt = false;

uint8_t xtime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

uint8_t rotl8(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

uint32_t rotr32(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

void buildTables() {
    // Walk the multiplicative group with generator 3 to get logs and antilogs, then invert.
    uint8_t power[256];
    uint8_t log[256] = {};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        log[x] = static_cast<uint8_t>(i);
        x = static_cast<uint8_t>(x ^ xtime(x));
    }
    for (int i = 0; i < 256; ++i) {
        uint8_t inverse = (i == 0) ? 0 : power[(255 - log[i]) % 255];
        uint8_t s = static_cast<uint8_t>(inverse ^ rotl8(inverse, 1) ^ rotl8(inverse, 2) ^
                                         rotl8(inverse, 3) ^ rotl8(inverse, 4) ^ 0x63);
        gTables.sbox[i] = s;
        uint32_t column = (static_cast<uint32_t>(xtime(s)) << 24) |
                          (static_cast<uint32_t>(s) << 16) | (static_cast<uint32_t>(s) << 8) |
                          static_cast<uint32_t>(xtime(s) ^ s);
        for (int t = 0; t < 4; ++t) {
            gTables.te[t][i] = (t == 0) ? column : rotr32(column, 8 * t);
        }
    }
    uint8_t r = 1;
    for (uint32_t& constant : gTables.rcon) {
        constant = static_cast<uint32_t>(r) << 24;
        r = xtime(r);
    }
    gTablesBuilt = true;
}

uint32_t loadWord(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

void storeWord(uint32_t w, unsigned char* p) {
    p[0] = static_cast<unsigned char>(w >> 24);
    p[1] = static_cast<unsigned char>(w >> 16);
    p[2] = static_cast<unsigned char>(w >> 8);
    p[3] = static_cast<unsigned char>(w);
}

uint32_t subWord(uint32_t w) {
    const uint8_t* s = gTables.sbox;
    return (static_cast<uint32_t>(s[w >> 24]) << 24) |
           (static_cast<uint32_t>(s[(w >> 16) & 0xFF]) << 16) |
           (static_cast<uint32_t>(s[(w >> 8) & 0xFF]) << 8) | static_cast<uint32_t>(s[w & 0xFF]);
}

// One column of a full round: the four table words picked by the bytes of columns a, b, c, d
// (ShiftRows decides which), and the round key word.
inline uint32_t roundColumn(const uint32_t (&te)[4][256], uint32_t a, uint32_t b, uint32_t c,
                            uint32_t d, uint32_t key) {
    return te[0][a >> 24] ^ te[1][(b >> 16) & 0xFF] ^ te[2][(c >> 8) & 0xFF] ^ te[3][d & 0xFF] ^
           key;
}

// One column of the last round (no MixColumns): S-box bytes only.
inline uint32_t lastRoundColumn(const uint8_t* sbox, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                uint32_t key) {
    return ((static_cast<uint32_t>(sbox[a >> 24]) << 24) |
            (static_cast<uint32_t>(sbox[(b >> 16) & 0xFF]) << 16) |
            (static_cast<uint32_t>(sbox[(c >> 8) & 0xFF]) << 8) |
            static_cast<uint32_t>(sbox[d & 0xFF])) ^
           key;
}

} // namespace

AES::AES() : mRoundKeys(), mRounds(0) {}

AES::~AES() {}

void AES::set_key(const unsigned char* key, int bits) {
    int nk;
    uint32_t rounds;
    switch (bits) {
    case 128:
        nk = 4;
        rounds = 10;
        break;
    case 192:
        nk = 6;
        rounds = 12;
        break;
    case 256:
        nk = 8;
        rounds = 14;
        break;
    default:
        return;
    }
    if (!gTablesBuilt) {
        buildTables();
    }
    const int total = 4 * static_cast<int>(rounds + 1);
    for (int i = 0; i < nk; ++i) {
        mRoundKeys[i] = loadWord(key + 4 * i);
    }
    for (int i = nk; i < total; ++i) {
        uint32_t temp = mRoundKeys[i - 1];
        if (i % nk == 0) {
            temp = subWord((temp << 8) | (temp >> 24)) ^ gTables.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = subWord(temp);
        }
        mRoundKeys[i] = mRoundKeys[i - nk] ^ temp;
    }
    mRounds = rounds;
}

void AES::encrypt(const unsigned char* input, unsigned char* output) const {
    if (mRounds == 0) {
        throw RdfException(ERROR_GENERAL);
    }
    const uint32_t(&te)[4][256] = gTables.te;
    const uint32_t* rk = mRoundKeys;
    // The state lives in four named words so that every round stays in registers.
    uint32_t s0 = loadWord(input) ^ rk[0];
    uint32_t s1 = loadWord(input + 4) ^ rk[1];
    uint32_t s2 = loadWord(input + 8) ^ rk[2];
    uint32_t s3 = loadWord(input + 12) ^ rk[3];
    for (uint32_t round = 1; round < mRounds; ++round) {
        rk += 4;
        const uint32_t t0 = roundColumn(te, s0, s1, s2, s3, rk[0]);
        const uint32_t t1 = roundColumn(te, s1, s2, s3, s0, rk[1]);
        const uint32_t t2 = roundColumn(te, s2, s3, s0, s1, rk[2]);
        const uint32_t t3 = roundColumn(te, s3, s0, s1, s2, rk[3]);
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint8_t* sbox = gTables.sbox;
    const uint32_t o0 = lastRoundColumn(sbox, s0, s1, s2, s3, rk[0]);
    const uint32_t o1 = lastRoundColumn(sbox, s1, s2, s3, s0, rk[1]);
    const uint32_t o2 = lastRoundColumn(sbox, s2, s3, s0, s1, rk[2]);
    const uint32_t o3 = lastRoundColumn(sbox, s3, s0, s1, s2, rk[3]);
    // Written only after every input byte was read, so the block may be encrypted in place.
    storeWord(o0, output);
    storeWord(o1, output + 4);
    storeWord(o2, output + 8);
    storeWord(o3, output + 12);
}
