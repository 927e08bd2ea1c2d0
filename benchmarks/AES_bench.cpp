// SPDX-License-Identifier: Apache-2.0
#include <benchmark/benchmark.h>

#include <vector>

#include "AES.h"

namespace {

// Encryption of a job's worth of blocks in place, one 512-byte packet payload at a time as the
// stream writer does it, with the round tables (0) or the processor's instructions (1).
void BM_AESEncryptBlocks(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const AES::Engine engine = state.range(1) ? AES::Engine::Instructions : AES::Engine::Tables;
    if (engine == AES::Engine::Instructions && !AES::instructionsAvailable()) {
        state.SkipWithError("no AES instructions on this processor");
        return;
    }
    unsigned char key[32];
    for (int i = 0; i < 32; ++i) {
        key[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    AES cipher(engine);
    cipher.set_key(key, bits);
    std::vector<unsigned char> data(64 * 1024);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<unsigned char>(i * 31);
    }
    constexpr std::size_t kPayload = 512;
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < data.size(); offset += kPayload) {
            cipher.encryptBlocks(&data[offset], &data[offset], kPayload / AES::kBlockSize);
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
}

} // namespace

BENCHMARK(BM_AESEncryptBlocks)
    ->ArgNames({"bits", "instructions"})
    ->ArgsProduct({{128, 256}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
