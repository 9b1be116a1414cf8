/*
 * Reverses picture rows in memory and turns pictures into PNG bytes or files. WritePng takes its
 * bytes from EncodePng, where an empty result is the failure signal, and encodes before opening,
 * so a picture that cannot be encoded leaves an existing file untouched.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Engine::Render {

void Image::FlipRows() {
    size_t s = stride();
    std::vector<uint8_t> tmp(s);
    // An odd height leaves the middle row in place: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::copy_n(Row(top), s, tmp.data());
        std::copy_n(Row(bottom), s, Row(top));
        std::copy_n(tmp.data(), s, Row(bottom));
    }
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    // The encoder cannot see the buffer's length, so a short one would be read past its end.
    if (image.empty() || (image.channels != 1 && image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.channels)) {
        return out;
    }
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<const uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(context)->insert(
            static_cast<std::vector<uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, image.channels, image.pixels.data(),
                                static_cast<int>(image.stride()))) {
        // Drop bytes appended before the failure, since callers take non-empty as success.
        out.clear();
    }
    return out;
}

bool WritePng(const std::string& path, const Image& image) {
    std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        Log::Error("Cannot encode a {}x{} picture with {} channels as PNG", image.width, image.height,
                   image.channels);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("Cannot write {}", path);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can itself fail; fclose stands first so it runs either
    // way.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) Log::Error("Cannot write {}", path);
    return ok;
}

}  // namespace Engine::Render
