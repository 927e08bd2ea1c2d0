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

uint8_t byteOf(uint32_t w, int index) {
    return static_cast<uint8_t>(w >> (24 - 8 * index));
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
    uint32_t s[4];
    for (int c = 0; c < 4; ++c) {
        s[c] = loadWord(input + 4 * c) ^ rk[c];
    }
    for (uint32_t round = 1; round < mRounds; ++round) {
        rk += 4;
        uint32_t t[4];
        for (int c = 0; c < 4; ++c) {
            t[c] = te[0][byteOf(s[c], 0)] ^ te[1][byteOf(s[(c + 1) % 4], 1)] ^
                   te[2][byteOf(s[(c + 2) % 4], 2)] ^ te[3][byteOf(s[(c + 3) % 4], 3)] ^ rk[c];
        }
        memcpy(s, t, sizeof(s));
    }
    rk += 4;
    const uint8_t* sbox = gTables.sbox;
    for (int c = 0; c < 4; ++c) {
        uint32_t w = (static_cast<uint32_t>(sbox[byteOf(s[c], 0)]) << 24) |
                     (static_cast<uint32_t>(sbox[byteOf(s[(c + 1) % 4], 1)]) << 16) |
                     (static_cast<uint32_t>(sbox[byteOf(s[(c + 2) % 4], 2)]) << 8) |
                     static_cast<uint32_t>(sbox[byteOf(s[(c + 3) % 4], 3)]);
        storeWord(w ^ rk[c], output + 4 * c);
    }
}
