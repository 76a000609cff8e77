#pragma once
// Scenes and templates.
//  - A scene is a set of root objects with a name and a build index. The world's scene manager
//    holds a build list (index -> name, path, builder) and loads scenes additively or alone,
//    asynchronously: the builder runs on a later frame, then scene-loaded handlers are raised.
//    Loaded scenes are counted and indexed in load order (World::SceneCount, GetSceneAt).
//  - A template is data plus a builder: instantiating it builds a fresh hierarchy.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace hideout {

class World;
class GameObject;

struct Scene {
    int handle = 0;  // 0 = none
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    bool IsValid() const { return handle != 0; }
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    int sceneHandle = 0;
    std::function<void()> completed;  // called once, when isDone becomes true
};

using SceneBuilder = std::function<void(World&, const Scene&)>;

struct Template {
    std::string name;
    nlohmann::json data;
    // Builds the hierarchy and returns its root (or nullptr when the data is unusable).
    std::function<GameObject*(World&, const nlohmann::json& data)> build;
};

}  // namespace hideout
