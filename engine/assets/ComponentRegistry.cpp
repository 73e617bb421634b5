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

namespace engine {

namespace {

struct Registry {
    std::map<std::string, ComponentReader, std::less<>> readers;
    ClipResolver clips;
    ControllerResolver controllers;
};

void ReadCollider(Collider& c, const PrefabFields& f) {
    c.isTrigger = f.Bool("isTrigger", c.isTrigger);
    c.center = f.Vec3("center", c.center);
    c.SetEnabled(f.Bool("enabled", true));
}

std::optional<PrimitiveShape> ShapeNamed(const std::string& name) {
    static const std::map<std::string, PrimitiveShape, std::less<>> shapes = {
        {"box", PrimitiveShape::Box},       {"cylinder", PrimitiveShape::Cylinder},
        {"sphere", PrimitiveShape::Sphere}, {"capsule", PrimitiveShape::Capsule},
        {"cone", PrimitiveShape::Cone},     {"quad", PrimitiveShape::Quad}};
    auto it = shapes.find(name);
    if (it == shapes.end()) return std::nullopt;
    return it->second;
}

void AddBuiltins(Registry& r) {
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
        std::string preset = f.Effect("preset");
        if (!preset.empty()) p->ApplyPreset(preset);
        p->params.playOnAwake = f.Bool("playOnAwake", p->params.playOnAwake);
        p->params.loop = p->loop = f.Bool("loop", p->loop);
        p->params.duration = p->duration = f.Float("duration", p->duration);
        p->params.startDelay = f.Float("startDelay", p->params.startDelay);
    };
    r.readers["Animator"] = [](GameObject& go, const PrefabFields& f) {
        auto* a = go.AddComponent<Animator>();
        std::string name = f.String("controller");
        if (!name.empty()) {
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

const ComponentReader* ComponentRegistry::Find(std::string_view type) {
    auto& readers = Instance().readers;
    auto it = readers.find(type);
    return it == readers.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Types() {
    std::vector<std::string> out;
    for (auto& [name, reader] : Instance().readers) out.push_back(name);
    return out;
}

void ComponentRegistry::SetClipResolver(ClipResolver resolver) {
    Instance().clips = std::move(resolver);
}
void ComponentRegistry::SetControllerResolver(ControllerResolver resolver) {
    Instance().controllers = std::move(resolver);
}

std::shared_ptr<AudioClip> ComponentRegistry::ResolveClip(const std::string& name) {
    return Instance().clips ? Instance().clips(name) : nullptr;
}

std::shared_ptr<const AnimatorController> ComponentRegistry::ResolveController(const std::string& name) {
    return Instance().controllers ? Instance().controllers(name) : nullptr;
}

}  // namespace engine
