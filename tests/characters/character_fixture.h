#pragma once
// A headless world with the game's layers and collision matrix, a roster, and helpers that
// build characters from the shipped skins, walls, floors and a small level with navigation.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/characters/character_templates.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/common/game_layers.h"
#include "game/flow/character_manager.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_template_loader.h"
#include "support/test_world.h"

namespace hideout::test {

class CharacterWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DefineGameLayers(W());
        DefineGameCollisionMatrix(W());
        roster_ = CharacterManager::Instance();
    }

    Hider* AddHider(vec3 at, const char* skin = "hider_A") {
        GameObject* o = BuildCharacter(W(), Record(HiderSkinRecords(), skin));
        o->GetTransform().SetPosition(at);
        auto* h = o->GetComponent<Hider>();
        roster_->hiders.emplace_back(h);
        return h;
    }
    Seeker* AddSeeker(vec3 at, vec3 forward = kForward) {
        GameObject* o = BuildCharacter(W(), SeekerSkinRecords()[0]);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetForward(forward);
        auto* s = o->GetComponent<Seeker>();
        roster_->seeker = s;
        return s;
    }
    static const nlohmann::json& Record(const std::vector<nlohmann::json>& list, const std::string& id) {
        for (const auto& r : list)
            if (r["id"] == id) return r;
        return list.front();
    }
    // A box on `layer` whose foot stands on y = base, like the level builder's walls.
    GameObject* AddBox(const char* layer, vec3 centreOfFoot, vec3 size) {
        GameObject* o = Create(layer);
        o->SetLayer(W().layers.NameToLayer(layer));
        o->GetTransform().SetPosition(centreOfFoot + vec3(0, size.y * 0.5f, 0));
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // A flat level of 20 x 30 units with the given hiding points, built through the level
    // loader (so it carries its HidePositionManager) and with its navigation added.
    void AddLevel(const std::string& hidingPoints, const std::string& extra = "") {
        const std::string text = R"({"duration": 30, "minCatches": 3, "start": {"centre": [0, 0]},
            "floors": [{"min": [-10, -15], "max": [10, 15]}], "colours": {"wall": "#cccccc", "floor": "#888888"},
            "hidingPoints": )" + hidingPoints +
                                 extra + "}";
        LevelLoadResult result = LevelTemplateLoader::FromText(text, "test level");
        ASSERT_TRUE(result.Ok());
        level_ = W().Instantiate(LevelTemplateLoader::MakeTemplate(result.level));
        auto asset = std::make_shared<LevelAsset>();
        asset->data = result.level;
        ASSERT_TRUE(asset->NavigationData());
        NavigationSystem::Get(W()).AddNavMeshData(asset->NavigationData());
        asset_ = asset;
    }

    CharacterManager* roster_ = nullptr;
    GameObject* level_ = nullptr;
    std::shared_ptr<LevelAsset> asset_;
};

}  // namespace hideout::test
