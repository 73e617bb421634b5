// The model renderer of the menus.
#include "game/board/AllModelRenderControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/Renderer.h"
#include "engine/ui/RawImage.h"
#include "game/core/Sys.h"

namespace {
// Keeps a table of texture widgets and a table of pooled models, joined by the model's path, and
// redraws a widget only when its picture has changed. RequestRender and RemoveRener edit the
// tables; LateUpdate runs AllRender, which drops dead widgets, takes a digest of each model
// through PictureOf and passes the changed ones to RenderOne. One camera and one light serve all
// widgets, so the drawings go one after another, each into its own texture. The template texture
// rt must exist before a widget is first registered, because the widget's texture is created like
// it.
constexpr int kDefaultTextureSize = 256;

// FNV-1a over the bytes of plain values.
class Digest {
  public:
    // Hashes the raw bytes of value, so T should be a plain type without padding or pointers: 0.0f
    // and -0.0f count as different. The order of the calls matters too, and the product wraps
    // modulo 2^64, as unsigned arithmetic allows.
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};
// The camera stands in front of the models (which face +z) and a little above their middle.
constexpr glm::vec3 kCameraOffset{0.0f, 1.15f, 5.2f};
// Lower than the camera by 0.2 over a distance of 5.2, so the view tilts down by about 2 degrees.
constexpr glm::vec3 kLookAtOffset{0.0f, 0.95f, 0.0f};
}  // namespace

AllModelRenderControl& AllModelRenderControl::Instance() {
    if (AllModelRenderControl* live = Existing()) return *live;
    for (AllModelRenderControl* found : engine::FindObjectsOfType<AllModelRenderControl>(true))
        if (!found->inert_ && !found->destroying()) {
            // Claimed before its Awake may have run; Awake then finds itself as the live renderer
            // and does not turn inert.
            instance_ = found;
            return *found;
        }
    engine::GameObject* object = engine::GameObject::Create("AllModelRenderControl");
    object->transform->SetPosition({0, kHiddenHeight, 0});
    auto* made = object->AddComponent<AllModelRenderControl>();
    // Outside a construction batch Awake has already run; inside one it runs later, so claim now.
    instance_ = made;
    return *made;
}

// A renderer that is being destroyed may still resolve through instance_, so it counts as gone
// here and no caller registers a widget with it.
AllModelRenderControl* AllModelRenderControl::Existing() {
    AllModelRenderControl* live = instance_.get();
    return live && !live->destroying() ? live : nullptr;
}

