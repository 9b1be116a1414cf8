/*
 * Draws the game's icons in code, each as a stack of signed-distance shapes in a cell of 128 by
 * 128 design units. Small builders make and combine shapes, and the painters lay them down from
 * back to front, so the order of their Layer calls decides what covers what. PaintAll registers
 * one drawing routine for each listed name, and the routine picks its painter by comparing that
 * name. GameSprites::Atlas triggers the registration on its first call and afterwards returns the
 * same shared atlas.
 */
#include "ui/framework/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Engine;
using namespace Engine::UI;

namespace {

// ---- Signed distances in a cell's design space: 0..128 on each axis, y down, negative inside.

using Sdf = SpriteCanvas::Shape;

float Len(Vector2 v) {
    return v.magnitude();
}

Sdf Circle(Vector2 c, float r) {
    return SpriteCanvas::Circle(c, r);
}
// `r` is the middle of the band and `width` its full thickness: radius 44 with width 5 covers
// distances 41.5 to 46.5 from the centre.
Sdf Ring(Vector2 c, float r, float width) {
    return [=](Vector2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
Sdf Box(Vector2 c, Vector2 half, float radius) {
    return SpriteCanvas::Box(c, half, radius);
}
Sdf Capsule(Vector2 a, Vector2 b, float r) {
    return SpriteCanvas::Capsule(a, b, r);
}
Sdf Ellipse(Vector2 c, Vector2 radii) {
    return SpriteCanvas::Ellipse(c, radii);
}
Sdf Polygon(std::vector<Vector2> pts, float rounding = 0) {
    return SpriteCanvas::Polygon(std::move(pts), rounding);
}
// Ten corners, 36 degrees apart, alternate between tip and notch. The first is at -90 degrees,
// which points up because y grows downwards: centre (64, 64) with outer 50 starts at (64, 14).
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (-90.0f + i * 36.0f) * Mathf::Deg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}
// With outer 27, inner 12 and rounding 3 the polygon is built with radii 24 and 10.5. The rounding
// must stay below the outer radius.
Sdf Star(Vector2 c, float outer, float inner, float rounding) {
    // Shrink by the rounding first so the rounded star keeps its size.
    return Polygon(StarPoints(c, outer - rounding, inner - rounding * 0.5f), rounding);
}
// Two circles over a downward triangle. For size 36 at (42, 53) the circles have radius 10.44 at x
// 33 and 51, and the triangle ends in a point at y 71.
Sdf Heart(Vector2 c, float s) {
    Sdf left = Circle({c.x - s * 0.25f, c.y - s * 0.12f}, s * 0.29f);
    Sdf right = Circle({c.x + s * 0.25f, c.y - s * 0.12f}, s * 0.29f);
    Sdf tip = Polygon(
        {{c.x - s * 0.5f, c.y - s * 0.02f}, {c.x + s * 0.5f, c.y - s * 0.02f}, {c.x, c.y + s * 0.5f}}, 0);
    // The smallest distance wins, so a point inside one of the parts counts as inside the heart.
    return [=](Vector2 p) { return std::min({left(p), right(p), tip(p)}); };
}
Sdf Union(std::vector<Sdf> parts) {
    return SpriteCanvas::Union(std::move(parts));
}
Sdf Intersect(Sdf a, Sdf b) {
    return SpriteCanvas::Intersect(std::move(a), std::move(b));
}
// The half plane below (y greater than) `y`, or above it.
Sdf Below(float y) {
    // For `y` 70, a point at 80 gives -10 (inside) and one at 60 gives 10 (outside).
    return [=](Vector2 p) { return y - p.y; };
}
Sdf Above(float y) {
    return [=](Vector2 p) { return p.y - y; };
}
Sdf Grow(Sdf s, float by) {
    return SpriteCanvas::Grow(std::move(s), by);
}
// The point is moved back before the shape is sampled, which moves the shape forward: {0, 4}
// lowers it by 4.
Sdf Shift(Sdf s, Vector2 by) {
    return [=](Vector2 p) { return s(p - by); };
}

// ---- Painting into one cell.

using Paint = SpriteCanvas::Paint;

Paint Solid(Color c) {
    return [=](Vector2) { return c; };
}
// `y0` and `y1` must differ, since their difference is the divisor. From 6 to 118, a point at y 62
// gets an even mix of both colours.
Paint Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](Vector2 p) { return Color::Lerp(top, bottom, (p.y - y0) / (y1 - y0)); };
}

