/*
 * Loads two TrueType faces, measures and wraps UTF-8 text, places glyph quads and rasterises one
 * distance-field atlas for both faces. Load reads the metrics and assigns atlas cells without
 * drawing pixels; Atlas fills the cells on first use, so Layout can give texture coordinates
 * before the atlas exists. Layout runs Measure, which runs BreakLines, then reads the line ranges
 * left in a shared scratch member. That scratch and the atlas change inside const methods, so
 * calls on one FontSet must not overlap between threads. Metrics are in em units, multiplied by
 * the text size when used.
 */
#include "platform/render/FontSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace Engine::Render {

namespace {

constexpr uint32_t Replacement = 0xFFFD;
constexpr int AsciiFirst = 32, AsciiLast = 126, AsciiCount = AsciiLast - AsciiFirst + 1;
constexpr int AtlasWidth = 1024;

// Symbols the game's texts use beyond Latin-1: dashes, quotes, bullets, ellipsis, arrows, the euro
// sign, a tick, a star and a heart.
constexpr std::array<uint32_t, 20> ExtraCodepoints{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                                   0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713,
                                                   0x2605, 0x2606, 0x2665, 0x25B2, 0x25BC, 0x221E};

// Next code point of UTF-8 text at `i` (advanced past it); malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    // The lead byte's high bits give the number of continuation bytes. 0xE2 & 0xF0 is 0xE0, so two
    // follow; a stray continuation byte matches no pattern and gives -1.
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return Replacement;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2 82 AC starts
    // as 2, becomes 0x82 and ends as 0x20AC, the euro sign.
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so a cut-off character followed by
        // 'A' reads as U+FFFD and then 'A'.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return Replacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Replaces `out` with the whole file; an empty file counts as a failure just like one that cannot
// be opened.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return !out.empty();
}

}  // namespace

// One font file with its metrics and glyph table. `info` points into `ttf`, so those bytes must
// stay unchanged while the face lives: Atlas reads outlines through them long after Load.
struct FontSet::Face {
    struct Glyph {
        uint32_t codepoint = 0;
        int index = 0;         // glyph index in the font file
        float advance = 0;     // em units
        float x0 = 0, y0 = 0;  // bitmap's top-left from the pen, em units, y downwards
        float w = 0, h = 0;    // bitmap size, em units
        int ax = 0, ay = 0;    // atlas position, pixels
        int aw = 0, ah = 0;    // atlas size, pixels (0 for blank glyphs)
    };

    std::vector<uint8_t> ttf;
    stbtt_fontinfo info{};
    float unitScale = 0;  // font units to em
    float ascent = 0, descent = 0, lineGap = 0;
    std::vector<Glyph> glyphs;  // sorted by code point
    // Index into `glyphs` for code points below 128, or -1 where the face has none; spares plain
    // text the binary search.
    std::array<int16_t, 128> ascii{};
    std::vector<float> kern;  // printable ASCII pairs, em units
    int fallback = 0;

    bool Open(const std::string& path) {
        if (!ReadFile(path, ttf)) {
            Log::Error("Cannot read font {}", path);
            return false;
        }
        int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
            Log::Error("Font {} is not a TrueType font", path);
            return false;
        }
        unitScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        int a, d, g;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        ascent = a * unitScale;
        // Fonts store the descender as a negative height; flipping it lets LineHeight simply add
        // ascent, descent and gap.
        descent = -d * unitScale;
        lineGap = g * unitScale;

        std::vector<uint32_t> set;
        for (uint32_t c = AsciiFirst; c <= AsciiLast; ++c) set.push_back(c);
        for (uint32_t c = 0xA1; c <= 0xFF; ++c) set.push_back(c);
        set.insert(set.end(), ExtraCodepoints.begin(), ExtraCodepoints.end());
        // Find searches `glyphs` by bisection and they are appended in this order, so the set must
        // be sorted; ExtraCodepoints itself is not.
        std::sort(set.begin(), set.end());

