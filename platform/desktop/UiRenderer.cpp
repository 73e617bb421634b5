// Batched drawing of images, render-texture widgets and labels.
#include "platform/desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace desktop {

namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One texture per draw: sprites sample their page, labels the glyph atlas (read as white with
// the glyph as alpha), texture widgets their picture and plain rectangles a white texel. A
// software rasteriser runs every branch of a shader for every pixel, so one fetch and no
// branches keeps the menus cheap to fill.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The plain white texel that solid rectangles sample.
GLuint MakeWhiteTexture() {
    const uint8_t white[4] = {255, 255, 255, 255};
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

glm::vec4 Multiply(glm::vec4 a, glm::vec4 b) {
    return a * b;
}

}  // namespace

bool UiRenderer::Init(bool es, const std::string& fontPath, RenderTextureLookup lookup, std::string* error) {
    es_ = es;
    lookup_ = std::move(lookup);
    if (!program_.Build(es, "ui", kVertexShader, kFragmentShader, error)) return false;
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    uCanvas_ = program_.Uniform("uCanvas");
    if (!font_.Open(fontPath, error)) return false;

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    vertexBuffer_.Create(GL_ARRAY_BUFFER);
    indexBuffer_.Create(GL_ELEMENT_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, kind)));
    glBindVertexArray(0);

    whitePage_ = MakeWhiteTexture();
    return true;
}

const SpritePages::Placed* UiRenderer::Sprite(const std::string& name) {
    if (const SpritePages::Placed* placed = sprites_.Find(name)) return placed;
    if (warnedSprites_.insert(name).second)
        engine::Log::Warn("no sprite named '{}'; drawn as a plain rectangle", name);
    return nullptr;
}

void UiRenderer::Use(GLuint texture, bool blend) {
    state_ = {texture, blend};
}

std::vector<uint32_t>& UiRenderer::DrawFor(const Vertex* corners, int count) {
    glm::vec2 lo = corners[0].position, hi = corners[0].position;
    for (int i = 1; i < count; ++i) {
        lo = glm::min(lo, corners[i].position);
        hi = glm::max(hi, corners[i].position);
    }
    const size_t draw = plan_.Place(state_, lo, hi);
    if (draw == drawsUsed_) {
        // A new draw: its list of indices is kept from earlier frames.
        if (drawsUsed_ == drawIndices_.size()) drawIndices_.emplace_back();
        drawIndices_[drawsUsed_++].clear();
    }
    return drawIndices_[draw];
}

UiRenderer::Vertex UiRenderer::At(const Frame& f, glm::vec2 p, glm::vec4 uvRect, glm::vec4 color,
                                  Kind kind) const {
    // p is a fraction of the rect; the texture is addressed with v0 at the top.
    const glm::vec2 uv{uvRect.x + (uvRect.z - uvRect.x) * p.x, uvRect.w + (uvRect.y - uvRect.w) * p.y};
    return {f.At(p.x, p.y), uv, color, static_cast<float>(kind)};
}

void UiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    std::vector<uint32_t>& draw = DrawFor(&vertices_[base], 3);
    draw.insert(draw.end(), {base, base + 1, base + 2});
}

