/*
 * Turns the list of scene files into entries of the world's build list, each with a builder that
 * makes the scene when it is run. Register reads the list, validates each named file, loads the
 * levels' behaviour graphs through a cache and logs the messages. What it learns about a file sits
 * in a CatalogueEntry shared with the builder, which works from it without parsing the file again.
 * The navigation mesh is the exception to this early work, as it is baked on a level's first
 * build.
 */
#include "game/alternative/level/scene_catalogue.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/alternative/level/level_scene_builder.h"
#include "game/alternative/level/scene_file.h"
#include "game/alternative/level/start_scene_builder.h"
#include "game/alternative/units/nodes/behaviour_graph.h"

namespace hideout::alt {
namespace {

// One entry of the build list: the validated file and, for a level, its navigation mesh, baked
// the first time the level is built and shared by its later loads.
struct CatalogueEntry {
    // Empty for a list entry that could not be used, or when the list gave no names at all.
    std::string file;
    SceneFileResult result;
    std::shared_ptr<const NavMeshData> navigation;
    // Tells a bake that failed from one not yet tried, as navigation is null in both cases.
    bool baked = false;
    LevelBehaviours behaviours;
};

// The behaviour graphs, each file read once however many levels use it.
class GraphCache {
public:
    explicit GraphCache(const std::string& dir) : dir_(dir) {}
    // The graph of `file`, or null with the reasons added to the level's errors.
    std::shared_ptr<AnimatorController> Get(const std::string& file, const std::string& level, const char* field,
                                            std::vector<std::string>& errors) {
        // try_emplace adds an entry only for a new name, so a file that failed is not loaded again
        // either; its stored errors are repeated for each level that asks for it.
        auto [it, added] = graphs_.try_emplace(file);
        if (added) it->second.controller = BehaviourGraph::Load(dir_ + "/" + file, file, it->second.errors);
        for (const std::string& e : it->second.errors) errors.push_back(Str(level, ": behaviours.", field, ": ", e));
        return it->second.controller;
    }

private:
    struct Graph {
        std::shared_ptr<AnimatorController> controller;
        std::vector<std::string> errors;
    };
    std::string dir_;
    std::map<std::string, Graph> graphs_;
};

void Report(const SceneFileResult& result) {
    for (const auto& e : result.errors) Log::Error(e);
    for (const auto& w : result.warnings) Log::Warning(w);
}

// Returns the file names in build order, or an empty list after logging why; Register then falls
// back to a lone start scene.
std::vector<std::string> ReadList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Str(SceneCatalogue::kFile, ": cannot be read (", path, "); the alternative game has no level"));
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (text.size() > SceneFile::kMaxFileBytes) {
        Log::Error(Str(SceneCatalogue::kFile, ": file: is larger than ", SceneFile::kMaxFileBytes, " bytes"));
        return {};
    }
    // With exceptions off, a parse error yields a discarded value, which is not an object and so
    // ends in the same message as a wrong shape.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    const auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
        Log::Error(Str(SceneCatalogue::kFile,
                       ": scenes: expected {\"scenes\": [file names]}; the alternative game has no level"));
        return {};
    }
    std::vector<std::string> files;
    for (size_t i = 0; i < scenes->size() && i < SceneFile::kMaxListLength; ++i) {
        const auto& v = (*scenes)[i];
        if (!v.is_string() || v.get<std::string>().empty() ||
            v.get<std::string>().find_first_of("/\\") != std::string::npos) {
            Log::Error(Str(SceneCatalogue::kFile, ": scenes[", i, "]: expected a file name of this folder"));
            files.emplace_back();  // keeps the later scenes' build indices
            continue;
        }
        files.push_back(v.get<std::string>());
    }
    return files;
}

}  // namespace

int SceneCatalogue::Register(World& world, const std::string& dir) {
    std::vector<std::string> files = ReadList(dir + "/" + kFile);
    GraphCache graphs(dir);
    int playable = 0;
    // From here on the list has at least one entry, so the size() - 1 in the final log line cannot
    // wrap round.
    if (files.empty()) files.emplace_back();  // the start scene, from its defaults
    for (size_t i = 0; i < files.size(); ++i) {
        // The builder captures this shared_ptr, so the entry outlives the call and keeps its baked
        // mesh between loads.
        auto entry = std::make_shared<CatalogueEntry>();
        entry->file = files[i];
        const bool isStart = i == 0;
        if (!entry->file.empty()) {
            entry->result = SceneFile::FromFile(dir + "/" + entry->file);
            // Index 0 must hold a start scene and every later index a level: a level file at 0 or
            // a start file at 2 gets this error.
            if (entry->result.Ok() && isStart != bool(entry->result.start))
                entry->result.errors.push_back(Str(entry->file, ": kind: build index ", i, " must be ",
                                                   isStart ? "the start scene" : "a level scene"));
            if (entry->result.Ok() && entry->result.level) {
                const LevelSceneData& level = *entry->result.level;
                auto& errors = entry->result.errors;
                entry->behaviours.seeker = graphs.Get(level.seekerBehaviour, entry->file, "seeker", errors);
                entry->behaviours.hider = graphs.Get(level.hiderBehaviour, entry->file, "hider", errors);
            }
            Report(entry->result);
        }
        if (!isStart && entry->result.Ok()) ++playable;
        // An entry without a usable file still needs a scene name: at index 3 it becomes
        // "Missing3".
        const std::string name =
            entry->file.empty() ? Str(isStart ? "Start" : "Missing", i) : SceneFile::SceneNameOf(entry->file);
        SceneBuilder builder;
        if (isStart) {
            builder = [entry](World& w, const Scene&) {
                if (entry->result.Ok())
                    StartSceneBuilder::Build(w, *entry->result.start);
                else
                    StartSceneBuilder::Build(w, StartSceneData{});
            };
        } else {
            builder = [entry](World& w, const Scene& scene) {
                if (!entry->result.Ok()) {
                    Log::Error(Str(entry->file.empty() ? scene.name : entry->file,
                                   ": the scene is not built: its file cannot be used (see the messages at start-up)"));
                    return;
                }
                if (!entry->baked) {
                    // Set before the bake, so a failed one is not repeated on each load; the level
                    // is then built with a null mesh.
                    entry->baked = true;
                    entry->navigation = LevelSceneBuilder::Bake(*entry->result.level);
                }
                LevelSceneBuilder::Build(w, *entry->result.level, entry->navigation, entry->behaviours);
            };
        }
        world.AddSceneToBuildList(name, std::move(builder), entry->file.empty() ? name : dir + "/" + entry->file);
    }
    Log::Info(Str("alternative game: ", files.size() - 1, " level scenes in the build list, ", playable, " playable"));
    return playable;
}

}  // namespace hideout::alt
