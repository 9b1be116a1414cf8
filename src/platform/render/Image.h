#pragma once
// CPU-side pictures: the font atlas, generated sprites and screenshots. Rows are stored from the
// top of the picture down; 1 (grey or coverage), 3 (RGB) or 4 (RGBA) bytes per pixel.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Render {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int c)
        : width(w), height(h), channels(c), pixels(size_t(w) * size_t(h) * size_t(c), 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    size_t stride() const { return size_t(width) * size_t(channels); }
    uint8_t* Row(int y) { return pixels.data() + size_t(y) * stride(); }
    const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * stride(); }
    uint8_t* At(int x, int y) { return Row(y) + size_t(x) * size_t(channels); }
    const uint8_t* At(int x, int y) const { return Row(y) + size_t(x) * size_t(channels); }

    // Reverses the row order in place (GL reads pictures bottom row first).
    void FlipRows();
};

// PNG file bytes of `image` (8 bits per channel); empty for an empty or malformed image.
std::vector<uint8_t> EncodePng(const Image& image);
// Writes the PNG to `path`; false (and a log line) when it cannot.
bool WritePng(const std::string& path, const Image& image);

}  // namespace Engine::Render
