// The model renderer of the menus: shows 3D model templates in texture widgets (the board's
// hero tiles, portraits). Every widget gets its own render texture; every model path has one
// shared instance, taken from the pool of Sys and given back when no widget shows it any more.
// Each frame every widget whose picture is out of date (its model moved, animated or changed,
// or the renderer let the old picture go) has its model moved onto the preview layer, drawn
// by the preview camera into that widget's texture, and moved back. A still model costs
// nothing after its first picture.
//
//   AllModelRenderControl::Instance().RequestRender(tileRawImage, "HeroModel/hero" + std::to_string(lv + 1));
//   ...
//   if (auto* renderer = AllModelRenderControl::Existing()) renderer->RemoveRener(tileRawImage);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class RawImage;
class RenderTexture;
}  // namespace engine

class AllModelRenderControl : public engine::Component {
  public:
    // Only this layer is drawn by the preview camera and lit by its light; model templates
    // sit on another layer, so the menu's own cameras never see the previews twice.
    static constexpr int kPreviewLayer = 5;
    static constexpr uint32_t kPreviewMask = 1u << kPreviewLayer;  // 32
    // Where a renderer made on demand stands: far from every scene's cameras.
    static constexpr float kHiddenHeight = -500.0f;

    // The live renderer. When the scene has none, one is made in the active scene with its
    // own camera and light, so a caller never has to check.
    static AllModelRenderControl& Instance();
    // The live renderer or null; for clean-up paths (a tile being destroyed) that must not
    // make one.
    static AllModelRenderControl* Existing();

    // Layout references: the preview camera (frames the renderer's origin), the texture
    // template (each widget gets a new texture of its size) and an optional light.
    engine::Ref<engine::Camera> m_camera;
    std::shared_ptr<engine::RenderTexture> rt;
    engine::Ref<engine::Light> m_light;

    // Shows the model at path modelWay ("HeroModel/hero3") in rawImage. A widget asked to
    // show another path keeps its texture; the model of its old path goes back to the pool
    // once no widget shows it. An unknown template leaves the widget empty (logged).
    void RequestRender(engine::RawImage* rawImage, const std::string& modelWay);
    // Stops showing anything in rawImage and takes its texture away.
    void RemoveRener(engine::RawImage* rawImage);
    // Draws every registered widget's model into its texture, where the picture it holds
    // is not already of the model as it stands now.
    void AllRender();

    // Inspection (tests, dumps).
    size_t widgetCount() const { return rendRawImage.size(); }
    size_t modelCount() const { return rendModel.size(); }
    engine::GameObject* ModelFor(const std::string& modelWay) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AllModelRenderControl"; }

  private:
    // Widgets are keyed by their handle, which never repeats for a newer object.
    using WidgetKey = uint64_t;
    struct Widget {
        engine::Ref<engine::RawImage> image;
        std::string path;
    };
    static WidgetKey KeyOf(const engine::RawImage* rawImage);
    void InitCameraAndLight();
    void ReleaseModelIfUnused(const std::string& modelWay);
    bool PathStillShown(const std::string& modelWay) const;
    void RenderOne(engine::RawImage& image, engine::GameObject& model,
                   const std::shared_ptr<engine::RenderTexture>& texture);
    // A digest of everything the preview camera would draw of model: its visible parts'
    // placement and looks, live effects, and the camera and light.
    uint64_t PictureOf(engine::GameObject& model) const;

    static inline engine::Ref<AllModelRenderControl> instance_;
    bool inert_ = false;  // a second renderer in the scene does nothing

    std::map<std::string, engine::Ref<engine::GameObject>> rendModel;
    std::unordered_map<WidgetKey, Widget> rendRawImage;
    std::unordered_map<WidgetKey, std::shared_ptr<engine::RenderTexture>> rendRendTexture;
    std::unordered_map<engine::GameObject*, int> layerDict;
    // What each widget's texture was last drawn from (PictureOf).
    std::unordered_map<WidgetKey, uint64_t> drawnPicture_;
};
