#include "stage/PixelBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace slot {
namespace {

constexpr QSize screenful(1920, 1080);
constexpr std::size_t screenfulBytes = std::size_t(1920) * 1080 * 4;

// A screenful freed is the next one's, without new pages; one much smaller leaves it be; tidying hands all back.
TEST(PixelBlocksTest, AFreedBlockIsTakenByTheNextImageOfAboutItsSizeAndHandedBackWhole)
{
    pixelBlocks::handBack();
    const uchar* first = nullptr;
    {
        QImage image = pixelBlocks::image(screenful, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(image.isNull());
        image.fill(Qt::red);
        EXPECT_EQ(image.pixel(1919, 1079), QColor(Qt::red).rgb());
        first = image.constBits();
        const QImage shared = image; // a copy holds the block as long as the image does
        image = {};
        EXPECT_EQ(pixelBlocks::spare(), 0U);
    }
    EXPECT_EQ(pixelBlocks::spare(), screenfulBytes);

    const QImage small = pixelBlocks::image({200, 200}, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pixelBlocks::spare(), screenfulBytes) << "not taken for a small image";
    {
        const QImage again = pixelBlocks::image({1900, 1080}, QImage::Format_RGB32);
        EXPECT_EQ(again.constBits(), first);
        EXPECT_EQ(again.bytesPerLine(), 1900 * 4);
        EXPECT_EQ(pixelBlocks::spare(), 0U);
    }
    EXPECT_EQ(pixelBlocks::spare(), screenfulBytes);
    pixelBlocks::handBack();
    EXPECT_EQ(pixelBlocks::spare(), 0U);

    // However many are let go at once, the blocks kept are a few screenfuls.
    std::vector<QImage> many;
    for (int i = 0; i < 12; ++i)
        many.push_back(pixelBlocks::image(screenful, QImage::Format_ARGB32_Premultiplied));
    many.clear();
    EXPECT_GT(pixelBlocks::spare(), screenfulBytes);
    EXPECT_LE(pixelBlocks::spare(), 4 * screenfulBytes + 4096 * 4);
    pixelBlocks::handBack();
}

} // namespace
} // namespace slot
