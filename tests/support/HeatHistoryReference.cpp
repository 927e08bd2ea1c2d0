// SPDX-License-Identifier: Apache-2.0
#include "HeatHistoryReference.h"

#include <algorithm>

namespace {

// Keeps the low 32 bits as a signed value, so a result past the int32 range wraps instead of being
// clamped. Example: w(2147483648) is -2147483648.
int32_t w(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
// Divides in 64 bits, truncating toward zero, then wraps. Example: quot(-7, 2) is -3. INT32_MIN /
// -1 gives 2147483648 and wraps back to INT32_MIN without trapping.
int32_t quot(int32_t a, int32_t b) {
    return w(static_cast<int64_t>(a) / b);
}

// A, B and E are per-column state, sized bufferPad + width and kept across lines. W0–W3 carry
// values from one column to the next. `target` is the last scaled target, which the caller reads
// back for the error update.
struct Model {
    const HeatHistoryParameters& p;
    unsigned version;
    bool resin;
    std::vector<int32_t> A, B, E;
    int32_t W0 = 0, W1 = 0, W2 = 0, W3 = 0;
    int32_t target = 0;

    // Each of the three terms weighs a pair sum minus 2d. The first weight is h when 2d exceeds a
    // + b, else o. Adding 3000 before dividing by 6000 rounds to the nearest value for
    // non-negative sums, and the result is capped at 65535. Example: if all seven inputs are 100,
    // every term is 0 and r = 100 + 3000/6000 = 100.
    int32_t RE6(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                int32_t h, int32_t l, int32_t m, int32_t o) {
        int32_t k = w(2LL * d) > w(int64_t(a) + b) ? h : o;
        int32_t t1 = w(int64_t(k) * w(int64_t(w(int64_t(a) + b)) - w(2LL * d)));
        int32_t t2 = w(int64_t(l) * w(int64_t(w(int64_t(c) + e)) - w(2LL * d)));
        int32_t t3 = w(int64_t(m) * w(int64_t(w(int64_t(f) + g)) - w(2LL * d)));
        int32_t r =
            w(int64_t(d) + quot(w(int64_t(w(int64_t(w(int64_t(t1) + t2)) + t3)) + 3000), 6000));
        return std::min(r, 65535);
    }
    // Works like RE6 around b with two terms and rounds by 2000 / 4000. The cap is passed in:
    // 65535 for W1 and 1048575 for W3.
    int32_t RE4(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                int32_t h, int32_t cap) {
        int32_t k = w(2LL * b) > w(int64_t(d) + e) ? f : h;
        int32_t t1 = w(int64_t(g) * w(int64_t(w(int64_t(a) + c)) - w(2LL * b)));
        int32_t t2 = w(int64_t(k) * w(int64_t(w(int64_t(d) + e)) - w(2LL * b)));
        int32_t r = w(int64_t(b) + quot(w(int64_t(w(int64_t(t1) + t2)) + 2000), 4000));
        return std::min(r, cap);
    }

    // First scales the level to T = level * num / den + off and stores it in `target`. Version 1
    // predicts P from A and B with flow weights; other versions add (T - A - E) * speed / 4096.
    // The result is clamped to 0–255. Example (sample, version 2, dye-sub, level 100, A = 2000, E
    // = 0): T = 6400, n = 100 + 4400 * 1024 / 4096 = 1200, which clamps to 255.
    int32_t adjustBurnLevel(int32_t level, int k, bool resinPass) {
        bool r = resinPass && version != 1;
        int32_t num = r ? p.compNumR : p.compNum;
        int32_t den = r ? p.compDenR : p.compDen;
        int32_t off = r ? p.compOffsetR : p.compOffset;
        int32_t speed = r ? p.compSpeedResin : p.compSpeedDyesub;
        int32_t T = w(int64_t(quot(w(int64_t(level) * num), den)) + off);
        target = T;
        int32_t n;
        if (version == 1) {
            int32_t twoA = w(2LL * A[k + 2]);
            int32_t x1 = w(int64_t(w(int64_t(w(int64_t(B[k + 2]) + B[k + 3])) - twoA)) * p.flow[2]);
            int32_t x2 = w(int64_t(w(int64_t(w(int64_t(A[k + 1]) + A[k + 3])) - twoA)) * p.flow[1]);
            int32_t P = w(int64_t(A[k + 2]) + quot(w(int64_t(x1) + x2), 4096));
            n = quot(w(int64_t(w(int64_t(T) - w(int64_t(P) * p.compSpeedDyesub))) - p.energyOffset),
                     p.energyMultiplier);
        } else {
            int32_t diff = w(int64_t(w(int64_t(T) - A[k + 2])) - E[k + 1]);
            n = w(int64_t(level) + quot(w(int64_t(diff) * speed), 4096));
        }
        return std::min(std::max(n, 0), 255);
    }

    // Example: level 0, A[k+2] = 2000 and offset 0 give e = 1000. A[k] and B[k] take W0 and W2,
    // the values computed one column earlier, so stored state lags one column. This is why each
    // line must seed W0 and W2 from A[0] and B[0].
    int32_t updateEnergy(int32_t level, int32_t e2, int32_t e1, int k, bool resinPass) {
        int32_t M = (resinPass && version != 1) ? p.resinMultiplier : p.energyMultiplier;
        int32_t e =
            quot(w(int64_t(w(int64_t(w(int64_t(level) * M)) + A[k + 2])) + p.energyOffset), 2);
        if (version == 1) {
            W1 = RE6(100, 100, e2, e1, e, B[k], B[k + 1], p.flow[0], p.flow[1], p.flow[2],
                     p.flow[0]);
            W3 = RE6(e2, e1, B[k], B[k + 1], B[k + 2], quot(w(int64_t(B[k]) * 10), p.bulkDivider),
                     quot(w(int64_t(B[k + 2]) * 10), p.bulkDivider), p.flow[3], p.flow[4],
                     p.flow[5], p.flow[6]);
        } else {
            W1 = RE4(e2, e1, e, B[k], B[k + 1], p.flow[0], p.flow[1], p.flow[2], 65535);
            W3 = RE4(B[k], B[k + 1], B[k + 2], e2, e1, p.flow[3], p.flow[4], p.flow[6], 1048575);
        }
        A[k] = W0;
        B[k] = W2;
        W0 = W1;
        W2 = W3;
        return e;
    }

    // q, r and l are 8-bit on-histories of the cell and its right and left neighbours. Bit 1 is
    // the line being written, bit 0 the line after it, and bit 2 the line before. Example
    // (sample): q = 2 with r = l = 0 gives 180 + 60 - 0 - 0 = 240.
    int32_t calcResinLevel(uint8_t q, uint8_t r, uint8_t l) {
        if (q & 2) {
            return w(int64_t(w(int64_t(w(int64_t(p.baseEnergy) + p.cellHistory[q & 31])) -
                               p.neighborHistory[8 + (r & 7)])) -
                     p.neighborHistory[8 + (l & 7)]);
        }
        // An off cell takes the smaller neighbour entry, unless its own entry is lower or it was
        // on in the line before.
        int32_t m = std::min(p.neighborHistory[l & 7], p.neighborHistory[r & 7]);
        int32_t c = p.cellHistory[q & 31];
        return (c >= m && (q & 4) == 0) ? m : c;
    }
};

} // namespace

void referenceHeatHistory(const HeatHistoryParameters& p, unsigned version, bool resin,
                          std::vector<uint8_t>& px, int width, int firstLine, int lastLine,
                          int first) {
    // A, B and E are filled once per call, so each line starts from the heat that the previous
    // line left.
    Model m{p, version, resin, {}, {}, {}};
    const std::size_t length = static_cast<std::size_t>(p.bufferPad + width);
    int32_t init = resin ? p.initValueResin : p.initValueDyesub;
    m.A.assign(length, init);
    m.B.assign(length, init);
    m.E.assign(length, 0);
    std::vector<uint8_t> H(length, 0);
    // Pixels are row-major, so pixel (y, x) is at y * width + x. Columns before `first` are never
    // read or written.
    auto at = [&](int y, int x) -> uint8_t& { return px[static_cast<std::size_t>(y) * width + x]; };

    if (!resin) {
        for (int y = firstLine; y <= lastLine; ++y) {
            // Only A, B and E carry between lines. The carries, the previous energies and the
            // target restart at each line.
            m.W0 = m.A[0];
            m.W2 = m.B[0];
            m.W1 = m.W3 = 0;
            int32_t e1 = 0, e2 = 0;
            m.target = 0;
            for (int x = first; x < width; ++x) {
                int k = x - first;
                // The error keeps errorMultiplier/256 of its old value. With the sample's 192, an
                // E of 400 decays to 300 before W1 - prev is added.
                int32_t prev = m.target;
                int32_t level = m.adjustBurnLevel(at(y, x), k, false);
                at(y, x) = static_cast<uint8_t>(level);
                int32_t e = m.updateEnergy(level, e2, e1, k, false);
                e2 = e1;
                e1 = e;
                m.E[k] = w(int64_t(w(int64_t(m.W1) - prev)) +
                           quot(w(int64_t(m.E[k]) * p.errorMultiplier), 256));
            }
        }
        return;
    }
    // Runs one line past lastLine because line y-1 needs the bits of line y. The first pass only
    // fills the histories, and the last reads no pixels, so it shifts in zeros.
    for (int y = firstLine; y <= lastLine + 1; ++y) {
        m.W0 = m.A[0];
        m.W2 = m.B[0];
        m.W1 = m.W3 = 0;
        int32_t e1 = 0, e2 = 0;
        m.target = 0;
        // H[k+1] holds column x and H[k+2] holds column x+1. H[0] is never written, so the left
        // neighbour of column `first` stays off, and past the last column the bit is always 0.
        H[1] = static_cast<uint8_t>((H[1] << 1) | ((y <= lastLine && at(y, first) != 0) ? 1 : 0));
        for (int x = first; x < width; ++x) {
            int k = x - first;
            bool on = x + 1 < width && y <= lastLine && at(y, x + 1) != 0;
            H[k + 2] = static_cast<uint8_t>((H[k + 2] << 1) | (on ? 1 : 0));
            if (y == firstLine) {
                continue;
            }
            int32_t level = m.calcResinLevel(H[k + 1], H[k + 2], H[k]);
            int32_t prev = m.target;
            level = m.adjustBurnLevel(level, k, true);
            // The line above had its on-bits taken into H one pass earlier, so replacing its
            // pixels with levels cannot change any history.
            at(y - 1, x) = static_cast<uint8_t>(level);
            int32_t e = m.updateEnergy(level, e2, e1, k, true);
            e2 = e1;
            e1 = e;
            m.E[k] = w(int64_t(w(int64_t(m.W1) - prev)) +
                       quot(w(int64_t(m.E[k]) * p.errorMultiplier), 256));
        }
    }
}
