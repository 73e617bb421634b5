// Draws the canvases on top of the 3D view: every graphic in the UI's draw order, batched
// into as few draws as textures allow. Plain rectangles, sprites (from the sprite atlas,
// put on pages as they are first drawn), glyphs (from the font cache) and render textures
// share one shader; a draw samples one texture, and a shape joins an earlier draw of its
// texture when nothing drawn since overlaps it (UiBatchPlan), so the pictures are those of
// drawing in order.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/desktop/FontCache.h"
#include "platform/desktop/GlCommon.h"
#include "platform/desktop/SpritePages.h"
#include "platform/desktop/TextLayout.h"
#include "platform/desktop/UiBatchPlan.h"

namespace engine {
class World;
class Image;
class RawImage;
class Text;
class RenderTexture;
}  // namespace engine

namespace desktop {

class UiRenderer {
  public:
    // Finds the GL texture of a render texture (0 when it has none yet).
    using RenderTextureLookup = std::function<GLuint(const engine::RenderTexture&)>;

    bool Init(bool es, const std::string& fontPath, RenderTextureLookup lookup, std::string* error);
    // Draws every canvas into the current viewport. canvasSize is the logical canvas,
    // pixelScale the drawable pixels per canvas pixel (for crisp glyphs).
    void Draw(engine::World& world, glm::vec2 canvasSize, float pixelScale);
    int lastDrawCalls() const { return drawCalls_; }

  private:
    enum Kind { kSolid = 0, kSprite = 1, kGlyph = 2, kRaw = 3 };
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        float kind;
    };
    struct Batch {
        GLuint texture = 0;           // the one texture the batch samples
        size_t first = 0, count = 0;  // indices
        bool blend = true;            // off for opaque sprites drawn at full alpha
    };
    // The rectangle of a graphic in canvas space: point (u, v) of the rect (0..1 from the
    // lower-left) is origin + u * xAxis + v * yAxis; handles rotated and scaled widgets.
    struct Frame {
        glm::vec2 origin, xAxis, yAxis;
        glm::vec2 size;  // local size of the rect (before scale)
        glm::vec2 At(float u, float v) const { return origin + xAxis * u + yAxis * v; }
    };
    struct CachedText {
        std::string text;
        int fontSize = 0;
        glm::vec2 box{0};
        int pixelSize = 0;
        int alignment = 0;
        glm::vec4 color{0};
        float lineSpacing = 0;
        bool bestFit = false;
        int usedSize = 0;
        TextLayoutResult layout;
        long long lastFrame = 0;
    };

    const SpritePages::Placed* Sprite(const std::string& name);
    void DrawImage(const engine::Image& image, const Frame& frame);
    void DrawRaw(const engine::RawImage& raw, const Frame& frame);
    void DrawText(const engine::Text& text, const Frame& frame, float pixelScale);
    // Lays out at the label's font size (or the best fit), rasterising at pixelSize per fontSize.
    const CachedText& Layout(const engine::Text& text, glm::vec2 box, int pixelSize);
    // Sets what the next shapes sample and whether they blend.
    void Use(GLuint texture, bool blend = true);
    // The indices of the draw that a shape with these corners joins (see UiBatchPlan).
    std::vector<uint32_t>& DrawFor(const Vertex* corners, int count);
    GLuint GlyphTexture();
    void Quad(const Frame& f, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 uvRect, glm::vec4 color, Kind kind);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    Vertex At(const Frame& f, glm::vec2 p, glm::vec4 uvRect, glm::vec4 color, Kind kind) const;

    bool es_ = false;
    ShaderProgram program_;
    GLint uCanvas_ = -1;
    GLuint vao_ = 0;
    StreamBuffer vertexBuffer_, indexBuffer_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    UiBatchPlan plan_;
    UiBatchPlan::State state_;
    std::vector<std::vector<uint32_t>> drawIndices_;  // per draw of the frame, kept for their capacity
    size_t drawsUsed_ = 0;
    GLuint whitePage_ = 0;
    GLuint swizzledGlyphs_ = 0;  // the glyph atlas whose channels are set up for the shader
    FontCache font_;
    RenderTextureLookup lookup_;
    SpritePages sprites_;
    std::unordered_set<std::string> warnedSprites_;
    std::unordered_map<const engine::Text*, CachedText> textCache_;
    long long frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace desktop
