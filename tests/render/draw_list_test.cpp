// What a frame draws: the render system lists renderers and particle systems while they are
// enabled and active, in the order they woke, through enabling, disabling, deactivating a parent,
// destroying and re-enabling, with enough of them leaving for the list to close its holes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Claims a GPU so the frame takes the drawing path, and records the meshes of every draw.
class RecordingBackend : public RenderBackend {
public:
    bool HasGpu() const override { return true; }
    void DrawItems(const std::vector<DrawItem>& items, const ViewConstants&) override {
        for (const DrawItem& item : items) drawn.push_back(item.mesh);
    }
    std::vector<const Mesh*> drawn;
};

class DrawList : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto backend = std::make_unique<RecordingBackend>();
        backend_ = backend.get();
        rs_ = &W().AddSystem<RenderSystem>(std::move(backend));
        GameObject* eye = Create("Camera");
        eye->AddComponent<Camera>();
        groupA_ = Create("GroupA");
        groupB_ = Create("GroupB");
        // 40 boxes in a row going away from the camera, each with a mesh of its own so a draw
        // names its renderer; every fourth has a particle system. Half sit under GroupA, half
        // under GroupB.
        for (int i = 0; i < 40; ++i) {
            GameObject* o = Create("Box" + std::to_string(i), &(i < 20 ? groupA_ : groupB_)->GetTransform());
            o->GetTransform().SetPosition(vec3(0, 0, 10.0f + 0.25f * float(i)));
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = Primitives::Box(vec3(1.0f));
            renderers_.push_back(r);
            if (i % 4 == 0) particles_.push_back(o->AddComponent<ParticleSystem>());
        }
    }

    // The listed renderers and particle systems are exactly the live, enabled and active ones, in
    // creation order (the order the draw sort is given), and a frame draws those renderers (front
    // to back, here creation order too) and marks them visible.
    void ExpectListsMatch(const std::string& step) {
        SCOPED_TRACE(step);
        std::vector<Renderer*> wantRenderers, gotRenderers;
        std::vector<const Mesh*> wantDrawn;
        for (const Ref<MeshRenderer>& r : renderers_)
            if (r && r->IsActiveAndEnabled()) {
                wantRenderers.push_back(r.Get());
                wantDrawn.push_back(r->mesh.get());
            }
        std::vector<ParticleSystem*> wantParticles, gotParticles;
        for (const Ref<ParticleSystem>& p : particles_)
            if (p && p->IsActiveAndEnabled()) wantParticles.push_back(p.Get());
        rs_->DrawingRenderers(gotRenderers);
        rs_->DrawingParticleSystems(gotParticles);
        EXPECT_EQ(gotRenderers, wantRenderers);
        EXPECT_EQ(gotParticles, wantParticles);

        backend_->drawn.clear();
        StepFrames(1);
        EXPECT_EQ(backend_->drawn, wantDrawn);
        for (const Ref<MeshRenderer>& r : renderers_) {
            if (!r) continue;
            EXPECT_EQ(r->IsVisible(), r->IsActiveAndEnabled()) << r->GetGameObject()->name;
        }
    }

    RecordingBackend* backend_ = nullptr;
    RenderSystem* rs_ = nullptr;
    GameObject* groupA_ = nullptr;
    GameObject* groupB_ = nullptr;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particles_;
};

