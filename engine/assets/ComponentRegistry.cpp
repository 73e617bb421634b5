/*
 * Keeps one process-wide table that maps a prefab's component type name to the function that adds
 * that component and fills it from the entry's fields. The table is filled with the engine's own
 * readers the first time it is touched, and later registrations go into the same map. Most fields
 * are read with the component's current value as the fallback, so a field left out of the prefab
 * leaves the default alone. The Animator and AudioSource readers call back into the resolvers
 * while they run, so content has to install those before a prefab using them is built.
 */
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Registry {
    // The transparent comparator lets Find search with a string_view without building a string.
    // Map nodes do not move when others are inserted, so a pointer handed out by Find survives
    // later registrations.
    std::map<std::string, ComponentReader, std::less<>> readers;
    ClipResolver clips;
    ControllerResolver controllers;
};

// Finishes both collider readers once each has set its own dimensions. "enabled" falls back to
// true, not to the collider's current state, so leaving it out switches the collider on.
void ReadCollider(Collider& c, const PrefabFields& f) {
    c.isTrigger = f.Bool("isTrigger", c.isTrigger);
    c.center = f.Vec3("center", c.center);
    c.SetEnabled(f.Bool("enabled", true));
}

// Matches the lower-case name exactly: "box" gives Box, while "Box" gives nullopt. The caller
// words the error and lists these names by hand there, so a new shape has to be added in both
// places.
std::optional<PrimitiveShape> ShapeNamed(const std::string& name) {
    static const std::map<std::string, PrimitiveShape, std::less<>> shapes = {
        {"box", PrimitiveShape::Box},       {"cylinder", PrimitiveShape::Cylinder},
        {"sphere", PrimitiveShape::Sphere}, {"capsule", PrimitiveShape::Capsule},
        {"cone", PrimitiveShape::Cone},     {"quad", PrimitiveShape::Quad}};
    auto it = shapes.find(name);
    if (it == shapes.end()) return std::nullopt;
    return it->second;
}

