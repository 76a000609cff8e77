#include <algorithm>

#include "engine/core/log.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

class TransformTest : public TestWorld {};

float Dist(const vec3& a, const vec3& b) { return glm::length(a - b); }

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnderARotatedScaledParent) {
    GameObject* parent = Create("parent");
    Transform& p = parent->GetTransform();
    p.SetPosition(vec3(1, 2, 3));
    p.SetEulerAngles(vec3(0, 90, 0));
    p.SetLocalScale(vec3(2.0f));
    GameObject* child = Create("child");
    Transform& c = child->GetTransform();
    c.SetPosition(vec3(5, 0, 0));
    c.SetEulerAngles(vec3(0, 45, 0));
    c.SetParent(&p, true);
    EXPECT_LT(Dist(c.Position(), vec3(5, 0, 0)), 1e-4f);
    EXPECT_LT(Dist(c.Forward(), EulerToQuat(vec3(0, 45, 0)) * kForward), 1e-4f);
    EXPECT_LT(Dist(c.LossyScale(), vec3(1.0f)), 1e-4f);
    // +90 about y maps +z onto +x: the parent's forward is +x, and local +z is 2 units along it.
    EXPECT_LT(Dist(p.TransformPoint(vec3(0, 0, 1)), vec3(3, 2, 3)), 1e-4f);
    EXPECT_LT(Dist(p.InverseTransformPoint(vec3(3, 2, 3)), vec3(0, 0, 1)), 1e-4f);
    // Without worldPositionStays the local values are kept instead.
    GameObject* other = Create("other");
    other->GetTransform().SetLocalPosition(vec3(0, 0, 1));
    other->GetTransform().SetParent(&p, false);
    EXPECT_LT(Dist(other->GetTransform().Position(), vec3(3, 2, 3)), 1e-4f);
    // Moving the parent carries the children.
    p.Translate(vec3(0, 10, 0));
    EXPECT_LT(Dist(c.Position(), vec3(5, 10, 0)), 1e-4f);
}

TEST_F(TransformTest, HierarchyQueriesAndSafeguards) {
    GameObject* root = Create("root");
    GameObject* a = Create("a", &root->GetTransform());
    GameObject* b = Create("b", &a->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("a/b"), &b->GetTransform());
    EXPECT_EQ(b->GetTransform().Root(), &root->GetTransform());
    EXPECT_TRUE(b->GetTransform().IsChildOf(&root->GetTransform()));
    const int problems = Log::ProblemCount();
    root->GetTransform().SetParent(&b->GetTransform());  // a cycle: refused and reported
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    EXPECT_GT(Log::ProblemCount(), problems);
    W().Destroy(b);
    EXPECT_EQ(root->GetTransform().Find("a/b"), nullptr);
    root->SetActive(false);
    EXPECT_FALSE(a->ActiveInHierarchy());
    a->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
}

TEST_F(TransformTest, LookAtAndRotate) {
    Transform& t = Create("t")->GetTransform();
    t.LookAt(vec3(0, 0, -5));
    EXPECT_LT(Dist(t.Forward(), vec3(0, 0, -1)), 1e-4f);
    t.SetRotation(quat(1, 0, 0, 0));
    t.Rotate(vec3(0, 90, 0));
    EXPECT_LT(Dist(t.Forward(), kRight), 1e-4f);
    t.Rotate(vec3(90, 0, 0));  // local pitch: about the object's own right axis (now -z)
    EXPECT_LT(Dist(t.Up(), kRight), 1e-4f);
}

// Watch counts follow the hierarchy through re-parenting and destruction, and a change is listed
// once, at the changed transform, only where something at or below it is watched.
TEST_F(TransformTest, WatchedChangesFollowTheHierarchy) {
    W().ClearWatchedChanges();
    auto listed = [this](const Transform* t) {
        const auto& l = W().WatchedChanges();
        return std::count(l.begin(), l.end(), t);
    };
    Transform& a = Create("a")->GetTransform();
    Transform& b = Create("b", &a)->GetTransform();
    Transform& leaf = Create("leaf", &b)->GetTransform();
    Transform& other = Create("other")->GetTransform();
    leaf.AddWatch();
    EXPECT_EQ(a.WatchesBelow(), 1);
    EXPECT_EQ(b.WatchesBelow(), 1);
    other.SetPosition(vec3(1, 0, 0));  // nothing watched there
    a.SetPosition(vec3(1, 0, 0));
    a.SetPosition(vec3(2, 0, 0));  // listed once until cleared
    leaf.GetGameObject()->SetLayer(3);
    EXPECT_EQ(W().WatchedChanges().size(), 2u);
    EXPECT_EQ(listed(&a), 1);
    EXPECT_EQ(listed(&leaf), 1);
    W().ClearWatchedChanges();

    b.SetParent(&other);  // the watch moves with b's subtree
    EXPECT_EQ(a.WatchesBelow(), 0);
    EXPECT_EQ(other.WatchesBelow(), 1);
    EXPECT_EQ(listed(&b), 1);
    W().ClearWatchedChanges();
    a.SetPosition(vec3(3, 0, 0));
    EXPECT_TRUE(W().WatchedChanges().empty());

    leaf.AddWatch();
    leaf.RemoveWatch();
    EXPECT_EQ(other.WatchesBelow(), 1);
    leaf.SetLocalPosition(vec3(0, 0, 1));
    W().Destroy(leaf.GetGameObject());
    leaf.RemoveWatch();  // as a collider leaving on destruction does
    StepFrames(1);       // frees the leaf: its entry is cleared, not left dangling
    EXPECT_EQ(other.WatchesBelow(), 0);
    EXPECT_EQ(listed(nullptr), 1);
    b.SetPosition(vec3(0, 2, 0));
    EXPECT_EQ(listed(&b), 0);
    W().ClearWatchedChanges();
}

}  // namespace
}  // namespace hideout::test
