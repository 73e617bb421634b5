// Renders a battle-like scene through the real desktop renderer and reports frames per
// second and frame-time percentiles: a round arena with scenery, the gunner, 200 zombies
// closing in, 300 bullets flying out, blasts of particles, a model preview in a texture
// widget and a battle HUD with Chinese and English text.
//
//   ringfire_render_bench [--frames N] [--window WxH] [--enemies N] [--bullets N]
//                         [--screenshot FILE] [--capped]
//
// Frame time is measured from the start of one frame to the start of the next (tick, draw and
// swap); the 60 fps cap is off unless --capped, so the figures show the renderer's headroom.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/GlRenderer.h"

using namespace engine;

namespace {

// Defaults for a run without arguments. Parse overwrites only the fields whose flags it sees, and
// an empty screenshot path means that no image is saved.
struct Options {
    int frames = 600;
    int width = 540, height = 960;
    int enemies = 200, bullets = 300;
    std::string screenshot;
    bool capped = false;
};

// Builds one primitive object for all the models and scenery. The position and scale are local to
// the parent, and with a null parent they place the part in the world. The layer is set on this
// object alone, so a model that belongs to another layer has to pass it for every part.
GameObject* Part(World& w, Transform* parent, PrimitiveShape shape, glm::vec3 pos, glm::vec3 scale,
                 glm::vec4 color, bool outline = true, int layer = 0) {
    GameObject* g = w.CreateGameObject("part", parent);
    g->layer = layer;
    g->transform->SetLocalPosition(pos);
    g->transform->SetLocalScale(scale);
    auto* m = g->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->color = color;
    m->shader = outline ? "Toon/Basic Outline" : "Toon/Basic";
    m->outlineWidth = 0.04f;
    return g;
}

// Each part gets the layer as well as the root, because a camera's culling mask picks objects by
// layer: a part left on layer 0 would be missing from the preview and drawn by the main camera
// instead.
GameObject* Soldier(World& w, Transform* parent, glm::vec3 pos, glm::vec4 body, int layer = 0) {
    GameObject* root = w.CreateGameObject("soldier", parent);
    root->layer = layer;
    root->transform->SetLocalPosition(pos);
    Part(w, root->transform, PrimitiveShape::Capsule, {0, 0.9f, 0}, {0.8f, 0.5f, 0.6f}, body, true, layer);
    Part(w, root->transform, PrimitiveShape::Sphere, {0, 1.75f, 0}, glm::vec3(0.6f), {1.0f, 0.82f, 0.65f, 1},
         true, layer);
    // The hat is a darker shade of the body. Scaling the colour by 0.8 would also lower its alpha,
    // so 0.2 is added back: a body of {0.25, 0.45, 0.85, 1} gives {0.2, 0.36, 0.68, 1}, still
    // opaque.
    Part(w, root->transform, PrimitiveShape::Cylinder, {0, 2.05f, 0}, {0.66f, 0.12f, 0.66f},
         body * 0.8f + glm::vec4(0, 0, 0, 0.2f), true, layer);
    Part(w, root->transform, PrimitiveShape::Box, {0.3f, 1.0f, 0.5f}, {0.18f, 0.18f, 0.9f},
         {0.25f, 0.25f, 0.28f, 1}, true, layer);
    // A flat, see-through shadow. The quad is turned 90 degrees about X to lie on the ground, and
    // raised by 0.02 so that it doesn't fight with the surface under it for depth.
    Part(w, root->transform, PrimitiveShape::Quad, {0, 0.02f, 0}, {1.1f, 1.1f, 1}, {0, 0, 0, 0.3f}, false,
         layer)
        ->transform->SetLocalEulerAngles({90, 0, 0});
    return root;
}

// The skin number may be any non-negative value, as the remainder by 3 picks the colours; Build
// passes the enemy's index, so neighbours in the list differ. All the parts hang from the root, so
// moving the root moves the whole zombie.
GameObject* Zombie(World& w, glm::vec3 pos, int skin) {
    const glm::vec4 skins[] = {{0.55f, 0.78f, 0.35f, 1}, {0.45f, 0.65f, 0.55f, 1}, {0.7f, 0.75f, 0.4f, 1}};
    const glm::vec4 shirts[] = {{0.55f, 0.3f, 0.55f, 1}, {0.3f, 0.4f, 0.7f, 1}, {0.65f, 0.35f, 0.25f, 1}};
    GameObject* root = w.CreateGameObject("enemy");
    root->transform->SetPosition(pos);
    Part(w, root->transform, PrimitiveShape::Box, {0, 0.85f, 0}, {0.7f, 0.8f, 0.45f}, shirts[skin % 3]);
    Part(w, root->transform, PrimitiveShape::Sphere, {0, 1.55f, 0.05f}, glm::vec3(0.6f), skins[skin % 3]);
    Part(w, root->transform, PrimitiveShape::Box, {0.45f, 1.05f, 0.3f}, {0.18f, 0.18f, 0.7f},
         skins[skin % 3]);
    Part(w, root->transform, PrimitiveShape::Box, {-0.45f, 1.05f, 0.3f}, {0.18f, 0.18f, 0.7f},
         skins[skin % 3]);
    return root;
}

// Procedural sprites: a gold coin and a rounded panel that slices.
void MakeSprites() {
    // Draws a two-colour disc as RGBA bytes, four per pixel, row by row. The colours must lie
    // between 0 and 1, as they are scaled by 255 and cast without clamping.
    auto disc = [](int size, glm::vec4 inner, glm::vec4 rim) {
        std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
        const float r = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance from the centre to the middle of the pixel, as a share of the radius,
                // so 1 is the edge. Multiplying 1 - d by r turns it back into pixels, which makes
                // alpha fade over the last pixel. For size 96 the outermost pixel of the middle
                // row is 47.5 from the centre and gets an alpha of about 0.5. The rim colour
                // starts at 0.78 * 48, about 37 pixels out.
                const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
                const float a = std::clamp((1.0f - d) * r, 0.0f, 1.0f);
                const glm::vec4 c = d > 0.78f ? rim : inner;
                uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
                p[0] = static_cast<uint8_t>(c.r * 255);
                p[1] = static_cast<uint8_t>(c.g * 255);
                p[2] = static_cast<uint8_t>(c.b * 255);
                p[3] = static_cast<uint8_t>(a * 255);
            }
        return px;
    };
    engine::SpriteAtlas::Register("coin", disc(96, {1, 0.85f, 0.2f, 1}, {0.85f, 0.55f, 0.1f, 1}), 96, 96);
    const int s = 64, radius = 20;
    std::vector<uint8_t> panel(static_cast<size_t>(s) * s * 4);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // Clamping to the inner square from 20 to 44 finds its nearest point, so one distance
            // serves the middle (0), the straight sides and the rounded corners. At x = 0, y = 32
            // the distance is 19.5, giving alpha 0.5; at the corner pixel it is about 27.6, giving
            // alpha 0. Distances above 15 form the dark border, five pixels wide.
            const float cx = std::clamp(x + 0.5f, float(radius), float(s - radius));
            const float cy = std::clamp(y + 0.5f, float(radius), float(s - radius));
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float a = std::clamp(radius - d, 0.0f, 1.0f);
            const bool edge = d > radius - 5;
            uint8_t* p = &panel[(static_cast<size_t>(y) * s + x) * 4];
            p[0] = edge ? 60 : 255;
            p[1] = edge ? 40 : 245;
            p[2] = edge ? 30 : 225;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    // The slice border of 24 is wider than the corner radius of 20, so the curves stay within the
    // corner slices and only the plain 16 pixels between them stretch.
    engine::SpriteAtlas::Register("panel", std::move(panel), s, s, glm::vec4(24));
}

