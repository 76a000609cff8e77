// The roster: spawning in the selected skins, replacing a character in place, clearing.
#include <gtest/gtest.h>

#include "tests/flow/flow_fixture.h"

namespace hideout {
namespace {

// The fixture has already loaded the first level when a test body starts, so the roster is spawned
// and placed.
class CharacterManagerTest : public test::FlowFixture {};

TEST_F(CharacterManagerTest, SpawnMakesSixHidersAndASeekerInTheSelectedSkins) {
    ASSERT_EQ(Roster().hiders.size(), 6u);
    for (auto& h : Roster().hiders) EXPECT_EQ(h->id, "hider_A");
    EXPECT_EQ(TheSeeker().id, "seeker_F");
    EXPECT_EQ(Roster().GetHiderTemplate("hider_Z"), nullptr) << "Z is no shop letter";
    ASSERT_NE(Roster().GetHiderTemplate("hider_B"), nullptr);
    EXPECT_EQ(CharacterManager::SkinId(*Roster().GetHiderTemplate("hider_B")), "hider_B");

    // The name is built while the seeker still exists, since Clear destroys the object it is read
    // from.
    const std::string fan = "Radar fan " + TheSeeker().GetGameObject()->name;
    EXPECT_NE(W().FindIncludingInactive(fan), nullptr) << "the seeker's vision fan";
    Roster().Clear();
    EXPECT_EQ(W().FindIncludingInactive(fan), nullptr) << "the fan goes with its seeker";
    EXPECT_TRUE(Roster().hiders.empty());
    EXPECT_FALSE(Roster().seeker);
    Roster().Clear();  // an empty list still clears (and there is no seeker left to destroy)
    Roster().Spawn();
    EXPECT_EQ(Roster().hiders.size(), 6u);
}

TEST_F(CharacterManagerTest, ReplacingAHiderKeepsItsPlaceFacingAndFlags) {
    Hider* old = &HiderAt(2);
    old->GetTransform().SetPosition(vec3(1, 0, 2));
    old->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), kUp));
    old->canBeCaught = false;
    old->canBeRescued = false;
    old->canRescueOthers = false;
    old->SetOnLand(true);
    old->isPlayer = true;
    // The raw pointer dangles once the hider is replaced; this reference turns false instead,
    // which is how the test sees that the old object was destroyed.
    Ref<GameObject> oldObject(old->GetGameObject());

    Roster().ReplaceHider(2, *Roster().GetHiderTemplate("hider_C"));
    Hider& now = HiderAt(2);
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(now.id, "hider_C");
    EXPECT_NEAR(glm::length(now.GetTransform().Position() - vec3(1, 0, 2)), 0.0f, 1e-5);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: 1 means equal facing, whichever sign comes back.
    EXPECT_NEAR(std::abs(glm::dot(now.GetTransform().Rotation(), glm::angleAxis(glm::radians(30.0f), kUp))), 1.0f,
                1e-5);
    EXPECT_FALSE(now.canBeCaught);
    EXPECT_FALSE(now.canBeRescued);
    EXPECT_FALSE(now.canRescueOthers);
    EXPECT_TRUE(now.isOnLand);
    EXPECT_FALSE(now.isPlayer);  // not carried over
    EXPECT_EQ(Roster().hiders.size(), 6u);
}

TEST_F(CharacterManagerTest, AReplacedSeekerKeepsTheOldCatchDistance) {
    // Set by hand on the old seeker, so that the check after the swap can tell a carried-over
    // distance from one the new skin brings.
    TheSeeker().catchDistance = 3.5f;
    TheSeeker().GetTransform().SetPosition(vec3(4, 0, 4));
    Roster().ReplaceSeeker(*Roster().GetSeekerTemplate("seeker_L"));
    EXPECT_EQ(TheSeeker().id, "seeker_L");
    EXPECT_FLOAT_EQ(TheSeeker().catchDistance, 3.5f);
    EXPECT_NEAR(glm::length(TheSeeker().GetTransform().Position() - vec3(4, 0, 4)), 0.0f, 1e-5);
}

TEST_F(CharacterManagerTest, PlacementPutsTheSeekerFacingPlusXOnTheCentre) {
    // Index -1 asks for the centre of the circle; 0 to 5 are the points on it.
    CharacterPoints* points = Flow().levelInstance->characterPoints.Get();
    ASSERT_NE(points, nullptr);
    EXPECT_NEAR(glm::length(TheSeeker().GetTransform().Position() - points->GetPosition(-1)), 0.0f, 1e-4);
    // Forward has length 1, so an x close to 1 leaves almost nothing for y and z, and one
    // component settles the facing.
    const vec3 forward = TheSeeker().GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4);
    // Hider i stands on point 3, 5, 1, 2, 4, 0.
    const int expected[6] = {3, 5, 1, 2, 4, 0};
    // For example, hider 0 stands on point 3, which is 3 * 60 = 180 degrees round, so it starts on
    // the -x side, behind the seeker.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(glm::length(HiderAt(i).GetTransform().Position() - points->GetPosition(expected[i])), 0.0f, 1e-4)
            << "hider " << i;
    // Points lie on the circle, 60 degrees apart, starting on +x.
    EXPECT_NEAR(points->GetPosition(0).x - points->GetPosition(-1).x, points->radius, 1e-4);
    // The sign matters here: point 1 lies about 0.866 of the radius towards +z, so the numbering
    // runs from +x to +z. Numbering the other way round would give a negative offset and fail.
    EXPECT_NEAR(points->GetPosition(1).z - points->GetPosition(-1).z, points->radius * std::sin(glm::radians(60.0f)),
                1e-4);
}

}  // namespace
}  // namespace hideout
