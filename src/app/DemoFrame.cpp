/*
 * Builds one fixed shop scene and its HUD in a single pass over a RenderFrame. BuildDemoFrame sets
 * the light and camera first, then adds the floor, walls, shelves, desk and characters in world
 * units, and last the screen items in pixels, with y counted up from the bottom. The camera must
 * be complete before the UI part, because the price label and the progress ring are projected
 * through it. Nothing is random or timed, so the same size and fonts give the same calls.
 */
#include "app/DemoFrame.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {

namespace {

// The mart's palette: warm floor, soft pastel fixtures, saturated products.
constexpr Color FloorLight = Color::Hex(0xF6EBD9);
constexpr Color FloorDark = Color::Hex(0xEBDCC4);
constexpr Color Wall = Color::Hex(0xBFE3D8);
constexpr Color WallTrim = Color::Hex(0x8CCFBE);
constexpr Color ShelfBody = Color::Hex(0xFFFFFF);
constexpr Color ShelfTrim = Color::Hex(0xF28C6B);
constexpr Color Desk = Color::Hex(0x5B8DEF);
constexpr Color Money = Color::Hex(0x6FCF6A);
constexpr Color Coin = Color::Hex(0xFFC93C);
constexpr Color Skin = Color::Hex(0xFFD3B0);
constexpr Color Ink = Color::Hex(0x2B2D42);

// feet is the floor point between the legs, from which each part is placed; yaw is in degrees.
struct Character {
    Vector3 feet;
    float yaw;
    Color shirt;
    Color cap;
};

void AddCharacter(RenderFrame& f, const Character& c) {
    Quaternion turn = Quaternion::Euler(0, c.yaw, 0);
    // Turns a local offset by the yaw, then moves it to the feet. Local +z is the way the
    // character faces, which is why the eyes and the cap's peak sit at z = 0.22.
    auto at = [&](Vector3 local) { return c.feet + turn * local; };
    // Body: a capsule 1.1 tall standing on the floor, head on top, legs as two short capsules.
    f.AddMesh(PrimitiveKind::Capsule, at({-0.14f, 0.22f, 0}), turn, {0.2f, 0.22f, 0.2f}, Ink);
    f.AddMesh(PrimitiveKind::Capsule, at({0.14f, 0.22f, 0}), turn, {0.2f, 0.22f, 0.2f}, Ink);
    f.AddMesh(PrimitiveKind::Capsule, at({0, 0.85f, 0}), turn, {0.62f, 0.36f, 0.5f}, c.shirt);
    f.AddMesh(PrimitiveKind::Sphere, at({0, 1.45f, 0}), turn, {0.52f, 0.52f, 0.52f}, Skin);
    // Eyes look the way the character faces.
    f.AddMesh(PrimitiveKind::Sphere, at({-0.1f, 1.47f, 0.22f}), turn, {0.09f, 0.13f, 0.08f}, Ink);
    f.AddMesh(PrimitiveKind::Sphere, at({0.1f, 1.47f, 0.22f}), turn, {0.09f, 0.13f, 0.08f}, Ink);
    // A cap with a peak.
    f.AddMesh(PrimitiveKind::Sphere, at({0, 1.6f, -0.01f}), turn, {0.54f, 0.36f, 0.54f}, c.cap);
    f.AddMesh(PrimitiveKind::Cylinder, at({0, 1.62f, 0.22f}), turn, {0.36f, 0.03f, 0.3f}, c.cap);
    // Arms.
    f.AddMesh(PrimitiveKind::Capsule, at({-0.36f, 0.9f, 0.05f}), turn * Quaternion::Euler(0, 0, -12),
              {0.16f, 0.22f, 0.16f}, c.shirt);
    f.AddMesh(PrimitiveKind::Capsule, at({0.36f, 0.9f, 0.05f}), turn * Quaternion::Euler(0, 0, 12),
              {0.16f, 0.22f, 0.16f}, c.shirt);
    f.AddShadow(c.feet, 0.6f, 0.45f);
}

// products must hold at least kinds colours, and kinds must be 1 or more because it is the divisor
// in level % kinds. With 1, both levels show products[0].
void AddShelf(RenderFrame& f, Vector3 base, float yaw, const Color* products, int kinds) {
    Quaternion turn = Quaternion::Euler(0, yaw, 0);
    auto at = [&](Vector3 local) { return base + turn * local; };
    constexpr float width = 2.4f, depth = 0.9f;
    f.AddMesh(PrimitiveKind::RoundedBox, at({0, 0.12f, 0}), turn, {width + 0.1f, 0.24f, depth + 0.1f},
              ShelfTrim);
    // The back panel faces away from the aisle (local -z is the shopper's side).
    f.AddMesh(PrimitiveKind::RoundedBox, at({0, 0.75f, depth * 0.45f}), turn, {width, 1.3f, 0.12f},
              ShelfBody);
    for (int level = 0; level < 2; ++level) {
        // The boards lie at y = 0.3 and 0.9. A product's centre is 0.2 above its board's, so its
        // lower edge is 0.03 above the board's centre, just under the board's top at 0.04, and no
        // gap shows.
        float y = 0.3f + level * 0.6f;
        f.AddMesh(PrimitiveKind::RoundedBox, at({0, y, 0}), turn, {width, 0.08f, depth}, ShelfBody);
        // A row of products of one kind per level.
        Color c = products[level % kinds];
        for (int i = 0; i < 5; ++i) {
            // Five products 0.48 apart, centred on the shelf: x = -0.96, -0.48, 0, 0.48, 0.96.
            // Each is 0.34 wide, which leaves 0.14 between neighbours.
            float x = -width * 0.4f + i * width * 0.2f;
            f.AddMesh(PrimitiveKind::RoundedBox, at({x, y + 0.2f, -0.05f}), turn, {0.34f, 0.34f, 0.34f}, c);
        }
    }
    f.AddMesh(PrimitiveKind::RoundedBox, at({-width * 0.5f, 0.7f, 0}), turn, {0.08f, 1.3f, depth}, ShelfBody);
    f.AddMesh(PrimitiveKind::RoundedBox, at({width * 0.5f, 0.7f, 0}), turn, {0.08f, 1.3f, depth}, ShelfBody);
    f.AddShadow(base, 1.5f, 0.25f);
}

// A follower label: the price text hanging above a world point, outlined for legibility.
void AddWorldLabel(RenderFrame& f, const Camera& cam, Vector3 world, std::string_view text, float size,
                   Color color) {
    Vector3 s = cam.WorldToScreenPoint(world);
    // A depth of zero or less means the point is not in front of the camera, so its screen
    // position would be meaningless and no label is added.
    if (s.z <= 0) return;
    TextLayoutParams p;
    p.box = {s.x, s.y, 0, 0};
    p.size = size;
    p.anchor = TextAnchor::MiddleCenter;
    UiItem& t = f.AddText(text, p, color);
    t.outlineColor = Ink;
    t.outlineWidth = 3.0f;
}

}  // namespace

