// Activating, deactivating and destroying hierarchies, with callbacks that do the same again from
// inside, delivers every callback and, once warm, allocates nothing (the walks use the world's
// scratch stacks).
#include <string>
#include <vector>

#include "support/counting_allocator.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

// Logs into a fixed buffer (a vector would allocate); on disable it toggles `other`, on destroy it
// destroys `victim`.
struct Reentrant : Component {
    Reentrant(char* l, int* u, char t) : log(l), used(u), tag(t) {}
    char* log;
    int* used;
    char tag;
    Ref<GameObject> other;
    Ref<GameObject> victim;
    void Note(char what) {
        log[(*used)++] = tag;
        log[(*used)++] = what;
    }
    void OnEnable() override { Note('+'); }
    void OnDisable() override {
        Note('-');
        if (GameObject* o = other.Get()) o->SetActive(!o->ActiveSelf());
    }
    void OnDestroy() override {
        Note('x');
        if (GameObject* v = victim.Get()) GetWorld().Destroy(v);
    }
};

class IdleWalkAlloc : public TestWorld {
protected:
    char log_[256] = {};
    int used_ = 0;
    // A parent with two children, one component each, tagged from `first`.
    GameObject* Family(char first) {
        GameObject* parent = Create(std::string(1, first));
        for (int i = 0; i < 3; ++i) {
            GameObject* o = i == 0 ? parent : Create(std::string(1, char(first + i)), &parent->GetTransform());
            o->AddComponent<Reentrant>(log_, &used_, char(first + i));
        }
        return parent;
    }
    std::string Log() const { return std::string(log_, size_t(used_)); }
};

TEST_F(IdleWalkAlloc, ReentrantActivationAndDestructionDeliverEveryCallbackWithoutAllocating) {
    GameObject* a = Family('a');
    GameObject* b = Family('d');
    GameObject* c = Family('g');
    a->GetComponent<Reentrant>()->other = b;   // a's disable toggles b's family
    b->GetComponent<Reentrant>()->victim = c;  // destroying b destroys c's family
    // Warm the scratch stacks with a destruction of the same shape.
    GameObject* w1 = Family('p');
    w1->GetComponent<Reentrant>()->victim = Family('s');
    StepFrames(1);
    W().Destroy(w1);
    StepFrames(1);
    for (int warm = 0; warm < 2; ++warm) {
        a->SetActive(false);
        a->SetActive(true);
        b->SetActive(true);
    }
    used_ = 0;
    const int64_t made = CountAllocations([&] {
        a->SetActive(false);  // a, b, c disable; a's turns b's family off from inside
        a->SetActive(true);
        W().Destroy(b);  // b's family was off: only destroys, and c's family from inside
        StepFrames(1);
    });
    // A hierarchy goes depth first from its last child, as it always has.
    EXPECT_EQ(Log(), "a-d-e-f-b-c-a+b+c+dxg-gxi-ixh-hxfxex");
    EXPECT_EQ(made, 0);
    EXPECT_EQ(W().ObjectCount(), 3u);
}

}  // namespace
}  // namespace hideout::test