TEST_F(DrawList, FollowsEnablingActivationAndDestructionInWakeOrder) {
    ExpectListsMatch("all awake");
    EXPECT_EQ(backend_->drawn.size(), 40u);

    renderers_[3]->SetEnabled(false);
    particles_[1]->SetEnabled(false);  // on Box4
    renderers_[4]->SetEnabled(false);
    ExpectListsMatch("two renderers and a particle system disabled");

    renderers_[4]->SetEnabled(true);
    particles_[1]->SetEnabled(true);
    ExpectListsMatch("re-enabled: back between their neighbours");

    groupB_->SetActive(false);
    ExpectListsMatch("a parent deactivated");

    renderers_[2]->GetGameObject()->SetActive(false);
    W().Destroy(renderers_[5].Get());
    W().Destroy(renderers_[8]->GetGameObject());
    ExpectListsMatch("one object deactivated, a renderer and an object destroyed");

    // Most of the rest go (enough holes for the list to close them up) while some are inactive
    // or disabled; those then come back into the middle of the compacted list.
    for (int i = 9; i < 20; ++i)
        if (i != 12 && i != 16) W().Destroy(renderers_[size_t(i)]->GetGameObject());
    ExpectListsMatch("most of GroupA destroyed");

    groupB_->SetActive(true);
    renderers_[3]->SetEnabled(true);
    renderers_[2]->GetGameObject()->SetActive(true);
    ExpectListsMatch("GroupB reactivated, Box3 re-enabled, Box2 activated");

    // A renderer added to an inactive object wakes (and takes the last place) when it activates.
    GameObject* late = Create("Late");
    late->SetActive(false);
    late->GetTransform().SetPosition(vec3(0, 0, 30));
    auto* r = late->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box(vec3(1.0f));
    renderers_.push_back(r);
    ExpectListsMatch("added asleep");
    late->SetActive(true);
    ExpectListsMatch("woken");
    EXPECT_EQ(backend_->drawn.back(), r->mesh.get());

    W().Destroy(groupB_);
    W().Destroy(late);
    ExpectListsMatch("GroupB and the late one destroyed");
    StepFrames(1);  // the destroyed are freed: nothing listed may point at them
    ExpectListsMatch("after the memory went");
}

// A renderer that was visible and is then disabled reads invisible after the next frame, as it
// did when every frame cleared every renderer's flag.
TEST_F(DrawList, DisabledRenderersLoseVisibilityWithTheNextFrame) {
    StepFrames(1);
    ASSERT_TRUE(renderers_[0]->IsVisible());
    renderers_[0]->SetEnabled(false);
    EXPECT_TRUE(renderers_[0]->IsVisible()) << "still the last frame's";
    StepFrames(1);
    EXPECT_FALSE(renderers_[0]->IsVisible());
    renderers_[0]->SetEnabled(true);
    StepFrames(1);
    EXPECT_TRUE(renderers_[0]->IsVisible());
}

// Particle systems only simulate while listed: a disabled one stops and is not advanced.
TEST_F(DrawList, ParticleSystemsSimulateWhileEnabledAndActive) {
    for (const Ref<ParticleSystem>& p : particles_) {
        p->rateOverTime = 30.0f;
        p->Play();
    }
    StepFrames(10);
    for (const Ref<ParticleSystem>& p : particles_) EXPECT_GT(p->ParticleCount(), 0);
    groupA_->SetActive(false);
    particles_[7]->SetEnabled(false);  // under GroupB
    StepFrames(10);
    for (size_t i = 0; i < particles_.size(); ++i) {
        const bool listed = i >= 5 && i != 7;  // the first five are under GroupA
        EXPECT_EQ(particles_[i]->ParticleCount() > 0, listed) << "particle system " << i;
    }
    ExpectListsMatch("GroupA inactive, one particle system disabled");

    // A stopped system has nothing to simulate until it is given particles again: then they age
    // and die as before.
    ParticleSystem* idle = particles_[9].Get();
    idle->Stop(true);
    idle->startLifetime = 0.2f;
    StepFrames(3);
    EXPECT_EQ(idle->ParticleCount(), 0);
    idle->Emit(5);
    StepFrames(1);
    EXPECT_EQ(idle->ParticleCount(), 5);
    StepFrames(30);
    EXPECT_EQ(idle->ParticleCount(), 0) << "emitted particles are simulated";
    idle->Play();
    StepFrames(5);
    EXPECT_GT(idle->ParticleCount(), 0) << "and a system played again emits";
}

}  // namespace
}  // namespace hideout