void BuildDemoFrame(RenderFrame& f, const FontSet& fonts, float width, float height) {
    f.Clear();
    f.clearColor = Color::Hex(0xFCE9D2);
    f.ambientColor = Color::Hex(0x8C93A8);
    f.groundColor = Color::Hex(0x8C8078);
    f.light.direction = Vector3{0.45f, -1.0f, 0.6f}.normalized();
    f.light.color = Color::Hex(0xFFF4E0);
    f.light.intensity = 0.55f;

    Camera& cam = f.camera;
    cam.pixelWidth = width;
    cam.pixelHeight = height;
    cam.fieldOfView = 40;
    cam.rotation = Quaternion::Euler(50, -13, 0);
    Vector3 focus{-0.9f, 0, 5.0f};
    // forward() follows from the rotation, so the rotation has to be set first. Stepping back 23
    // units along the view direction keeps focus in the middle of the picture.
    cam.position = focus - cam.forward() * 23.0f;

    // Floor: a checker of warm tiles.
    constexpr float tile = 1.5f;
    for (int ix = -4; ix < 4; ++ix) {
        for (int iz = -5; iz < 9; ++iz) {
            Vector3 c{(ix + 0.5f) * tile, 0, (iz + 0.5f) * tile};
            // The lowest bit tells odd from even for negative sums too: the first tile, ix = -4
            // and iz = -5, gives -9 and is dark. The 8 by 14 tiles cover x from -6 to 6 and z from
            // -7.5 to 13.5.
            f.AddMesh(PrimitiveKind::Plane, c, Quaternion::identity(), {tile, 1, tile},
                      ((ix + iz) & 1) ? FloorDark : FloorLight);
        }
    }
    // Back wall with a trim, and a low side wall.
    f.AddMesh(PrimitiveKind::Box, {0, 1.5f, 12.2f}, Quaternion::identity(), {12.4f, 3, 0.4f}, Wall);
    f.AddMesh(PrimitiveKind::Box, {0, 0.3f, 11.95f}, Quaternion::identity(), {12.4f, 0.6f, 0.15f}, WallTrim);
    f.AddMesh(PrimitiveKind::Box, {-6.2f, 0.6f, 3.4f}, Quaternion::identity(), {0.4f, 1.2f, 17.6f}, Wall);
    f.AddMesh(PrimitiveKind::Box, {6.2f, 0.6f, 3.4f}, Quaternion::identity(), {0.4f, 1.2f, 17.6f}, Wall);

    // Shelves with products.
    const Color fruit[] = {Color::Hex(0xEF476F), Color::Hex(0xFFD166)};
    const Color greens[] = {Color::Hex(0x06D6A0), Color::Hex(0x7BDFF2)};
    const Color snacks[] = {Color::Hex(0xF78C6B), Color::Hex(0xB388EB)};
    AddShelf(f, {-3.2f, 0, 10.2f}, 0, fruit, 2);
    AddShelf(f, {0, 0, 10.2f}, 0, greens, 2);
    AddShelf(f, {3.2f, 0, 10.2f}, 0, snacks, 2);
    // snacks + 1 with one kind skips the first colour, so both levels use the second. The yaw of
    // 90 runs this shelf's length along z.
    AddShelf(f, {-4.6f, 0, 5.8f}, 90, snacks + 1, 1);

    // Cashier desk with a register and a money heap beside it.
    Vector3 desk{2.5f, 0, 4.0f};
    f.AddMesh(PrimitiveKind::RoundedBox, desk + Vector3{0, 0.5f, 0}, Quaternion::identity(),
              {2.6f, 1.0f, 1.1f}, Desk);
    f.AddMesh(PrimitiveKind::RoundedBox, desk + Vector3{0, 1.04f, 0}, Quaternion::identity(),
              {2.7f, 0.08f, 1.2f}, ShelfBody);
    f.AddMesh(PrimitiveKind::RoundedBox, desk + Vector3{0.7f, 1.3f, 0}, Quaternion::Euler(0, -20, 0),
              {0.6f, 0.4f, 0.5f}, Ink);
    f.AddShadow(desk, 1.5f, 0.2f);
    for (int i = 0; i < 9; ++i) {
        float x = 1.5f + (i % 3) * 0.42f, z = 2.3f + (i / 3) * 0.3f;
        // Gives stacks of 1, 2 and 3 notes across each row: i = 1 gives 1 + 7 % 3 = 2, i = 2 gives
        // 1 + 14 % 3 = 3. The turn of (i * 37) % 20 - 10 degrees varies likewise, -10 for i = 0
        // and 7 for i = 1, for an untidy heap that is the same on every build.
        int height = 1 + (i * 7) % 3;
        for (int h = 0; h < height; ++h)
            f.AddMesh(PrimitiveKind::RoundedBox, {x, 0.06f + h * 0.1f, z},
                      Quaternion::Euler(0, (i * 37) % 20 - 10.0f, 0), {0.4f, 0.09f, 0.22f}, Money);
    }

    // A buy zone: a flat unlit plate with a coin and its price label floating above.
    Vector3 zone{-2.6f, 0.02f, 1.6f};
    f.AddMesh(PrimitiveKind::Box, zone, Quaternion::identity(), {2.2f, 0.02f, 2.2f},
              Color::Hex(0xFFFFFF, 0.9f), MeshFlagUnlit);
    // Raised by 0.01 so that its top, at 0.04, clears the outer plate's top at 0.03; at equal
    // heights the two faces would flicker.
    f.AddMesh(PrimitiveKind::Box, zone + Vector3{0, 0.01f, 0}, Quaternion::identity(), {1.9f, 0.02f, 1.9f},
              Color::Hex(0x7FB2FF, 0.75f), MeshFlagUnlit);
    f.AddMesh(PrimitiveKind::Cylinder, zone + Vector3{0, 0.9f, 0}, Quaternion::Euler(90, 0, 0),
              {0.6f, 0.08f, 0.6f}, Coin);

    // Characters: the player carrying a stack, and a customer at the shelf.
    Character player{{-0.3f, 0, 5.2f}, 150, Color::Hex(0x4A90E2), Color::Hex(0xFF6B6B)};
    Character customer{{-1.4f, 0, 8.5f}, 200, Color::Hex(0xF06292), Color::Hex(0x06D6A0)};
    AddCharacter(f, player);
    AddCharacter(f, customer);
    // AddCharacter keeps its rotation to itself, so the same turn is made again here to hold the
    // stack 0.5 in front of the player. Boxes 0.28 high at steps of 0.3 leave a small gap.
    Quaternion playerTurn = Quaternion::Euler(0, player.yaw, 0);
    for (int i = 0; i < 4; ++i) {
        f.AddMesh(PrimitiveKind::RoundedBox, player.feet + playerTurn * Vector3{0, 0.8f + i * 0.3f, 0.5f},
                  playerTurn, {0.42f, 0.28f, 0.32f}, i % 2 ? fruit[1] : fruit[0]);
    }

    // ---- UI.
    AddWorldLabel(f, cam, zone + Vector3{0, 1.6f, 0}, "250", 44, Color::white());
    // A machine's progress ring above the customer's shelf.
    Vector3 ringAt = cam.WorldToScreenPoint({-4.6f, 2.2f, 5.8f});
    Rect ring = Rect::Centered({ringAt.x, ringAt.y}, {76, 76});
    // A corner radius of 38, half the 76 pixel side, makes each of these three quads round. The
    // fill of 0.65 and the text 65% are separate values and have to change together.
    f.AddQuad(ring, Color(0, 0, 0, 0.35f), 38);
    UiItem& progress = f.AddQuad(ring, Color::Hex(0x7CFC8A), 38);
    progress.borderWidth = 9;
    progress.fill = FillMethod::Radial360;
    progress.fillOrigin = FillOrigin::Top;
    progress.fillAmount = 0.65f;
    UiItem& ringBorder = f.AddQuad(ring, Color::white(), 38);
    ringBorder.borderWidth = 2;
    TextLayoutParams ringText;
    ringText.box = ring;
    ringText.size = 24;
    f.AddText("65%", ringText, Color::white()).outlineWidth = 2;

    // Coin counter: a pill at the top centre holding a coin and the purse, as wide as its text.
    float scale = width / 720.0f;
    const char* purseText = "1,250";
    // HUD sizes are given for a view 720 pixels wide and multiplied by scale: at 1080 the scale is
    // 1.5 and this becomes 69.
    float purseSize = 46 * scale;
    float textWidth = fonts.MeasureWidth(purseText, purseSize, FontStyle::Bold);
    float pillHeight = 84 * scale, coinSize = 64 * scale, gap = 14 * scale;
    // Left to right: pill edge to coin centre, half the coin, the gap, the text, and an end
    // margin. At scale 1 that is 42 + 32 + 14 + text + 42, so the minimum of 200 applies while the
    // text is narrower than 70.
    float pillWidth =
        std::max(pillHeight * 0.5f + coinSize * 0.5f + gap + textWidth + pillHeight * 0.5f, 200 * scale);
    Rect pill = Rect::Centered({width * 0.5f, height - 90 * scale}, {pillWidth, pillHeight});
    UiItem& pillShadow = f.AddQuad({pill.x, pill.y - 6 * scale, pill.width, pill.height},
                                   Color(0, 0, 0, 0.22f), pill.height / 2);
    pillShadow.softness = 10 * scale;
    f.AddQuad(pill, Color::white(), pill.height / 2);
    Rect coin = Rect::Centered({pill.x + pill.height * 0.5f, pill.center().y}, {coinSize, coinSize});
    f.AddQuad(coin, Color::Hex(0xF4A300), coin.width / 2);
    f.AddQuad(Rect::Centered(coin.center(), {coinSize * 0.78f, coinSize * 0.78f}), Coin, coinSize * 0.39f);
    TextLayoutParams coinSign;
    coinSign.box = coin;
    coinSign.size = 36 * scale;
    f.AddText("$", coinSign, Color::Hex(0xC77800));
    TextLayoutParams purse;
    purse.box = {coin.xMax() + gap, pill.y, textWidth, pill.height};
    purse.size = purseSize;
    purse.anchor = TextAnchor::MiddleLeft;
    f.AddText(purseText, purse, Ink);

    // Settings button, top right, and a level bar, top left.
    Rect gear = Rect::Centered({width - 60 * scale, height - 90 * scale}, {80 * scale, 80 * scale});
    f.AddQuad({gear.x, gear.y - 5 * scale, gear.width, gear.height}, Color(0, 0, 0, 0.2f), 22 * scale)
        .softness = 8 * scale;
    f.AddQuad(gear, Color::Hex(0xFFD166), 22 * scale);
    TextLayoutParams gearText;
    gearText.box = gear;
    gearText.size = 40 * scale;
    f.AddText("\xE2\x98\x85", gearText, Color::white()).outlineWidth = 2.5f * scale;  // a star
    Rect bar{24 * scale, height - 190 * scale, 220 * scale, 34 * scale};
    f.AddQuad(bar, Color(0, 0, 0, 0.28f), bar.height / 2);
    UiItem& barFill = f.AddQuad(bar, Color::Hex(0x06D6A0), bar.height / 2);
    barFill.fill = FillMethod::Horizontal;
    barFill.fillAmount = 0.4f;
    barFill.fillOrigin = FillOrigin::Left;
    TextLayoutParams barText;
    barText.box = bar;
    barText.size = 22 * scale;
    f.AddText("Mart 40%", barText, Color::white()).outlineWidth = 2 * scale;

    // Joystick at the bottom: a translucent base ring and a knob pushed up and to the right.
    Vector2 stick{width * 0.5f, 230 * scale};
    float baseR = 120 * scale, knobR = 52 * scale;
    f.AddQuad(Rect::Centered(stick, {baseR * 2, baseR * 2}), Color(0.17f, 0.18f, 0.26f, 0.22f), baseR);
    UiItem& rim = f.AddQuad(Rect::Centered(stick, {baseR * 2, baseR * 2}), Color(1, 1, 1, 0.85f), baseR);
    rim.borderWidth = 6 * scale;
    // The offset is about 60 long at scale 1, so with its radius of 52 the knob reaches 112 from
    // the centre and stays within the base's 120.
    Vector2 knob = stick + Vector2{38, 46} * scale;
    f.AddQuad(Rect::Centered(knob - Vector2{0, 6 * scale}, {knobR * 2, knobR * 2}), Color(0, 0, 0, 0.25f),
              knobR)
        .softness = 10 * scale;
    f.AddQuad(Rect::Centered(knob, {knobR * 2, knobR * 2}), Color::white(), knobR);

    // A hint banner above the joystick, wrapped to its box.
    Rect hint = Rect::Centered({width * 0.5f, 58 * scale}, {560 * scale, 70 * scale});
    // At scale 1 the banner spans y = 23 to 93, clear of the joystick base, whose lowest point is
    // 230 - 120 = 110.
    f.AddQuad(hint, Color(0.17f, 0.18f, 0.26f, 0.78f), 20 * scale);
    TextLayoutParams hintText;
    hintText.box = {hint.x + 16 * scale, hint.y, hint.width - 32 * scale, hint.height};
    hintText.size = 26 * scale;
    hintText.style = FontStyle::Regular;
    hintText.wrap = true;
    f.AddText("Stock the shelves, then collect the money!", hintText, Color::white());
}

}  // namespace Engine::Render
