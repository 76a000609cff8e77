// The capsule boxes the doors ask before casting: each answer follows every change that can move
// a capsule onto or off a line (its own move, a parent's move, its layer, its size, its coming
// and going), and a box is built again only after such a change.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/level/capsule_boxes.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

using namespace alt;

class CapsuleBoxesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        LayerUtils::DefineLayers(W());
    }
    // A door's line from (0, 1, 0) to (1, 1, 0), as a box.
    static Bounds Line() {
        Bounds b;
        b.center = vec3(0.0f, 1.0f, 0.0f);
        b.Encapsulate(vec3(1.0f, 1.0f, 0.0f));
        return b;
    }
    bool Meets() { return CapsuleBoxes::Get(W()).AnyMeets(W(), Line(), LayerUtils::GetDoorsLayerMask()); }
};

TEST_F(CapsuleBoxesTest, EachAnswerFollowsTheChangesThatMoveACapsuleOntoOrOffTheLine) {
    GameObject* units = Create("Units");
    GameObject* body = Create("Unit", &units->GetTransform());
    auto* controller = body->AddComponent<CharacterController>();
    controller->radius = 0.3f;
    controller->height = 1.0f;
    controller->center = vec3(0.0f, 0.5f, 0.0f);
    body->GetTransform().SetPosition(vec3(0.5f, 0.5f, 2.0f));  // 2 m off the line
    GameObject* other = nullptr;
    GameObject* post = Create("Post");  // on the line from the start, a capsule only at the end
    post->GetTransform().SetPosition(vec3(0.2f, 0.5f, 0.0f));

    struct Case {
        const char* what;
        std::function<void()> change;
        bool meets;
    };
    const Case cases[] = {
        {"a body 2 m off the line", [] {}, false},
        {"the body steps onto the line", [&] { body->GetTransform().SetPosition(vec3(0.5f, 0.0f, 0.1f)); }, true},
        {"on a layer the doors do not look at", [&] { body->SetLayer(AltLayer::Wall); }, false},
        {"a hider again", [&] { body->SetLayer(AltLayer::Victim); }, true},
        {"its parent carries it away", [&] { units->GetTransform().SetPosition(vec3(0.0f, 0.0f, 1.0f)); }, false},
        {"its radius grows to the line", [&] { controller->radius = 1.15f; }, true},
        {"its radius back", [&] { controller->radius = 0.3f; }, false},
        {"a lying capsule reaches the line from the side",
         [&] {
             other = Create("Beam");
             auto* capsule = other->AddComponent<CapsuleCollider>();
             capsule->radius = 0.1f;
             capsule->height = 3.0f;
             capsule->direction = 2;  // along z
             other->GetTransform().SetPosition(vec3(0.5f, 1.0f, 1.4f));
         },
         true},
        {"the lying capsule destroyed", [&] { W().Destroy(other); }, false},
        // Nothing moves between the last answer and this one: the new capsule is seen anyway.
        {"a capsule added to a still object on the line", [&] { post->AddComponent<CapsuleCollider>()->radius = 0.2f; },
         true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Meets(), c.meets) << c.what;
    }
}

TEST_F(CapsuleBoxesTest, ABoxIsBuiltOncePerChangeHoweverManyDoorsAsk) {
    GameObject* body = Create("Unit");
    body->AddComponent<CharacterController>();
    CapsuleBoxes& boxes = CapsuleBoxes::Get(W());
    Meets();
    const uint64_t built = boxes.Rebuilds();
    for (int door = 0; door < 8; ++door) Meets();
    EXPECT_EQ(boxes.Rebuilds(), built) << "nothing moved";
    body->GetTransform().SetPosition(vec3(3.0f, 0.0f, 0.0f));
    for (int door = 0; door < 8; ++door) Meets();
    EXPECT_EQ(boxes.Rebuilds(), built + 1) << "one move, one box";
}

}  // namespace
}  // namespace hideout::test
