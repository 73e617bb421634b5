// Draws the world. The desktop front end implements it with OpenGL; headless runs use
// NullRenderer, which draws nothing and cannot take screenshots.
#pragma once

#include <string>

namespace engine {

class World;
class Camera;
class RenderTexture;

class IRenderer {
  public:
    virtual ~IRenderer() = default;
    virtual void Render(World& world) = 0;
    // Draws one camera now into its target texture (or its viewport), with the objects'
    // current layers; Camera::Render calls it for cameras rendered on demand.
    virtual void RenderCamera(World& /*world*/, Camera& /*camera*/) {}
    // True while texture still holds the last picture drawn into it, so a caller whose
    // scene has not changed may skip drawing it again. False when nothing was drawn yet or
    // the renderer let the picture go (a texture not shown for a while).
    virtual bool KeepsPicture(const RenderTexture& /*texture*/) const { return false; }
    // Writes a PNG of what the last frame showed; false (with a reason in the log) if it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // False for a renderer that shows nothing (headless runs): work done only for the eye,
    // such as posing the limbs of models no game rule looks at, may be left out.
    virtual bool DrawsFrames() const { return true; }
};

class NullRenderer final : public IRenderer {
  public:
    void Render(World&) override {}
    bool DrawsFrames() const override { return false; }
    bool SaveScreenshot(const std::string&) override { return false; }
};

}  // namespace engine
