// Frame orchestration, render targets and screenshots of the OpenGL renderer.
#include "platform/desktop/GlRenderer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#ifndef RINGFIRE_DEFAULT_FONT
// Draws a world into the window or an off-screen buffer of the same size, and can save the result
// as a PNG. Render picks the destination in target_, and DrawFrame then clears the bars, draws the
// cameras and puts the UI on top; BindFrame returns to that destination after a detour into a
// render texture. GPU copies of render textures live in a map by texture id, are made when a
// camera first draws into them and are dropped after long disuse. SetLetterbox has to supply the
// sizes before the first Render, and BeforePresent belongs between Render and the swap.
#define RINGFIRE_DEFAULT_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace desktop {
namespace {

// The colour of the bars around the canvas.
constexpr float kBarColor[3] = {0.02f, 0.02f, 0.03f};

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& topDownRgba,
              std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in a png call below ends
    // in this cleanup. The null checks come first because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        *error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);  // screenshots are taken mid-run: favour speed
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // our rows are RGBA; the file is RGB
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(topDownRgba.data() + static_cast<size_t>(y) * width * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    const bool ok = std::fclose(file) == 0;
    if (!ok) *error = "cannot finish " + path;
    return ok;
}

// The camera's viewport rect in pixels of a target of the given size and origin.
struct PixelRect {
    int x, y, w, h;
};
// A rect with x 0.5 and width 0.5 in a 540-pixel-wide viewport starting at 100 gives x = 100 + 270
// = 370 and w = 270. Sizes are at least 1, which keeps the aspect division in DrawCameraInto
// defined; the position is not clamped, so the result can reach outside the target.
PixelRect CameraPixels(const engine::Camera& camera, int originX, int originY, int width, int height) {
    const engine::Rect& r = camera.rect;
    return {originX + static_cast<int>(std::lround(r.x * width)),
            originY + static_cast<int>(std::lround(r.y * height)),
            std::max(1, static_cast<int>(std::lround(r.width * width))),
            std::max(1, static_cast<int>(std::lround(r.height * height)))};
}

// glClear obeys the scissor box and the depth mask, so the caller sets both first. Skybox is
// cleared to the plain background colour, like SolidColor.
void Clear(const engine::Camera& camera) {
    switch (camera.clearFlags) {
        case engine::ClearFlags::Skybox:
        case engine::ClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case engine::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearFlags::Nothing:
            break;
    }
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool es, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(es, error)) return nullptr;
    return r;
}

bool GlRenderer::Init(bool es, std::string* error) {
    es_ = es;
    if (!LoadGl(es, error)) return false;
    engine::Log::Info("OpenGL: {} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!scene_.Init(es, error)) return false;
    // The window's own depth buffer lets frames be drawn straight into it.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    // The query may fail on a window without depth, leaving depthBits at 0; drain the error so
    // that it is not blamed on a later call.
    while (glGetError() != GL_NO_ERROR) {
    }
    drawToWindow_ = depthBits >= 16;
    auto lookup = [this](const engine::RenderTexture& texture) -> GLuint {
        // With create false, a texture no camera has drawn into gives 0 instead of an empty
        // target. The lookup also renews lastUsed, so a picture that is merely shown stays alive.
        Target* t = TargetFor(texture, false);
        return t ? t->color : 0;
    };
    return ui_.Init(es, RINGFIRE_DEFAULT_FONT, lookup, error);
}

GlRenderer::~GlRenderer() {
    for (auto& [id, t] : targets_) FreeTarget(t);
    // An id of 0 means never made. Nothing here calls GL then, which matters when Create gave up
    // before the functions were loaded.
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameColor_) glDeleteRenderbuffers(1, &frameColor_);
    if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
}

// Makes the off-screen buffer on first need and gives it new storage when drawableSize_ has
// changed; the GL names are kept. A window without area gets no buffer.
bool GlRenderer::EnsureFrameBuffer() {
    if (frameFbo_ && frameSize_ == drawableSize_) return true;
    if (drawableSize_.x <= 0 || drawableSize_.y <= 0) return false;
    if (!frameFbo_) {
        glGenFramebuffers(1, &frameFbo_);
        glGenRenderbuffers(1, &frameColor_);
        glGenRenderbuffers(1, &frameDepth_);
    }
    frameSize_ = drawableSize_;
    // New storage drops the old pixels, so BeforePresent must copy nothing until Render has drawn
    // again. When frames go to the window the flag stays, since a screenshot redraws the world
    // anyway.
    if (!drawToWindow_) haveFrame_ = false;  // the frames drawn here are gone
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frameSize_.x, frameSize_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, frameSize_.x, frameSize_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) engine::Log::Error("the {}x{} frame buffer is not usable", frameSize_.x, frameSize_.y);
    return ok;
}