// Puts the generation in the upper 32 bits and the index in the lower: generation 2 with index 7
// gives 0x0000000200000007. The cast must come before the shift, as a 32-bit value cannot be
// shifted by 32. rawImage must not be null.
AllModelRenderControl::WidgetKey AllModelRenderControl::KeyOf(const engine::RawImage* rawImage) {
    const engine::HandleId id = rawImage->handle();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// The first renderer to claim instance_ wins. A later one leaves before building a camera or
// light, and its LateUpdate then does nothing.
void AllModelRenderControl::Awake() {
    AllModelRenderControl* live = Existing();
    if (live && live != this) {
        inert_ = true;
        engine::Log::Warn("a second model renderer in the scene stays inert");
        return;
    }
    instance_ = this;
    InitCameraAndLight();
}

// Only the registered renderer clears the reference, so destroying an inert one leaves the live
// one reachable.
void AllModelRenderControl::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

// Creates just the parts the layout left empty, then applies the same settings to a given camera
// or light as to a new one.
void AllModelRenderControl::InitCameraAndLight() {
    if (!rt) rt = engine::RenderTexture::Create(kDefaultTextureSize, kDefaultTextureSize);
    if (!m_camera) {
        engine::GameObject* holder = engine::GameObject::Create("m_camera", transform);
        holder->transform->SetLocalPosition(kCameraOffset);
        // LookAt takes a world point, hence the added position; the camera's own offset above is
        // local.
        holder->transform->LookAt(transform->position() + kLookAtOffset);
        m_camera = holder->AddComponent<engine::Camera>();
    }
    engine::Camera* camera = m_camera.get();
    camera->farClipPlane = 100;
    camera->SetAspect(1);
    camera->clearFlags = engine::ClearFlags::SolidColor;
    // Zero alpha leaves the texture transparent around the model.
    camera->backgroundColor = {0, 0, 0, 0};
    camera->cullingMask = kPreviewMask;
    camera->fieldOfView = 35;
    camera->orthographic = false;
    // Drawn only when asked, once per widget.
    camera->renderOnDemand = true;
    camera->SetEnabled(false);
    if (!m_light) {
        engine::GameObject* holder = engine::GameObject::Create("m_light", transform);
        holder->transform->SetLocalEulerAngles({35, 200, 0});
        m_light = holder->AddComponent<engine::Light>();
    }
    engine::Light* light = m_light.get();
    light->type = engine::LightType::Directional;
    light->intensity = 1.25f;
    light->cullingMask = kPreviewMask;
}

// Only registers the widget and fetches the model; the drawing waits for AllRender. Repeating a
// request whose model is already out changes nothing.
void AllModelRenderControl::RequestRender(engine::RawImage* rawImage, const std::string& modelWay) {
    if (!rawImage) return;
    if (inert_) {
        // The test against this keeps the forwarding from calling itself without end. With no live
        // renderer the request is dropped.
        if (AllModelRenderControl* live = Existing(); live && live != this)
            live->RequestRender(rawImage, modelWay);
        return;
    }
    const WidgetKey key = KeyOf(rawImage);
    if (auto it = rendRawImage.find(key); it != rendRawImage.end()) {
        const std::string oldPath = it->second.path;
        it->second.path = modelWay;
        // Must follow the change of path: the release scans the widgets' paths, and this widget
        // would otherwise still count as showing the old model.
        if (oldPath != modelWay) ReleaseModelIfUnused(oldPath);
    } else {
        rendRawImage[key] = Widget{rawImage, modelWay};
        auto texture = engine::RenderTexture::CreateLike(*rt);
        rendRendTexture[key] = texture;
        rawImage->texture = texture;
    }
    // A model destroyed elsewhere also reads as null here, so it is fetched again and its stale
    // entry replaced below.
    if (ModelFor(modelWay)) return;
    engine::GameObject* model = Sys::Instance().Get(modelWay, modelWay, transform);
    // The widget stays registered without a model. AllRender skips it, and a later request for the
    // path looks the template up again.
    if (!model) {
        engine::Log::Warn("model preview: no template '{}'", modelWay);
        return;
    }
    // A pooled instance may still carry the pose of its last use, and the camera frames the
    // origin. The scale is left as it comes.
    model->transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    model->transform->SetLocalPosition(glm::vec3(0.0f));
    model->SetActive(true);
    rendModel[modelWay] = model;
}

// The path is copied because erasing the entry destroys it, and the entry goes first so that the
// release no longer counts this widget. A widget that was not registered keeps its texture.
void AllModelRenderControl::RemoveRener(engine::RawImage* rawImage) {
    if (!rawImage) return;
    const WidgetKey key = KeyOf(rawImage);
    auto it = rendRawImage.find(key);
    if (it == rendRawImage.end()) return;
    const std::string path = it->second.path;
    rendRawImage.erase(it);
    rendRendTexture.erase(key);
    drawnPicture_.erase(key);
    rawImage->texture = nullptr;
    ReleaseModelIfUnused(path);
}

bool AllModelRenderControl::PathStillShown(const std::string& modelWay) const {
    for (const auto& [key, widget] : rendRawImage)
        if (widget.path == modelWay) return true;
    return false;
}

// With two tiles on one path, removing the first leaves the model out and removing the second
// recycles it. The entry goes even when the model itself has already died.
void AllModelRenderControl::ReleaseModelIfUnused(const std::string& modelWay) {
    if (PathStillShown(modelWay)) return;
    auto it = rendModel.find(modelWay);
    if (it == rendModel.end()) return;
    if (engine::GameObject* model = it->second.get()) Sys::Instance().Recycle(modelWay, model);
    rendModel.erase(it);
}

engine::GameObject* AllModelRenderControl::ModelFor(const std::string& modelWay) const {
    auto it = rendModel.find(modelWay);
    return it == rendModel.end() ? nullptr : it->second.get();
}

void AllModelRenderControl::LateUpdate() {
    if (!inert_) AllRender();
}

void AllModelRenderControl::AllRender() {
    if (rendRawImage.empty() || rendModel.empty() || !m_camera) return;
    // A widget destroyed without RemoveRener can never be shown again: forget it, so its
    // model does not stay out of the pool for good.
    for (auto it = rendRawImage.begin(); it != rendRawImage.end();) {
        if (it->second.image) {
            ++it;
            continue;
        }
        const std::string path = it->second.path;
        // The side tables are cleared while the iterator still gives the key. The release below
        // touches only rendModel, so it does not disturb this loop.
        rendRendTexture.erase(it->first);
        drawnPicture_.erase(it->first);
        it = rendRawImage.erase(it);
        ReleaseModelIfUnused(path);
    }
    for (auto& [key, widget] : rendRawImage) {
        engine::RawImage* image = widget.image.get();
        engine::GameObject* model = ModelFor(widget.path);
        auto texture = rendRendTexture.find(key);
        if (!image || !model || texture == rendRendTexture.end() || !texture->second) continue;
        // A picture of the model as it stands now needs no second drawing.
        const uint64_t picture = PictureOf(*model);
        engine::IRenderer* renderer = engine::CurrentServices().renderer;
        auto drawn = drawnPicture_.find(key);
        if (drawn != drawnPicture_.end() && drawn->second == picture && renderer &&
            renderer->KeepsPicture(*texture->second))
            continue;
        RenderOne(*image, *model, texture->second);
        // Kept per widget, so two widgets sharing one model each decide for themselves whether to
        // redraw.
        drawnPicture_[key] = picture;
    }
}

// Parts that are switched off are left out, so toggling one changes the digest. The layer is left
// out as well, since RenderOne changes it only for the length of a drawing.
uint64_t AllModelRenderControl::PictureOf(engine::GameObject& model) const {
    Digest d;
    d.Add(model.transform->localToWorldMatrix());
    for (auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!renderer->enabled()) continue;
        d.Add(renderer->transform->localToWorldMatrix());
        d.Add(renderer->shape);
        d.Add(renderer->color);
        d.Add(renderer->drawsOutline());
        d.Add(renderer->outlineWidth);
        d.Add(renderer->outlineColor);
    }
    // Live particles move every frame.
    for (auto* effect : model.GetComponentsInChildren<engine::ParticleSystem>(false))
        if (effect->enabled() && effect->particleCount() > 0) d.Add(engine::Time::frameCount());
    // A change to these camera or light values alters every model's digest, so all pictures are
    // drawn again.
    if (engine::Camera* camera = m_camera.get()) {
        d.Add(camera->transform->localToWorldMatrix());
        d.Add(camera->fieldOfView);
        d.Add(camera->backgroundColor);
    }
    if (engine::Light* light = m_light.get()) {
        d.Add(light->transform->localToWorldMatrix());
        d.Add(light->color);
        d.Add(light->intensity);
    }
    return d.value();
}

// All models stand at the same origin, so the layer alone decides which one the camera sees.
// layerDict holds the original layers during the call and is empty between calls.
void AllModelRenderControl::RenderOne(engine::RawImage& /*image*/, engine::GameObject& model,
                                      const std::shared_ptr<engine::RenderTexture>& texture) {
    auto moveToPreviewLayer = [&](engine::GameObject* holder) {
        // An object with both a mesh and an effect comes up twice. Recording it again would store
        // the preview layer as its original, and it would never move back.
        if (layerDict.contains(holder)) return;
        layerDict[holder] = holder->layer;
        holder->layer = kPreviewLayer;
    };
    for (auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true))
        moveToPreviewLayer(renderer->gameObject);
    for (auto* effect : model.GetComponentsInChildren<engine::ParticleSystem>(true))
        moveToPreviewLayer(effect->gameObject);
    engine::Camera* camera = m_camera.get();
    camera->targetTexture = texture;
    camera->Render();
    // Must happen before the next widget's drawing, or that picture would show this model too.
    for (auto& [holder, layer] : layerDict) holder->layer = layer;
    layerDict.clear();
}