// Borrows the canvas, so a Cell must not outlive the drawing call that made it.
struct Cell {
    SpriteCanvas& canvas;

    void Layer(const Sdf& shape, const Paint& paint, float opacity = 1.0f) {
        canvas.Layer(shape, paint, opacity);
    }
    // A shape with a dark rim around it: the look of the game's icons.
    void Outlined(const Sdf& shape, const Paint& fill, Color rim, float width) {
        // The larger shape goes down first; the fill then covers all but its outer `width` units,
        // which remain as the rim.
        Layer(Grow(shape, width), Solid(rim));
        Layer(shape, fill);
    }
};

constexpr Color Ink = Color::Hex(0x2B2D42);
constexpr Color White = Color::white();

// The dark disc sits 5 units lower than the face and is 1 larger. It shows 6 units below the face
// (124 against 118) but nothing above it, which gives the coin a thick lower edge.
void PaintCoin(Cell& c) {
    Vector2 m{64, 61};
    c.Layer(Circle({64, 66}, 58), Solid(Color::Hex(0xB86A00)));
    c.Layer(Circle(m, 57), Vertical(Color::Hex(0xFFE27A), Color::Hex(0xF59E0B), 6, 118));
    c.Layer(Ring(m, 44, 5), Solid(Color::Hex(0xE08A00)));
    c.Layer(Circle(m, 41), Vertical(Color::Hex(0xFFD24D), Color::Hex(0xFBB224), 20, 102));
    // The same star 4 units lower in a darker colour, painted first, makes the light one look
    // raised.
    c.Layer(Star({64, 66}, 27, 12, 3), Solid(Color::Hex(0xD98200)));
    c.Layer(Star({64, 62}, 27, 12, 3), Vertical(Color::Hex(0xFFF8D6), Color::Hex(0xFFE48A), 35, 90));
    // Below(20) and Above(48) together keep the band from y 20 to 48. The ring's top lies above
    // that band, so two separate glints remain, one on each side.
    c.Layer(Intersect(Ring(m, 50, 5), Intersect(Below(20), Above(48))), Solid(Color(1, 1, 1, 0.55f)));
}

// The stars shrink and move up from layer to layer, so the darker ones stay visible as a border
// that is thickest at the bottom.
void PaintStar(Cell& c) {
    c.Layer(Star({64, 70}, 60, 28, 7), Solid(Color::Hex(0xC26300)));
    c.Layer(Grow(Star({64, 64}, 58, 27, 7), 0), Solid(Color::Hex(0xE88A00)));
    c.Layer(Star({64, 62}, 52, 24, 6), Vertical(Color::Hex(0xFFEC7A), Color::Hex(0xFFB800), 10, 110));
    c.Layer(Star({60, 50}, 22, 10, 3), Solid(Color(1, 1, 1, 0.35f)));
}

void PaintHand(Cell& c) {
    // A hand pointing up with its index finger; the tip is at about (50, 10).
    Sdf hand = Union({
        Capsule({50, 22}, {50, 62}, 12),                                           // index finger
        Circle({71, 62}, 12),                                                      // curled fingers
        Circle({89, 67}, 11), Circle({104, 76}, 10), Box({76, 88}, {31, 22}, 17),  // palm
        Capsule({44, 98}, {30, 78}, 11),                                           // thumb
    });
    // Kept apart from the hand so it can have its own colour.
    Sdf cuff = Box({79, 111}, {27, 8}, 5);
    // Growing hand and cuff as one shape gives a single outline, with no dark line where they
    // meet.
    c.Layer(Grow(Union({hand, cuff}), 5), Solid(Ink));
    c.Layer(hand, Vertical(White, Color::Hex(0xE4E9F2), 10, 110));
    // Creases between the curled fingers.
    c.Layer(Capsule({80, 70}, {80, 76}, 1.6f), Solid(Color::Hex(0xB9C1CF)));
    c.Layer(Capsule({97, 76}, {97, 82}, 1.6f), Solid(Color::Hex(0xB9C1CF)));
    c.Layer(Capsule({62, 70}, {62, 78}, 1.6f), Solid(Color::Hex(0xB9C1CF)));
    // Painted after the hand, because the palm reaches y 110 and the cuff starts at 103.
    c.Layer(cuff, Vertical(Color::Hex(0x6FB1FF), Color::Hex(0x3D7FE0), 103, 119));
}