void GlRenderer::BindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

void GlRenderer::BeforePresent() {
    if (!haveFrame_ || drawToWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, 0, frameSize_.x, frameSize_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::SetLetterbox(const Letterbox& box, glm::ivec2 drawableSize) {
    letterbox_ = box;
    drawableSize_ = drawableSize;
}

void GlRenderer::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Resetting to defaults leaves no freed ids behind, so a second call does nothing; the map
    // entry itself is the caller's to erase or refill.
    t = Target{};
}

// Finds the GPU side of a render texture. An entry whose size or depth bits no longer match is
// stale: with create it is rebuilt under the same id, without it the result is null. The pointer
// stays valid until ReleaseUnusedTargets erases the entry, as map elements do not move.
GlRenderer::Target* GlRenderer::TargetFor(const engine::RenderTexture& texture, bool create) {
    auto it = targets_.find(texture.id);
    const bool stale =
        it != targets_.end() && (it->second.width != texture.width || it->second.height != texture.height ||
                                 it->second.depthBits != texture.depthBits);
    if (it != targets_.end() && !stale) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!create) return nullptr;
    if (stale) FreeTarget(it->second);
    Target& t = targets_[texture.id];
    t.width = std::max(texture.width, 1);
    t.height = std::max(texture.height, 1);
    t.depthBits = texture.depthBits;
    t.lastUsed = frame_;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // No pixels are given, so the contents are undefined until a camera draws; drawn is still
    // false here.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (texture.depthBits > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::Log::Error("render texture {} ({}x{}) is not usable", texture.id, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &t;
}

