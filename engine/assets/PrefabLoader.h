// Templates as data. Each file assets/prefabs/<folder>/<name>.json listed in
// assets/prefabs/index.json ({"prefabs": ["little/enemy.json", ...]}) registers the template
// "<folder>/<name>" with the world. A file is one node:
//
//   {"name": "enemy", "tag": "enemy", "layer": "enemy", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "template": "EnemyModel/zombie1",          // optional: start from another template
//    "components": [{"type": "SphereCollider", "radius": 0.6}, ...],
//    "children": [{"name": "hpBar", "template": "little/bloodShow"}, ...]}
//
// The root's name defaults to the file's name (the pool key). A node with "template" is a
// fresh copy of that template with the node's own fields applied on top. Components are
// made after the whole tree exists, in document order, depth first, through the readers of
// ComponentRegistry, and references to components are bound after all of them exist, so a
// field may name any node of the prefab and any of its components. A node listing a
// "RectTransform" component is a UI node: its transform is that rectangle. Rotation is Euler
// angles in degrees; the layer is a name of Layers or a number.
//
// Loading checks every file whole: after registering all of them it builds each once under
// an inactive holder (no behaviour wakes) and reports every error, naming the file, the node,
// the component and the field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class AssetSource;

struct PrefabLoadReport {
    std::vector<std::string> templates;  // the paths registered, in index order
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

class PrefabLoader {
  public:
    // Reads the index and every prefab it lists, registers them and checks them. A file whose
    // template is registered already (by code or an earlier file) is an error and not loaded.
    static PrefabLoadReport LoadAll(World& world, const AssetSource& assets,
                                    const std::string& indexPath = "prefabs/index.json");
    // Registers one prefab from its text under templatePath; fileName names it in errors.
    // Returns false (with errors appended) when the text is not a well-formed prefab.
    static bool Register(World& world, const std::string& templatePath, std::string_view text,
                         const std::string& fileName, std::vector<std::string>& errors);
    // Builds each template once under an inactive holder and appends the errors it meets.
    static void Check(World& world, const std::vector<std::string>& templatePaths,
                      std::vector<std::string>& errors);
};

}  // namespace engine