// The shaft starts at y 59 and the head ends at 62, so they overlap and the union has no gap.
void PaintArrow(Cell& c) {
    Sdf arrow = Union({
        Polygon({{64, 13}, {115, 62}, {13, 62}}, 3),
        Box({64, 90}, {19, 31}, 6),
    });
    c.Layer(Grow(arrow, 5), Solid(Ink));
    c.Layer(arrow, Solid(White));
}

// Selects the features drawn on the shared face; Angry and Stolen also switch it to the red
// colours.
enum class Mood { Happy, Neutral, Angry, Love, Cash, Stolen };

// Head, shading and highlight are painted first for every mood, then the switch adds eyes, mouth
// and extras on top.
void PaintEmoji(Cell& c, Mood mood) {
    bool angry = mood == Mood::Angry || mood == Mood::Stolen;
    Color rim = angry ? Color::Hex(0xB02A17) : Color::Hex(0xD98A00);
    Color top = angry ? Color::Hex(0xFF9966) : Color::Hex(0xFFE36E);
    Color bottom = angry ? Color::Hex(0xE8432A) : Color::Hex(0xFFB020);
    Color ink = Color::Hex(0x4A2A12);
    Vector2 m{64, 61};
    c.Layer(Circle({64, 66}, 58), Solid(rim));
    c.Layer(Circle(m, 57), Vertical(top, bottom, 6, 118));
    c.Layer(Ellipse({50, 26}, {22, 11}), Solid(Color(1, 1, 1, 0.35f)));
    Color cheek = Color(1.0f, 0.45f, 0.5f, 0.4f);
    switch (mood) {
        case Mood::Happy:
            c.Layer(Ellipse({44, 50}, {7, 10}), Solid(ink));
            c.Layer(Ellipse({84, 50}, {7, 10}), Solid(ink));
            // The lower half of a disc: an open mouth with a flat top at y 70 and its lowest point
            // at 98.
            c.Layer(Intersect(Circle({64, 70}, 28), Below(70)), Solid(ink));
            // The tongue is cut by the mouth's own shape, so the circle around (64, 98) can't
            // spill onto the chin.
            c.Layer(Intersect(Intersect(Circle({64, 70}, 28), Below(70)), Circle({64, 98}, 14)),
                    Solid(Color::Hex(0xFF5A6E)));
            c.Layer(Circle({28, 78}, 9), Solid(cheek));
            c.Layer(Circle({100, 78}, 9), Solid(cheek));
            break;
        case Mood::Neutral:
            c.Layer(Circle({44, 54}, 8), Solid(ink));
            c.Layer(Circle({84, 54}, 8), Solid(ink));
            c.Layer(Capsule({46, 88}, {82, 88}, 4.5f), Solid(ink));
            break;
        case Mood::Angry:
            // The brows' inner ends are 12 units lower than the outer ones, which makes the frown.
            c.Layer(Capsule({30, 38}, {54, 50}, 5), Solid(ink));
            c.Layer(Capsule({98, 38}, {74, 50}, 5), Solid(ink));
            c.Layer(Ellipse({45, 62}, {7, 8}), Solid(ink));
            c.Layer(Ellipse({83, 62}, {7, 8}), Solid(ink));
            // Only the top of a ring centred low on the face is kept, so the mouth curves
            // downwards.
            c.Layer(Intersect(Ring({64, 112}, 26, 8), Above(97)), Solid(ink));
            break;
        case Mood::Love:
            for (float x : {42.0f, 86.0f}) {
                c.Layer(Heart({x, 53}, 36), Solid(Color::Hex(0xFF2D55)));
                c.Layer(Circle({x - 7, 44}, 3.5f), Solid(Color(1, 1, 1, 0.8f)));
            }
            // The opposite cut to the angry mouth: the bottom of the ring remains and reads as a
            // smile.
            c.Layer(Intersect(Ring({64, 70}, 26, 8), Below(78)), Solid(ink));
            c.Layer(Circle({24, 80}, 9), Solid(cheek));
            c.Layer(Circle({104, 80}, 9), Solid(cheek));
            break;
        case Mood::Cash: {
            // An eager smile and a coin held up at the side: "let me pay".
            c.Layer(Ellipse({40, 48}, {6, 9}), Solid(ink));
            c.Layer(Ellipse({76, 48}, {6, 9}), Solid(ink));
            // Centred at x 56 instead of 64, which leaves room for the coin on the right.
            c.Layer(Intersect(Ring({56, 66}, 22, 6), Below(72)), Solid(ink));
            // With its rim of radius 29 the coin reaches x 125 and y 121, just inside the cell.
            Vector2 coin{96, 92};
            c.Layer(Circle(coin, 29), Solid(Color::Hex(0x8A4B00)));
            c.Layer(Circle(coin, 25), Vertical(Color::Hex(0xFFE27A), Color::Hex(0xF59E0B), 67, 117));
            c.Layer(Ring(coin, 18, 3), Solid(Color::Hex(0xE08A00)));
            c.Layer(Star(coin, 13, 6, 1.5f), Solid(Color::Hex(0xFFF4C2)));
            break;
        }
        case Mood::Stolen:
            // A bandit's mask over the eyes and a sly grin.
            c.Layer(Box({64, 52}, {54, 15}, 12), Solid(Color::Hex(0x1F2233)));
            c.Layer(Ellipse({44, 53}, {9, 7}), Solid(White));
            c.Layer(Ellipse({84, 53}, {9, 7}), Solid(White));
            // The pupils sit 2 units right of the eyes' centres and 1 below, for a sideways
            // glance.
            c.Layer(Circle({46, 54}, 4), Solid(ink));
            c.Layer(Circle({86, 54}, 4), Solid(ink));
            // Centred at x 70, 6 units off the middle, so the grin is lopsided.
            c.Layer(Intersect(Ring({70, 70}, 24, 6), Intersect(Below(84), Above(100))), Solid(ink));
            break;
        default:
            break;
    }
}

