// Component lookups by type (GetComponent and friends, FindObjectsOfType) give what a dynamic_cast
// over every component in registration order gives, for component bases, exact types and
// interfaces beside Component, and stay right as components come and go.
#include <string>
#include <vector>

#include "support/test_world.h"

namespace hideout::test {
namespace {

struct Named : Component {
    std::string label;
};
struct Walker : Named {};
struct Runner : Walker {};
struct Plain : Component {};
struct Touchable {
    virtual ~Touchable() = default;
    int touches = 0;
};
// The interface second, so the pointer must be adjusted from the Component base.
struct Tile : Named, Touchable {};

class ComponentLookupTest : public TestWorld {
protected:
    // What a dynamic_cast over every registered component gives, in that order.
    template <class T>
    std::vector<T*> ByDynamicCast(const std::vector<Component*>& all, bool includeInactive) {
        std::vector<T*> out;
        for (Component* c : all)
            if (c->IsAlive() && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* Add(GameObject* o, std::vector<Component*>& all) {
        T* t = o->AddComponent<T>();
        all.push_back(t);
        return t;
    }
    template <class T>
    void ExpectSame(const std::vector<Component*>& all, const char* what) {
        for (bool inactive : {false, true}) {
            SCOPED_TRACE(std::string(what) + (inactive ? ", inactive too" : ""));
            EXPECT_EQ(W().FindObjectsOfType<T>(inactive), ByDynamicCast<T>(all, inactive));
            const std::vector<T*> expected = ByDynamicCast<T>(all, inactive);
            EXPECT_EQ(W().FindObjectOfType<T>(inactive), expected.empty() ? nullptr : expected.front());
        }
    }
};

TEST_F(ComponentLookupTest, FindObjectsOfTypeMatchesADynamicCastWalkAsComponentsComeAndGo) {
    std::vector<Component*> all;
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    GameObject* off = Create("off");
    Add<Runner>(a, all);
    Add<Plain>(a, all);
    Add<Tile>(b, all);
    Add<Walker>(off, all);
    Add<Tile>(off, all);
    off->SetActive(false);
    Add<Walker>(b, all)->SetEnabled(false);
    // Asked once, so each kind has its list before the changes below.
    ExpectSame<Named>(all, "named, before");
    ExpectSame<Touchable>(all, "touchable, before");

    Add<Runner>(b, all);
    Add<Tile>(a, all);
    W().Destroy(a->GetComponent<Plain>());
    W().Destroy(b->GetComponent<Tile>());
    ExpectSame<Named>(all, "named, destroyed this frame");
    ExpectSame<Walker>(all, "walker, first asked now");
    ExpectSame<Touchable>(all, "touchable, destroyed this frame");
    std::erase_if(all, [](Component* c) { return !c->IsAlive(); });  // freed at the end of the frame
    StepFrames(1);
    off->SetActive(true);
    ExpectSame<Named>(all, "named, after the frame");
    ExpectSame<Runner>(all, "runner");
    ExpectSame<Touchable>(all, "touchable, after the frame");
    ExpectSame<Plain>(all, "plain, none left");
}

TEST_F(ComponentLookupTest, ObjectLookupsFindTheFirstOfAKindInOrderAndCastInterfacesRight) {
    GameObject* root = Create("root");
    GameObject* child = Create("child", &root->GetTransform());
    GameObject* hidden = Create("hidden", &child->GetTransform());
    Walker* walker = root->AddComponent<Walker>();
    Runner* runner = root->AddComponent<Runner>();
    Tile* inChild = child->AddComponent<Tile>();
    Tile* inHidden = hidden->AddComponent<Tile>();
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponent<Named>(), walker);
    EXPECT_EQ(root->GetComponent<Runner>(), runner);
    EXPECT_EQ(root->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(root->GetComponents<Walker>(), (std::vector<Walker*>{walker, runner}));
    Touchable* touch = child->GetComponent<Touchable>();
    EXPECT_EQ(touch, dynamic_cast<Touchable*>(static_cast<Component*>(inChild)));
    EXPECT_EQ(root->GetComponentInChildren<Touchable>(), touch);
    EXPECT_EQ(root->GetComponentsInChildren<Named>(),
              (std::vector<Named*>{walker, runner, inChild}));
    EXPECT_EQ(root->GetComponentsInChildren<Tile>(true), (std::vector<Tile*>{inChild, inHidden}));
    EXPECT_EQ(hidden->GetComponentInParent<Walker>(), walker);
    W().Destroy(walker);
    EXPECT_EQ(root->GetComponent<Named>(), runner) << "a destroyed component is not found";
}

}  // namespace
}  // namespace hideout::test