        float atlasScale = stbtt_ScaleForMappingEmToPixels(&info, AtlasEmSize);
        for (uint32_t c : set) {
            int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
            // Index 0 is the font's missing-glyph entry. Leaving the character out of the table
            // makes Find return the fallback for it.
            if (index == 0) continue;
            Glyph gl;
            gl.codepoint = c;
            gl.index = index;
            int adv, lsb;
            stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
            gl.advance = adv * unitScale;
            // The same box stbtt_GetGlyphSDF rasterises: the glyph's pixel box grown by the padding.
            int x0, y0, x1, y1;
            stbtt_GetGlyphBitmapBoxSubpixel(&info, index, atlasScale, atlasScale, 0, 0, &x0, &y0, &x1, &y1);
            // Blank glyphs such as the space keep a zero atlas size, which later means no cell and
            // no quad, only an advance. A 20 by 35 pixel box becomes a 36 by 51 cell, 0.75 em wide
            // at 48 pixels per em.
            if (x1 > x0 && y1 > y0) {
                gl.aw = x1 - x0 + 2 * SdfPadding;
                gl.ah = y1 - y0 + 2 * SdfPadding;
                gl.x0 = (x0 - SdfPadding) / AtlasEmSize;
                gl.y0 = (y0 - SdfPadding) / AtlasEmSize;
                gl.w = gl.aw / AtlasEmSize;
                gl.h = gl.ah / AtlasEmSize;
            }
            glyphs.push_back(gl);
        }
        // Filled only once `glyphs` is complete, because the entries are positions in it.
        ascii.fill(-1);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i].codepoint < 128) ascii[glyphs[i].codepoint] = static_cast<int16_t>(i);
        }
        fallback = ascii['?'] >= 0 ? ascii['?'] : 0;
        if (glyphs.empty()) {
            Log::Error("Font {} has none of the needed characters", path);
            return false;
        }

        kern.assign(size_t(AsciiCount) * AsciiCount, 0.0f);
        for (int l = 0; l < AsciiCount; ++l) {
            int gl = ascii[size_t(AsciiFirst + l)];
            if (gl < 0) continue;
            for (int r = 0; r < AsciiCount; ++r) {
                int gr = ascii[size_t(AsciiFirst + r)];
                if (gr < 0) continue;
                int k = stbtt_GetGlyphKernAdvance(&info, glyphs[size_t(gl)].index, glyphs[size_t(gr)].index);
                kern[size_t(l) * AsciiCount + size_t(r)] = k * unitScale;
            }
        }
        return true;
    }

    // Returns an index that is valid for any code point, since Open rejects a face without glyphs
    // and the fallback is '?' or, lacking that, entry 0.
    int Find(uint32_t cp) const {
        if (cp < 128) {
            int i = ascii[cp];
            return i >= 0 ? i : fallback;
        }
        auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                                   [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
        if (it != glyphs.end() && it->codepoint == cp) return static_cast<int>(it - glyphs.begin());
        return fallback;
    }

    // The table has one row of 95 entries per left character. For 'A' then 'V' the entry is 33 *
    // 95 + 54 = 3189. Pairs with a character outside printable ASCII get no kerning.
    float Kern(uint32_t left, uint32_t right) const {
        if (left < AsciiFirst || left > AsciiLast || right < AsciiFirst || right > AsciiLast) return 0.0f;
        return kern[size_t(left - AsciiFirst) * AsciiCount + size_t(right - AsciiFirst)];
    }
};

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

std::string FontSet::DefaultDirectory() {
    return "/usr/share/fonts/truetype/dejavu";
}

// Both faces are opened into locals first, so a failed call leaves the earlier faces and atlas as
// they were. Success drops the old atlas pixels, and the next Atlas call rasterises again.
bool FontSet::Load(const std::string& directory) {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    std::unique_ptr<Face> loaded[2];
    for (int i = 0; i < 2; ++i) {
        loaded[i] = std::make_unique<Face>();
        if (!loaded[i]->Open(directory + "/" + files[i])) return false;
    }
    // Shelf-pack both faces into one atlas, tallest glyphs first so the shelves waste little.
    std::vector<Face::Glyph*> order;
    for (auto& f : loaded)
        for (auto& g : f->glyphs)
            if (g.aw > 0) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Face::Glyph* a, const Face::Glyph* b) { return a->ah > b->ah; });
    int x = 1, y = 1, shelf = 0;
    for (Face::Glyph* g : order) {
        // One pixel stays free around every cell so that bilinear sampling does not pick up a
        // neighbour. With x at 980, a 50-pixel cell would need 1031 columns and so opens a new
        // shelf.
        if (x + g->aw + 1 > AtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->ax = x;
        g->ay = y;
        x += g->aw + 1;
        shelf = std::max(shelf, g->ah);
    }
    faces[0] = std::move(loaded[0]);
    faces[1] = std::move(loaded[1]);
    atlasWidth = AtlasWidth;
    // Closes the last shelf with its spare pixel and rounds up to a multiple of 4: y = 200 and a
    // shelf of 100 give 301, then 304.
    atlasHeight = (y + shelf + 1 + 3) / 4 * 4;
    atlas = Image();
    atlasBuilt = false;
    return true;
}