// A pill switch: green with the knob right when on, grey with the knob left when off.
void PaintSwitch(Cell& c, bool on) {
    // The corner radius equals half the height, so the ends are full half circles. The pill spans
    // y 34 to 94, the range of its gradients.
    Sdf pill = Box({64, 64}, {56, 30}, 30);
    c.Layer(Grow(pill, 4), Solid(Ink));
    if (on)
        c.Layer(pill, Vertical(Color::Hex(0x7EE06A), Color::Hex(0x34A853), 34, 94));
    else
        c.Layer(pill, Vertical(Color::Hex(0xC3CAD6), Color::Hex(0x8D96A8), 34, 94));
    // With radius 24, either position leaves 6 units to the pill's end: 90 + 24 = 114 against 120,
    // and 38 - 24 = 14 against 8.
    Vector2 knob{on ? 90.0f : 38.0f, 64};
    // The shadow lies 3 units lower and has to come before the knob that covers most of it.
    c.Layer(Circle(knob + Vector2{0, 3}, 24), Solid(Color(0, 0, 0, 0.25f)));
    c.Layer(Circle(knob, 24), Vertical(White, Color::Hex(0xE4E9F2), 40, 88));
}

// White setting icons with a dark rim.
void PaintSpeaker(Cell& c) {
    Sdf body = Union({Box({34, 64}, {14, 18}, 3), Polygon({{40, 46}, {74, 18}, {74, 110}, {40, 82}}, 3)});
    // Both rings share the centre (70, 64); the boxes keep only their right sides, from x 80 and x
    // 88, as two sound waves.
    Sdf waves = Union({Intersect(Ring({70, 64}, 24, 6), Box({94, 64}, {14, 40}, 0)),
                       Intersect(Ring({70, 64}, 42, 6), Box({104, 64}, {16, 50}, 0))});
    c.Layer(Grow(Union({body, waves}), 5), Solid(Ink));
    c.Layer(Union({body, waves}), Solid(White));
}

void PaintNote(Cell& c) {
    // The beam runs from x 49 to 111, exactly the outer edges of the two stems, and each stem
    // overlaps its note head.
    Sdf note = Union({
        Ellipse({40, 96}, {17, 13}),
        Ellipse({92, 84}, {17, 13}),
        Box({54, 60}, {5, 38}, 2),
        Box({106, 48}, {5, 38}, 2),
        Polygon({{49, 20}, {111, 8}, {111, 28}, {49, 40}}, 2),
    });
    c.Layer(Grow(note, 5), Solid(Ink));
    c.Layer(note, Solid(White));
}

