// Particle presets as JSON files. One file per effect:
//   {"names": ["muzzleFlash", "普通机关枪特效"], "loop": false, "duration": 0.09,
//    "emissionRate": 0, "bursts": [[0, 8]], "lifetime": [0.05, 0.09], "speed": [2, 6],
//    "size": [0.35, 0.1], "colorStart": "#FFF28C", "colorEnd": "#FF801A00",
//    "gravity": [0, 0, 0], "drag": 0, "shape": "cone", "coneAngle": 18, "radius": 0.1,
//    "maxParticles": 8, "playOnAwake": true, "additive": true, "texture": ""}
// Every field but "names" is optional and defaults as ParticleParams does.
#include <fmt/format.h>

#include <optional>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AuthoredJson.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

using ojson = AuthoredJson;

namespace {

// Turns JSON effect files into particle parameters and registers them under the names each file
// lists. LoadAll reads the index and hands the text of each listed file to LoadText, which parses
// it and has a PresetReader fill one parameter set. A value the reader rejects throws a Fault,
// which LoadText catches and turns into an error line, so a rejected file costs only its own
// effect. Registration comes after the whole file has been read, so such a file registers none of
// its names.
struct Fault {
    std::string message;
};

// Returns -1 for anything but a hex digit, which callers must test before combining digits. For
// 'c' the result is 'c' - 'a' + 10 = 12.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds only a reference to the JSON, so the value must outlive the reader. It must also be an
// object, which LoadText checks before making one, because Read walks it by key.
class PresetReader {
  public:
    explicit PresetReader(const ojson& j) : j_(j) {}

    // Names are appended while the file is still being checked, so after a throw the vector may be
    // partly filled. LoadText keeps it local and drops it in that case.
    ParticleParams Read(std::vector<std::string>& names) {
        // Rejecting unknown keys first means a misspelt optional field is reported instead of
        // quietly leaving its default in place.
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!Known(it.key())) throw Fault{"unknown field '" + it.key() + "'"};
        auto n = j_.find("names");
        if (n == j_.end() || !n->is_array() || n->empty())
            throw Fault{"'names' must list the preset's names"};
        for (const ojson& e : *n) {
            if (!e.is_string() || e.get<std::string>().empty())
                throw Fault{"'names' must be non-empty texts"};
            names.push_back(e.get<std::string>());
        }
        // Starts from the defaults. The helpers below leave their output untouched when the key is
        // absent, which is what makes a field optional.
        ParticleParams p;
        Number("duration", p.duration);
        Flag("loop", p.loop);
        Number("startDelay", p.startDelay);
        Number("emissionRate", p.emissionRate);
        Bursts(p.bursts);
        Range("lifetime", p.lifetimeMin, p.lifetimeMax);
        Range("speed", p.speedMin, p.speedMax);
        // Here the pair is start and end, not min and max, so it may fall, as in [0.35, 0.1], and
        // has no order check below.
        Range("size", p.sizeStart, p.sizeEnd);
        Colour("colorStart", p.colorStart);
        Colour("colorEnd", p.colorEnd);
        Vector("gravity", p.gravity);
        Number("drag", p.drag);
        Shape(p.shape);
        Number("coneAngle", p.coneAngle);
        Number("radius", p.radius);
        Whole("maxParticles", p.maxParticles, 0, ParticleParams::kMostParticles);
        Flag("playOnAwake", p.playOnAwake);
        Flag("additive", p.additive);
        if (auto t = j_.find("texture"); t != j_.end()) {
            if (!t->is_string()) throw Fault{"'texture' must be a sprite name"};
            p.texture = t->get<std::string>();
        }
        // With min at least 0 and max at least min, neither end can be negative. Speed is checked
        // for order only, so negative speeds are accepted.
        if (p.lifetimeMin > p.lifetimeMax || p.lifetimeMin < 0)
            throw Fault{"'lifetime' must be [min, max], 0 <= min <= max"};
        if (p.speedMin > p.speedMax) throw Fault{"'speed' must be [min, max] with min <= max"};
        return p;
    }