void GlRenderer::ReleaseUnusedTargets() {
    // A texture nobody drew into or showed for a few seconds is gone or hidden; its GPU
    // memory comes back and is made again if it returns.
    for (auto it = targets_.begin(); it != targets_.end();) {
        // Counted in frames: 300 is five seconds at 60 per second. Render calls this after
        // DrawFrame, so targets used in the current frame show a difference of 0.
        if (frame_ - it->second.lastUsed > 300) {
            FreeTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::DrawCameraInto(engine::Camera& camera) {
    // glClear ignores the viewport; only the scissor keeps a camera from clearing the whole
    // target.
    glEnable(GL_SCISSOR_TEST);
    float aspect = camera.aspect();
    PixelRect px{};
    if (camera.targetTexture) {
        Target* t = TargetFor(*camera.targetTexture, true);
        t->drawn = true;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        px = CameraPixels(camera, 0, 0, t->width, t->height);
        glScissor(std::max(px.x, 0), std::max(px.y, 0), std::min(px.w, t->width), std::min(px.h, t->height));
    } else {
        BindFrame();
        const Letterbox& b = letterbox_;
        px = CameraPixels(camera, b.viewportX, b.viewportY, b.viewportWidth, b.viewportHeight);
        // A shaken camera's rect leaves the canvas; it is drawn shifted, clipped to the canvas.
        const int x0 = std::max(px.x, b.viewportX), y0 = std::max(px.y, b.viewportY);
        // With a canvas from x 100 to 640, a camera shaken to 88 with width 540 ends at 628: the
        // scissor runs from 100 to 628, 528 pixels wide.
        const int x1 = std::min(px.x + px.w, b.viewportX + b.viewportWidth);
        const int y1 = std::min(px.y + px.h, b.viewportY + b.viewportHeight);
        // Wholly outside the canvas: nothing would show, and GL rejects a negative scissor size.
        if (x1 <= x0 || y1 <= y0) return;
        glScissor(x0, y0, x1 - x0, y1 - y0);
    }
    // The viewport keeps the unclipped rect, so a shaken picture moves rather than being squeezed.
    glViewport(px.x, px.y, px.w, px.h);
    glDepthMask(GL_TRUE);
    Clear(camera);
    scene_.DrawCamera(camera, aspect > 0 ? aspect : static_cast<float>(px.w) / static_cast<float>(px.h),
                      px.h);
    stats_.drawCalls += scene_.lastDrawCalls();
    glDisable(GL_SCISSOR_TEST);
    BindFrame();
}

void GlRenderer::Render(engine::World& world) {
    ++frame_;
    stats_ = {};
    if (letterbox_.empty()) return;
    if (drawToWindow_) {
        target_ = 0;
    } else {
        if (!EnsureFrameBuffer()) return;
        target_ = frameFbo_;
    }
    DrawFrame(world);
    ReleaseUnusedTargets();
    shownWorld_ = &world;
    haveFrame_ = true;
}

// Draws into whatever target_ names, for both Render and SaveScreenshot, and leaves framebuffer 0
// bound. Viewport and scissor are set again for the UI because DrawCameraInto changes them.
void GlRenderer::DrawFrame(engine::World& world) {
    scene_.Gather(world);
    stats_.meshes = scene_.meshCount();

    // Bars and the canvas background.
    BindFrame();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableSize_.x, drawableSize_.y);
    glDepthMask(GL_TRUE);
    glClearColor(kBarColor[0], kBarColor[1], kBarColor[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    // On-demand cameras are drawn through RenderCamera instead.
    std::erase_if(cameras, [](engine::Camera* c) { return c->renderOnDemand || !c->isActiveAndEnabled(); });
    // Pictures for texture widgets first, so the screen cameras' UI shows them this frame.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](engine::Camera* c) { return c->targetTexture != nullptr; });
    // Under a shaken first screen camera the canvas shows its colour, not the bars.
    for (engine::Camera* c : cameras) {
        if (c->targetTexture) continue;
        if (c->clearFlags == engine::ClearFlags::SolidColor || c->clearFlags == engine::ClearFlags::Skybox) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(letterbox_.viewportX, letterbox_.viewportY, letterbox_.viewportWidth,
                      letterbox_.viewportHeight);
            const glm::vec4 bg = c->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        // Only the first screen camera counts; if it clears just depth or nothing, the bar colour
        // stays behind it.
        break;
    }
    for (engine::Camera* c : cameras) DrawCameraInto(*c);

    BindFrame();
    glViewport(letterbox_.viewportX, letterbox_.viewportY, letterbox_.viewportWidth,
               letterbox_.viewportHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(letterbox_.viewportX, letterbox_.viewportY, letterbox_.viewportWidth,
              letterbox_.viewportHeight);
    ui_.Draw(world, letterbox_.canvasSize, letterbox_.scale);
    glDisable(GL_SCISSOR_TEST);
    stats_.drawCalls += ui_.lastDrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::RenderCamera(engine::World& world, engine::Camera& camera) {
    // On-demand pictures (model previews) come between frames, with the objects' layers as
    // the caller set them just now, so the world is gathered afresh.
    if (camera.targetTexture || drawToWindow_) {
        // A texture camera has its own framebuffer, so for it target_ only says what is bound
        // afterwards. The off-screen frame buffer is not needed, and previews can be drawn even
        // while the window has no size.
        target_ = 0;
    } else {
        if (!EnsureFrameBuffer()) return;
        target_ = frameFbo_;
    }
    scene_.Gather(world);
    DrawCameraInto(camera);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// True only when a camera has drawn since the target was made and its size and depth still match.
// Unlike TargetFor this does not renew lastUsed, so asking does not keep a target alive.
bool GlRenderer::KeepsPicture(const engine::RenderTexture& texture) const {
    auto it = targets_.find(texture.id);
    return it != targets_.end() && it->second.drawn && it->second.width == std::max(texture.width, 1) &&
           it->second.height == std::max(texture.height, 1) && it->second.depthBits == texture.depthBits;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    if (!haveFrame_ || !shownWorld_) {
        engine::Log::Error("screenshot {}: no frame has been drawn yet (or the window is minimised)", path);
        return false;
    }
    if (!EnsureFrameBuffer()) {
        engine::Log::Error("screenshot {}: no frame buffer for the picture", path);
        return false;
    }
    if (drawToWindow_) {
        // The same world, untouched since the frame presented, gives the same picture.
        target_ = frameFbo_;
        // The redraw is not a shown frame: its counts are discarded and target_ goes back to the
        // window.
        const FrameStats shown = stats_;
        DrawFrame(*shownWorld_);
        stats_ = shown;
        target_ = 0;
    }
    const int w = frameSize_.x, h = frameSize_.y;
    // Wait for every draw of the frame: Mesa's threaded software renderer was seen to hand
    // back an ES frame buffer with only its clears done otherwise.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows start at the bottom; PNG rows at the top.
    std::vector<uint8_t> flipped(pixels.size());
    // Four bytes a pixel: at 540x960 a row is 2160 bytes, and output row 0 comes from GL row 959.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(h - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    std::string error;
    if (!WritePng(path, w, h, flipped, &error)) {
        engine::Log::Error("screenshot: {}", error);
        return false;
    }
    engine::Log::Info("screenshot {} ({}x{})", path, w, h);
    return true;
}

}  // namespace desktop
