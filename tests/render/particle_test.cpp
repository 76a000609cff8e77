// CPU particle systems on the null renderer: emission, bursts, looping, lifetimes, alive test.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Steps particle systems through frames and counts what is alive. Make returns a system that emits
// nothing by rate, with particles that live 1 s and a 2 s cycle, so the counts come from the rate,
// bursts or Emit calls a test adds. Playing on awake waits for the first frame, which leaves time
// to set fields after Make; some tests turn it off and call Play or Emit themselves.
class Particles : public test::TestWorld {
protected:
    ParticleSystem* Make() {
        auto* ps = Create("Particles")->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 1.0f;
        ps->duration = 2.0f;
        return ps;
    }
};

TEST_F(Particles, PlayOnAwakeStartsAtTheFirstFrameUnlessTurnedOffRightAfterAdding) {
    ParticleSystem* on = Make();
    ParticleSystem* off = Make();
    off->playOnAwake = false;
    StepFrames(1);
    EXPECT_TRUE(on->IsPlaying());
    EXPECT_FALSE(off->IsPlaying());
    EXPECT_FALSE(off->IsAlive());
}

TEST_F(Particles, RateAndBurstsEmitPerCycleAndLoopingRepeatsThem) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->rateOverTime = 10.0f;
    // Far longer than the test, so nothing dies and the count equals everything emitted.
    ps->startLifetime = 100.0f;
    ps->bursts = {{0.0f, 5}, {1.0f, 3}};
    ps->Play();
    StepFrames(70);  // 1.17 s: the burst at 0, 11 from the rate and the burst at 1 s
    EXPECT_NEAR(ps->ParticleCount(), 5 + 11 + 3, 1);
    StepFrames(60);  // 2.17 s: the next cycle fired the first burst again
    // The 2 s cycle restarts at 2.0 s, so the burst at 0 has fired twice and the one at 1 s once;
    // the rate gives 10 x 2.17, about 21. That makes 34, give or take one.
    EXPECT_NEAR(ps->ParticleCount(), 5 + 3 + 5 + 21, 1);
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(Particles, ANonLoopingSystemStopsEmittingAfterItsDurationAndDiesWithItsParticles) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->bursts = {{0.0f, 4}};
    StepFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 4);
    StepSeconds(1.2);
    EXPECT_EQ(ps->ParticleCount(), 0) << "lifetime 1 s";
    EXPECT_TRUE(ps->IsPlaying()) << "the 2 s duration is not over";
    StepSeconds(1.0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, EmitParamsOverrideTheSystemsStartValuesAndGravityPullsDown) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->gravityModifier = 1.0f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    EmitParams p;
    p.position = vec3(3, 4, 5);
    p.rotation = vec3(90, 0, 270);
    p.velocity = vec3(1, 0, 0);
    // Shorter than the 1 s set by Make, so the particle being gone after 0.55 s shows that this
    // value was used.
    p.startLifetime = 0.5f;
    p.startColor = Color(1, 0, 0, 0.25f);
    p.startSize = 2.0f;
    ps->Emit(p);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Particle& q = ps->Particles()[0];
    EXPECT_EQ(q.position, vec3(3, 4, 5));
    EXPECT_EQ(q.rotation, vec3(90, 0, 270));
    EXPECT_EQ(q.color, Color(1, 0, 0, 0.25f));
    EXPECT_FLOAT_EQ(q.size, 2.0f);
    EXPECT_TRUE(ps->IsAlive()) << "alive with particles even though not playing";
    EXPECT_FALSE(ps->IsPlaying());
    StepSeconds(0.25);
    // At 1 unit per second x reaches about 3.25; the bound of 3.2 leaves room for a few frames.
    EXPECT_GT(ps->Particles()[0].position.x, 3.2f);
    EXPECT_LT(ps->Particles()[0].position.y, 4.0f);
    StepSeconds(0.3);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopClearAndHidingTheObjectRemoveParticles) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 10.0f;
    ps->maxParticles = 3;
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 3) << "capped at maxParticles";
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 3) << "stopping keeps the living ones";
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Emit(2);
    ps->GetGameObject()->SetActive(false);
    // Read before another frame is stepped: deactivating clears the particles at once.
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->GetGameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(ps->IsPlaying()) << "play on awake again when shown";
    // Playing again emits nothing, as Make leaves the rate at 0 and no bursts were added.
    EXPECT_EQ(RenderSystem::Get(W()).LastFrameStats().particles, 0);
}

}  // namespace
}  // namespace hideout