// The object must be created with RectTransform as its transform type, since the cast below is
// unchecked. The position is an offset from the anchor, which is given as a fraction of the
// parent: {0.5, 1} is the middle of its top edge.
RectTransform* UiObject(World& w, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size) {
    GameObject* g = w.CreateGameObject<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(g->transform);
    rt->SetAnchors(anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Returns the text component so that the caller can still set what has no parameter here, such as
// the colour.
Text* Label(World& w, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const std::string& s, int fontSize, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = UiObject(w, "label", parent, anchor, pos, size)->gameObject->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->alignment = align;
    return t;
}

// Plain pointers to objects that the world owns, so they must not be used once the world is gone.
// The last three stay null until Build fills them, and Animate uses them without a check.
struct BattleScene {
    std::vector<Transform*> enemies, bullets;
    std::vector<ParticleSystem*> blasts;
    Image* progress = nullptr;
    Image* radial = nullptr;
    Transform* previewModel = nullptr;
};

// Sets up everything once, before the first tick. Bodies that move are recorded in the returned
// scene; scenery, cameras and most of the HUD are left to the world.
BattleScene Build(World& w, const Options& o) {
    BattleScene s;
    MakeSprites();
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.45f, 0.75f, 0.95f, 1};
    camera->cullingMask = ~(1u << 8);  // the preview model lives on layer 8
    cam->transform->SetPosition({0, 20, -17});
    cam->transform->LookAt({0, 0, -1});
    GameObject* sun = w.CreateGameObject("Directional Light");
    sun->AddComponent<Light>();
    sun->transform->SetEulerAngles({50, 30, 0});

    Part(w, nullptr, PrimitiveShape::Cylinder, {0, -0.1f, 0}, {26, 0.1f, 26}, {0.55f, 0.8f, 0.35f, 1});
    // The inner disc has the same thickness as the grass but sits 0.05 higher, which keeps the two
    // top faces from coinciding.
    Part(w, nullptr, PrimitiveShape::Cylinder, {0, -0.05f, 0}, {8, 0.1f, 8}, {0.85f, 0.75f, 0.5f, 1}, false);
    for (int i = 0; i < 24; ++i) {  // trees and rocks around the ring
        // 24 places, 15 degrees apart. Every third one is a rock and the others are trees of a
        // trunk and a cone, so there are 8 rocks and 16 trees.
        const float a = glm::two_pi<float>() * i / 24.0f;
        const glm::vec3 at{std::cos(a) * 13.5f, 0, std::sin(a) * 13.5f};
        if (i % 3 == 0) {
            Part(w, nullptr, PrimitiveShape::Box, at + glm::vec3(0, 0.4f, 0), {1.2f, 0.8f, 1.0f},
                 {0.6f, 0.6f, 0.65f, 1});
        } else {
            Part(w, nullptr, PrimitiveShape::Cylinder, at + glm::vec3(0, 0.6f, 0), {0.35f, 0.6f, 0.35f},
                 {0.5f, 0.32f, 0.2f, 1});
            Part(w, nullptr, PrimitiveShape::Cone, at + glm::vec3(0, 2.0f, 0), {1.8f, 1.1f, 1.8f},
                 {0.2f, 0.6f, 0.3f, 1});
        }
    }
    Soldier(w, nullptr, {0, 0, 0}, {0.25f, 0.45f, 0.85f, 1});
    for (int i = 0; i < o.enemies; ++i) {
        // Each enemy is turned about 12.6 degrees from the one before, while its distance runs
        // through 29 steps from 5 to 12.56. The two cycles differ in length, so the crowd spreads
        // out instead of forming spokes. Animate repeats the distance formula; change both
        // together or the enemies jump on the first frame.
        const float a = glm::two_pi<float>() * i / 37.0f + i * 0.05f;
        const float r = 5.0f + static_cast<float>(i % 29) * 0.27f;
        GameObject* z = Zombie(w, {std::cos(a) * r, 0, std::sin(a) * r}, i);
        z->transform->LookAt({0, 0, 0});
        s.enemies.push_back(z->transform);
    }
    for (int i = 0; i < o.bullets; ++i) {
        // All bullets start at the same point; Animate spreads them out before the first tick.
        GameObject* b = Part(w, nullptr, PrimitiveShape::Capsule, {0, 1, 0}, {0.15f, 0.25f, 0.15f},
                             {1, 0.9f, 0.3f, 1}, false);
        s.bullets.push_back(b->transform);
    }
    ParticleParams blast;
    blast.loop = true;
    blast.duration = 0.8f;
    // No steady emission: each loop of 0.8 seconds starts with one burst of 30. The longest
    // lifetime equals the loop, so a burst has died out by the time the next one comes, and the
    // limit of 60 leaves room for an overlap.
    blast.emissionRate = 0;
    blast.bursts = {{0, 30}};
    blast.lifetimeMin = 0.4f;
    blast.lifetimeMax = 0.8f;
    blast.speedMin = 2;
    blast.speedMax = 6;
    blast.sizeStart = 0.7f;
    blast.sizeEnd = 0.1f;
    blast.colorStart = {1, 0.7f, 0.2f, 1};
    blast.colorEnd = {0.8f, 0.2f, 0.1f, 0};
    blast.shape = ParticleShape::Sphere;
    blast.maxParticles = 60;
    blast.additive = true;
    for (int i = 0; i < 8; ++i) {
        GameObject* g = w.CreateGameObject("blast");
        const float a = glm::two_pi<float>() * i / 8.0f;
        g->transform->SetPosition({std::cos(a) * 6, 1, std::sin(a) * 6});
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->SetParams(blast);
        ps->Play();
        s.blasts.push_back(ps);
    }

    // A model preview: a second camera draws a soldier on layer 8 into a texture.
    auto preview = RenderTexture::Create(256, 256);
    GameObject* pcam = w.CreateGameObject("previewCamera");
    auto* pc = pcam->AddComponent<Camera>();
    // The same texture is given to the RawImage further down, which is how this camera's picture
    // reaches the HUD.
    pc->targetTexture = preview;
    // The exact opposite of the main camera's mask: this camera sees layer 8 and nothing else. The
    // model also stands at x = 100, well away from the arena.
    pc->cullingMask = 1u << 8;
    pc->backgroundColor = {0.95f, 0.9f, 0.75f, 1};
    pc->depth = -1;
    pcam->transform->SetPosition({100, 1.6f, -4.5f});
    pcam->transform->LookAt({100, 1.1f, 0});
    s.previewModel = Soldier(w, nullptr, {100, 0, 0}, {0.85f, 0.3f, 0.25f, 1}, 8)->transform;

    GameObject* canvasObject = w.CreateGameObject<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform;
    auto* bar = UiObject(w, "topBar", root, {0.5f, 1}, {0, -70}, {1040, 120});
    auto* barImage = bar->gameObject->AddComponent<Image>();
    barImage->sprite = "panel";
    barImage->type = ImageType::Sliced;
    auto* coin = UiObject(w, "coin", bar, {0, 0.5f}, {70, 0}, {80, 80})->gameObject->AddComponent<Image>();
    coin->sprite = "coin";
    // The colour tags affect the number alone, and the rest takes the label's own colour. The
    // numbers in the labels are literals that Animate doesn't touch, so the text is the same in
    // each frame.
    Label(w, bar, {0, 0.5f}, {330, 0}, {360, 80}, "金币 <color=#E07B00>12,345</color>", 44,
          TextAnchor::MiddleLeft)
        ->color = {0.25f, 0.15f, 0.1f, 1};
    Label(w, bar, {1, 0.5f}, {-200, 0}, {360, 80}, "第 3 关 Stage 3", 40, TextAnchor::MiddleRight)->color = {
        0.25f, 0.15f, 0.1f, 1};
    auto* back =
        UiObject(w, "progressBack", root, {0.5f, 1}, {0, -170}, {700, 36})->gameObject->AddComponent<Image>();
    back->color = {0.15f, 0.1f, 0.1f, 0.8f};
    // Centred in its 700 by 36 backing, the 690 by 26 bar leaves a margin of 5 units on each side.
    s.progress = UiObject(w, "progress", back->transform, {0.5f, 0.5f}, {0, 0}, {690, 26})
                     ->gameObject->AddComponent<Image>();
    s.progress->color = {0.95f, 0.3f, 0.25f, 1};
    s.progress->type = ImageType::Filled;
    s.radial = UiObject(w, "skill", root, {1, 0}, {-120, 120}, {160, 160})->gameObject->AddComponent<Image>();
    s.radial->sprite = "coin";
    s.radial->type = ImageType::Filled;
    s.radial->fillMethod = FillMethod::Radial360;
    auto* raw =
        UiObject(w, "preview", root, {0, 0}, {150, 150}, {220, 220})->gameObject->AddComponent<RawImage>();
    raw->texture = preview;
    Label(w, root, {0.5f, 0}, {0, 330}, {900, 200},
          "僵尸来袭！坚守阵地 Hold the ring against the horde, <color=#FF4040>200</color> zombies left", 40)
        ->color = {1, 1, 1, 1};
    return s;
}

// Poses depend on the frame number, not on the clock, so a given frame shows the same poses on a
// fast and a slow machine.
void Animate(BattleScene& s, int frame) {
    const float t = frame / 60.0f;
    for (size_t i = 0; i < s.enemies.size(); ++i) {
        Transform* e = s.enemies[i];
        glm::vec3 p = e->position();
        // Enemies close in by 0.3 units a second and jump back after 3 units, which is every 10
        // seconds or 600 frames. Enemy 10 starts at 7.7 and is at 6.2 in frame 300. The radius
        // stays at 2 or more, so the angle can be read back from the position next time, and the
        // facing set in Build stays right.
        const float r = std::max(2.0f, 5.0f + static_cast<float>(i % 29) * 0.27f - std::fmod(t * 0.3f, 3.0f));
        const float a = std::atan2(p.z, p.x);
        // The index shifts the phase of the hop, so the crowd doesn't bob in step.
        e->SetPosition({std::cos(a) * r, std::abs(std::sin(t * 8 + i)) * 0.15f, std::sin(a) * r});
    }
    for (size_t i = 0; i < s.bullets.size(); ++i) {
        // The golden angle in radians, about 137.5 degrees, spreads any number of bullets evenly
        // around the circle. Each flies 12 units in one second and starts again; the 0.37 offset
        // staggers them. In frame 30, bullet 40 is at (6 + 14.8) mod 12 = 8.8.
        const float a = static_cast<float>(i) * 2.39996f;
        const float d = std::fmod(t * 12.0f + i * 0.37f, 12.0f);
        s.bullets[i]->SetPosition({std::cos(a) * d, 1.0f, std::sin(a) * d});
        // The right-hand rotation applies first: it tips the capsule's long axis from Y to Z, and
        // the look rotation then points Z outwards. Swapping the factors would break the aim.
        s.bullets[i]->SetRotation(glm::quatLookAtLH(glm::vec3(std::cos(a), 0, std::sin(a)), {0, 1, 0}) *
                                  glm::quat(glm::radians(glm::vec3(90, 0, 0))));
    }
    s.progress->fillAmount = std::fmod(t * 0.1f, 1.0f);
    s.radial->fillAmount = std::fmod(t * 0.25f, 1.0f);
    s.previewModel->SetEulerAngles({0, t * 60, 0});
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves the loop past it. When there is none it gives an
        // empty string, which atoi reads as 0.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--frames")
            o.frames = std::atoi(next());
        else if (a == "--enemies")
            o.enemies = std::atoi(next());
        else if (a == "--bullets")
            o.bullets = std::atoi(next());
        else if (a == "--screenshot")
            o.screenshot = next();
        else if (a == "--capped")
            o.capped = true;
        else if (a == "--window") {
            // Both numbers are needed: "1280x720" passes, while "1280" alone fills one field and
            // is refused.
            if (std::sscanf(next(), "%dx%d", &o.width, &o.height) != 2) return false;
        } else
            return false;
    }
    // Zero or negative counts are refused, as main reserves room for this many samples and needs
    // at least one.
    return o.frames > 0;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: ringfire_render_bench [--frames N] [--window WxH] [--enemies N] [--bullets N] "
                     "[--screenshot FILE] [--capped]\n");
        return 2;
    }
    desktop::DesktopConfig config;
    config.width = o.width;
    config.height = o.height;
    config.title = "Ringfire render bench";
    // Both limits go together: with vsync left on, the swap could still wait for the display even
    // with no frame cap.
    config.vsync = o.capped;
    config.maxFramesPerSecond = o.capped ? 60 : 0;
    std::string error;
    auto platform = desktop::DesktopPlatform::Create(config, &error);
    if (!platform) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 1;
    }
    Services services;
    services.renderer = platform->renderer();
    // Declared after the platform, so it is destroyed first, while the renderer it uses still
    // exists.
    World world(services);
    BattleScene scene = Build(world, o);
    std::vector<double> frameMs;
    // Reserved up front so that storing a sample doesn't reallocate inside the timed loop.
    frameMs.reserve(static_cast<size_t>(o.frames));
    auto last = std::chrono::steady_clock::now();
    // Unmeasured frames at the start: 30 for the default 600, 10 for 100, and none below 10. They
    // are added to the loop's count, so the requested number is still measured.
    const int warmup = std::min(30, o.frames / 10);
    for (int f = 0; f < o.frames + warmup; ++f) {
        // Closing the window ends the run early; the samples taken so far are still reported.
        if (!platform->PumpEvents(world)) break;
        Animate(scene, f);
        world.Tick(1.0 / 60.0);
        // Saved on the last frame, after the tick and before Present, because the back buffer's
        // content is undefined after a swap.
        if (f == o.frames + warmup - 1 && !o.screenshot.empty() &&
            !platform->renderer()->SaveScreenshot(o.screenshot))
            return 1;
        platform->Present();
        const auto now = std::chrono::steady_clock::now();
        if (f >= warmup) frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        // Updated in warm-up frames too, so the first sample spans one frame and not the whole
        // warm-up.
        last = now;
    }
    // Reached with no samples when the window closes during warm-up; the percentiles and the
    // average need at least one.
    if (frameMs.empty()) return 1;
    double total = 0;
    for (double ms : frameMs) total += ms;
    // The cast relies on the desktop platform using the OpenGL renderer. The mesh and draw-call
    // counts describe the last frame, not an average.
    const auto& stats = static_cast<desktop::GlRenderer*>(platform->renderer())->lastFrameStats();
    std::printf("window %dx%d, %d enemies, %d bullets, %zu meshes, %d draw calls, %s on %s\n", o.width,
                o.height, o.enemies, o.bullets, stats.meshes, stats.drawCalls,
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The rate is the frame count over the total time, so slow frames weigh in by their length:
    // 600 frames in 3000 ms give 200 fps.
    std::printf("frames %zu  fps %.1f  frame ms: p50 %.2f  p95 %.2f  p99 %.2f  max %.2f\n", frameMs.size(),
                1000.0 * static_cast<double>(frameMs.size()) / total, Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.95), Percentile(frameMs, 0.99), Percentile(frameMs, 1.0));
    return 0;
}
