// A built level as the characters meet it: colliders on the right layers, the navigation bake of
// every shipped level, and the layer matrix the boosters rely on.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/common/game_layers.h"
#include "game/flow/level_asset.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_template_loader.h"
#include "support/test_world.h"

namespace hideout {
namespace {

class LevelGeometry : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DefineGameLayers(W());
        DefineGameCollisionMatrix(W());
        levels_ = LevelTemplateLoader::LoadCatalogue(HIDEOUT_CONTENT_DIR "/levels");
        ASSERT_GE(levels_.size(), 3u);
    }
    std::vector<std::shared_ptr<LevelData>> levels_;
};

TEST_F(LevelGeometry, EveryShippedLevelBakesNavigationThatReachesItsHidingPoints) {
    for (auto& data : levels_) {
        auto asset = std::make_shared<LevelAsset>();
        asset->data = data;
        const auto& nav = asset->NavigationData();
        ASSERT_TRUE(nav) << data->file;
        EXPECT_EQ(asset->NavigationData(), nav) << "baked once, then shared";

        // Placed 40 units along, as the second level of a run is.
        const vec3 at(0, 0, 40);
        NavMeshDataInstance instance = NavigationSystem::Get(W()).AddNavMeshData(nav, at);
        ASSERT_TRUE(instance.Valid());
        const vec3 start = at + data->startCentre;
        for (size_t i = 0; i < data->hidingPoints.size(); ++i) {
            NavMeshPath path;
            ASSERT_TRUE(NavigationSystem::Get(W()).CalculatePath(start, at + data->hidingPoints[i], path))
                << data->file << " hiding point " << i;
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << data->file << " hiding point " << i;
        }
        instance.Remove();
    }
}

TEST_F(LevelGeometry, WallsStopRaysOnTheWallLayerAndFloorsCarryTheProbe) {
    Template t = LevelTemplateLoader::MakeTemplate(levels_[0]);
    GameObject* root = W().Instantiate(t);
    ASSERT_NE(root, nullptr);
    Physics& physics = Physics::Get(W());
    // Level 1 has an outer wall along z = -15: a ray from the centre towards -z meets it.
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(vec3(-5, 1, 0), vec3(0, 0, -1), hit, 50.0f, W().layers.GetMask({"Wall", "Door"})));
    EXPECT_NEAR(hit.point.z, -6.0f + 0.15f, 0.05f);  // the room wall at z = -6, 0.3 thick
    // The ground probe (one unit up, 1.5 down) finds the floor.
    ASSERT_TRUE(
        physics.Raycast(vec3(0, 1, 0), vec3(0, -1, 0), hit, 1.5f, W().layers.GetMask({"Floor", "Water", "Wall"})));
    EXPECT_EQ(W().layers.LayerToName(hit.collider->GetGameObject()->Layer()), "Floor");
}

TEST_F(LevelGeometry, TheMatrixLetsMoversHitWallsButNotDoorsOrEachOther) {
    Physics& physics = Physics::Get(W());
    using namespace GameLayer;
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(Player, Wall));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(Player, Floor));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(PlayerTrigger, Door));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(PlayerTrigger, Default));  // pickups
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(AITrigger, Default));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Player, Door));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Player, AI));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Invisible, Player));
}

}  // namespace
}  // namespace hideout