bool FontSet::IsLoaded() const {
    return faces[0] && faces[1];
}

// Dereferences the face directly, so callers check IsLoaded first.
const FontSet::Face& FontSet::FaceOf(FontStyle style) const {
    return *faces[style == FontStyle::Bold ? 1 : 0];
}

// Before a font is loaded this returns a rough 1.2 em, as Ascent and Descent return 1 and 0.2 em,
// so a layout still gets usable numbers.
float FontSet::LineHeight(float size, FontStyle style) const {
    if (!IsLoaded()) return size * 1.2f;
    const Face& f = FaceOf(style);
    return (f.ascent + f.descent + f.lineGap) * size;
}

float FontSet::Ascent(float size, FontStyle style) const {
    return IsLoaded() ? FaceOf(style).ascent * size : size;
}
float FontSet::Descent(float size, FontStyle style) const {
    return IsLoaded() ? FaceOf(style).descent * size : size * 0.2f;
}

// Fills `lines` with byte ranges and widths in one greedy pass. There is at least one line, even
// for empty text, and a final newline adds an empty one. The newline, or the space a line was
// broken at, belongs to neither neighbouring line.
void FontSet::BreakLines(std::string_view text, const Face& face, float maxWidthEm, bool wrap) const {
    lines.clear();
    size_t lineBegin = 0, i = 0;
    float width = 0;
    uint32_t prev = 0;
    // The last space seen on this line: where to break, and the line's width before it.
    size_t spaceAt = std::string_view::npos;
    float widthAtSpace = 0;
    while (i < text.size()) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            lines.push_back({lineBegin, at, width});
            lineBegin = i;
            width = 0;
            prev = 0;
            spaceAt = std::string_view::npos;
            continue;
        }
        float advance = face.glyphs[size_t(face.Find(cp))].advance + (prev ? face.Kern(prev, cp) : 0.0f);
        // A space never forces a break itself, so it may hang past the edge. Requiring at >
        // lineBegin keeps at least one character on each line; without it a box narrower than a
        // glyph would loop forever.
        if (wrap && cp != ' ' && width + advance > maxWidthEm && at > lineBegin) {
            if (spaceAt != std::string_view::npos) {
                // Break at the last space; the word after it starts the next line.
                lines.push_back({lineBegin, spaceAt, widthAtSpace});
                lineBegin = spaceAt + 1;
                i = lineBegin;
            } else {
                // One word wider than the box: break inside it.
                lines.push_back({lineBegin, at, width});
                lineBegin = at;
                i = at;
            }
            width = 0;
            prev = 0;
            spaceAt = std::string_view::npos;
            continue;
        }
        if (cp == ' ') {
            spaceAt = at;
            widthAtSpace = width;
        }
        width += advance;
        prev = cp;
    }
    lines.push_back({lineBegin, text.size(), width});
}

float FontSet::MeasureWidth(std::string_view text, float size, FontStyle style) const {
    TextLayoutParams p;
    p.size = size;
    p.style = style;
    return Measure(text, p).width;
}

// Leaves the broken lines in `lines`, which Layout relies on. The box width is divided by the size
// because BreakLines compares in em units; a size of zero or less measures as zero.
TextSize FontSet::Measure(std::string_view text, const TextLayoutParams& params) const {
    if (!IsLoaded()) return {};
    const Face& face = FaceOf(params.style);
    float size = std::max(params.size, 0.0f);
    BreakLines(text, face, size > 0 ? params.box.width / size : 0.0f, params.wrap);
    TextSize out;
    for (const Line& l : lines) out.width = std::max(out.width, l.width * size);
    out.lines = static_cast<int>(lines.size());
    out.height = out.lines * LineHeight(size, params.style) * params.lineSpacing;
    return out;
}

