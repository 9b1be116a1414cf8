/*
 * Paints product icons out of flat shapes and puts them in the sprite atlas under the kind's
 * Avatar name. Register hands the atlas a painter that calls Paint, and Paint picks one drawing by
 * the money flag or the lower-cased Name, with Badge for the rest. The drawings for known goods
 * first fill their whole silhouette, grown by 5, in Ink and then lay the parts over it, so the
 * order of fills decides what is seen. Coordinates have y growing downward, and the pictures are
 * laid out around (64, 64).
 */
#include "characters/ProductIcons.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

#include "characters/ProductData.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/framework/GameSprites.h"

using Engine::Color;
using Engine::Vector2;
using Engine::Render::PrimitiveKind;
using Canvas = Engine::UI::SpriteCanvas;

namespace {

constexpr Color Ink = Color::Hex(0x2B2D42);

// Leaves alpha alone. The clamp keeps a factor above 1 from pushing a channel out of range; at f
// 0.75 a channel of 0.8 becomes 0.6.
Color Shade(Color c, float f) {
    return Color(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
                 std::clamp(c.b * f, 0.0f, 1.0f), c.a);
}
// Moves the colour towards white by the share t: at t 0.25 a channel of 0.2 becomes 0.2 + 0.25 x
// 0.8 = 0.4.
Color Tint(Color c, float t) {
    return Color::Lerp(c, Color::white(), t);
}

void Apple(Canvas& c, Color body) {
    auto fruit = Canvas::Union(
        {Canvas::Circle({46, 72}, 36), Canvas::Circle({82, 72}, 36), Canvas::Circle({64, 88}, 30)});
    auto stem = Canvas::Capsule({64, 40}, {70, 18}, 4);
    auto leaf = Canvas::Ellipse({86, 26}, {16, 8});
    c.Fill(Canvas::Grow(Canvas::Union({fruit, stem, leaf}), 5), Ink);
    // The last two numbers are the heights where the gradient starts and ends, here the top and
    // bottom of the fruit: 72 - 36 = 36 and 88 + 30 = 118.
    c.Fill(fruit, Tint(body, 0.25f), Shade(body, 0.75f), 36, 118);
    c.Fill(stem, Color::Hex(0x6D4C41));
    c.Fill(leaf, Color::Hex(0x8BD450), Color::Hex(0x43A047), 18, 34);
    c.Fill(Canvas::Ellipse({40, 58}, {9, 14}), Color(1, 1, 1, 0.45f));
}

// Only the roof takes the body colour, and Paint passes a fixed blue here, so a milk kind's look
// colour does not reach its icon.
void Carton(Canvas& c, Color body) {
    auto front = Canvas::Box({56, 80}, {28, 38}, 4);
    // The three faces share corners: the front is 56 +/- 28 wide and starts at 80 - 38 = 42, which
    // puts its top corners at (28, 42) and (84, 42), where the roof and the side begin. Moving one
    // face means moving the others.
    auto side = Canvas::Polygon({{84, 42}, {104, 32}, {104, 106}, {84, 118}}, 2);
    auto roof = Canvas::Polygon({{28, 42}, {48, 14}, {104, 32}, {84, 42}}, 2);
    c.Fill(Canvas::Grow(Canvas::Union({front, side, roof}), 5), Ink);
    c.Fill(front, Color::white(), Color::Hex(0xDDE3EA), 42, 118);
    c.Fill(side, Color::Hex(0xC9D1DB));
    c.Fill(roof, Tint(body, 0.2f), body, 14, 42);
    c.Fill(Canvas::Box({56, 84}, {22, 12}, 4), Color::Hex(0x42A5F5));
    c.Fill(Canvas::Ellipse({56, 84}, {10, 6}), Color::white());
}

void Bread(Canvas& c, Color body) {
    auto loaf = Canvas::Union({Canvas::Box({64, 82}, {52, 26}, 14), Canvas::Ellipse({64, 62}, {52, 30})});
    c.Fill(Canvas::Grow(loaf, 5), Ink);
    c.Fill(loaf, Tint(body, 0.3f), Shade(body, 0.8f), 32, 108);
    for (float x : {40.0f, 64.0f, 88.0f})
        c.Fill(Canvas::Capsule({x - 6, 70}, {x + 6, 50}, 3.5f), Shade(body, 0.6f));
}

void Can(Canvas& c, Color body) {
    auto can = Canvas::Box({64, 66}, {30, 50}, 10);
    c.Fill(Canvas::Grow(can, 5), Ink);
    c.Fill(can, Tint(body, 0.25f), Shade(body, 0.75f), 16, 116);
    c.Fill(Canvas::Box({64, 22}, {28, 6}, 4), Color::Hex(0xCFD8DC));
    c.Fill(Canvas::Box({64, 110}, {28, 5}, 4), Color::Hex(0xB0BEC5));
    c.Fill(Canvas::Box({64, 68}, {30, 14}, 0), Color::white());
    c.Fill(Canvas::Capsule({50, 68}, {78, 68}, 4), body);
    c.Fill(Canvas::Box({44, 60}, {4, 36}, 3), Color(1, 1, 1, 0.35f));
}

void Cheese(Canvas& c, Color body) {
    auto wedge = Canvas::Polygon({{12, 96}, {116, 96}, {116, 58}, {40, 30}}, 4);
    c.Fill(Canvas::Grow(wedge, 5), Ink);
    c.Fill(wedge, Tint(body, 0.35f), body, 30, 96);
    c.Fill(Canvas::Polygon({{12, 96}, {116, 96}, {116, 84}, {22, 84}}, 1), Shade(body, 0.85f));
    // The entries are x, y and radius. The first one spells out std::tuple because the loop takes
    // the element type from it; the plain braces after it could not supply one.
    for (auto [x, y, r] : {std::tuple{60.0f, 66.0f, 8.0f}, {90.0f, 74.0f, 6.0f}, {78.0f, 54.0f, 5.0f}})
        c.Fill(Canvas::Circle({x, y}, r), Shade(body, 0.7f));
}

void Cereal(Canvas& c, Color body) {
    auto box = Canvas::Box({60, 66}, {36, 52}, 5);
    c.Fill(Canvas::Grow(box, 5), Ink);
    c.Fill(box, Tint(body, 0.2f), Shade(body, 0.8f), 14, 118);
    c.Fill(Canvas::Circle({60, 74}, 22), Color::white());
    for (auto [x, y] : {std::pair{52.0f, 70.0f}, {66.0f, 66.0f}, {60.0f, 80.0f}, {70.0f, 80.0f}})
        c.Fill(Canvas::Circle({x, y}, 6), Color::Hex(0xF2B134));
    c.Fill(Canvas::Box({60, 30}, {28, 8}, 3), Color::Hex(0xE53935));
}

void Bottle(Canvas& c, Color body) {
    auto bottle = Canvas::Union({Canvas::Box({64, 80}, {28, 38}, 12),
                                 Canvas::Polygon({{38, 52}, {90, 52}, {74, 30}, {54, 30}}, 2),
                                 Canvas::Box({64, 22}, {11, 12}, 3)});
    c.Fill(Canvas::Grow(bottle, 5), Ink);
    c.Fill(bottle, Tint(body, 0.3f), Shade(body, 0.8f), 20, 118);
    // The cap is one unit wider than the neck on either side and is not in the outlined union, so
    // it takes that unit out of the ink border.
    c.Fill(Canvas::Box({64, 16}, {12, 6}, 3), Color::Hex(0x43A047));
    c.Fill(Canvas::Box({64, 82}, {28, 16}, 0), Color::white());
    c.Fill(Canvas::Circle({64, 82}, 10), Color::Hex(0xFB8C00));
    c.Fill(Canvas::Box({46, 70}, {4, 28}, 3), Color(1, 1, 1, 0.35f));
}

void Eggs(Canvas& c, Color body) {
    auto tray = Canvas::Box({64, 92}, {54, 18}, 8);
    std::vector<Canvas::Shape> eggs;
    for (float x : {34.0f, 64.0f, 94.0f}) eggs.push_back(Canvas::Ellipse({x, 66}, {16, 21}));
    auto all = Canvas::Union(eggs);
    c.Fill(Canvas::Grow(Canvas::Union({tray, all}), 5), Ink);
    // Eggs go before the tray: they reach down to 66 + 21 = 87 while the tray starts at 92 - 18 =
    // 74, so the tray hides their lower ends and they seem to sit in it.
    c.Fill(all, Color::white(), body, 46, 86);
    c.Fill(tray, Color::Hex(0xB0BEC5), Color::Hex(0x90A4AE), 74, 110);
}

void Fish(Canvas& c, Color body) {
    auto fish = Canvas::Union(
        {Canvas::Ellipse({58, 64}, {42, 24}), Canvas::Polygon({{92, 64}, {120, 40}, {120, 88}}, 3)});
    c.Fill(Canvas::Grow(fish, 5), Ink);
    c.Fill(fish, Tint(body, 0.35f), Shade(body, 0.8f), 40, 88);
    c.Fill(Canvas::Circle({34, 58}, 6), Color::white());
    c.Fill(Canvas::Circle({33, 58}, 3), Ink);
    c.Fill(Canvas::Capsule({60, 50}, {60, 78}, 2.5f), Shade(body, 0.65f));
}

void Chocolate(Canvas& c, Color body) {
    auto bar = Canvas::Box({64, 64}, {40, 52}, 6);
    c.Fill(Canvas::Grow(bar, 5), Ink);
    c.Fill(bar, Tint(body, 0.15f), Shade(body, 0.85f), 12, 116);
    // Eight squares, with centres at x 48 and 80 and y 26, 51, 76 and 101. The wrapper painted
    // afterwards slants from y 80 on the left to 64 on the right, so it covers the lowest row and
    // part of the third.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            c.Fill(Canvas::Box({48.0f + col * 32.0f, 26.0f + row * 25.0f}, {12, 9}, 3), Tint(body, 0.2f));
    c.Fill(Canvas::Polygon({{24, 80}, {104, 64}, {104, 116}, {24, 116}}, 3), Color::Hex(0xE53935));
}

void Steak(Canvas& c, Color body) {
    auto meat = Canvas::Union({Canvas::Ellipse({60, 66}, {46, 34}), Canvas::Circle({96, 52}, 20)});
    c.Fill(Canvas::Grow(meat, 5), Ink);
    // The same shape at three sizes makes the rind: ink at +5, pale fat at 0 and meat at -7, which
    // leaves a fat rim 7 units wide.
    c.Fill(Canvas::Grow(meat, 0), Color::Hex(0xFFF3E0));
    c.Fill(Canvas::Grow(meat, -7), Tint(body, 0.15f), Shade(body, 0.8f), 32, 100);
    c.Fill(Canvas::Capsule({40, 60}, {76, 72}, 3), Tint(body, 0.45f));
    c.Fill(Canvas::Circle({58, 84}, 6), Color::Hex(0xFFF3E0));
}

void CocoaTin(Canvas& c, Color body) {
    auto tin = Canvas::Box({64, 70}, {32, 44}, 8);
    auto lid = Canvas::Box({64, 24}, {36, 8}, 4);
    c.Fill(Canvas::Grow(Canvas::Union({tin, lid}), 5), Ink);
    c.Fill(tin, Tint(body, 0.25f), Shade(body, 0.75f), 26, 114);
    c.Fill(lid, Color::Hex(0xE0C9A6), Color::Hex(0xBFA27A), 16, 32);
    c.Fill(Canvas::Box({64, 72}, {32, 18}, 0), Color::Hex(0xFFF3E0));
    c.Fill(Canvas::Ellipse({64, 72}, {14, 10}), Shade(body, 0.9f));
    c.Fill(Canvas::Capsule({64, 64}, {64, 80}, 1.5f), Tint(body, 0.5f));
}

void Cake(Canvas& c, Color body) {
    auto base = Canvas::Box({64, 84}, {50, 26}, 8);
    // The circles hang below the ellipse as drips, the lowest ending at 74 + 8 = 82. The stripe
    // across the base starts at 92 - 5 = 87, so the drips do not touch it.
    auto icing = Canvas::Union({Canvas::Ellipse({64, 58}, {50, 14}), Canvas::Circle({30, 70}, 8),
                                Canvas::Circle({54, 74}, 8), Canvas::Circle({80, 72}, 8),
                                Canvas::Circle({100, 68}, 7)});
    auto cherry = Canvas::Circle({64, 36}, 11);
    c.Fill(Canvas::Grow(Canvas::Union({base, icing, cherry}), 5), Ink);
    c.Fill(base, Color::Hex(0xFFE0B2), Color::Hex(0xD7A26A), 58, 110);
    c.Fill(Canvas::Box({64, 92}, {50, 5}, 0), Shade(body, 0.85f));
    c.Fill(icing, Tint(body, 0.45f), body, 44, 80);
    c.Fill(cherry, Color::Hex(0xFF5252), Color::Hex(0xC62828), 26, 46);
    c.Fill(Canvas::Circle({60, 32}, 3), Color(1, 1, 1, 0.6f));
}

void WineBottle(Canvas& c, Color body) {
    auto bottle = Canvas::Union({Canvas::Box({64, 86}, {22, 34}, 10), Canvas::Ellipse({64, 56}, {22, 12}),
                                 Canvas::Box({64, 32}, {8, 22}, 3)});
    c.Fill(Canvas::Grow(bottle, 5), Ink);
    c.Fill(bottle, Tint(body, 0.2f), Shade(body, 0.7f), 12, 120);
    c.Fill(Canvas::Box({64, 14}, {9, 6}, 2), Color::Hex(0xFFD54F));
    c.Fill(Canvas::Box({64, 90}, {22, 14}, 2), Color::Hex(0xFFF8E1));
    c.Fill(Canvas::Ellipse({64, 90}, {10, 7}), body);
    c.Fill(Canvas::Box({50, 76}, {3.5f, 22}, 3), Color(1, 1, 1, 0.3f));
}

void Sushi(Canvas& c, Color body) {
    std::vector<Canvas::Shape> rolls;
    for (float x : {36.0f, 92.0f}) rolls.push_back(Canvas::Circle({x, 72}, 26));
    auto nigiri = Canvas::Union({Canvas::Ellipse({64, 52}, {32, 16}), Canvas::Ellipse({64, 40}, {34, 13})});
    c.Fill(Canvas::Grow(Canvas::Union({Canvas::Union(rolls), nigiri}), 5), Ink);
    for (float x : {36.0f, 92.0f}) {
        // Wrapping, rice and filling are circles on one centre with radii 26, 20 and 9, painted
        // from the largest down; the other way round the largest would hide the rest.
        c.Fill(Canvas::Circle({x, 72}, 26), Color::Hex(0x263238));
        c.Fill(Canvas::Circle({x, 72}, 20), Color::white(), Color::Hex(0xE0E0E0), 52, 92);
        c.Fill(Canvas::Circle({x, 72}, 9), Tint(body, 0.1f), Shade(body, 0.85f), 63, 81);
    }
    // The upper piece comes after the rolls because it overlaps them: its rice spans x 32 to 96,
    // and the rolls reach inwards to 62 and 66.
    c.Fill(Canvas::Ellipse({64, 52}, {32, 16}), Color::white(), Color::Hex(0xE0E0E0), 36, 68);
    c.Fill(Canvas::Ellipse({64, 40}, {34, 13}), Tint(body, 0.3f), body, 27, 53);
    for (float x : {50.0f, 64.0f, 78.0f})
        c.Fill(Canvas::Capsule({x - 4, 46}, {x + 4, 34}, 2), Tint(body, 0.6f));
}

void Burger(Canvas& c, Color body) {
    auto top = Canvas::Union({Canvas::Ellipse({64, 52}, {50, 30}), Canvas::Box({64, 62}, {50, 10}, 6)});
    auto patty = Canvas::Box({64, 80}, {52, 9}, 8);
    auto bottom = Canvas::Box({64, 98}, {48, 10}, 9);
    c.Fill(Canvas::Grow(Canvas::Union({top, patty, bottom}), 5), Ink);
    // Painted from the lower bun upwards; the upper bun goes on after the fillings, so it covers
    // their upper edges in the middle.
    c.Fill(bottom, Tint(body, 0.2f), Shade(body, 0.8f), 88, 108);
    c.Fill(Canvas::Polygon({{12, 70}, {116, 70}, {108, 80}, {64, 76}, {20, 80}}, 2), Color::Hex(0x7CB342));
    c.Fill(patty, Color::Hex(0x8D5A3B), Color::Hex(0x5D3A24), 71, 89);
    c.Fill(Canvas::Polygon({{24, 72}, {104, 72}, {84, 84}, {64, 78}, {44, 86}}, 2), Color::Hex(0xFFC933));
    c.Fill(top, Tint(body, 0.3f), Shade(body, 0.85f), 22, 72);
    for (auto [x, y] :
         {std::pair{44.0f, 40.0f}, {62.0f, 32.0f}, {80.0f, 40.0f}, {54.0f, 52.0f}, {74.0f, 52.0f}})
        c.Fill(Canvas::Ellipse({x, y}, {4, 2.5f}), Color::Hex(0xFFF3E0));
}

void Banknote(Canvas& c, Color body) {
    auto note = Canvas::Box({64, 64}, {54, 32}, 6);
    c.Fill(Canvas::Grow(note, 5), Ink);
    c.Fill(note, Tint(body, 0.35f), Shade(body, 0.85f), 32, 96);
    c.Fill(Canvas::Circle({64, 64}, 16), Tint(body, 0.6f));
    c.Fill(Canvas::Box({64, 64}, {3, 9}, 1), Shade(body, 0.6f));
}

// Anything else: the kind's shape in its colour on a round badge.
void Badge(Canvas& c, const ProductLook& look) {
    c.Fill(Canvas::Circle({64, 64}, 60), Ink);
    c.Fill(Canvas::Circle({64, 64}, 55), Color::white(), Color::Hex(0xE4E9F2), 9, 119);
    Canvas::Shape shape;
    switch (look.primitive) {
        case PrimitiveKind::Sphere:
            shape = Canvas::Circle({64, 64}, 32);
            break;
        case PrimitiveKind::Cylinder:
            shape = Canvas::Box({64, 64}, {24, 36}, 10);
            break;
        case PrimitiveKind::Capsule:
            shape = Canvas::Capsule({38, 64}, {90, 64}, 22);
            break;
        case PrimitiveKind::Cone:
        case PrimitiveKind::Wedge:
            shape = Canvas::Polygon({{64, 26}, {100, 98}, {28, 98}}, 4);
            break;
        // Takes in the box, the rounded box and a primitive with no case of its own; only the
        // corner radius tells the rounded one apart.
        default:
            shape = Canvas::Box({64, 64}, {32, 32}, look.primitive == PrimitiveKind::RoundedBox ? 10 : 3);
            break;
    }
    c.Outlined(shape, Tint(look.color, 0.25f), Shade(look.color, 0.8f), Ink, 4);
}

std::string Lower(std::string s) {
    // std::tolower takes an int that must fit unsigned char or be EOF, so a negative char, such as
    // a byte of UTF-8 text, is cast first.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The whole name has to match, in any letter case: "Apple" and "APPLE" get the apple, "Apple Pie"
// the badge. The money flag is tested first, so a money kind is a banknote under any name.
// Renaming a kind in the catalogue can therefore change its picture.
void Paint(Canvas& c, const ProductData& kind) {
    const std::string name = Lower(kind.Name);
    const Color body = kind.Look.color;
    if (kind.IsMoney || name == "money")
        Banknote(c, body);
    else if (name == "apple")
        Apple(c, body);
    else if (name == "milk")
        Carton(c, Color::Hex(0x42A5F5));
    else if (name == "bread")
        Bread(c, body);
    else if (name == "soda")
        Can(c, body);
    else if (name == "cheese")
        Cheese(c, body);
    else if (name == "cereal")
        Cereal(c, body);
    else if (name == "juice")
        Bottle(c, body);
    else if (name == "eggs")
        Eggs(c, body);
    else if (name == "fish")
        Fish(c, body);
    else if (name == "chocolate")
        Chocolate(c, body);
    else if (name == "steak")
        Steak(c, body);
    else if (name == "cocoa")
        CocoaTin(c, body);
    else if (name == "cake")
        Cake(c, body);
    else if (name == "wine")
        WineBottle(c, body);
    else if (name == "sushi")
        Sushi(c, body);
    else if (name == "burger")
        Burger(c, body);
    else
        Badge(c, kind.Look);
}

}  // namespace

namespace ProductIcons {

const Engine::UI::Sprite* Register(const ProductData& kind) {
    if (kind.Avatar.empty()) return nullptr;
    // The painter captures the kind by value, so it does not depend on the caller's object still
    // being there when the atlas runs it.
    return GameSprites::Atlas().Add(kind.Avatar, [kind](Canvas& c) { Paint(c, kind); });
}

// Null entries are skipped and results are ignored, so one kind without an icon does not stop the
// rest.
void RegisterAll(const std::vector<std::shared_ptr<ProductData>>& kinds) {
    for (const auto& kind : kinds)
        if (kind) Register(*kind);
}

}  // namespace ProductIcons
