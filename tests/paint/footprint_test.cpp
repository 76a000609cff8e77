// Footprint trails: spacing, strength over time, the end of a trail, and the puddles that start
// and pause them; the start-of-movement effect.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/characters/character_templates.h"
#include "game/characters/hider.h"
#include "game/common/game_layers.h"
#include "game/paint/foot_step_particle_controller.h"
#include "game/paint/moving_effect.h"
#include "game/paint/paint_puddle.h"
#include "game/paint/paint_setup.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Drives the hider's foot-step controller through simulated frames and reads back the particles it
// leaves. SetUp builds a floor, a hider with a trigger sphere, and the controller. Some tests call
// Show themselves; the puddle test only walks the hider and lets the puddles start and pause the
// trail. Each move is followed by a stepped frame, so distance, trail time and ground state
// advance together. The last test uses the hider just as a parent and calls its effect directly.
class Footprints : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        DefineGameLayers(W());
        RenderSystem::Get(W());
        // The box is 1 unit high and centred at y = -0.5, so its top is y = 0, where the hider
        // walks. It reaches 10 units from the origin along x and z.
        Ground("Land", GameLayer::Floor, vec3(0.0f, -0.5f, 0.0f), vec3(20.0f, 1.0f, 20.0f));
        GameObject* root = Create("Hider");
        root->AddComponent<Rigidbody>();
        GameObject* trigger = Create("Trigger", &root->GetTransform());
        auto* sphere = trigger->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.3f;
        sphere->center = vec3(0.0f, 0.4f, 0.0f);
        hider_ = root->AddComponent<Hider>();
        hider_->mainCollider = sphere;
        // Set by hand so that a test starts in the land state without waiting for a ground probe.
        hider_->isOnLand = true;
        steps_ = AttachHiderFootSteps(*hider_);
    }

    void Ground(const char* name, int layer, vec3 position, vec3 size) {
        GameObject* o = Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        o->AddComponent<BoxCollider>()->size = size;
    }

    Transform& T() { return hider_->GetTransform(); }
    ParticleSystem& Prints() { return *steps_->particleSystemFootStep.Get(); }
    ParticleSystem& Splats() { return *steps_->particleSystemFootSplat.Get(); }

    // Walks along +z by `distance` in frames of `stepPerFrame`.
    void Walk(float distance, float stepPerFrame = 0.1f) {
        // The 1e-4 slack stops rounding in `done` from adding a tiny extra step, and std::min
        // shortens the last step to end on the distance. Walking 0.75 in steps of 0.1 takes seven
        // full steps and one of 0.05; walking 0 steps no frame.
        for (float done = 0.0f; done + 1e-4f < distance; done += stepPerFrame) {
            T().Translate(vec3(0.0f, 0.0f, std::min(stepPerFrame, distance - done)));
            StepFrames(1);
        }
    }

    Hider* hider_ = nullptr;
    FootStepParticleController* steps_ = nullptr;
};

TEST_F(Footprints, PrintsAreSpacedByDistanceWalkedOnly) {
    struct Case {
        float walk;
        int prints;
    };
    // Prints every 0.8 units (strictly more than 0.8 since the last one).
    const Case cases[] = {{0.0f, 0}, {0.75f, 0}, {0.85f, 1}, {1.75f, 2}, {2.55f, 3}};
    for (const Case& c : cases) {
        // The jump back to the origin comes before Show, so it is not part of the new trail's
        // distance.
        T().SetPosition(vec3(0.0f));
        steps_->Show(Color(1, 0, 0, 1), 3.0f, 5.0f);
        StepSeconds(0.5);  // standing still prints nothing
        // In steps of 0.05 the gap first exceeds 0.8 at about 0.85, then 1.70, then 2.55, which
        // gives two prints for 1.75 and three for 2.55.
        Walk(c.walk, 0.05f);
        EXPECT_EQ(Prints().ParticleCount(), c.prints) << "walked " << c.walk;
        // The expected numbers are totals, so each row needs the prints of the row before it to be
        // gone.
        steps_->Hide();
    }
}

