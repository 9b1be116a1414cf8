/*
 * Checks the built-in sprites against the pixels of their atlas: each name must resolve to the
 * cell at its own index, hold a real amount of paint and keep its border empty.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/render/Image.h"
#include "ui/framework/GameSprites.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

TEST(GameSprites, EveryBuiltInPicturePaintsItsCellAndLeavesTheRimClear) {
    const SpriteAtlas& atlas = GameSprites::Atlas();
    for (size_t i = 0; i < SpriteNames::All.size(); ++i) {
        const std::string_view name = SpriteNames::All[i];
        const Sprite* s = atlas.Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s, &atlas.sprites()[i]) << name << ": the built-ins take the first cells, in order";
        const Render::Image& img = atlas.image();
        // Turns the sprite's uv fractions back into the pixel corner of its cell.
        int x0 = static_cast<int>(s->uv.x * img.width), y0 = static_cast<int>(s->uv.y * img.height);
        int painted = 0, rim = 0;
        for (int y = 0; y < SpriteAtlas::CellSize; ++y)
            for (int x = 0; x < SpriteAtlas::CellSize; ++x) {
                // Only alpha above 128 counts, so a faint soft edge on the outermost ring of
                // pixels is still accepted.
                bool opaque = img.At(x0 + x, y0 + y)[3] > 128;
                painted += opaque;
                if (x == 0 || y == 0 || x == SpriteAtlas::CellSize - 1 || y == SpriteAtlas::CellSize - 1)
                    rim += opaque;
            }
        EXPECT_GT(painted, 1000) << name;
        EXPECT_EQ(rim, 0) << name;
    }
}

}  // namespace