// The part p0..p1 (fractions of the rect) with the matching part of uvRect.
void UiRenderer::Quad(const Frame& f, glm::vec2 p0, glm::vec2 p1, glm::vec4 uvRect, glm::vec4 color,
                      Kind kind) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(At(f, {p0.x, p0.y}, uvRect, color, kind));
    vertices_.push_back(At(f, {p1.x, p0.y}, uvRect, color, kind));
    vertices_.push_back(At(f, {p1.x, p1.y}, uvRect, color, kind));
    vertices_.push_back(At(f, {p0.x, p1.y}, uvRect, color, kind));
    std::vector<uint32_t>& draw = DrawFor(&vertices_[base], 4);
    draw.insert(draw.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiRenderer::DrawImage(const engine::Image& image, const Frame& frame) {
    using engine::FillMethod;
    using engine::ImageType;
    const glm::vec4 color = image.drawColor();
    if (color.a <= 0.001f) return;
    const SpritePages::Placed* sprite = image.sprite.empty() ? nullptr : Sprite(image.sprite);
    // An opaque picture at full alpha covers what is below it: blending would give the same
    // pixels, but a software rasteriser pays for reading back every covered one (the menu's
    // full-screen backdrop costs a third less this way).
    const bool covers = color.a >= 1.0f && (sprite ? sprite->opaque : true);
    Use(sprite ? sprite->page : whitePage_, !covers);
    const Kind kind = sprite ? kSprite : kSolid;
    const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);

    Frame f = frame;
    if (image.preserveAspect && sprite && sprite->size.y > 0 && f.size.x > 0 && f.size.y > 0) {
        // Shrink the rect around its centre to the sprite's proportions.
        const float want = sprite->size.x / sprite->size.y, have = f.size.x / f.size.y;
        const glm::vec2 keep = want > have ? glm::vec2(1, have / want) : glm::vec2(want / have, 1);
        f.origin = frame.At((1 - keep.x) * 0.5f, (1 - keep.y) * 0.5f);
        f.xAxis *= keep.x;
        f.yAxis *= keep.y;
        f.size *= keep;
    }

    if (image.type == ImageType::Filled) {
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        if (image.fillMethod == FillMethod::Horizontal) {
            if (image.fillOrigin == 1)
                Quad(f, {1 - fill, 0}, {1, 1}, uv, color, kind);
            else
                Quad(f, {0, 0}, {fill, 1}, uv, color, kind);
        } else if (image.fillMethod == FillMethod::Vertical) {
            if (image.fillOrigin == 1)
                Quad(f, {0, 1 - fill}, {1, 1}, uv, color, kind);
            else
                Quad(f, {0, 0}, {1, fill}, uv, color, kind);
        } else {
            // A fan from the centre, starting at the origin side and turning the given way;
            // extra points at the corners keep the edge on the rect.
            const float start[4] = {-glm::half_pi<float>(), 0.0f, glm::half_pi<float>(), glm::pi<float>()};
            const float a0 = start[std::clamp(image.fillOrigin, 0, 3)];
            const float dir = image.fillClockwise ? -1.0f : 1.0f;
            const float sweep = fill * glm::two_pi<float>();
            auto edge = [&](float t) {
                const float a = a0 + dir * t;
                glm::vec2 d{std::cos(a), std::sin(a)};
                d *= 0.5f / std::max(std::abs(d.x), std::abs(d.y));
                return glm::vec2(0.5f) + d;
            };
            std::vector<float> stops{0.0f};
            for (int k = 0; k < 4; ++k) {
                const float corner = glm::quarter_pi<float>() + glm::half_pi<float>() * k;
                if (corner < sweep) stops.push_back(corner);
            }
            stops.push_back(sweep);
            const Vertex centre = At(f, {0.5f, 0.5f}, uv, color, kind);
            for (size_t i = 0; i + 1 < stops.size(); ++i)
                Triangle(centre, At(f, edge(stops[i]), uv, color, kind),
                         At(f, edge(stops[i + 1]), uv, color, kind));
        }
        return;
    }

    if (image.type == ImageType::Sliced && sprite && sprite->border != glm::vec4(0) && f.size.x > 0 &&
        f.size.y > 0) {
        // Borders keep their pixel size (shrunk together if the rect is smaller than them).
        const glm::vec4 b = sprite->border;
        const float sx = std::min(1.0f, f.size.x / std::max(b.x + b.z, 1e-3f));
        const float sy = std::min(1.0f, f.size.y / std::max(b.y + b.w, 1e-3f));
        const float px[4] = {0, b.x * sx / f.size.x, 1 - b.z * sx / f.size.x, 1};
        const float py[4] = {0, b.y * sy / f.size.y, 1 - b.w * sy / f.size.y, 1};
        const float tx[4] = {0, b.x / sprite->size.x, 1 - b.z / sprite->size.x, 1};
        const float ty[4] = {0, b.y / sprite->size.y, 1 - b.w / sprite->size.y, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // The uv of this cell, as the sub-rectangle of the sprite.
                const glm::vec4 cell{uv.x + (uv.z - uv.x) * tx[i], uv.w + (uv.y - uv.w) * ty[j + 1],
                                     uv.x + (uv.z - uv.x) * tx[i + 1], uv.w + (uv.y - uv.w) * ty[j]};
                Frame sub{
                    f.At(px[i], py[j]), f.xAxis * (px[i + 1] - px[i]), f.yAxis * (py[j + 1] - py[j]), {}};
                Quad(sub, {0, 0}, {1, 1}, cell, color, kind);
            }
        return;
    }
    Quad(f, {0, 0}, {1, 1}, uv, color, kind);
}