TEST_F(Footprints, PrintsLieFlatAlongTheWalkAndFadeOverTheStickTime) {
    T().SetEulerAngles(vec3(0.0f, 30.0f, 0.0f));
    steps_->Show(Color(0.2f, 0.6f, 1.0f, 1.0f), 3.0f, 5.0f);
    EXPECT_TRUE(steps_->Enabled());
    EXPECT_TRUE(Prints().GetGameObject()->ActiveSelf());
    // One move of 0.9 passes the 0.8 spacing in a single frame, so exactly one print appears, at
    // the hider's final position.
    T().Translate(vec3(0.0f, 0.0f, 0.9f));
    StepFrames(1);
    ASSERT_EQ(Prints().ParticleCount(), 1);
    // This refers into the live particle list, so it is read before any later frame can change
    // that list.
    const Particle& p = Prints().Particles()[0];
    EXPECT_NEAR(glm::distance(p.position, T().Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(p.rotation.x, 90.0f, 1e-3f);
    // The walker's 30 degree turn shows up as 360 - 30 = 330 about the print's own z.
    EXPECT_NEAR(p.rotation.z, 330.0f, 1e-2f);
    EXPECT_FLOAT_EQ(p.lifetime, 5.0f);
    EXPECT_NEAR(p.color.a, 1.0f, 1e-6f);
    EXPECT_NEAR(p.color.g, 153.0f / 255.0f, 1e-6f) << "colours in 8-bit steps";
    EXPECT_EQ(Splats().ParticleCount(), 1) << "fresh paint splashes";

    // Strength by time since leaving the puddle (stick 3 s): 1 - (t / 3)^3, none from 3 s on.
    struct Case {
        float time;
        float alpha;
        bool splash;
    };
    // At 1.2 s, t / 3 is 0.4 and its cube 0.064; at 2.4 s it is 0.8 and 0.512. At 6 s the bare
    // formula would give 1 - 8 = -7, so that row needs the strength held at zero.
    const Case cases[] = {{0.0f, 1.0f, true},           {1.2f, 1.0f - 0.064f, true}, {1.5f, 0.875f, false},
                          {2.4f, 1.0f - 0.512f, false}, {3.0f, 0.0f, false},         {6.0f, 0.0f, false}};
    for (const Case& c : cases) {
        const Color got = FootStepParticleController::PrintColor(Color(0.2f, 0.6f, 1.0f, 1.0f), c.time, 3.0f);
        // Alpha is rounded to 8 bits too: 0.936 * 255 = 238.68 becomes 239, or about 0.9373. The
        // tolerance is tight enough to reject the unrounded 0.936.
        EXPECT_NEAR(got.a, std::round(c.alpha * 255.0f) / 255.0f, 1e-6f) << "at " << c.time << " s";
    }
    // The splash stops half way through the stick time.
    StepSeconds(1.6);
    const int splats = Splats().ParticleCount();
    T().Translate(vec3(0.0f, 0.0f, 0.9f));
    StepFrames(1);
    EXPECT_EQ(Prints().ParticleCount(), 2);
    // At most, not equal, because older splashes may expire during this frame.
    EXPECT_LE(Splats().ParticleCount(), splats) << "no new splash after half the stick time";
    // About 1.6 s into the trail the strength is 1 - (1.6 / 3)^3, near 0.85, so this print must be
    // weaker than the first.
    EXPECT_LT(Prints().Particles().back().color.a, 0.9f);
}

TEST_F(Footprints, TheTrailEndsAfterItsCourseAndAtOnceInWater) {
    steps_->Show(Color(1, 0, 0, 1), 3.0f, 5.0f);
    Walk(1.0f);
    ASSERT_EQ(Prints().ParticleCount(), 1);
    // The walk's ten frames already count towards the trail's time, so these 8 s end just short of
    // 8.25 s and the next 0.3 s pass it. Stick and fade time alone add up to 8 s.
    StepSeconds(8.0);
    EXPECT_TRUE(steps_->Enabled()) << "still running just before 8.25 s";
    StepSeconds(0.3);
    EXPECT_FALSE(steps_->Enabled());
    EXPECT_FALSE(Prints().GetGameObject()->ActiveSelf());
    EXPECT_EQ(Prints().ParticleCount(), 0);

    // Walking onto water during the fresh first second ends the trail and removes its prints.
    Ground("Pond", GameLayer::Water, vec3(0.0f, -0.4f, 12.0f), vec3(4.0f, 1.0f, 4.0f));
    // The pond covers z from 10 to 14 and the floor ends at z = 10. Starting at 8 and walking 1.8
    // stops at 9.8, still on land, with room for two prints.
    T().SetPosition(vec3(0.0f, 0.0f, 8.0f));
    StepFrames(5);
    steps_->Show(Color(0, 1, 0, 1), 3.0f, 5.0f);
    Walk(1.8f);
    EXPECT_EQ(Prints().ParticleCount(), 2);
    // The jump lands on the pond's centre, where no floor lies below.
    T().SetPosition(vec3(0.0f, 0.0f, 12.0f));
    StepFrames(6);  // the ground probe runs every fourth physics step
    EXPECT_FALSE(hider_->isOnLand);
    EXPECT_FALSE(steps_->Enabled());
    EXPECT_EQ(Prints().ParticleCount(), 0);
}

TEST_F(Footprints, PuddlesPauseThePrintsAndStartATrailInTheirColourOnLeaving) {
    // Both puddles are built alike and differ only in name, place and colour. The renderer gets
    // its mesh and material before the puddle components are attached.
    auto puddleAt = [&](const char* name, vec3 position, Color color) {
        GameObject* o = Create(name);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Cylinder(1.0f, 0.02f, 16);
        r->SetSharedMaterial(Material::Create("Standard"));
        return AttachPuddleComponents(*o, 1.0f, color);
    };
    PaintPuddle* red = puddleAt("Red", vec3(0.0f, 0.0f, 3.0f), Color(1, 0, 0, 1));
    puddleAt("Blue", vec3(0.0f, 0.0f, 8.0f), Color(0, 0, 1, 1));
    StepFrames(1);
    MaterialPropertyBlock block;
    red->renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color"), Color(1, 0, 0, 1)) << "the puddle shows its colour";
    EXPECT_EQ(red->renderer->SharedMaterial()->GetMainColor(), Color(1.0f)) << "shared material untouched";

    Walk(3.0f);  // into the red puddle
    // Entering a puddle starts nothing by itself: the hider stands at z = 3, the red centre, with
    // the controller still off.
    EXPECT_FALSE(steps_->Enabled());
    Walk(2.0f);  // out of it
    ASSERT_TRUE(steps_->Enabled());
    EXPECT_EQ(steps_->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(steps_->stickDuration, red->stickDuration);
    EXPECT_FLOAT_EQ(steps_->fadeDuration, red->fadeDuration);
    Walk(1.0f);
    // Only a minimum is checked, since the spot where the trail began depends on when the trigger
    // sphere left the puddle.
    const int printed = Prints().ParticleCount();
    EXPECT_GE(printed, 1);

    Walk(1.5f);  // into the blue puddle: printing pauses, the trail keeps running
    // The hider is at z = 7.5, inside the blue puddle. Time and print count are saved here so that
    // the next 0.6 units can show the clock moving while the count stands still.
    const float time = steps_->time;
    EXPECT_FALSE(steps_->canSpawn);
    EXPECT_TRUE(steps_->Enabled());
    const int inside = Prints().ParticleCount();
    Walk(0.6f);
    EXPECT_EQ(Prints().ParticleCount(), inside) << "no prints while standing in paint";
    EXPECT_GT(steps_->time, time);
    Walk(2.0f);  // out again: a fresh blue trail
    EXPECT_TRUE(steps_->canSpawn);
    EXPECT_EQ(steps_->color, Color(0, 0, 1, 1));
    // A clock back near zero shows that leaving the blue puddle started a new trail instead of
    // resuming the red one.
    EXPECT_LT(steps_->time, 0.5f);
}

TEST_F(Footprints, StartingToMovePuffsSmokeOnLandAndAWaveOnWater) {
    GameObject* o = Create("Effect", &T());
    auto* smoke = Create("Smoke", &o->GetTransform())->AddComponent<ParticleSystem>();
    auto* wave = Create("Wave", &o->GetTransform())->AddComponent<ParticleSystem>();
    auto* effect = o->AddComponent<MovingEffect>();
    effect->particleSmoke = smoke;
    effect->particleWave = wave;
    // Later checks compare with these starting counts, so any play request made while the systems
    // were created does not matter.
    const int smoke0 = smoke->PlayRequests(), wave0 = wave->PlayRequests();
    effect->OnStartMove(true);
    EXPECT_EQ(smoke->PlayRequests(), smoke0 + 1);
    EXPECT_EQ(wave->PlayRequests(), wave0);
    effect->OnStartMove(false);
    EXPECT_EQ(wave->PlayRequests(), wave0 + 1);
    EXPECT_EQ(smoke->PlayRequests(), smoke0 + 1);
    // Both systems must end up with a material whose shader was really found, since a fallback
    // shader would hide a wrong name.
    ApplyMovingEffectLooks(*effect);
    EXPECT_FALSE(smoke->material->GetShader()->IsFallback());
    EXPECT_FALSE(wave->material->GetShader()->IsFallback());
}

}  // namespace
}  // namespace hideout
