// Procedural sprites: a small anti-aliased painter over signed distances (each shape says
// how far a pixel is from its edge, so coverage and outlines come out smooth), and the
// drawings of every sprite the screens name.
#include "content/kit/Sprites.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "content/kit/ModelLibrary.h"
#include "engine/render/SpriteAtlas.h"

namespace content::kit {

namespace {

using glm::vec2;
using glm::vec4;

// Painters are plain functions that lay shapes on a Canvas in call order, each shape blended over
// what is already there, so swapping two calls changes which part hides the other. Entries pairs a
// name, size and border with such a painter; RegisterSprites passes each pair to RegisterPainted,
// which gives the atlas the size at once and a callback for the pixels. The callback makes a fresh
// Canvas, runs the painter and converts the result to bytes. RegisterChapterArt adds landscapes
// under further names by the same route, leaving alone names the atlas already holds.
constexpr float kPi = 3.14159265f;

// Takes 0xRRGGBB and a separate, not premultiplied alpha. Hex(0x2A1E16) is (42, 30, 22) / 255,
// about (0.165, 0.118, 0.086), with alpha 1.
vec4 Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
// Here f is the share of brightness kept, so a smaller f is darker: 0.8 keeps 80%. Alpha is left
// as it was.
vec4 Darker(vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
vec4 Lighter(vec4 c, float f) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.0f), f), c.a};
}

