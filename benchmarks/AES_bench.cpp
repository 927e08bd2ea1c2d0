// SPDX-License-Identifier: Apache-2.0
#include <benchmark/benchmark.h>

#include <vector>

#include "AES.h"

namespace {

// Encryption of a job's worth of blocks in place, as the stream writer does it.
void BM_AESEncryptBlocks(benchmark::State& state) {
    // The argument is the key length in bits, 128 or 256 as registered at the end of the file.
    const int bits = static_cast<int>(state.range(0));
    // The buffer is filled to 32 bytes, the length of a 256-bit key.
    unsigned char key[32];
    for (int i = 0; i < 32; ++i) {
        key[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    AES cipher;
    cipher.set_key(key, bits);
    std::vector<unsigned char> data(64 * 1024);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<unsigned char>(i * 31);
    }
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < data.size(); offset += AES::kBlockSize) {
            // Encryption is in place, so each iteration encrypts the previous iteration's
            // ciphertext, with the same work per block.
            cipher.encrypt(&data[offset], &data[offset]);
        }
        benchmark::DoNotOptimize(data.data());
    }
    // The byte count makes the report a throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
}

} // namespace

BENCHMARK(BM_AESEncryptBlocks)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);
