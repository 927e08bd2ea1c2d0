// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "Panel.h"
#include "PanelStorage.h"

TEST(PanelStorage, BuffersOfDeletedPanelsServeTheNextPanelsCleared) {
    // Empties the shared storage so buffers kept by earlier tests cannot be handed out here. The
    // test ends the same way.
    PanelStorage::release();
    const unsigned char* first = nullptr;
    {
        Panel panel(100, 64, 0, 0, false);
        panel.setPixel(99, 63, 200);
        first = panel.getLinePixels(0);
    }
    Panel again(50, 64, 0, 0, false); // smaller: the kept buffer still fits
    // The first panel's 100 × 64 buffer went back to storage when it left scope. The 50-line panel
    // needs only 3200 bytes, so it reuses that buffer, and every pixel still reads 0.
    EXPECT_EQ(first, again.getLinePixels(0));
    for (int y = 0; y < again.getLineCount(); ++y) {
        for (int x = 0; x < again.getLineWidth(); ++x) {
            ASSERT_EQ(0, again.getPixel(y, x));
        }
    }
    EXPECT_TRUE(again.isBlank());
    // A panel larger than every kept buffer gets a new one.
    Panel larger(200, 64, 0, 0, false);
    // 200 lines × 64 columns need 12800 bytes, which is more than the 6400 kept.
    EXPECT_EQ(0, larger.getPixel(199, 63));
    PanelStorage::release();
}

TEST(PanelStorage, TakesTheSmallestBufferThatFits) {
    PanelStorage::release();
    std::vector<unsigned char> big(1000, 7);
    std::vector<unsigned char> small(300, 7);
    // Moving a vector keeps its heap block, so this pointer still identifies the small buffer
    // after it is given.
    const unsigned char* smallData = small.data();
    PanelStorage::give(std::move(big));
    PanelStorage::give(std::move(small));
    // Both kept buffers can hold 250 bytes. The 300-byte one is chosen, and it comes back sized to
    // 250 and zeroed.
    std::vector<unsigned char> taken = PanelStorage::take(250);
    EXPECT_EQ(smallData, taken.data());
    EXPECT_EQ(std::vector<unsigned char>(250, 0), taken);
    PanelStorage::release();
}