  private:
    // This list must match what Read looks up: a field added there but not here is refused before
    // it is ever read.
    static bool Known(const std::string& key) {
        static const char* const keys[] = {
            "names",     "duration", "loop",         "startDelay",  "emissionRate", "bursts", "lifetime",
            "speed",     "size",     "colorStart",   "colorEnd",    "gravity",      "drag",   "shape",
            "coneAngle", "radius",   "maxParticles", "playOnAwake", "additive",     "texture"};
        for (const char* k : keys)
            if (key == k) return true;
        return false;
    }
    // Null means the key is absent. An explicit JSON null counts as present, so it goes on to the
    // type check: "loop": null is a Fault, not the default.
    const ojson* Get(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    void Number(const char* key, float& out) const {
        if (const ojson* v = Get(key)) {
            std::optional<float> number = FiniteFloat(*v);
            if (!number) throw Fault{fmt::format("'{}' must be a number a float can hold", key)};
            out = *number;
        }
    }
    void Whole(const char* key, int& out, int lo, int hi) const {
        if (const ojson* v = Get(key)) {
            std::optional<long long> number = IntegerIn(*v, lo, hi);
            if (!number) throw Fault{fmt::format("'{}' must be a whole number from {} to {}", key, lo, hi)};
            out = static_cast<int>(*number);
        }
    }
    void Flag(const char* key, bool& out) const {
        if (const ojson* v = Get(key)) {
            if (!v->is_boolean()) throw Fault{fmt::format("'{}' must be true or false", key)};
            out = v->get<bool>();
        }
    }
    // An empty result means the key is absent, since a wrong length or a bad element throws. Range
    // and Vector rely on this to tell "keep the default" from real values, so count must not be
    // zero.
    std::vector<float> Numbers(const char* key, size_t count) const {
        const ojson* v = Get(key);
        std::vector<float> out;
        if (!v) return out;
        bool ok = v->is_array() && v->size() == count;
        // The size test comes first, so indexing stays inside the array, and ok ends the loop at
        // the first bad element.
        for (size_t i = 0; ok && i < count; ++i) {
            std::optional<float> number = FiniteFloat((*v)[i]);
            if (number) out.push_back(*number);
            ok = number.has_value();
        }
        if (!ok) throw Fault{fmt::format("'{}' must be an array of {} numbers", key, count)};
        return out;
    }
    void Range(const char* key, float& lo, float& hi) const {
        auto v = Numbers(key, 2);
        if (!v.empty()) lo = v[0], hi = v[1];
    }
    void Vector(const char* key, glm::vec3& out) const {
        auto v = Numbers(key, 3);
        if (!v.empty()) out = {v[0], v[1], v[2]};
    }
    void Colour(const char* key, glm::vec4& out) const {
        const ojson* v = Get(key);
        if (!v) return;
        // A value that is not text becomes an empty string, which fails the length test before
        // text[0] is looked at and so gets the same message.
        std::string text = v->is_string() ? v->get<std::string>() : "";
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            throw Fault{fmt::format("'{}' must be \"#RRGGBB\" or \"#RRGGBBAA\"", key)};
        // Alpha starts at 1, so a six-digit colour is opaque.
        glm::vec4 c{1.0f};
        // Seven characters give i = 0 to 2 and nine give 0 to 3, which just fits the four
        // components. In "#FFF28C" the green pair F2 is 15 * 16 + 2 = 242, or about 0.949.
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
            if (hi < 0 || lo < 0) throw Fault{fmt::format("'{}' has a non-hex digit", key)};
            c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = c;
    }
    void Bursts(std::vector<ParticleBurst>& out) const {
        const ojson* v = Get("bursts");
        if (!v) return;
        if (!v->is_array()) throw Fault{"'bursts' must be an array of [time, count]"};
        // The file's list replaces any default bursts rather than adding to them, so an empty
        // array means no bursts.
        out.clear();
        for (const ojson& b : *v) {
            // Both stay empty when the entry is not a pair, so a wrong shape and a wrong value end
            // in the same Fault.
            std::optional<float> time;
            std::optional<long long> count;
            if (b.is_array() && b.size() == 2) {
                time = FiniteFloat(b[0]);
                count = IntegerIn(b[1], 0, ParticleParams::kMostParticles);
            }
            if (!time || !count)
                throw Fault{fmt::format("'bursts' must be an array of [time, count], count from 0 to {}",
                                        ParticleParams::kMostParticles)};
            out.push_back({*time, static_cast<int>(*count)});
        }
    }
    void Shape(ParticleShape& out) const {
        const ojson* v = Get("shape");
        if (!v) return;
        std::string s = v->is_string() ? v->get<std::string>() : "";
        if (s == "cone")
            out = ParticleShape::Cone;
        else if (s == "sphere")
            out = ParticleShape::Sphere;
        else
            throw Fault{"'shape' must be \"cone\" or \"sphere\""};
    }

    const ojson& j_;
};

}  // namespace

bool ParticlePresets::LoadText(std::string_view text, const std::string& fileName,
                               std::vector<std::string>& errors) {
    JsonReadResult read = ReadAuthoredJson(text, fileName);
    if (!read.ok()) {
        errors.push_back(std::move(read.error));
        return false;
    }
    try {
        const ojson& j = *read.value;
        if (!j.is_object()) throw Fault{"an effect file must be one object"};
        std::vector<std::string> names;
        ParticleParams params = PresetReader(j).Read(names);
        // Each name gets the same parameters, so the names are aliases of one effect.
        for (std::string& name : names) Register(std::move(name), params);
        return true;
    } catch (const Fault& f) {
        errors.push_back(AuthoredError(fileName, "", "", f.message));
    }
    return false;
}

// Returns the problems found, so an empty list means that everything loaded. A bad index ends the
// load at once with one error, while a bad entry is noted and the rest still load.
std::vector<std::string> ParticlePresets::LoadAll(const AssetSource& assets, const std::string& indexPath) {
    std::vector<std::string> errors;
    auto indexText = assets.ReadText(indexPath);
    if (!indexText) return {indexPath + ": cannot be read"};
    JsonReadResult read = ReadAuthoredJson(*indexText, indexPath);
    if (!read.ok()) return {std::move(read.error)};
    const ojson& index = *read.value;
    if (!index.is_object() || !index.contains("effects") || !index["effects"].is_array())
        return {indexPath + ": must be {\"effects\": [\"name.json\", ...]}"};
    // Entries are relative to the index's folder: "fx/index.json" gives "fx/". Without a slash,
    // npos + 1 wraps to 0 and the folder is empty.
    std::string folder = indexPath.substr(0, indexPath.rfind('/') + 1);
    for (const ojson& entry : index["effects"]) {
        if (!entry.is_string()) {
            errors.push_back(indexPath + ": entry " + entry.dump() + " is not a file name");
            continue;
        }
        std::string file = folder + entry.get<std::string>();
        auto text = assets.ReadText(file);
        if (!text) {
            errors.push_back(file + ": cannot be read");
            continue;
        }
        // The result can be ignored because a failure has already added its reason to errors.
        LoadText(*text, file, errors);
    }
    return errors;
}

}  // namespace engine