// ------------------------------------------------------------------ distances (negative inside)

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The rounding lies within half, so r should not exceed the smaller half extent, or the sides end
// short of it. Example: half (10, 6), r 2, a point 10 to the right of the centre: q = (2, -4),
// giving 2 + 0 - 2 = 0, exactly on the edge.
float RoundRect(vec2 p, vec2 c, vec2 half, float r) {
    vec2 q = glm::abs(p - c) - half + vec2(r);
    // The first term measures outside the inner, unrounded box; the second takes over inside it,
    // where the first is zero, and keeps the distance negative there.
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Ellipse(vec2 p, vec2 c, vec2 radii) {
    // Scaled circle: close enough to a true distance for the soft edge of small radii ratios.
    vec2 q = (p - c) / radii;
    // The value is exactly zero on the edge, but along the longer axis it grows too slowly. With
    // radii (20, 10), a point 1 px past the long end gives (1.05 - 1) * 10 = 0.5, so edges and
    // outlines come out wider there. Both radii must be above zero.
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// A thick line with round caps; r is half its thickness. The ends a and b must differ, since the
// length squared is a divisor.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    // h is where the nearest point lies along the line, 0 at a and 1 at b. The clamp holds it at
    // the ends, which is what makes the caps round.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Takes corners in either winding, convex or not, with the last joined to the first. The list must
// not be empty, as v[0] is read straight away. d holds a squared distance until the end, so one
// root serves all the edges.
float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Tests whether this edge crosses the horizontal line through p on one chosen side; an odd
        // number of crossings leaves s negative, meaning inside. The mix of >= and < makes the
        // rule half-open, so an outline passing through a corner exactly level with p counts that
        // corner once, not twice.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Yields 2 * points corners, alternating outer and inner radius. With y pointing down, the start
// angle of -kPi / 2 is straight up; five points give ten corners 36 degrees apart. turn is in
// radians and rotates clockwise on screen.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points = 5, float turn = 0) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + turn + i * kPi / points;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

// ------------------------------------------------------------------ the painter

struct Box {
    // Limits which pixels Draw visits and has no effect on the shape itself: any part of a shape
    // outside its box is cut off, so a box that is too large costs time and one that is too small
    // costs pixels.
    float x0, y0, x1, y1;
};
// The pad leaves room for the soft edge, which reaches half a pixel past the shape. Outline width
// is not included, because Draw widens the box for it.
Box Around(vec2 c, vec2 half, float pad = 2) {
    return {c.x - half.x - pad, c.y - half.y - pad, c.x + half.x + pad, c.y + half.y + pad};
}
Box AroundPoints(const std::vector<vec2>& v, float pad = 2) {
    // Starts inside out so that the first point sets all four sides. With no points it stays
    // inside out and Draw visits no pixel.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (vec2 p : v) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

// Fill colour by position: flat or a vertical gradient over a span of y.
struct Paint {
    vec4 top{1.0f}, bottom{1.0f};
    float y0 = 0, y1 = 1;
    vec4 At(float y) const {
        // A span below 1 px is treated as 1, so y0 == y1 cannot divide by zero. Above y0 the top
        // colour holds, below y1 the bottom one. Alpha is mixed along with the colour, which Shine
        // uses to fade out.
        float t = std::clamp((y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
        return glm::mix(top, bottom, t);
    }
};
Paint Flat(vec4 c) {
    return {c, c, 0, 1};
}
Paint Gradient(vec4 top, vec4 bottom, float y0, float y1) {
    return {top, bottom, y0, y1};
}

// Holds w * h pixels, row by row from the top, all transparent at the start. Colours come in with
// straight alpha, are stored premultiplied, and go back to straight alpha in Pixels.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, vec4(0.0f)) {}
    int width() const { return w_; }
    int height() const { return h_; }
    vec2 size() const { return {float(w_), float(h_)}; }

    // Fills the shape (distance function, y down) with paint, under an outline of the given
    // width and colour (0 = none).
    template <class Sdf>
    void Draw(Box box, Sdf sdf, const Paint& paint, float outline = 0, vec4 outlineColor = vec4(0, 0, 0, 1)) {
        // The outline grows outward from the shape, so the box is widened by it. Clamping to the
        // canvas lets painters place shapes partly outside; the excess is simply cut.
        int x0 = std::max(0, int(std::floor(box.x0 - outline))),
            y0 = std::max(0, int(std::floor(box.y0 - outline)));
        int x1 = std::min(w_, int(std::ceil(box.x1 + outline))),
            y1 = std::min(h_, int(std::ceil(box.y1 + outline)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Distances are sampled at the pixel's centre, hence the half.
                vec2 p(x + 0.5f, y + 0.5f);
                float d = sdf(p);
                // Coverage is already zero half a pixel beyond the outline, so this skip changes
                // no pixel and saves the blending.
                if (d > outline + 1) continue;
                vec4& dst = px_[size_t(y) * w_ + x];
                // The outline is laid as the whole grown shape, and the fill then goes on top, so
                // a translucent fill shows the outline colour through it. Coverage is 0.5 minus
                // the distance, clamped: 0.5 for a pixel centre on the edge, 0.2 at 0.3 px
                // outside, 1 from 0.5 px inside.
                if (outline > 0) Over(dst, outlineColor, std::clamp(0.5f - (d - outline), 0.0f, 1.0f));
                Over(dst, paint.At(p.y), std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    // Soft radial glow: alpha falls from the centre to the radius.
    void Glow(vec2 c, float r, vec4 color) {
        Box b = Around(c, vec2(r));
        for (int y = std::max(0, int(b.y0)); y < std::min(h_, int(b.y1)); ++y)
            for (int x = std::max(0, int(b.x0)); x < std::min(w_, int(b.x1)); ++x) {
                // t is 1 at the centre and 0 at the radius, and its square is the coverage, so
                // halfway out a glow has a quarter of its strength. r must be above zero.
                float t = 1.0f - glm::length(vec2(x + 0.5f, y + 0.5f) - c) / r;
                if (t > 0) Over(px_[size_t(y) * w_ + x], color, t * t);
            }
    }
    // Four bytes a pixel in the order red, green, blue, alpha. Dividing by alpha undoes the
    // premultiplying; a fully transparent pixel becomes four zeros instead of 0 / 0.
    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> out(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const vec4& c = px_[i];
            // Stored premultiplied while painting; registered straight.
            vec4 s = c.a > 0 ? vec4(glm::vec3(c) / c.a, c.a) : vec4(0.0f);
            for (int k = 0; k < 4; ++k)
                out[i * 4 + k] = uint8_t(std::lround(std::clamp(s[k], 0.0f, 1.0f) * 255.0f));
        }
        return out;
    }

  private:
    // src has straight alpha and dst is premultiplied; mixing the two up would darken soft edges.
    // White at alpha 0.5 over an empty pixel stores 0.5 in all four channels, and the same again
    // gives 0.5 + 0.5 * 0.5 = 0.75, which Pixels reads back as white at alpha 0.75.
    static void Over(vec4& dst, vec4 src, float coverage) {
        float a = src.a * coverage;
        if (a <= 0) return;
        dst = vec4(glm::vec3(src) * a + glm::vec3(dst) * (1 - a), a + dst.a * (1 - a));
    }
    int w_, h_;
    std::vector<vec4> px_;  // premultiplied
};

// ------------------------------------------------------------------ shared pieces

const vec4 kInk = Hex(0x2A1E16);

void Disc(Canvas& c, vec2 at, float r, vec4 color, float outline = 0, vec4 ink = kInk) {
    c.Draw(
        Around(at, vec2(r)), [=](vec2 p) { return Circle(p, at, r); }, Flat(color), outline, ink);
}
// The gradient spans exactly the disc's top to bottom, so the shading looks the same at any
// radius.
void ShadedDisc(Canvas& c, vec2 at, float r, vec4 color, float outline) {
    c.Draw(
        Around(at, vec2(r)), [=](vec2 p) { return Circle(p, at, r); },
        Gradient(Lighter(color, 0.25f), Darker(color, 0.8f), at.y - r, at.y + r), outline, kInk);
}
void Rounded(Canvas& c, vec2 at, vec2 half, float r, const Paint& paint, float outline = 0, vec4 ink = kInk) {
    c.Draw(
        Around(at, half), [=](vec2 p) { return RoundRect(p, at, half, r); }, paint, outline, ink);
}
void Poly(Canvas& c, const std::vector<vec2>& pts, const Paint& paint, float outline = 0, vec4 ink = kInk) {
    // Capturing pts by reference is sound because Draw finishes before Poly returns. That is why
    // callers can pass a braced list that dies at the end of the statement.
    c.Draw(
        AroundPoints(pts), [&pts](vec2 p) { return Polygon(p, pts); }, paint, outline, ink);
}
void Line(Canvas& c, vec2 a, vec2 b, float r, vec4 color, float outline = 0, vec4 ink = kInk) {
    // The box is widened by r because a and b are the centres of the caps, not the tips of the
    // line.
    Box box{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
    c.Draw(
        box, [=](vec2 p) { return Segment(p, a, b, r); }, Flat(color), outline, ink);
}
// A glossy highlight across the top of a shape.
void Shine(Canvas& c, vec2 at, vec2 half, float r) {
    Rounded(c, at, half, r,
            Gradient(vec4(1, 1, 1, 0.45f), vec4(1, 1, 1, 0.05f), at.y - half.y, at.y + half.y));
}

// A candy button: dark outline, a darker lip below, a vertical gradient and a shine.
void Button(Canvas& c, vec4 base) {
    vec2 s = c.size();
    // Outline and corner radius follow the height, so a wider button keeps the same corners. At
    // 240 x 120 the outline is 6 and the radius 36.
    float o = s.y * 0.05f, r = s.y * 0.3f;
    vec2 mid(s.x / 2, s.y / 2);
    vec2 half(s.x / 2 - o - 2, s.y / 2 - o - 2);
    Rounded(c, mid + vec2(0, o * 0.8f), half, r, Flat(Darker(base, 0.6f)), o);
    // The face sits higher and is shorter than the lip drawn before it. At 120 px high the lip
    // spans y 12.8 to 116.8 and the face 9.2 to 106, so about 10.8 px of the lip shows below.
    vec2 face = mid - vec2(0, o * 0.4f);
    vec2 fh = half - vec2(0, o * 0.6f);
    Rounded(c, face, fh, r, Gradient(Lighter(base, 0.3f), base, face.y - fh.y, face.y + fh.y));
    Shine(c, face - vec2(0, fh.y * 0.45f), vec2(fh.x - r * 0.5f, fh.y * 0.42f), r * 0.5f);
}

// Insets are fixed pixels, not fractions of the size: wood from 8 px, a dark groove from 26 and
// the inner field from 30, which leaves a 4 px groove. The nails sit 18 px in from both sides, on
// the wooden band between 8 and 26.
void Panel(Canvas& c, vec4 wood, vec4 inner, bool parchment) {
    vec2 s = c.size(), mid = s / 2.0f;
    float o = 6;
    Rounded(c, mid, mid - vec2(o + 2), 34, Gradient(Lighter(wood, 0.15f), Darker(wood, 0.75f), 0, s.y), o);
    Rounded(c, mid, mid - vec2(o + 20), 22, Flat(Darker(wood, 0.55f)));
    vec2 ih = mid - vec2(o + 24);
    Rounded(c, mid, ih, 18, parchment ? Gradient(Lighter(inner, 0.3f), inner, 0, s.y) : Flat(inner));
    // Nail heads in the corners of the wooden edge.
    for (vec2 k : {vec2(1, 1), vec2(-1, 1), vec2(1, -1), vec2(-1, -1)})
        Disc(c, mid + k * (mid - vec2(o + 12)), 4, Hex(0xE8C070), 1.5f);
}

void Star(Canvas& c, vec4 fill, vec4 ink, bool empty) {
    vec2 m = c.size() / 2.0f;
    float R = c.width() * 0.46f;
    // The star is moved down by 0.06 R because its lower points reach just 0.81 R below its centre
    // while the top one reaches a full R; the shift evens out the margins.
    auto pts = StarPoints(m + vec2(0, R * 0.06f), R, R * 0.48f);
    // The empty star uses the same corners as the full one, so the two can replace each other
    // without a jump. fill plays no part here.
    if (empty) {
        Poly(c, pts, Flat(Hex(0x5A5048, 0.85f)), c.width() * 0.05f, ink);
        return;
    }
    Poly(c, pts, Gradient(Lighter(fill, 0.35f), Darker(fill, 0.8f), m.y - R, m.y + R), c.width() * 0.05f,
         ink);
    auto inner = StarPoints(m + vec2(0, R * 0.02f), R * 0.55f, R * 0.26f);
    Poly(c, inner, Flat(Lighter(fill, 0.45f)));
}

// The corners are fractions of s around at, with s the full height: y runs from -0.5 to 0.5 and x
// from -0.3 to 0.3.
void Bolt(Canvas& c, vec2 at, float s, vec4 color, float outline) {
    std::vector<vec2> pts = {at + vec2(0.1f, -0.5f) * s,   at + vec2(-0.3f, 0.08f) * s,
                             at + vec2(-0.02f, 0.08f) * s, at + vec2(-0.12f, 0.5f) * s,
                             at + vec2(0.3f, -0.1f) * s,   at + vec2(0.02f, -0.1f) * s};
    Poly(c, pts, Gradient(Lighter(color, 0.5f), color, at.y - s / 2, at.y + s / 2), outline);
}

void Flame(Canvas& c, vec2 at, float s, float outline) {
    auto drop = [](vec2 p, vec2 c0, float r) {
        // A teardrop: a circle with a point above it.
        float d1 = Circle(p, c0, r);
        std::vector<vec2> tip = {c0 + vec2(-r * 0.95f, -r * 0.2f), c0 + vec2(0, -r * 2.2f),
                                 c0 + vec2(r * 0.95f, -r * 0.2f)};
        // The smaller of two distances joins shapes. Painters below also use the larger of two to
        // keep what they share, and the larger of one and a negated other to cut a piece away.
        return std::min(d1, Polygon(p, tip));
    };
    // The drop's bottom is at 0.2 + 0.32 = 0.52 s and its tip at 0.2 - 2.2 * 0.32 = -0.504 s, so
    // the flame is s high and centred on at, matching the gradient's span.
    c.Draw(
        Around(at, vec2(s * 0.5f, s * 0.7f)),
        [=](vec2 p) { return drop(p, at + vec2(0, s * 0.2f), s * 0.32f); },
        Gradient(Hex(0xFFE040), Hex(0xFF4A10), at.y - s * 0.5f, at.y + s * 0.5f), outline);
    c.Draw(
        Around(at, vec2(s * 0.3f, s * 0.5f)),
        [=](vec2 p) { return drop(p, at + vec2(0, s * 0.3f), s * 0.15f); }, Flat(Hex(0xFFF6A0)));
}

// ------------------------------------------------------------------ icons (square)

void Coin(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float R = c.width() * 0.44f, o = c.width() * 0.045f;
    // The darker disc is lower than the face drawn next, so a crescent of it stays visible and
    // reads as the coin's thickness.
    Disc(c, m + vec2(0, o), R, Hex(0xB8801A), o);
    ShadedDisc(c, m - vec2(0, o * 0.3f), R * 0.97f, Hex(0xF7C531), 0);
    Disc(c, m, R * 0.7f, Hex(0xE3A41E));
    Poly(c, StarPoints(m, R * 0.45f, R * 0.2f), Flat(Hex(0xFFE68A)));
    Rounded(c, m - vec2(R * 0.25f, R * 0.55f), vec2(R * 0.22f, R * 0.08f), R * 0.08f,
            Flat(vec4(1, 1, 1, 0.6f)));
}

void Grenade(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.045f;
    c.Draw(
        Around(m + vec2(0, w * 0.08f), vec2(w * 0.34f)),
        [=](vec2 p) { return Ellipse(p, m + vec2(0, w * 0.1f), vec2(w * 0.3f, w * 0.34f)); },
        Gradient(Hex(0x7FA04A), Hex(0x3E5A24), m.y - w * 0.25f, m.y + w * 0.44f), o);
    // The body's half width is about 0.27 w at the first and last band and 0.3 w at the middle
    // one, so bands of half length 0.24 w stay within it.
    for (float dy : {-0.04f, 0.1f, 0.24f})
        Line(c, m + vec2(-w * 0.24f, w * dy), m + vec2(w * 0.24f, w * dy), w * 0.012f, Hex(0x2E4018));
    // This groove starts at -0.3 w, above the body's top at -0.24 w. The metal neck covers -0.37 w
    // to -0.23 w and hides the excess, so it has to be drawn afterwards.
    Line(c, m + vec2(0, -w * 0.3f), m + vec2(0, w * 0.3f), w * 0.012f, Hex(0x2E4018));
    Rounded(c, m - vec2(0, w * 0.3f), vec2(w * 0.12f, w * 0.07f), w * 0.02f, Flat(Hex(0x9AA4AE)), o);
    Line(c, m + vec2(w * 0.1f, -w * 0.34f), m + vec2(w * 0.3f, -w * 0.2f), w * 0.03f, Hex(0x9AA4AE), o);
    Disc(c, m + vec2(-w * 0.2f, -w * 0.36f), w * 0.07f, vec4(0), o * 0.8f, Hex(0xC0C8D0));
    Rounded(c, m + vec2(-w * 0.12f, -w * 0.06f), vec2(w * 0.06f, w * 0.1f), w * 0.05f,
            Flat(vec4(1, 1, 1, 0.35f)));
}

void Power(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    std::vector<vec2> shield = {m + vec2(-0.38f, -0.4f) * w, m + vec2(0.38f, -0.4f) * w,
                                m + vec2(0.36f, 0.05f) * w, m + vec2(0, 0.44f) * w,
                                m + vec2(-0.36f, 0.05f) * w};
    Poly(c, shield, Gradient(Hex(0xFF6A4A), Hex(0xB8202A), m.y - w * 0.4f, m.y + w * 0.44f), w * 0.045f);
    Bolt(c, m, w * 0.62f, Hex(0xFFD23A), w * 0.03f);
}

void Diamond(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    std::vector<vec2> gem = {m + vec2(-0.42f, -0.12f) * w, m + vec2(-0.22f, -0.36f) * w,
                             m + vec2(0.22f, -0.36f) * w, m + vec2(0.42f, -0.12f) * w,
                             m + vec2(0, 0.42f) * w};
    Poly(c, gem, Gradient(Hex(0x9AF0FF), Hex(0x2A8AE0), m.y - w * 0.36f, m.y + w * 0.42f), w * 0.045f);
    // The facets are translucent tints over the gem's gradient, sharing its bottom point and
    // girdle height; they have no outline, so that of the gem remains the one dark line.
    Poly(c, {m + vec2(-0.42f, -0.12f) * w, m + vec2(0.42f, -0.12f) * w, m + vec2(0, 0.42f) * w},
         Flat(Hex(0x3AA0F0, 0.55f)));
    Poly(c, {m + vec2(-0.16f, -0.12f) * w, m + vec2(0.16f, -0.12f) * w, m + vec2(0, 0.42f) * w},
         Flat(Hex(0x7AD8FF, 0.6f)));
    Poly(c, {m + vec2(-0.2f, -0.33f) * w, m + vec2(-0.05f, -0.33f) * w, m + vec2(-0.14f, -0.15f) * w},
         Flat(vec4(1, 1, 1, 0.7f)));
}

void Video(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    Rounded(c, m, vec2(w * 0.42f, w * 0.3f), w * 0.1f,
            Gradient(Hex(0xFF7A5A), Hex(0xD02A3A), m.y - w * 0.3f, m.y + w * 0.3f), w * 0.045f);
    Poly(c, {m + vec2(-0.1f, -0.16f) * w, m + vec2(0.18f, 0) * w, m + vec2(-0.1f, 0.16f) * w},
         Flat(Hex(0xFFFFFF)), w * 0.02f);
}

void Music(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    vec4 col = Hex(0x8A5AE0);
    Line(c, m + vec2(-0.12f, 0.26f) * w, m + vec2(-0.12f, -0.3f) * w, w * 0.035f, col, o);
    Line(c, m + vec2(0.26f, 0.16f) * w, m + vec2(0.26f, -0.38f) * w, w * 0.035f, col, o);
    Poly(c,
         {m + vec2(-0.15f, -0.34f) * w, m + vec2(0.29f, -0.42f) * w, m + vec2(0.29f, -0.28f) * w,
          m + vec2(-0.15f, -0.2f) * w},
         Flat(col), o);
    // The note heads come after the stems and cover their lower ends. Each head's right side, 0.14
    // w from its centre, lies within 0.01 w of its stem's right side.
    c.Draw(
        Around(m, vec2(w / 2)),
        [=](vec2 p) { return Ellipse(p, m + vec2(-0.22f, 0.28f) * w, vec2(w * 0.14f, w * 0.1f)); }, Flat(col),
        o);
    c.Draw(
        Around(m, vec2(w / 2)),
        [=](vec2 p) { return Ellipse(p, m + vec2(0.16f, 0.18f) * w, vec2(w * 0.14f, w * 0.1f)); }, Flat(col),
        o);
}

void Sound(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    vec4 col = Hex(0x3A9AE0);
    Poly(c,
         {m + vec2(-0.36f, -0.12f) * w, m + vec2(-0.18f, -0.12f) * w, m + vec2(0.04f, -0.32f) * w,
          m + vec2(0.04f, 0.32f) * w, m + vec2(-0.18f, 0.12f) * w, m + vec2(-0.36f, 0.12f) * w},
         Flat(col), o);
    for (float r : {0.18f, 0.32f}) {
        vec2 at = m + vec2(0.02f, 0) * w;
        float rr = r * w;
        c.Draw(
            Around(at, vec2(rr + w * 0.05f)),
            [=](vec2 p) {
                // The absolute value turns the disc's distance into that of its rim, a ring 0.06 w
                // thick. The next line keeps the part more than 0.08 w to the right of the centre.
                float ring = std::abs(Circle(p, at, rr)) - w * 0.03f;
                return std::max(ring, -(p.x - at.x - w * 0.08f));  // only the right-hand arc
            },
            Flat(col), o * 0.7f);
    }
}

void Language(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    ShadedDisc(c, m, w * 0.4f, Hex(0x3AB0E0), o);
    vec4 land = Hex(0x5AC04A);
    c.Draw(
        Around(m, vec2(w / 2)),
        [=](vec2 p) {
            // Taking the larger distance keeps land only where it overlaps a circle of 0.39 w,
            // just inside the 0.4 w globe, so no continent spills over the edge.
            return std::max(Ellipse(p, m + vec2(-0.12f, -0.08f) * w, vec2(w * 0.16f, w * 0.2f)),
                            Circle(p, m, w * 0.39f));
        },
        Flat(land));
    c.Draw(
        Around(m, vec2(w / 2)),
        [=](vec2 p) {
            return std::max(Ellipse(p, m + vec2(0.2f, 0.16f) * w, vec2(w * 0.14f, w * 0.12f)),
                            Circle(p, m, w * 0.39f));
        },
        Flat(land));
    c.Draw(
        Around(m, vec2(w / 2)),
        [=](vec2 p) { return std::abs(Ellipse(p, m, vec2(w * 0.16f, w * 0.4f))) - w * 0.012f; },
        Flat(vec4(1, 1, 1, 0.7f)));
    Line(c, m - vec2(w * 0.4f, 0), m + vec2(w * 0.4f, 0), w * 0.012f, vec4(1, 1, 1, 0.7f));
}

void Settings(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    auto gear = [=](vec2 p) {
        vec2 d = p - m;
        float a = std::atan2(d.y, d.x);
        // cos(a * 8) has eight peaks around the circle; multiplying by 3 and clamping flattens
        // them. At angle 0 teeth is 1 and the radius 0.4 w; at 22.5 degrees it is 0 and the radius
        // 0.3 w.
        float teeth = std::clamp(std::cos(a * 8) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;  // eight flat teeth
        float r = w * (0.3f + 0.1f * teeth);
        // The negated second term cuts a hole of radius 0.13 w. Distances are measured along the
        // radius, so on the flanks of the teeth they are not true ones.
        return std::max(glm::length(d) - r, -(glm::length(d) - w * 0.13f));
    };
    c.Draw(Around(m, vec2(w * 0.42f)), gear,
           Gradient(Hex(0xC8D0D8), Hex(0x6A7480), m.y - w * 0.4f, m.y + w * 0.4f), w * 0.04f);
}

void Shop(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    Rounded(c, m + vec2(0, 0.12f) * w, vec2(w * 0.34f, w * 0.26f), w * 0.04f, Flat(Hex(0xE8D0A0)), o);
    for (int i = 0; i < 4; ++i) {
        // The stripes are centred at -0.3, -0.1, 0.1 and 0.3 with a half width of 0.1, so they
        // meet edge to edge. Even ones are red.
        float x = -0.3f + i * 0.2f;
        Rounded(c, m + vec2(x, -0.2f) * w, vec2(w * 0.1f, w * 0.12f), w * 0.05f,
                Flat(i % 2 ? Hex(0xFFFFFF) : Hex(0xE84A3A)), o * 0.8f);
    }
    Rounded(c, m + vec2(0, 0.22f) * w, vec2(w * 0.1f, w * 0.16f), w * 0.02f, Flat(Hex(0x8A5A3A)), o * 0.7f);
}

void Partner(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    vec4 fur = Hex(0xC8884A);
    // Ears are drawn before the head so that it covers their inner corners.
    Poly(c, {m + vec2(-0.36f, -0.3f) * w, m + vec2(-0.14f, -0.18f) * w, m + vec2(-0.3f, 0.02f) * w},
         Flat(Darker(fur, 0.7f)), o);
    Poly(c, {m + vec2(0.36f, -0.3f) * w, m + vec2(0.14f, -0.18f) * w, m + vec2(0.3f, 0.02f) * w},
         Flat(Darker(fur, 0.7f)), o);
    ShadedDisc(c, m + vec2(0, 0.04f) * w, w * 0.3f, fur, o);
    c.Draw(
        Around(m, vec2(w / 2)),
        [=](vec2 p) { return Ellipse(p, m + vec2(0, 0.18f) * w, vec2(w * 0.16f, w * 0.12f)); },
        Flat(Hex(0xF0D8B0)), o * 0.6f);
    Disc(c, m + vec2(0, 0.13f) * w, w * 0.05f, Hex(0x201818));
    Disc(c, m + vec2(-0.11f, -0.03f) * w, w * 0.04f, Hex(0x201818));
    Disc(c, m + vec2(0.11f, -0.03f) * w, w * 0.04f, Hex(0x201818));
}

void Map(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    std::vector<vec2> paper = {m + vec2(-0.4f, -0.3f) * w, m + vec2(-0.14f, -0.36f) * w,
                               m + vec2(0.14f, -0.3f) * w, m + vec2(0.4f, -0.36f) * w,
                               m + vec2(0.4f, 0.3f) * w,   m + vec2(0.14f, 0.36f) * w,
                               m + vec2(-0.14f, 0.3f) * w, m + vec2(-0.4f, 0.36f) * w};
    Poly(c, paper, Gradient(Hex(0xF5E6B8), Hex(0xD8B878), m.y - w * 0.36f, m.y + w * 0.36f), o);
    // t takes the values 0 to 0.8, giving five dots from x -0.28 to 0.12, so the trail stops just
    // short of the cross that begins at 0.16.
    for (float t = 0; t < 1; t += 0.2f)
        Disc(c, m + vec2(-0.28f + t * 0.5f, 0.18f - std::sin(t * 6) * 0.12f) * w, w * 0.025f, Hex(0xB84A3A));
    Line(c, m + vec2(0.16f, -0.2f) * w, m + vec2(0.28f, -0.08f) * w, w * 0.03f, Hex(0xE02A2A));
    Line(c, m + vec2(0.28f, -0.2f) * w, m + vec2(0.16f, -0.08f) * w, w * 0.03f, Hex(0xE02A2A));
}

// Draws on whatever the canvas already holds and takes its measures from the width, which lets
// StagePic reuse it as the emblem of a larger picture.
void Fight(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    // s mirrors x alone, giving two crossed swords. The one for 1 is drawn second and lies on top.
    for (int s : {-1, 1}) {
        vec2 a = m + vec2(-0.3f * s, 0.3f) * w, b = m + vec2(0.26f * s, -0.28f) * w;
        Line(c, a, b, w * 0.05f, Hex(0xD8E0E8), o);
        Line(c, m + vec2(-0.2f * s, 0.14f) * w, m + vec2(-0.06f * s, 0.28f) * w, w * 0.04f, Hex(0x8A5A2A), o);
        Disc(c, a, w * 0.05f, Hex(0xE8B030), o * 0.7f);
    }
}

void BoardIcon(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.035f;
    Rounded(c, m, vec2(w * 0.42f), w * 0.08f, Flat(Hex(0x8A5A3A)), o);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            vec2 at = m + vec2((i - 1) * 0.26f, (j - 1) * 0.26f) * w;
            // An even i + j marks the four corners and the middle, five cells of nine. Cells are
            // 0.22 w wide at a spacing of 0.26 w, which leaves gaps of 0.04 w.
            bool filled = (i + j) % 2 == 0;
            Rounded(c, at, vec2(w * 0.11f), w * 0.03f, Flat(filled ? Hex(0x7AC04A) : Hex(0xE8D8B0)));
        }
}

void Lock(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.045f;
    c.Draw(
        Around(m - vec2(0, w * 0.16f), vec2(w * 0.3f)),
        [=](vec2 p) {
            // The shackle is a ring cut off below m.y + 0.05 w. The body's top is at m.y - 0.08 w,
            // so drawing the body afterwards hides the cut ends.
            return std::max(std::abs(Circle(p, m - vec2(0, w * 0.08f), w * 0.2f)) - w * 0.06f,
                            p.y - (m.y + w * 0.05f));
        },
        Flat(Hex(0xA8B0B8)), o);
    Rounded(c, m + vec2(0, w * 0.16f), vec2(w * 0.32f, w * 0.24f), w * 0.07f,
            Gradient(Hex(0xFFD84A), Hex(0xD08A1A), m.y - w * 0.08f, m.y + w * 0.4f), o);
    Disc(c, m + vec2(0, w * 0.12f), w * 0.06f, Hex(0x4A3018));
    Line(c, m + vec2(0, w * 0.14f), m + vec2(0, w * 0.26f), w * 0.025f, Hex(0x4A3018));
}

void Hand(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    vec4 skin = Hex(0xFFFFFF);
    Line(c, m + vec2(-0.08f, -0.36f) * w, m + vec2(-0.08f, 0.05f) * w, w * 0.075f, skin, o);
    Rounded(c, m + vec2(0.04f, 0.2f) * w, vec2(w * 0.22f, w * 0.2f), w * 0.12f, Flat(skin), o);
    for (float x : {0.04f, 0.14f, 0.24f})
        Line(c, m + vec2(x, 0.0f) * w, m + vec2(x, 0.1f) * w, w * 0.06f, skin, o);
    // The palm and the long finger are painted again, a little smaller and without an outline.
    // This wipes out the dark lines where the parts overlap and leaves the outer contour.
    Rounded(c, m + vec2(0.04f, 0.2f) * w, vec2(w * 0.2f, w * 0.18f), w * 0.11f, Flat(skin));
    Line(c, m + vec2(-0.08f, -0.34f) * w, m + vec2(-0.08f, 0.05f) * w, w * 0.07f, skin);
}

void Arrow(Canvas& c, bool left) {
    vec2 m = c.size() / 2.0f;
    // Negating s mirrors the arrow and reverses the winding of its corners, which Polygon accepts;
    // it also handles the inward notch at the back.
    float w = float(c.width()), s = left ? -1.0f : 1.0f;
    Poly(c,
         {m + vec2(-0.2f * s, -0.38f) * w, m + vec2(0.3f * s, 0) * w, m + vec2(-0.2f * s, 0.38f) * w,
          m + vec2(-0.06f * s, 0) * w},
         Gradient(Hex(0xFFE060), Hex(0xF09A20), m.y - w * 0.38f, m.y + w * 0.38f), w * 0.05f);
}

void Check(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.05f;
    Line(c, m + vec2(-0.3f, 0.02f) * w, m + vec2(-0.08f, 0.26f) * w, w * 0.08f, Hex(0x4AD04A), o);
    Line(c, m + vec2(-0.08f, 0.26f) * w, m + vec2(0.34f, -0.28f) * w, w * 0.08f, Hex(0x4AD04A), o);
    // The second stroke's outline runs across the first at the joint. Repeating the first stroke
    // without an outline covers that line.
    Line(c, m + vec2(-0.3f, 0.02f) * w, m + vec2(-0.08f, 0.26f) * w, w * 0.08f, Hex(0x4AD04A));
}

void Toggle(Canvas& c, bool on) {
    vec2 s = c.size(), m = s / 2.0f;
    float r = s.y / 2 - 4;
    Rounded(c, m, vec2(s.x / 2 - 4, r), r, Flat(on ? Hex(0x4AC84A) : Hex(0x9098A0)), 4);
    // The knob's centre is the centre of the track's rounded end. At 160 x 80, r is 36 and the
    // offset 40, so the knob sits at x 40 or 120; its radius of 30 plus a 3 px outline stays
    // inside the track.
    Disc(c, m + vec2((on ? 1 : -1) * (s.x / 2 - r - 4), 0), r - 6, Hex(0xFFFFFF), 3);
}

void Gift(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width()), o = w * 0.04f;
    Rounded(c, m + vec2(0, 0.14f) * w, vec2(w * 0.34f, w * 0.26f), w * 0.04f,
            Gradient(Hex(0xFF6A8A), Hex(0xC02A5A), m.y - w * 0.1f, m.y + w * 0.4f), o);
    Rounded(c, m - vec2(0, 0.12f) * w, vec2(w * 0.4f, w * 0.1f), w * 0.04f, Flat(Hex(0xFF8AA8)), o);
    // The band spans -0.24 w to 0.4 w, from the top of the lid to the bottom of the box, so it
    // must follow both.
    Rounded(c, m + vec2(0, 0.08f) * w, vec2(w * 0.07f, w * 0.32f), 0, Flat(Hex(0xFFD84A)), o * 0.6f);
    for (int s : {-1, 1})
        c.Draw(
            Around(m, vec2(w / 2)),
            [=](vec2 p) {
                return std::abs(Ellipse(p, m + vec2(s * 0.13f, -0.3f) * w, vec2(w * 0.13f, w * 0.08f))) -
                       w * 0.03f;
            },
            Flat(Hex(0xFFD84A)), o * 0.7f);
}

void GlowSprite(Canvas& c) {
    c.Glow(c.size() / 2.0f, c.width() * 0.5f, vec4(1, 1, 1, 1));
}

// ------------------------------------------------------------------ chrome (nine-sliced)

void DayCard(Canvas& c, bool done) {
    vec2 s = c.size(), m = s / 2.0f;
    Rounded(c, m, m - vec2(6), 24,
            Gradient(done ? Hex(0xC8E8A0) : Hex(0xFFF4D8), done ? Hex(0x8AC060) : Hex(0xF0D8A0), 0, s.y), 5);
    Rounded(c, vec2(m.x, 30), vec2(m.x - 14, 18), 12, Flat(done ? Hex(0x5AA03A) : Hex(0xE8A030)));
}

void Slot(Canvas& c, bool tile) {
    vec2 s = c.size(), m = s / 2.0f;
    if (tile) {
        Rounded(c, m, m - vec2(5), 26, Gradient(Hex(0xFFE8A0), Hex(0xE8A040), 0, s.y), 5);
        Rounded(c, m, m - vec2(16), 18, Gradient(Hex(0x6AB8F0), Hex(0x3A78C8), 0, s.y));
        Shine(c, vec2(m.x, s.y * 0.3f), vec2(m.x - 26, s.y * 0.14f), 12);
    } else {
        Rounded(c, m, m - vec2(5), 26, Flat(Hex(0x3A2A1E, 0.55f)), 3, Hex(0x5A4030, 0.8f));
        Rounded(c, m, m - vec2(20), 16, Flat(Hex(0x000000, 0.18f)));
    }
}

void SellZone(Canvas& c) {
    vec2 s = c.size(), m = s / 2.0f;
    Rounded(c, m, m - vec2(6), 30, Gradient(Hex(0xE85A4A, 0.9f), Hex(0xA02A2A, 0.9f), 0, s.y), 5);
    Rounded(c, m, m - vec2(18), 20, Flat(vec4(0)), 3, Hex(0xFFFFFF, 0.6f));
}

void Ribbon(Canvas& c) {
    vec2 s = c.size();
    float h = s.y;
    vec4 red = Hex(0xD83A3A);
    for (int side : {0, 1}) {
        // x0 is the tail's outer end and x1 its inner one; the notch bites 24 px inward from x0.
        // The main band starts 50 px from each side and is drawn later, so it covers the last 30
        // px of each tail.
        float x0 = side ? s.x - 4 : 4, x1 = side ? s.x - 80 : 80;
        Poly(c,
             {vec2(x0, h * 0.3f), vec2(x1, h * 0.3f), vec2(x1, h * 0.9f), vec2(x0, h * 0.9f),
              vec2(side ? x0 - 24 : x0 + 24, h * 0.6f)},
             Flat(Darker(red, 0.7f)), 5);
    }
    Rounded(c, vec2(s.x / 2, h * 0.46f), vec2(s.x / 2 - 50, h * 0.36f), 10,
            Gradient(Lighter(red, 0.25f), Darker(red, 0.85f), h * 0.1f, h * 0.82f), 5);
    Shine(c, vec2(s.x / 2, h * 0.28f), vec2(s.x / 2 - 70, h * 0.1f), 8);
}

void Tab(Canvas& c, bool selected) {
    vec2 s = c.size(), m = s / 2.0f;
    vec4 col = selected ? Hex(0xFFC83A) : Hex(0x8A6A4A);
    // Lowering the shape by 10 px while keeping its half height at half the canvas pushes the
    // bottom edge and its outline out of the picture, so the tab looks open below. BarBottom does
    // the same with 12 px.
    Rounded(c, m + vec2(0, 10), m - vec2(5, 0), 22, Gradient(Lighter(col, 0.25f), col, 0, s.y), 5);
}

void BarBottom(Canvas& c) {
    vec2 s = c.size(), m = s / 2.0f;
    Rounded(c, m + vec2(0, 12), m - vec2(4, 0), 28, Gradient(Hex(0x5A3E2A), Hex(0x2E2018), 0, s.y), 5);
    Rounded(c, vec2(m.x, 14), vec2(m.x - 16, 5), 4, Flat(Hex(0xE8B060, 0.7f)));
}

void HeaderBg(Canvas& c) {
    vec2 s = c.size(), m = s / 2.0f;
    Rounded(c, m, m - vec2(6), m.y - 8, Flat(Hex(0x1E1410, 0.6f)), 4, Hex(0x000000, 0.5f));
}

void Progress(Canvas& c, bool fill) {
    vec2 s = c.size(), m = s / 2.0f;
    // The radius equals the half height, which makes the ends half circles. Trough and fill share
    // the inset of 3 and this radius, so they line up when laid over each other.
    float r = m.y - 3;
    if (fill) {
        Rounded(c, m, m - vec2(3), r, Gradient(Hex(0x9AF05A), Hex(0x3AA02A), 0, s.y));
        Shine(c, vec2(m.x, s.y * 0.32f), vec2(m.x - r, s.y * 0.14f), s.y * 0.14f);
    } else {
        Rounded(c, m, m - vec2(3), r, Flat(Hex(0x2A1E16, 0.85f)), 3, Hex(0x000000));
    }
}

void Joystick(Canvas& c, bool knob) {
    vec2 m = c.size() / 2.0f;
    float R = m.x - 4;
    if (knob) {
        ShadedDisc(c, m, R, Hex(0xF0F0F0), 4);
        Disc(c, m - vec2(R * 0.25f), R * 0.3f, vec4(1, 1, 1, 0.6f));
    } else {
        Disc(c, m, R, Hex(0x000000, 0.3f), 5, Hex(0xFFFFFF, 0.75f));
        for (int i = 0; i < 4; ++i) {
            float a = i * kPi / 2;
            // d points outward and t across it, so one set of corner offsets serves all four
            // arrowheads. The tips lie at 0.86 R, with the bases 0.14 R further in.
            vec2 d(std::cos(a), std::sin(a)), t(-d.y, d.x);
            vec2 tip = m + d * R * 0.86f;
            Poly(c, {tip, tip - d * R * 0.14f + t * R * 0.1f, tip - d * R * 0.14f - t * R * 0.1f},
                 Flat(Hex(0xFFFFFF, 0.8f)));
        }
    }
}

void MaskCircle(Canvas& c) {
    // One pixel is kept free at the sides so that the soft edge, which ends half a pixel past the
    // radius, is not cut by the canvas.
    Disc(c, c.size() / 2.0f, c.width() / 2.0f - 1, Hex(0xFFFFFF));
}

void White(Canvas& c) {
    // The rectangle extends 2 px past the canvas on each side, so even border pixels lie at least
    // 2.5 px inside and are fully opaque, with no soft rim.
    Rounded(c, c.size() / 2.0f, c.size() / 2.0f + vec2(2), 0, Flat(Hex(0xFFFFFF)));
}

void CloseButton(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    Disc(c, m + vec2(0, w * 0.03f), w * 0.44f, Hex(0x8A1A1A), w * 0.04f);
    ShadedDisc(c, m - vec2(0, w * 0.01f), w * 0.41f, Hex(0xE84A3A), 0);
    for (int s : {-1, 1})
        Line(c, m + vec2(-0.17f, -0.17f * s) * w, m + vec2(0.17f, 0.17f * s) * w, w * 0.06f, Hex(0xFFFFFF),
             w * 0.025f);
}

void RoundButton(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    Disc(c, m + vec2(0, w * 0.03f), w * 0.45f, Hex(0x1A5A9A), w * 0.04f);
    ShadedDisc(c, m - vec2(0, w * 0.01f), w * 0.42f, Hex(0x4AA8F0), 0);
    Disc(c, m - vec2(w * 0.12f, w * 0.16f), w * 0.12f, vec4(1, 1, 1, 0.45f));
}

// The ring behind a price button's coin when the price cannot be paid: a dim round socket.
void RingGrey(Canvas& c) {
    vec2 m = c.size() / 2.0f;
    float w = float(c.width());
    Disc(c, m, w * 0.44f, Hex(0x7A8088), w * 0.04f, Hex(0x4A5058));
    Disc(c, m - vec2(w * 0.1f, w * 0.14f), w * 0.12f, vec4(1, 1, 1, 0.3f));
}

// The game's emblem: a gold ring in a crown of flames around two crossed rifles and a star.
void Logo(Canvas& c) {
    vec2 m = c.size() / 2.0f + vec2(0, c.height() * 0.04f);
    float w = float(c.width()), o = w * 0.012f;
    c.Glow(m, w * 0.5f, vec4(1, 0.6f, 0.2f, 0.55f));
    constexpr int kFlames = 16;
    // Sixteen flames, alternately 0.21 w and 0.17 w high, stand around the radius of the gold
    // disc. That disc is drawn next and hides their inner parts, leaving a crown of tips.
    for (int i = 0; i < kFlames; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kFlames;
        const vec2 at = m + vec2(std::cos(a), std::sin(a)) * (w * 0.33f) - vec2(0, w * 0.03f);
        Flame(c, at, w * (i % 2 ? 0.17f : 0.21f), o);
    }
    Disc(c, m, w * 0.33f, Hex(0xF5C431), o * 1.6f);
    ShadedDisc(c, m, w * 0.27f, Hex(0x8A2A1E), o);
    for (int sd : {-1, 1}) {
        // A rifle: stock, body and barrel along the diagonal.
        const vec2 dir = glm::normalize(vec2(sd, -1.0f));
        Line(c, m - dir * (w * 0.2f), m + dir * (w * 0.08f), w * 0.035f, Hex(0x6A4A2A), o);
        Line(c, m + dir * (w * 0.08f), m + dir * (w * 0.24f), w * 0.016f, Hex(0x3A3A40), o);
    }
    // The rifles cross at m, and the star is drawn last to cover the crossing.
    Poly(c, StarPoints(m, w * 0.12f, w * 0.055f),
         Gradient(Hex(0xFFF0A0), Hex(0xF5A821), m.y - w * 0.12f, m.y + w * 0.12f), o);
}

// ------------------------------------------------------------------ portraits

struct Bust {
    // These colours are also fallbacks: HeroBust hands some of them to ColorOf for a model that
    // lacks the named part.
    vec4 body = Hex(0x5E8C3A), head = Hex(0xF2C49B), hat = Hex(0x4A7A2A), accent = Hex(0xF5C431),
         backdrop = Hex(0x8AC8F0);
    int gun = 1;  // 1 machine gun, 2 flamethrower, 3 lightning coil, 0 none
    // snout, beak and beard are alternatives, tested in that order, and the first one set replaces
    // the plain mouth. A robot skips them all along with the eyes. The ears, helmet and visor are
    // independent of this choice.
    bool helmet = false, ears = false, pointyEars = false, beak = false, visor = false, beard = false,
         robot = false, snout = false;
    int rank = 0;      // 0..11, more trim
    int chevrons = 0;  // rank stripes on the sleeve: the level within its uniform
};

// The order of names is the priority: the first name with a matching shaped node wins, even if a
// later name's node comes earlier in the model. Nodes without a shape are passed over, and alpha
// is forced to 1. A null model gives the fallback.
vec4 ColorOf(const ModelDesc* desc, std::initializer_list<const char*> names, vec4 fallback) {
    if (!desc) return fallback;
    for (const char* n : names)
        for (const ModelNode& node : desc->nodes)
            if (node.hasShape && node.name == n) return vec4(glm::vec3(node.color), 1.0f);
    return fallback;
}
// Unlike ColorOf, this also accepts a node without a shape. A null model has no nodes.
bool HasNode(const ModelDesc* desc, const char* name) {
    if (!desc) return false;
    for (const ModelNode& node : desc->nodes)
        if (node.name == name) return true;
    return false;
}

// Works from back to front: card, glow, chest, trim, ears, head, face, visor, headgear, gun badge.
// Heights are computed from the width too, so the canvas is expected to be square.
void DrawBust(Canvas& c, const Bust& b) {
    vec2 s = c.size(), m = s / 2.0f;
    float w = s.x;
    Rounded(c, m, m - vec2(4), w * 0.12f,
            Gradient(Lighter(b.backdrop, 0.35f), Darker(b.backdrop, 0.8f), 0, s.y), 4);
    c.Glow(m - vec2(0, w * 0.05f), w * 0.42f, vec4(1, 1, 1, 0.35f));
    float o = w * 0.022f;
    // Shoulders and chest.
    Rounded(c, vec2(m.x, w * 0.9f), vec2(w * 0.36f, w * 0.2f), w * 0.14f,
            Gradient(Lighter(b.body, 0.15f), Darker(b.body, 0.75f), w * 0.7f, w), o);
    // Trim adds up with rank: shoulder pads from 2, a chest plate from 5 and, on a helmet, a crest
    // from 8.
    if (b.rank >= 2)
        for (int sd : {-1, 1}) Disc(c, vec2(m.x + sd * w * 0.3f, w * 0.74f), w * 0.1f, b.accent, o);
    if (b.rank >= 5)
        Rounded(c, vec2(m.x, w * 0.86f), vec2(w * 0.14f, w * 0.08f), w * 0.03f, Flat(b.accent), o * 0.8f);
    for (int i = 0; i < b.chevrons; ++i) {
        // Each stripe is a shallow V, 0.045 w below the one before: three of them have their
        // points at 0.82, 0.865 and 0.91 w.
        vec2 at(w * 0.24f, w * (0.82f + 0.045f * i));
        Line(c, at + vec2(-w * 0.05f, -w * 0.025f), at, w * 0.012f, Hex(0xFFE070), o * 0.5f);
        Line(c, at, at + vec2(w * 0.05f, -w * 0.025f), w * 0.012f, Hex(0xFFE070), o * 0.5f);
    }
    // Ears behind the head.
    vec2 hc(m.x, w * 0.45f);
    float hr = w * 0.24f;
    // Both kinds of ear come before the head, which then hides their roots.
    if (b.pointyEars)
        for (int sd : {-1, 1})
            Poly(c,
                 {hc + vec2(sd * hr * 0.95f, -hr * 1.25f), hc + vec2(sd * hr * 0.25f, -hr * 0.75f),
                  hc + vec2(sd * hr * 0.95f, -hr * 0.2f)},
                 Flat(Darker(b.head, 0.8f)), o);
    if (b.ears)
        for (int sd : {-1, 1})
            c.Draw(
                Around(hc, vec2(hr * 1.4f)),
                [=](vec2 p) {
                    return Ellipse(p, hc + vec2(sd * hr * 0.95f, hr * 0.05f), vec2(hr * 0.3f, hr * 0.55f));
                },
                Flat(Darker(b.head, 0.7f)), o);
    // Head.
    if (b.robot) {
        Rounded(c, hc, vec2(hr), hr * 0.3f,
                Gradient(Lighter(b.head, 0.3f), Darker(b.head, 0.8f), hc.y - hr, hc.y + hr), o);
        Disc(c, hc, hr * 0.45f, Hex(0x7FF7FF), o, Hex(0x0A2A4A));
        Disc(c, hc, hr * 0.2f, Hex(0x0A2A4A));
    } else {
        ShadedDisc(c, hc, hr, b.head, o);
        for (int sd : {-1, 1}) {
            Disc(c, hc + vec2(sd * hr * 0.36f, hr * 0.02f), hr * 0.12f, Hex(0x1A1414));
            Disc(c, hc + vec2(sd * hr * 0.36f - hr * 0.04f, -hr * 0.03f), hr * 0.04f, Hex(0xFFFFFF));
        }
        if (b.snout) {
            // A dog's muzzle: a pale snout with a black nose and a tongue, no human mouth.
            const vec2 mc = hc + vec2(0, hr * 0.42f);
            c.Draw(
                Around(mc, vec2(hr * 0.6f)),
                [=](vec2 p) { return Ellipse(p, mc, vec2(hr * 0.46f, hr * 0.34f)); },
                Flat(Lighter(b.head, 0.55f)), o);
            Rounded(c, mc + vec2(0, -hr * 0.16f), vec2(hr * 0.16f, hr * 0.1f), hr * 0.08f,
                    Flat(Hex(0x1A1414)), o * 0.5f);
            Line(c, mc + vec2(0, -hr * 0.06f), mc + vec2(0, hr * 0.1f), hr * 0.03f, Hex(0x1A1414));
            Rounded(c, mc + vec2(hr * 0.05f, hr * 0.24f), vec2(hr * 0.1f, hr * 0.09f), hr * 0.08f,
                    Flat(Hex(0xE8606A)), o * 0.5f);
        } else if (b.beak)
            Poly(c,
                 {hc + vec2(-hr * 0.22f, hr * 0.22f), hc + vec2(hr * 0.22f, hr * 0.22f),
                  hc + vec2(0, hr * 0.62f)},
                 Flat(Hex(0xFFC107)), o);
        else if (b.beard)
            c.Draw(
                Around(hc, vec2(hr * 1.2f)),
                [=](vec2 p) {
                    // Keeps the part of the ellipse lower than 0.25 hr below the head's centre, so
                    // the beard gets a straight upper edge under the eyes.
                    return std::max(Ellipse(p, hc + vec2(0, hr * 0.45f), vec2(hr * 0.75f, hr * 0.55f)),
                                    -(p.y - hc.y - hr * 0.25f));
                },
                Flat(Hex(0x5A3A1E)), o);
        else
            Line(c, hc + vec2(-hr * 0.2f, hr * 0.42f), hc + vec2(hr * 0.2f, hr * 0.42f), hr * 0.05f,
                 Hex(0x6A2A1A));
    }
    if (b.visor)
        Rounded(c, hc + vec2(0, -hr * 0.02f), vec2(hr * 0.7f, hr * 0.16f), hr * 0.1f,
                Flat(Hex(0x66D9FF, 0.9f)), o * 0.7f);
    // Headgear.
    if (b.helmet) {
        c.Draw(
            Around(hc, vec2(hr * 1.3f)),
            [=](vec2 p) {
                // The dome is an ellipse cut flat at 0.25 hr above the head's centre. The brim
                // drawn next spans 0.2 to 0.36 hr above it and covers the cut.
                return std::max(Ellipse(p, hc - vec2(0, hr * 0.2f), vec2(hr * 1.08f, hr * 0.85f)),
                                p.y - (hc.y - hr * 0.25f));
            },
            Gradient(Lighter(b.hat, 0.25f), Darker(b.hat, 0.8f), hc.y - hr * 1.1f, hc.y - hr * 0.2f), o);
        Rounded(c, hc - vec2(0, hr * 0.28f), vec2(hr * 1.12f, hr * 0.08f), hr * 0.06f,
                Flat(Darker(b.hat, 0.7f)), o * 0.8f);
        // The crest's base lies at 1.0 hr, slightly below the dome's top at 1.05 hr, so no gap
        // opens between them.
        if (b.rank >= 8)
            Poly(c,
                 {hc + vec2(-hr * 0.12f, -hr * 1.0f), hc + vec2(hr * 0.12f, -hr * 1.0f),
                  hc + vec2(0, -hr * 1.45f)},
                 Flat(b.accent), o);
    }
    // The gun's badge in the corner shows its type.
    vec2 g(w * 0.8f, w * 0.8f);
    // A gun of 0 matches none of these branches and leaves the corner without a badge.
    if (b.gun == 1) {
        Rounded(c, g, vec2(w * 0.12f, w * 0.05f), w * 0.02f, Flat(Hex(0x3A3A40)), o);
        Line(c, g + vec2(w * 0.1f, -w * 0.01f), g + vec2(w * 0.17f, -w * 0.01f), w * 0.018f, Hex(0x9AA4AE),
             o * 0.7f);
    } else if (b.gun == 2) {
        Flame(c, g, w * 0.22f, o);
    } else if (b.gun == 3) {
        Bolt(c, g, w * 0.24f, Hex(0x5FF3FF), o);
    }
}

// Expects levels 1 to 36. Level 14, for example, gives gun 1 + 13 / 12 = 2, rank min(11, 13) = 11
// and 13 % 3 + 1 = 2 chevrons.
Bust HeroBust(int level) {
    // desc has to stay in scope while d is used, since d is a bare pointer taken from it.
    auto desc = FindModel(fmt::format("hero{}", level));
    const ModelDesc* d = desc.get();
    Bust b;
    b.gun = 1 + (level - 1) / 12;
    b.rank = std::min(11, level - 1);  // the bust gains trim with each level, as the model does
    b.chevrons = (level - 1) % 3 + 1;
    b.body = ColorOf(d, {"torso"}, b.body);
    b.head = ColorOf(d, {"face"}, b.head);
    // The fallback is b.body, so this line must come after the torso lookup: a hero without a
    // helmet or cap part gets a hat in the uniform's colour.
    b.hat = ColorOf(d, {"helmet", "cap"}, b.body);
    b.accent = ColorOf(d, {"padL", "chestPlate"}, Hex(0xF5C431));
    b.helmet = true;
    b.visor = HasNode(d, "visor");
    // One backdrop for each gun type, indexed by gun - 1, so a fourth type would need a fourth
    // colour here.
    static const uint32_t backdrops[] = {0x8AD0F0, 0xF0A860, 0xB890F0};
    b.backdrop = Hex(backdrops[b.gun - 1]);
    return b;
}

// Partner ids count from 0 and the model names from 1, so id 0 reads friend1. rank and chevrons
// keep their zero defaults, so partners wear no trim. Colours given beside the part names apply
// when the model or the part is not found.
Bust PartnerBust(int id) {
    auto desc = FindModel(fmt::format("friend{}", id + 1));
    const ModelDesc* d = desc.get();
    Bust b;
    b.gun = 0;
    b.backdrop = Hex(0x9AD870);
    switch (id) {
        case 0:  // war dog
            b.head = ColorOf(d, {"skull"}, Hex(0xB7793F));
            b.body = ColorOf(d, {"vest"}, Hex(0x4E6B3A));
            b.ears = true;
            b.snout = true;
            b.gun = 1;
            break;
        case 1:  // demolition expert
            b.head = ColorOf(d, {"face"}, Hex(0xD9A27A));
            b.body = ColorOf(d, {"torso"}, Hex(0x8E5A2C));
            b.hat = ColorOf(d, {"bandana"}, Hex(0xC0392B));
            // The helmet flag draws the same dome and brim as for heroes, here in the bandana's
            // colour.
            b.helmet = true;
            b.beard = true;
            b.backdrop = Hex(0xF0C060);
            break;
        case 2:  // fire bird
            b.head = ColorOf(d, {"skull"}, Hex(0xFF8C28));
            b.body = ColorOf(d, {"body"}, Hex(0xFF7A1A));
            b.beak = true;
            b.gun = 2;
            b.backdrop = Hex(0xFFD070);
            break;
        case 3:  // mech
            b.head = ColorOf(d, {"hull"}, Hex(0xC0392B));
            b.body = Hex(0x3A3A40);
            b.robot = true;
            b.gun = 2;
            b.backdrop = Hex(0xF09070);
            break;
        case 4:  // tesla robot
            b.head = ColorOf(d, {"core"}, Hex(0x3A6EA5));
            b.body = Hex(0xE0E6EE);
            b.robot = true;
            b.gun = 3;
            b.backdrop = Hex(0xA0B8F8);
            break;
        // Id 5 is handled here, and so is any id without a case of its own.
        default:  // sniper cat
            b.head = ColorOf(d, {"face"}, Hex(0x9A9A9E));
            b.body = ColorOf(d, {"torso"}, Hex(0x4E6B3A));
            b.hat = ColorOf(d, {"beret"}, Hex(0x8A2430));
            b.pointyEars = true;
            b.gun = 1;
            b.backdrop = Hex(0xC8E0A0);
            break;
    }
    return b;
}

// ------------------------------------------------------------------ stage art and backdrops

struct Scenery {
    vec4 skyTop, skyBottom, ground, groundDark, accent, tree;
};

// The order matters: chapter pictures pick an entry by index, and the three menu-style backgrounds
// take the first three.
const Scenery kChapters[] = {
    {Hex(0x2E4A6A), Hex(0x8AB0C8), Hex(0x6FAE4A), Hex(0x3E7A2A), Hex(0x9AA0A6), Hex(0x2F6B3A)},  // graveyard
    {Hex(0xF09A40), Hex(0xFFE0A0), Hex(0xE2C27A), Hex(0xB8904A), Hex(0x3E8A3E), Hex(0x4E9A3A)},  // desert
    {Hex(0x6A9AD0), Hex(0xE0F0FF), Hex(0xF4F8FB), Hex(0xB8C8D8), Hex(0x2E6A4A), Hex(0x2E6A4A)},  // snow
    {Hex(0x3A2050), Hex(0xC06A8A), Hex(0x5A5A6A), Hex(0x3A3A48), Hex(0xE0603A),
     Hex(0x4A5A3A)},  // ruined city
    {Hex(0x1A3A2A), Hex(0x6AA07A), Hex(0x3E6A3A), Hex(0x24401E), Hex(0x8AC04A), Hex(0x5A8A2A)},  // swamp
    {Hex(0x400A0A), Hex(0xE0502A), Hex(0x4A2A1E), Hex(0x2A1410), Hex(0xFF8A1A), Hex(0x5A3A2A)},  // volcano
};

void Landscape(Canvas& c, const Scenery& sc, unsigned seed, bool props);

constexpr int kChapterSceneries = static_cast<int>(std::size(kChapters));

// The picture of a chapter: its scenery goes round the list, its hills and props differ.
void ChapterPicture(Canvas& c, int chapter) {
    // Chapters count from 0. Chapter 7 takes 7 % 6 = 1, the desert, with seed 8, so its hills and
    // trees differ from those of chapter 1, which has seed 2.
    Landscape(c, kChapters[chapter % kChapterSceneries], unsigned(chapter + 1), true);
}

void Landscape(Canvas& c, const Scenery& sc, unsigned seed, bool props) {
    vec2 s = c.size();
    // Reaches 2 px past the canvas so that the border pixels are fully opaque. The gradient ends
    // at 65% of the height, since the hills cover most of what lies below.
    Rounded(c, s / 2.0f, s / 2.0f + vec2(2), 0, Gradient(sc.skyTop, sc.skyBottom, 0, s.y * 0.65f));
    c.Glow(vec2(s.x * 0.78f, s.y * 0.2f), s.y * 0.25f, vec4(1, 1, 0.85f, 0.8f));
    // Rolling hills: far and near.
    auto hills = [&](float base, float amp, float freq, vec4 col, float ph) {
        // Negative below the curve, as y points down. This is the vertical gap, not the true
        // distance, which is close enough while the slopes stay gentle.
        c.Draw(
            Box{0, base - amp - 2, s.x, s.y},
            [=](vec2 p) { return (base + amp * std::sin(p.x * freq + ph)) - p.y; },
            Gradient(col, Darker(col, 0.8f), base - amp, s.y));
    };
    // A frequency of 7 / s.x means 7 radians across the picture, a little over one wave at any
    // width. The seed shifts the phase. The near hills come second and overlap these.
    hills(s.y * 0.58f, s.y * 0.05f, 7.0f / s.x, Darker(sc.groundDark, 0.9f), float(seed));
    hills(s.y * 0.7f, s.y * 0.04f, 11.0f / s.x, sc.ground, float(seed) * 1.7f);
    if (!props) return;
    // A small generator on unsigned arithmetic, which wraps by definition, so a seed gives the
    // same picture on each run. Shifting out the low 8 bits leaves 24, which a float holds
    // exactly, and the result is at least 0 and below 1.
    unsigned r = seed * 2654435761u + 1;
    auto rnd = [&r] {
        r = r * 1664525u + 1013904223u;
        return float(r >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 7; ++i) {
        // Each tree takes three numbers in a fixed order: x, y, height. One more call in this loop
        // would move all the trees that follow.
        float x = s.x * (0.06f + 0.88f * rnd()), y = s.y * (0.66f + 0.25f * rnd());
        float h = s.y * (0.08f + 0.06f * rnd());
        // A fir: a trunk under two stacked crowns, lit from the left.
        Line(c, vec2(x, y), vec2(x, y - h * 0.45f), h * 0.09f, Hex(0x5A3A22), 2);
        const vec4 leaves = sc.tree;
        for (int tier = 0; tier < 2; ++tier) {
            // For a tree of nominal height h, the lower crown spans 0.3 h to 0.92 h above the foot
            // and the upper one 0.62 h to 1.24 h. The trunk ends at 0.45 h, hidden behind the
            // lower crown.
            const float base = y - h * (0.3f + 0.32f * tier), half = h * (0.42f - 0.1f * tier);
            Poly(c, {vec2(x - half, base), vec2(x + half, base), vec2(x, base - h * 0.62f)},
                 Gradient(Lighter(leaves, 0.25f), Darker(leaves, 0.75f), base - h * 0.62f, base), 2,
                 Darker(leaves, 0.45f));
        }
    }
}

// variant must be 0, 1 or 2, as it indexes the rim colours before the branches look at it.
void StagePic(Canvas& c, int variant) {
    vec2 s = c.size(), m = s / 2.0f;
    static const uint32_t rims[] = {0x6AC04A, 0xB05AE0, 0xE04A3A};
    Disc(c, m, m.x - 4, Hex(rims[variant]), 5);
    Disc(c, m, m.x - 18, Gradient(Hex(0xFFF4D8), Hex(0xE8C890), 0, s.y).top, 0);
    if (variant == 0) {
        Fight(c);
    } else if (variant == 1) {
        Poly(c, StarPoints(m, m.x * 0.6f, m.x * 0.28f), Gradient(Hex(0xE0A0FF), Hex(0x8A3AD0), 0, s.y), 5);
    } else {
        // A skull: the boss stage.
        ShadedDisc(c, m - vec2(0, m.y * 0.1f), m.x * 0.5f, Hex(0xF0ECE0), 5);
        Rounded(c, m + vec2(0, m.y * 0.38f), vec2(m.x * 0.28f, m.y * 0.14f), 8, Flat(Hex(0xF0ECE0)), 5);
        for (int sd : {-1, 1}) Disc(c, m + vec2(sd * m.x * 0.2f, -m.y * 0.1f), m.x * 0.13f, Hex(0x3A1010));
        Poly(c,
             {m + vec2(-m.x * 0.06f, m.y * 0.14f), m + vec2(m.x * 0.06f, m.y * 0.14f),
              m + vec2(0, m.y * 0.04f)},
             Flat(Hex(0x3A1010)));
    }
}

// ------------------------------------------------------------------ the list

using Painter = std::function<void(Canvas&)>;

struct Entry {
    SpriteSpec spec;
    Painter paint;
};

// Builds the whole list anew on each call, including the model lookups for 42 portraits, but
// paints nothing.
std::vector<Entry> Entries() {
    std::vector<Entry> e;
    auto add = [&e](std::string name, int w, int h, glm::vec4 border, Painter p) {
        e.push_back({{std::move(name), w, h, border}, std::move(p)});
    };
    auto icon = [&](std::string name, Painter p) {
        add(std::move(name), 128, 128, glm::vec4(0), std::move(p));
    };
    // The border has to contain the whole corner. Button's side edge is at 2 + 6 = 8 px and its
    // corner radius is 36, so the curve ends at 44 px; a change to either needs a new border.
    const glm::vec4 kButtonBorder(44, 44, 44, 44);
    add("button_green", 240, 120, kButtonBorder, [](Canvas& c) { Button(c, Hex(0x5AC83A)); });
    add("button_yellow", 240, 120, kButtonBorder, [](Canvas& c) { Button(c, Hex(0xF8B820)); });
    add("button_blue", 240, 120, kButtonBorder, [](Canvas& c) { Button(c, Hex(0x3A98E8)); });
    add("button_red", 240, 120, kButtonBorder, [](Canvas& c) { Button(c, Hex(0xE8483A)); });
    add("button_grey", 240, 120, kButtonBorder, [](Canvas& c) { Button(c, Hex(0x98A0A8)); });
    icon("button_close", CloseButton);
    icon("button_round", RoundButton);
    add("panel", 192, 192, glm::vec4(64), [](Canvas& c) { Panel(c, Hex(0xA8703A), Hex(0xF4E2B8), true); });
    // Panel's corner curve ends at 8 + 34 = 42 px and its nails lie nearer the corner still, so 44
    // is enough to keep both from being stretched.
    add("panel_dark", 128, 128, glm::vec4(44),
        [](Canvas& c) { Panel(c, Hex(0x4A3A30), Hex(0x2A2420, 0.92f), false); });
    add("ribbon", 512, 128, glm::vec4(120, 0, 120, 0), Ribbon);
    add("tab", 160, 96, glm::vec4(40, 8, 40, 40), [](Canvas& c) { Tab(c, false); });
    add("tab_selected", 160, 96, glm::vec4(40, 8, 40, 40), [](Canvas& c) { Tab(c, true); });
    add("bar_bottom", 256, 192, glm::vec4(48, 48, 48, 48), BarBottom);
    add("header_bg", 256, 112, glm::vec4(56, 0, 56, 0), HeaderBg);
    add("slot", 160, 160, glm::vec4(40), [](Canvas& c) { Slot(c, false); });
    add("tile", 160, 160, glm::vec4(40), [](Canvas& c) { Slot(c, true); });
    add("sell_zone", 256, 160, glm::vec4(48), SellZone);
    add("progress_bg", 128, 40, glm::vec4(20, 0, 20, 0), [](Canvas& c) { Progress(c, false); });
    add("progress_fill", 128, 40, glm::vec4(20, 0, 20, 0), [](Canvas& c) { Progress(c, true); });
    icon("star", [](Canvas& c) { Star(c, Hex(0xFFCA28), kInk, false); });
    icon("star_empty", [](Canvas& c) { Star(c, Hex(0xFFCA28), kInk, true); });
    icon("lock", Lock);
    add("mask_circle", 256, 256, glm::vec4(0), MaskCircle);
    icon("hand", Hand);
    icon("arrow_left", [](Canvas& c) { Arrow(c, true); });
    icon("arrow_right", [](Canvas& c) { Arrow(c, false); });
    icon("check", Check);
    add("toggle_on", 160, 80, glm::vec4(0), [](Canvas& c) { Toggle(c, true); });
    add("toggle_off", 160, 80, glm::vec4(0), [](Canvas& c) { Toggle(c, false); });
    add("joystick_base", 256, 256, glm::vec4(0), [](Canvas& c) { Joystick(c, false); });
    add("joystick_knob", 128, 128, glm::vec4(0), [](Canvas& c) { Joystick(c, true); });
    icon("gift", Gift);
    add("glow", 256, 256, glm::vec4(0), GlowSprite);
    add("day_card", 180, 220, glm::vec4(48, 56, 48, 48), [](Canvas& c) { DayCard(c, false); });
    add("day_card_done", 180, 220, glm::vec4(48, 56, 48, 48), [](Canvas& c) { DayCard(c, true); });
    add("white", 16, 16, glm::vec4(0), White);

    icon("coin", Coin);
    icon("grenade", Grenade);
    icon("power", Power);
    icon("diamond", Diamond);
    icon("video", Video);
    icon("music", Music);
    icon("sound", Sound);
    icon("language", Language);
    icon("settings", Settings);
    icon("shop", Shop);
    icon("partner", Partner);
    icon("map", Map);
    icon("fight", Fight);
    icon("board", BoardIcon);
    icon("ring_grey", RingGrey);
    add("logo", 512, 512, glm::vec4(0), Logo);

    // The bust is worked out here, in the capture, not when the picture is painted: if a model is
    // not found at this moment, its portrait keeps the fallback colours. The range must match what
    // HeroBust accepts.
    for (int level = 1; level <= 36; ++level)
        add(fmt::format("Heros/hero{}", level), 192, 192, glm::vec4(0),
            [bust = HeroBust(level)](Canvas& c) { DrawBust(c, bust); });
    for (int id = 0; id < 6; ++id)
        add(fmt::format("friends/{}", id), 192, 192, glm::vec4(0),
            [bust = PartnerBust(id)](Canvas& c) { DrawBust(c, bust); });

    // Names count from 1 while the index passed on counts from 0: chapter1 shows the first
    // scenery.
    for (int i = 0; i < kChapterSceneries; ++i)
        add(fmt::format("chapter{}", i + 1), 480, 270, glm::vec4(0),
            [i](Canvas& c) { ChapterPicture(c, i); });
    add("stagePic_normal", 192, 192, glm::vec4(0), [](Canvas& c) { StagePic(c, 0); });
    add("stagePic_special", 192, 192, glm::vec4(0), [](Canvas& c) { StagePic(c, 1); });
    add("stagePic_boss", 192, 192, glm::vec4(0), [](Canvas& c) { StagePic(c, 2); });
    // Seeds 11 to 13 give these hills other phases than the chapter pictures with the same
    // scenery, and no trees are drawn.
    for (int i = 0; i < 3; ++i)
        add(fmt::format("background{}", i), 360, 640, glm::vec4(0),
            [i](Canvas& c) { Landscape(c, kChapters[i], unsigned(i + 11), false); });
    return e;
}

// Registers the sprite's size now and its drawing for when a renderer first needs the pixels.
// Painters capture what they draw from (a portrait its model's colours), never look it up later.
int RegisterPainted(const SpriteSpec& spec, Painter paint) {
    // The callback copies width and height because spec may be a temporary, as in
    // RegisterChapterArt, that is gone by the time the pixels are wanted. The result is 1 or 0 so
    // that callers can add it up.
    return engine::SpriteAtlas::RegisterPainted(spec.name, spec.width, spec.height, spec.border,
                                                [w = spec.width, h = spec.height, paint = std::move(paint)] {
                                                    Canvas canvas(w, h);
                                                    paint(canvas);
                                                    return canvas.Pixels();
                                                })
               ? 1
               : 0;
}

}  // namespace

// Lists names, sizes and borders without registering or painting anything; the painters are
// dropped with the temporary entries.
std::vector<SpriteSpec> SpriteSpecs() {
    std::vector<SpriteSpec> out;
    for (auto& e : Entries()) out.push_back(e.spec);
    return out;
}

int RegisterChapterArt(const std::vector<std::string>& chapterPictures) {
    int count = 0;
    for (size_t chapter = 0; chapter < chapterPictures.size(); ++chapter) {
        const std::string& name = chapterPictures[chapter];
        // Empty names and names the atlas already has are passed over, but they still use up their
        // index, so a picture depends on its position in the list. In a list whose first two names
        // are skipped, the third still gets picture 2, the snow scenery.
        if (name.empty() || engine::SpriteAtlas::Has(name)) continue;
        const int picture = static_cast<int>(chapter);
        count += RegisterPainted({name, 480, 270, glm::vec4(0)},
                                 [picture](Canvas& c) { ChapterPicture(c, picture); });
    }
    return count;
}

int RegisterSprites() {
    int count = 0;
    // Moving the painter out is fine because the list is a temporary made for this loop. The count
    // covers just the sprites the atlas accepted.
    for (Entry& entry : Entries()) count += RegisterPainted(entry.spec, std::move(entry.paint));
    return count;
}

}  // namespace content::kit
