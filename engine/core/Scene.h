// Scenes: registered by name with a build index and a builder that authors their objects.
// Switching happens between frames; an asynchronous load can be held before activation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;
class World;

class Scene {
  public:
    std::string name;
    int buildIndex = -1;
    const std::vector<Transform*>& roots() const { return roots_; }
    bool persistent() const { return persistent_; }

  private:
    friend class World;
    friend class Transform;
    std::vector<Transform*> roots_;
    bool persistent_ = false;
};

// Progress of a scene load. progress climbs to 0.9 while loading and stays there while
// activation is held; once activated it is 1 and isDone is true.
class AsyncOperation {
  public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;

  private:
    friend class World;
    std::string sceneName;
    int framesLoading = 0;
};

using SceneBuilder = std::function<void(World&)>;

// Static view of the scene manager of the world being ticked.
struct SceneManager {
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
};

}  // namespace engine