void PaintPhone(Cell& c) {
    Sdf phone = Box({64, 64}, {24, 42}, 8);
    // Strokes mirrored around x 64, the outer pair shorter. With their radius of 4 and the rim of
    // 5 they reach x 1 and 127, so there is no room to move them outwards.
    Sdf buzz = Union({Capsule({22, 44}, {22, 84}, 4), Capsule({106, 44}, {106, 84}, 4),
                      Capsule({10, 54}, {10, 74}, 4), Capsule({118, 54}, {118, 74}, 4)});
    c.Layer(Grow(Union({phone, buzz}), 5), Solid(Ink));
    c.Layer(Union({phone, buzz}), Solid(White));
    // Screen and button go over the white body, which would hide them if it were painted later.
    c.Layer(Box({64, 60}, {17, 28}, 3), Solid(Color::Hex(0x6FB1FF)));
    c.Layer(Circle({64, 96}, 4), Solid(Ink));
}

void PaintGear(Cell& c) {
    std::vector<Sdf> teeth;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * Mathf::PI / 4.0f;
        Vector2 d{std::cos(a), std::sin(a)};
        // Each tooth starts at 32, inside the hub of radius 38, so no gap opens between them. Its
        // round end reaches 44 + 10 = 54 from the centre.
        teeth.push_back(Capsule(Vector2{64, 64} + d * 32.0f, Vector2{64, 64} + d * 44.0f, 10));
    }
    teeth.push_back(Circle({64, 64}, 38));
    Sdf gear = Union(teeth);
    c.Layer(Grow(gear, 5), Solid(Ink));
    c.Layer(gear, Vertical(Color::Hex(0xF1F4F9), Color::Hex(0xB9C1CF), 10, 118));
    // The hole is painted dark, not cut out, so nothing behind the icon shows through it.
    c.Layer(Circle({64, 64}, 16), Solid(Ink));
}

void PaintLock(Cell& c) {
    // The upper half of a ring with two straight legs below it. The legs run down to y 72, past
    // the body's top at 59, so the body hides their ends.
    Sdf shackle = Union({
        Intersect(Ring({64, 48}, 27, 13), Above(50)),
        Box({37.5f, 60}, {6.5f, 12}, 2),
        Box({90.5f, 60}, {6.5f, 12}, 2),
    });
    Sdf body = Box({64, 90}, {44, 31}, 12);
    c.Layer(Grow(Union({shackle, body}), 5), Solid(Ink));
    c.Layer(shackle, Vertical(Color::Hex(0xE8EDF3), Color::Hex(0xA7B1BF), 16, 72));
    // The lowered body ends at y 125 and the lighter front at 115, which leaves a darker strip
    // along the bottom.
    c.Layer(Shift(body, {0, 4}), Solid(Color::Hex(0xD98A00)));
    c.Layer(Box({64, 87}, {44, 28}, 11), Vertical(Color::Hex(0xFFDD66), Color::Hex(0xF7A823), 60, 116));
    Sdf keyhole = Union({Circle({64, 83}, 9), Polygon({{58, 86}, {70, 86}, {68, 106}, {60, 106}}, 1.5f)});
    c.Layer(keyhole, Solid(Color::Hex(0x6B3F0A)));
}

void PaintCart(Cell& c) {
    // The basket narrows towards the bottom, from 84 units wide at y 30 to 60 at y 80.
    Sdf basket = Polygon({{32, 30}, {116, 30}, {104, 80}, {44, 80}}, 4);
    Sdf frame = Union({
        Capsule({12, 20}, {26, 20}, 5),   // handle
        Capsule({26, 20}, {42, 93}, 5),   // post down to the base
        Capsule({42, 93}, {106, 93}, 5),  // base bar
    });
    Sdf wheels = Union({Circle({50, 109}, 10), Circle({98, 109}, 10)});
    c.Layer(Grow(Union({basket, frame, wheels}), 5), Solid(Ink));
    c.Layer(frame, Solid(Color::Hex(0xB9C1CF)));
    // Goes over the frame, so the basket hides the part of the post that runs behind it.
    c.Layer(basket, Vertical(Color::Hex(0x6CC4FF), Color::Hex(0x2F8FE8), 30, 80));
    // Wire lines across the basket.
    for (float x : {54.0f, 74.0f, 94.0f})
        c.Layer(Intersect(Box({x, 56}, {2.5f, 30}, 1), basket), Solid(Color(1, 1, 1, 0.45f)));
    // The bar is wider than the cell, from x 14 to 134; the intersection trims it to the basket's
    // slanted sides.
    c.Layer(Intersect(Box({74, 55}, {60, 2.5f}, 1), basket), Solid(Color(1, 1, 1, 0.45f)));
    c.Layer(wheels, Solid(Color::Hex(0x3B3F56)));
    c.Layer(Union({Circle({50, 109}, 4), Circle({98, 109}, 4)}), Solid(Color::Hex(0xB9C1CF)));
}