void UiRenderer::DrawRaw(const engine::RawImage& raw, const Frame& frame) {
    const glm::vec4 color = raw.drawColor();
    if (!raw.texture || color.a <= 0.001f) return;
    const GLuint tex = lookup_(*raw.texture);
    if (tex == 0) return;
    Use(tex);
    // Render textures are stored bottom row first, so v grows upwards here.
    const engine::Rect& r = raw.uvRect;
    const glm::vec4 uv{r.x, r.y + r.height, r.x + r.width, r.y};
    Quad(frame, {0, 0}, {1, 1}, uv, color, kRaw);
}

const UiRenderer::CachedText& UiRenderer::Layout(const engine::Text& text, glm::vec2 box, int pixelSize) {
    CachedText& c = textCache_[&text];
    c.lastFrame = frame_;
    const glm::vec4 color = text.color;
    if (c.text == text.text && c.fontSize == text.fontSize && c.box == box && c.pixelSize == pixelSize &&
        c.alignment == static_cast<int>(text.alignment) && c.color == color &&
        c.lineSpacing == text.lineSpacing && c.bestFit == text.bestFit && !c.layout.glyphs.empty())
        return c;
    c.text = text.text;
    c.fontSize = text.fontSize;
    c.box = box;
    c.pixelSize = pixelSize;
    c.alignment = static_cast<int>(text.alignment);
    c.color = color;
    c.lineSpacing = text.lineSpacing;
    c.bestFit = text.bestFit;

    std::u32string chars;
    std::vector<glm::vec4> colors;
    for (const engine::TextRun& run : text.Runs()) {
        for (char32_t ch : engine::DecodeUtf8(run.text)) {
            chars.push_back(ch == U'\t' ? U' ' : ch);
            colors.push_back(run.color);
        }
    }
    // Layout at a font size in canvas units; pixel sizes scale with it.
    auto layoutAt = [&](int size) {
        const float k = static_cast<float>(size) / static_cast<float>(std::max(text.fontSize, 1));
        const int px = std::max(1, static_cast<int>(std::lround(pixelSize * k)));
        const float perPixel =
            static_cast<float>(size) / static_cast<float>(px);  // canvas units per glyph pixel
        const FontMetrics m = font_.Metrics(px);
        TextStyle style;
        style.lineHeight = m.lineHeight * perPixel * text.lineSpacing;
        style.ascender = m.ascender * perPixel;
        style.alignment = text.alignment;
        auto advance = [&](char32_t ch) {
            const GlyphInfo* g = font_.Glyph(ch, px);
            return g ? g->advance * perPixel : 0.0f;
        };
        return LayoutText(chars, colors, box, style, advance);
    };
    int size = text.fontSize;
    if (text.bestFit) {
        // The largest size that fits, stepping down from the maximum.
        size = std::max(text.resizeTextMaxSize, 1);
        for (; size > std::max(text.resizeTextMinSize, 1); --size) {
            TextLayoutResult r = layoutAt(size);
            if (r.fits && r.width <= box.x + 0.5f) break;
        }
    }
    c.usedSize = size;
    c.layout = layoutAt(size);
    return c;
}

GLuint UiRenderer::GlyphTexture() {
    const GLuint atlas = font_.texture();
    if (atlas != swizzledGlyphs_) {
        // The atlas holds coverage in red; read it as white with that coverage as alpha.
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        swizzledGlyphs_ = atlas;
    }
    return atlas;
}

