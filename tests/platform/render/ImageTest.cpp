/*
 * Checks the PNG encoder and the row flip of Image. The encoded bytes are read by hand for the
 * chunk layout and checksum, then decoded with stb_image, so the encoder is measured against an
 * independent reader.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

using namespace Engine::Render;

namespace {

// PNG stores its integers with the most significant byte first.
uint32_t ReadBE32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The PNG chunk checksum (CRC-32 over type and data), computed bit by bit.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction turns a low bit of 1 into a mask of all ones and 0 into zero, so the
        // polynomial is mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

Image Gradient(int w, int h, int channels) {
    Image img(w, h, channels);
    // Values wrap at 256, yet the rows, columns and channels used here still differ, so swapped
    // ones show up.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) img.At(x, y)[c] = uint8_t(x * 40 + y * 90 + c * 60 + 7);
    return img;
}

}  // namespace

TEST(Png, HeaderChunksAndPixelsRoundTrip) {
    struct Case {
        int w, h, channels;
        uint8_t colourType;
    } cases[] = {{3, 2, 4, 6}, {5, 1, 3, 2}, {2, 4, 1, 0}, {1, 1, 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        Image img = Gradient(c.w, c.h, c.channels);
        std::vector<uint8_t> png = EncodePng(img);
        // Signature 8, IHDR 4 + 4 + 13 + 4 = 25 and IEND 12; image data must come on top.
        ASSERT_GT(png.size(), 8u + 25 + 12);
        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
        // IHDR first: 13 bytes of width, height, bit depth 8, colour type, no interlace.
        const uint8_t* ihdr = png.data() + 8;
        EXPECT_EQ(ReadBE32(ihdr), 13u);
        EXPECT_EQ(std::memcmp(ihdr + 4, "IHDR", 4), 0);
        EXPECT_EQ(ReadBE32(ihdr + 8), uint32_t(c.w));
        EXPECT_EQ(ReadBE32(ihdr + 12), uint32_t(c.h));
        EXPECT_EQ(ihdr[16], 8);
        EXPECT_EQ(ihdr[17], c.colourType);
        EXPECT_EQ(ihdr[20], 0);
        // The checksum covers the type and data, 4 + 13 = 17 bytes, and leaves out the length.
        EXPECT_EQ(ReadBE32(ihdr + 21), Crc32(ihdr + 4, 17));
        // Ends with an empty IEND chunk.
        const uint8_t* iend = png.data() + png.size() - 12;
        EXPECT_EQ(ReadBE32(iend), 0u);
        EXPECT_EQ(std::memcmp(iend + 4, "IEND", 4), 0);

        int w = 0, h = 0, n = 0;
        uint8_t* decoded = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, c.channels);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // The first stored row is the top of the picture.
        EXPECT_EQ(std::memcmp(decoded, img.pixels.data(), img.pixels.size()), 0);
        stbi_image_free(decoded);
    }
}

TEST(Png, RejectsMalformedImages) {
    EXPECT_TRUE(EncodePng(Image()).empty());
    Image wrongChannels(2, 2, 2);
    EXPECT_TRUE(EncodePng(wrongChannels).empty());
    Image shortPixels(4, 4, 4);
    // A 4 by 4 image with four channels needs 64 bytes.
    shortPixels.pixels.resize(10);
    EXPECT_TRUE(EncodePng(shortPixels).empty());
    EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", Gradient(2, 2, 4)));
}

TEST(Image, FlipRowsReversesRowOrder) {
    // Odd heights keep their middle row in place, and a single row stays unchanged.
    for (int h : {1, 2, 3, 4}) {
        Image img = Gradient(3, h, 4), flipped = img;
        flipped.FlipRows();
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(std::memcmp(flipped.Row(y), img.Row(h - 1 - y), img.stride()), 0) << h << " row " << y;
    }
}