// A field naming one of a few values; anything else is an error listing them.
template <class E>
E Choice(const PrefabFields& f, std::string_view key, std::initializer_list<std::pair<const char*, E>> names,
         E fallback) {
    // A missing field has to leave here: further down it would read as an empty text, match no
    // name and be reported as an error.
    if (!f.Has(key)) {
        f.String(key);  // marks it read
        return fallback;
    }
    const std::string value = f.String(key);
    // Collects the names already passed over, so the list is complete exactly when none matched.
    // For imageType the error then reads "must be one of simple, sliced, filled".
    std::string known;
    for (const auto& [name, e] : names) {
        if (value == name) return e;
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    f.Fail(key, "must be one of " + known);
    return fallback;
}

// A UI node's rectangle: anchors, pivot and size first, then the position measured from them.
void ReadRectTransform(GameObject& go, const PrefabFields& f) {
    // Adds no component, unlike the other readers: the transform was made together with the
    // object. PrefabLoader looks ahead for "RectTransform" in the node's component list and
    // creates that kind of node, so a plain transform here comes from a template that made the
    // object.
    auto* rect = dynamic_cast<RectTransform*>(go.transform);
    // The fields are read before the null check below, so a node with the wrong transform gets one
    // error about its type and not an "unknown field" error for each field as well.
    const glm::vec2 anchorMin = f.Vec2("anchorMin", rect ? rect->anchorMin : glm::vec2(0.5f));
    const glm::vec2 anchorMax = f.Vec2("anchorMax", rect ? rect->anchorMax : glm::vec2(0.5f));
    const glm::vec2 pivot = f.Vec2("pivot", rect ? rect->pivot : glm::vec2(0.5f));
    const glm::vec2 size = f.Vec2("sizeDelta", rect ? rect->sizeDelta : glm::vec2(100.0f));
    // Tells a missing position from an explicit [0, 0], since both read as zero below. When it is
    // missing, the rectangle keeps the position it already had.
    const bool placed = f.Has("anchoredPosition");
    const glm::vec2 at = f.Vec2("anchoredPosition");
    if (!rect) {
        f.Fail("type", "the node's template made it a plain node, not a UI rectangle");
        return;
    }
    // The children exist already: they keep their places relative to their anchors.
    rect->KeepingChildrenAnchored([&] {
        // Taken before the anchors, pivot and size change and written back after them, because the
        // position is measured from them.
        const glm::vec2 kept = rect->anchoredPosition();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->pivot = pivot;
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(placed ? at : kept);
    });
}

// Reads the fields Image and Text share. The widget has been added by the time the node is
// checked; the error is recorded and the build goes on.
void ReadGraphic(Graphic& g, const PrefabFields& f) {
    g.color = f.Color("color", g.color);
    g.raycastTarget = f.Bool("raycastTarget", g.raycastTarget);
    if (!dynamic_cast<RectTransform*>(g.transform))
        f.Fail("type", "a UI widget needs a UI node: list a RectTransform on it");
}

void ReadImage(GameObject& go, const PrefabFields& f) {
    auto* image = go.AddComponent<Image>();
    image->sprite = f.Sprite("sprite", image->sprite);
    image->type =
        Choice(f, "imageType",
               {{"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}},
               image->type);
    image->fillMethod = Choice(f, "fillMethod",
                               {{"horizontal", FillMethod::Horizontal},
                                {"vertical", FillMethod::Vertical},
                                {"radial360", FillMethod::Radial360}},
                               image->fillMethod);
    image->SetFillAmount(f.Float("fillAmount", image->fillAmount));
    image->fillOrigin = f.Int("fillOrigin", image->fillOrigin);
    image->fillClockwise = f.Bool("fillClockwise", image->fillClockwise);
    image->preserveAspect = f.Bool("preserveAspect", image->preserveAspect);
    ReadGraphic(*image, f);
}

void ReadText(GameObject& go, const PrefabFields& f) {
    auto* text = go.AddComponent<Text>();
    text->text = f.String("text", text->text);
    text->fontSize = f.Int("fontSize", text->fontSize);
    // Int accepts any whole number that fits, so the lower bound is checked here. Fail only
    // records the error; it does not end the reader.
    if (text->fontSize <= 0) f.Fail("fontSize", "must be above 0");
    text->alignment = Choice(f, "alignment",
                             {{"upperLeft", TextAnchor::UpperLeft},
                              {"upperCenter", TextAnchor::UpperCenter},
                              {"upperRight", TextAnchor::UpperRight},
                              {"middleLeft", TextAnchor::MiddleLeft},
                              {"middleCenter", TextAnchor::MiddleCenter},
                              {"middleRight", TextAnchor::MiddleRight},
                              {"lowerLeft", TextAnchor::LowerLeft},
                              {"lowerCenter", TextAnchor::LowerCenter},
                              {"lowerRight", TextAnchor::LowerRight}},
                             text->alignment);
    text->bestFit = f.Bool("bestFit", text->bestFit);
    text->resizeTextMinSize = f.Int("resizeTextMinSize", text->resizeTextMinSize);
    text->resizeTextMaxSize = f.Int("resizeTextMaxSize", text->resizeTextMaxSize);
    text->lineSpacing = f.Float("lineSpacing", text->lineSpacing);
    text->supportRichText = f.Bool("supportRichText", text->supportRichText);
    ReadGraphic(*text, f);
}

// Works on the registry passed in because it runs while Instance() is still initialising its
// static. Calling Register or Instance() from here would re-enter that initialisation, which is
// undefined.
void AddBuiltins(Registry& r) {
    r.readers["RectTransform"] = ReadRectTransform;
    r.readers["Image"] = ReadImage;
    r.readers["Text"] = ReadText;
    r.readers["SphereCollider"] = [](GameObject& go, const PrefabFields& f) {
        auto* c = go.AddComponent<SphereCollider>();
        c->radius = f.Float("radius", c->radius);
        ReadCollider(*c, f);
    };
    r.readers["BoxCollider"] = [](GameObject& go, const PrefabFields& f) {
        auto* c = go.AddComponent<BoxCollider>();
        c->size = f.Vec3("size", c->size);
        ReadCollider(*c, f);
    };
    r.readers["Rigidbody"] = [](GameObject& go, const PrefabFields& f) {
        auto* b = go.AddComponent<Rigidbody>();
        b->mass = f.Float("mass", b->mass);
        b->drag = f.Float("drag", b->drag);
        b->angularDrag = f.Float("angularDrag", b->angularDrag);
        b->isKinematic = f.Bool("isKinematic", b->isKinematic);
        b->useGravity = f.Bool("useGravity", b->useGravity);
        b->velocity = f.Vec3("velocity", b->velocity);
    };
    r.readers["ParticleSystem"] = [](GameObject& go, const PrefabFields& f) {
        auto* p = go.AddComponent<ParticleSystem>();
        // An empty name means no preset was asked for. The preset is applied before the other
        // fields are read, so a value written in the prefab wins over the preset's, and the
        // fallbacks below are read after the preset has run.
        std::string preset = f.Effect("preset");
        if (!preset.empty()) p->ApplyPreset(preset);
        p->params.playOnAwake = f.Bool("playOnAwake", p->params.playOnAwake);
        // Loop and duration are held both on the component and in its params. One read sets both,
        // which keeps the two copies equal.
        p->params.loop = p->loop = f.Bool("loop", p->loop);
        p->params.duration = p->duration = f.Float("duration", p->duration);
        p->params.startDelay = f.Float("startDelay", p->params.startDelay);
    };
    r.readers["Animator"] = [](GameObject& go, const PrefabFields& f) {
        auto* a = go.AddComponent<Animator>();
        std::string name = f.String("controller");
        if (!name.empty()) {
            // Null comes back both for an unknown name and when no resolver is installed, and
            // either one is reported. Leaving "controller" out, or empty, is allowed and skips the
            // lookup.
            a->controller = ComponentRegistry::ResolveController(name);
            if (!a->controller) f.Fail("controller", "no animator controller is named '" + name + "'");
        }
        a->speed = f.Float("speed", a->speed);
        a->keepStateOnDisable = f.Bool("keepStateOnDisable", a->keepStateOnDisable);
    };
    r.readers["AudioSource"] = [](GameObject& go, const PrefabFields& f) {
        auto* s = go.AddComponent<AudioSource>();
        std::string name = f.String("clip");
        if (!name.empty()) {
            // Follows the same rule as the Animator's controller: an empty name means no clip,
            // while a name that resolves to null is an error.
            s->clip = ComponentRegistry::ResolveClip(name);
            if (!s->clip) f.Fail("clip", "no sound is named '" + name + "'");
        }
        s->volume = f.Float("volume", s->volume);
        s->loop = f.Bool("loop", s->loop);
        s->playOnAwake = f.Bool("playOnAwake", s->playOnAwake);
        s->mute = f.Bool("mute", s->mute);
    };
    r.readers["MeshRenderer"] = [](GameObject& go, const PrefabFields& f) {
        auto* m = go.AddComponent<MeshRenderer>();
        // The fallback is the literal "box" and not the renderer's current shape, so an entry
        // without "shape" is always set to Box. A value that is not a text gives one error and
        // also ends up as a box.
        std::string shape = f.String("shape", "box");
        if (auto known = ShapeNamed(shape))
            m->shape = *known;
        else
            f.Fail("shape", "must be box, cylinder, sphere, capsule, cone or quad");
        m->color = f.Color("color", m->color);
        m->shader = f.String("shader", m->shader);
        m->outline = f.Bool("outline", m->outline);
        m->outlineWidth = f.Float("outlineWidth", m->outlineWidth);
        m->outlineColor = f.Color("outlineColor", m->outlineColor);
        m->castShadows = f.Bool("castShadows", m->castShadows);
    };
}

// Building the registry on first use means code that registers during static initialisation finds
// it ready. The built-in readers are in place before any Register call reaches the map, so a
// game's reader of the same name replaces the built-in one and not the other way round.
Registry& Instance() {
    static Registry registry = [] {
        Registry r;
        AddBuiltins(r);
        return r;
    }();
    return registry;
}

}  // namespace

void ComponentRegistry::Register(std::string type, ComponentReader reader) {
    Instance().readers[std::move(type)] = std::move(reader);
}

// The pointer refers to the function stored in the map. Nothing here erases entries, so it stays
// valid; registering the same type again changes the function behind it.
const ComponentReader* ComponentRegistry::Find(std::string_view type) {
    auto& readers = Instance().readers;
    auto it = readers.find(type);
    return it == readers.end() ? nullptr : &it->second;
}

// Replaces the resolver set before. Content that is already built is not resolved again, and an
// empty function makes each later lookup give null.
void ComponentRegistry::SetClipResolver(ClipResolver resolver) {
    Instance().clips = std::move(resolver);
}
void ComponentRegistry::SetControllerResolver(ControllerResolver resolver) {
    Instance().controllers = std::move(resolver);
}

// Without a resolver this gives null, the same answer as for an unknown name, so the reader
// reports a load error instead of calling an empty std::function, which would throw.
std::shared_ptr<AudioClip> ComponentRegistry::ResolveClip(const std::string& name) {
    return Instance().clips ? Instance().clips(name) : nullptr;
}

std::shared_ptr<const AnimatorController> ComponentRegistry::ResolveController(const std::string& name) {
    return Instance().controllers ? Instance().controllers(name) : nullptr;
}

}  // namespace engine