void UiRenderer::DrawText(const engine::Text& text, const Frame& frame, float pixelScale) {
    const glm::vec4 draw = text.drawColor();
    if (text.text.empty() || draw.a <= 0.001f || text.fontSize <= 0 || frame.size.x <= 0) return;
    // The widget's own scale (a popping panel) enlarges the glyphs; rasterise at the size they
    // appear on screen, in steps of two pixels while scaled so a tween does not fill the atlas.
    const float widgetScale = glm::length(frame.xAxis) / frame.size.x;
    float screenPx = static_cast<float>(text.fontSize) * pixelScale * widgetScale;
    int pixelSize = static_cast<int>(std::lround(screenPx));
    if (std::abs(widgetScale - 1.0f) > 1e-3f) pixelSize = std::max(2, pixelSize / 2 * 2);
    pixelSize = std::clamp(pixelSize, 4, 256);
    const CachedText& laid = Layout(text, frame.size, pixelSize);
    const float k = static_cast<float>(laid.usedSize) / static_cast<float>(std::max(text.fontSize, 1));
    const int px = std::max(1, static_cast<int>(std::lround(pixelSize * k)));
    const float perPixel = static_cast<float>(laid.usedSize) / static_cast<float>(px);
    // Tint and canvas-group fade apply on top of the span colours.
    glm::vec4 factor{1.0f};
    for (int i = 0; i < 4; ++i) factor[i] = text.color[i] > 1e-4f ? draw[i] / text.color[i] : 0.0f;

    Use(GlyphTexture());
    const bool axisAligned = std::abs(frame.xAxis.y) < 1e-4f && std::abs(frame.yAxis.x) < 1e-4f;
    for (const LaidGlyph& g : laid.layout.glyphs) {
        const GlyphInfo* info = font_.Glyph(g.codePoint, px);
        if (!info || !info->drawable) continue;
        // Glyph box in rect units, y down from the top.
        float left = g.pen.x + info->bearing.x * perPixel;
        float top = g.pen.y - info->bearing.y * perPixel;
        const float w = info->size.x * perPixel, h = info->size.y * perPixel;
        glm::vec2 p0{left / frame.size.x, 1 - (top + h) / frame.size.y};
        glm::vec2 p1{(left + w) / frame.size.x, 1 - top / frame.size.y};
        Frame f = frame;
        if (axisAligned) {
            // Snap the glyph's corner to a screen pixel so small text stays sharp.
            glm::vec2 corner = frame.At(p0.x, p1.y) * pixelScale;
            const glm::vec2 snapped = glm::round(corner);
            f.origin += (snapped - corner) / pixelScale;
        }
        // The glyph's own quad, so its atlas cell spans it exactly.
        const Frame cell{f.At(p0.x, p0.y), f.xAxis * (p1.x - p0.x), f.yAxis * (p1.y - p0.y), {w, h}};
        Quad(cell, {0, 0}, {1, 1}, info->uv, Multiply(g.color, factor), kGlyph);
    }
}

void UiRenderer::Draw(engine::World& world, glm::vec2 canvasSize, float pixelScale) {
    ++frame_;
    drawCalls_ = 0;
    font_.BeginFrame();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    plan_.Begin(canvasSize);
    drawsUsed_ = 0;

    for (engine::Graphic* graphic : engine::Canvas::GraphicsInDrawOrder(world)) {
        auto* rt = graphic->rectTransform();
        if (!rt) continue;
        glm::vec3 corners[4];  // lower-left, upper-left, upper-right, lower-right
        rt->GetWorldCorners(corners);
        const Frame frame{glm::vec2(corners[0]), glm::vec2(corners[3] - corners[0]),
                          glm::vec2(corners[1] - corners[0]), rt->rect().size()};
        if (auto* image = dynamic_cast<engine::Image*>(graphic))
            DrawImage(*image, frame);
        else if (auto* raw = dynamic_cast<engine::RawImage*>(graphic))
            DrawRaw(*raw, frame);
        else if (auto* text = dynamic_cast<engine::Text*>(graphic))
            DrawText(*text, frame, pixelScale);
        else {
            const glm::vec4 color = graphic->drawColor();
            if (color.a > 0.001f) {
                Use(whitePage_);
                Quad(frame, {0, 0}, {1, 1}, {0, 0, 1, 1}, color, kSolid);
            }
        }
    }
    // Forget layouts of labels not drawn for a while (destroyed or hidden).
    if (frame_ % 120 == 0)
        std::erase_if(textCache_, [&](const auto& entry) { return entry.second.lastFrame + 120 < frame_; });
    sprites_.Upload();  // the sprites this frame drew for the first time
    for (size_t i = 0; i < drawsUsed_; ++i) {
        const UiBatchPlan::State state = plan_.stateOf(i);
        batches_.push_back({state.texture, indices_.size(), drawIndices_[i].size(), state.blend});
        indices_.insert(indices_.end(), drawIndices_[i].begin(), drawIndices_[i].end());
    }
    if (indices_.empty()) return;

    program_.Use();
    glUniform2f(uCanvas_, canvasSize.x, canvasSize.y);
    glBindVertexArray(vao_);
    vertexBuffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    indexBuffer_.Upload(indices_.data(), indices_.size() * sizeof(uint32_t));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    bool blending = false;
    glDisable(GL_BLEND);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.blend != blending) {
            if (b.blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = b.blend;
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.first * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glEnable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace desktop