void PaintBox(Cell& c) {
    // The lid's lower edge runs from x 16 to 112, the same width as the front, and overlaps it by
    // 2 units.
    Sdf lid = Polygon({{16, 50}, {112, 50}, {100, 22}, {28, 22}}, 3);
    Sdf front = Box({64, 84}, {48, 36}, 6);
    Color rim = Color::Hex(0x7A4A1E);
    c.Layer(Grow(Union({lid, front}), 5), Solid(rim));
    c.Layer(front, Vertical(Color::Hex(0xE2A262), Color::Hex(0xC9834A), 48, 120));
    c.Layer(lid, Vertical(Color::Hex(0xF6C98E), Color::Hex(0xE8AE6C), 22, 50));
    // The strip's box is taller than the front, and the intersection cuts it to fit.
    c.Layer(Intersect(front, Box({64, 84}, {11, 40}, 0)), Solid(Color::Hex(0xF7DDB0)));
    c.Layer(Intersect(lid, Polygon({{56, 50}, {72, 50}, {70, 22}, {58, 22}}, 0)),
            Solid(Color::Hex(0xFBE6C2)));
    // A half-transparent line on the seam at y 50 separates lid and front.
    c.Layer(Box({64, 50}, {48, 2.2f}, 1), Solid(Color(0.48f, 0.29f, 0.12f, 0.6f)));
}

// Transparent pixels take the colour of their painted neighbours, so filtering at sprite edges
// blends towards the sprite's own colour instead of towards black.

void PaintAll(SpriteAtlas& atlas) {
    // A new sprite needs both an entry in this list and a branch below; a listed name without a
    // branch gets a routine that draws nothing.
    for (std::string_view name : SpriteNames::All) {
        // The routine holds a view of the name, not a copy, so the name's characters must live as
        // long as the routine can be called.
        atlas.Add(name, [name](SpriteCanvas& canvas) {
            Cell cell{canvas};
            if (name == SpriteNames::Circle)
                cell.Layer(Circle({64, 64}, 62), Solid(White));
            else if (name == SpriteNames::Ring)
                cell.Layer(Ring({64, 64}, 56, 12), Solid(White));
            else if (name == SpriteNames::RoundedRect)
                cell.Layer(Box({64, 64}, {62, 62}, 26), Solid(White));
            else if (name == SpriteNames::Coin)
                PaintCoin(cell);
            else if (name == SpriteNames::Star)
                PaintStar(cell);
            else if (name == SpriteNames::Hand)
                PaintHand(cell);
            else if (name == SpriteNames::Arrow)
                PaintArrow(cell);
            else if (name == SpriteNames::EmojiHappy)
                PaintEmoji(cell, Mood::Happy);
            else if (name == SpriteNames::EmojiNeutral)
                PaintEmoji(cell, Mood::Neutral);
            else if (name == SpriteNames::EmojiAngry)
                PaintEmoji(cell, Mood::Angry);
            else if (name == SpriteNames::EmojiLove)
                PaintEmoji(cell, Mood::Love);
            else if (name == SpriteNames::Lock)
                PaintLock(cell);
            else if (name == SpriteNames::Cart)
                PaintCart(cell);
            else if (name == SpriteNames::Box)
                PaintBox(cell);
            else if (name == SpriteNames::EmojiCash)
                PaintEmoji(cell, Mood::Cash);
            else if (name == SpriteNames::EmojiStolen)
                PaintEmoji(cell, Mood::Stolen);
            else if (name == SpriteNames::SwitchOn)
                PaintSwitch(cell, true);
            else if (name == SpriteNames::SwitchOff)
                PaintSwitch(cell, false);
            else if (name == SpriteNames::Gear)
                PaintGear(cell);
            else if (name == SpriteNames::Speaker)
                PaintSpeaker(cell);
            else if (name == SpriteNames::Note)
                PaintNote(cell);
            else if (name == SpriteNames::Phone)
                PaintPhone(cell);
        });
    }
}

}  // namespace

// The static's initializer runs once, on the first call, so the routines are registered before a
// caller gets the atlas and are not added again later.
SpriteAtlas& GameSprites::Atlas() {
    static SpriteAtlas& atlas = []() -> SpriteAtlas& {
        SpriteAtlas& shared = SpriteAtlas::Default();
        PaintAll(shared);
        return shared;
    }();
    return atlas;
}