TextSize FontSet::Layout(std::string_view text, const TextLayoutParams& params,
                         std::vector<GlyphQuad>& out) const {
    TextSize block = Measure(text, params);
    // Measure has already refilled `lines` for this text when the font is loaded; no quads are
    // added for a size of zero or less.
    if (!IsLoaded() || params.size <= 0) return block;
    const Face& face = FaceOf(params.style);
    float size = params.size;
    float lineAdvance = LineHeight(size, params.style) * params.lineSpacing;
    int anchor = static_cast<int>(params.anchor);
    // The anchor counts row by row from the upper left, so 5 gives column 2 and row 1: right,
    // middle.
    int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const Rect& box = params.box;
    float top = row == 0   ? box.yMax()
                : row == 1 ? box.center().y + block.height * 0.5f
                           : box.y + block.height;
    float invW = atlasWidth > 0 ? 1.0f / atlasWidth : 0.0f,
          invH = atlasHeight > 0 ? 1.0f / atlasHeight : 0.0f;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float lineWidth = line.width * size;
        float x = column == 0   ? box.x
                  : column == 1 ? box.center().x - lineWidth * 0.5f
                                : box.xMax() - lineWidth;
        // Whole-pixel pen start and baseline keep small text sharp.
        x = std::round(x);
        float baseline = std::round(top - face.ascent * size - static_cast<float>(li) * lineAdvance);
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = NextCodepoint(text, i);
            const Face::Glyph& g = face.glyphs[size_t(face.Find(cp))];
            if (prev) x += face.Kern(prev, cp) * size;
            if (g.aw > 0) {
                GlyphQuad q;
                // Glyph boxes are stored y down from the pen while the screen is y up, so the
                // quad's bottom is the baseline minus the box's lower edge, y0 + h.
                q.screen = {x + g.x0 * size, baseline - (g.y0 + g.h) * size, g.w * size, g.h * size};
                q.uv = {g.ax * invW, g.ay * invH, g.aw * invW, g.ah * invH};
                out.push_back(q);
            }
            x += g.advance * size;
            prev = cp;
        }
    }
    return block;
}

// Needs loaded faces, otherwise it returns the empty image. The first call after a Load does the
// rasterising; later calls return the same image at once.
const Image& FontSet::Atlas() const {
    if (atlasBuilt || !IsLoaded()) return atlas;
    atlas = Image(atlasWidth, atlasHeight, 1);
    struct Job {
        const Face* face;
        const Face::Glyph* glyph;
    };
    std::vector<Job> jobs;
    for (const auto& face : faces)
        for (const Face::Glyph& g : face->glyphs)
            if (g.aw > 0) jobs.push_back({face.get(), &g});
    // Distance fields are slow to compute (every pixel against every edge); glyphs own disjoint
    // atlas cells, so they are shared out over a few threads. The result does not depend on how.
    auto work = [this, &jobs](size_t first, size_t step) {
        constexpr unsigned char onEdge = 128;
        // 128 / 8 gives 16 levels per atlas pixel, so the field reaches 0 at the padding's outer
        // edge. The UI fragment shader divides by the same 16 and must change with this.
        const float distScale = static_cast<float>(onEdge) / SdfPadding;
        for (size_t i = first; i < jobs.size(); i += step) {
            const Face& face = *jobs[i].face;
            const Face::Glyph& g = *jobs[i].glyph;
            float scale = stbtt_ScaleForMappingEmToPixels(&face.info, AtlasEmSize);
            int w = 0, h = 0, xo = 0, yo = 0;
            unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, scale, g.index, SdfPadding, onEdge, distScale,
                                                   &w, &h, &xo, &yo);
            if (!sdf) continue;
            // The copy is limited to the cell Load reserved, so no thread writes into a
            // neighbour's cell.
            int cw = std::min(w, g.aw), ch = std::min(h, g.ah);
            for (int r = 0; r < ch; ++r)
                std::copy_n(sdf + size_t(r) * size_t(w), cw, atlas.At(g.ax, g.ay + r));
            stbtt_FreeSDF(sdf, nullptr);
        }
    };
    size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    // Thread t takes jobs t, t + threads, t + 2 * threads and so on; the calling thread takes the
    // share starting at 0. All are joined before the atlas is marked as built.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work, t, threads);
    work(0, threads);
    for (std::thread& t : pool) t.join();
    atlasBuilt = true;
    return atlas;
}

}  // namespace Engine::Render
