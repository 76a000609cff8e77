// Every shipped skin builds a whole character.
#include <set>

#include "character_fixture.h"
#include "engine/animation/animator.h"
#include "engine/animation/character_poser.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/characters/cage_effect.h"
#include "game/characters/speed_boost_effect.h"

namespace hideout::test {
namespace {

// Builds characters from the shipped skin records and checks that they are complete, distinct and
// tolerant of bad data. One test instantiates each hider and seeker template, inspects its parts
// and gathers the skin ids; another compares the records themselves without building anything. The
// remaining two feed damaged records to BuildCharacter and let the roster spawn from the same
// template lists.
class TemplateTests : public CharacterWorld {};

TEST_F(TemplateTests, EverySkinIdBuildsACharacterWithItsParts) {
    std::set<std::string> ids;
    // Shared by both lists. The flag picks the component to look for and the checks that go with
    // it, while the ids of all skins end up in one set.
    auto check = [&](const Template& t, bool seeker) {
        SCOPED_TRACE(t.name);
        ids.insert(CharacterManager::SkinId(t));
        GameObject* root = W().Instantiate(t);
        ASSERT_NE(root, nullptr);
        // The cast gives both branches of the conditional a common type; Seeker* and Hider* alone
        // have none.
        Character* c = seeker ? static_cast<Character*>(root->GetComponent<Seeker>()) : root->GetComponent<Hider>();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->rigidbody);
        EXPECT_TRUE(c->rigidbody->isKinematic);
        for (auto part : CharacterPoser::kPartNames) EXPECT_NE(root->GetTransform().Find(part), nullptr) << part;
        auto* animator = root->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* s : {"idle", "walk", "celebrate"})
            EXPECT_TRUE(animator->HasState(0, Animator::StringToHash(s))) << s;
        auto* poser = root->GetComponent<CharacterPoser>();
        ASSERT_NE(poser, nullptr);
        if (seeker) {
            auto* s = static_cast<Seeker*>(c);
            EXPECT_EQ(s->id, t.name);
            EXPECT_EQ(s->mainCollider->GetGameObject()->tag, "Seeker");
            // The seeker's collider must have an object of its own, so that its tag and layer can
            // differ from the root's.
            EXPECT_NE(s->mainCollider->GetGameObject(), root) << "the trigger sits on a child";
            EXPECT_TRUE(s->bodyRenderer);
            EXPECT_TRUE(s->particleRewardCatch);
        } else {
            auto* h = static_cast<Hider*>(c);
            EXPECT_EQ(h->id, t.name);
            EXPECT_EQ(h->mainCollider->GetGameObject()->tag, "Hider");
            EXPECT_TRUE(h->mainCollider->isTrigger);
            ASSERT_FALSE(h->bodyRenderers.empty());
            EXPECT_TRUE(h->bodyRenderers[0]);
            // A lower bound, so a skin may list more objects but not fewer than six.
            EXPECT_GE(h->seekerInvisibleObjects.size(), 6u);
            ASSERT_TRUE(h->cageEffect);
            EXPECT_FALSE(h->cageEffect->cageMeshObject->ActiveSelf()) << "the cage starts hidden";
            EXPECT_TRUE(h->particleRewardRescue);
            EXPECT_FALSE(h->particleRewardRescue->IsPlaying());
            auto* trails = root->GetComponentInChildren<SpeedBoostEffect>(true);
            ASSERT_NE(trails, nullptr);
            EXPECT_FALSE(trails->Enabled());
            EXPECT_FALSE(trails->vfxLeftTransform->ActiveSelf());
        }
        // Removes each character before the next is built, so the skins don't pile up in one
        // world.
        W().Destroy(root);
    };
    for (const Template& t : MakeHiderTemplates()) check(t, false);
    for (const Template& t : MakeSeekerTemplates()) check(t, true);
    std::set<std::string> expected;
    // Each letter makes one id: 17 hiders here and 3 seekers below. A new or removed skin needs
    // its letter changed here.
    for (char c : std::string("ABCDEGIJKMNPQRSUX")) expected.insert(std::string("hider_") + c);
    for (char c : std::string("FLO")) expected.insert(std::string("seeker_") + c);
    // Set equality works both ways: a missing skin and an unexpected one both fail.
    EXPECT_EQ(ids, expected);
}

TEST_F(TemplateTests, SkinsDifferAtAGlanceAndSeekersAreBigger) {
    std::set<std::string> looks;
    // Starting values that any real height replaces: 0 for the maximum, 100 for the minimum.
    float tallestHider = 0, shortestSeeker = 100;
    for (const auto& r : HiderSkinRecords()) {
        // Colour and accessory together form the look, so two skins may share one of them but not
        // both.
        looks.insert(r["body"].dump() + r["accessory"].get<std::string>());
        tallestHider = std::max(tallestHider, r["height"].get<float>());
    }
    for (const auto& r : SeekerSkinRecords()) {
        looks.insert(r["body"].dump() + r["accessory"].get<std::string>());
        shortestSeeker = std::min(shortestSeeker, r["height"].get<float>());
    }
    // The set drops repeats, so its size equals the number of records only if no look occurs
    // twice, hiders and seekers taken together.
    EXPECT_EQ(looks.size(), HiderSkinRecords().size() + SeekerSkinRecords().size());
    EXPECT_GT(shortestSeeker, tallestHider);
}

TEST_F(TemplateTests, BadSkinFieldsFallBackToDefaults) {
    // A copy, so the damage stays out of the shared records that other tests build from.
    nlohmann::json record = HiderSkinRecords()[0];
    // Three different kinds of damage: text for a number, a list that is too short, and a
    // well-formed but unknown name. Each must be logged with the skin's id, yet still leave a
    // usable hider.
    record["height"] = "tall";
    record["body"] = {1, 2};
    record["accessory"] = "jetpack";
    testing::internal::CaptureStderr();
    GameObject* root = BuildCharacter(W(), record);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<Hider>(), nullptr);
    for (const char* named : {"'hider_A': height", "'hider_A': body", "'hider_A': accessory: unknown kind 'jetpack'"})
        EXPECT_NE(log.find(named), std::string::npos) << "the log names " << named << ":\n" << log;
    // Reading the captured text ended the first capture, so a second one is needed here.
    testing::internal::CaptureStderr();
    // A record that isn't an object has no fields to fall back from, so the result is null and not
    // a default character.
    EXPECT_EQ(BuildCharacter(W(), nlohmann::json::array()), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not an object"), std::string::npos);
}

TEST_F(TemplateTests, TheRosterSpawnsTheDefaultSkinsFromTheseLists) {
    roster_->hiderTemplates = MakeHiderTemplates();
    roster_->seekerTemplates = MakeSeekerTemplates();
    // No skins are chosen beforehand, so Spawn has to fall back on its defaults: six hiders,
    // starting with hider_A, and one seeker.
    roster_->Spawn();
    ASSERT_EQ(roster_->hiders.size(), 6u);
    EXPECT_EQ(roster_->hiders[0]->id, "hider_A");
    ASSERT_TRUE(roster_->seeker);
    EXPECT_EQ(roster_->seeker->id, "seeker_F");
}

}  // namespace
}  // namespace hideout::test
