/*
 * Pins down the caches of BaseBehaviour: scene-wide finds, per-component lookups and values stored
 * by name. The tests change the scene after a first lookup and ask again, which shows whether the
 * answer came from the cache or from a new search.
 */
#include "FrameworkTestSupport.h"

#include <any>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// Empty types, kept separate so that a lookup of one cannot be answered by another.
struct Target : Component {};
struct Other : Component {};
struct Cached : BaseBehaviour {};

class BaseBehaviourTest : public FrameworkTest {
protected:
    Cached* cached = GameObject::Create("Cached")->AddComponent<Cached>();
};

TEST_F(BaseBehaviourTest, SingleFindRemembersAMissUntilCleared) {
    EXPECT_EQ(BaseBehaviour::SingleFind<Target>(), nullptr);
    auto* target = GameObject::Create("Target")->AddComponent<Target>();
    // The target exists by now, but the earlier miss is still remembered; the next step clears it.
    EXPECT_EQ(BaseBehaviour::SingleFind<Target>(), nullptr);

    cached->SingleClear<Target>();
    EXPECT_EQ(BaseBehaviour::SingleFind<Target>(), target);
    GameObject::DestroyImmediate(target->gameObject());
    EXPECT_EQ(BaseBehaviour::SingleFind<Target>(), nullptr); // never a dangling result
}

TEST_F(BaseBehaviourTest, ComponentCachesKeepTheFirstAnswer) {
    GameObject* hidden = GameObject::Create("Hidden", cached->transform());
    hidden->SetActive(false);
    auto* child = hidden->AddComponent<Target>();
    EXPECT_EQ(cached->SingleGetChild<Target>(false), nullptr);
    EXPECT_EQ(cached->SingleGetChild<Target>(true), nullptr); // includeInactive counts on the first call only
    // A second component on the same object has its own cache, so its first call can include
    // inactive children and finds what the other one missed.
    auto* fresh = cached->gameObject()->AddComponent<Cached>();
    EXPECT_EQ(fresh->SingleGetChild<Target>(true), child);

    EXPECT_EQ(cached->SingleGet<Other>(), nullptr);
    cached->gameObject()->AddComponent<Other>();
    cached->SingleClear<Other>(); // leaves the component caches alone
    EXPECT_EQ(cached->SingleGet<Other>(), nullptr);
}

TEST_F(BaseBehaviourTest, SingleCreateIfNotExistMakesEachKeyOnce) {
    int made = 0;
    const auto make = [&] {
        ++made;
        return Vector3(1, 2, 3);
    };
    EXPECT_EQ(cached->SingleCreateIfNotExist<Vector3>(make, "ContainerStartPos"), Vector3(1, 2, 3));
    // The same key with the arguments swapped reaches the same entry, so the factory has run only
    // once.
    EXPECT_EQ(cached->SingleCreateIfNotExist<Vector3>("ContainerStartPos", make), Vector3(1, 2, 3));
    EXPECT_EQ(made, 1);

    // An empty name means the type's full name.
    cached->SetSingleCreateIfNotExist(Vector3(4, 5, 6), "");
    EXPECT_EQ(cached->SingleCreateIfNotExist<Vector3>(make), Vector3(4, 5, 6));
    EXPECT_EQ(made, 1);

    cached->SingleClear<Vector3>(); // the type-named entry goes, the custom-named one stays
    EXPECT_EQ(cached->SingleCreateIfNotExist<Vector3>(make), Vector3(1, 2, 3));
    EXPECT_EQ(made, 2);
    // Setting replaces an existing entry, so the later read returns the new vector and made stays
    // at 2.
    cached->SetSingleCreateIfNotExist(Vector3(0, 0, 1), "ContainerStartPos");
    EXPECT_EQ(cached->SingleCreateIfNotExist<Vector3>(make, "ContainerStartPos"), Vector3(0, 0, 1));
    EXPECT_EQ(made, 2);
}

// The slot holds a Vector3, so asking for an int under that name throws; the factory's 1 is not
// used as a fallback.
TEST_F(BaseBehaviourTest, AValueOfAnotherTypeIsACastError) {
    cached->SetSingleCreateIfNotExist(Vector3(1, 0, 0), "Slot");
    EXPECT_THROW(cached->SingleCreateIfNotExist<int>([] { return 1; }, "Slot"), std::bad_cast);
}

TEST_F(BaseBehaviourTest, ACopySearchesForItself) {
    auto* own = cached->gameObject()->AddComponent<Target>();
    // Fills the cache before copying; otherwise the copy would have no remembered answer to carry
    // over and the test would prove nothing.
    ASSERT_EQ(cached->SingleGet<Target>(), own);
    auto* copy = GameObject::Instantiate(cached);
    EXPECT_EQ(copy->SingleGet<Target>(), copy->GetComponent<Target>());
    EXPECT_NE(copy->SingleGet<Target>(), own);
}

} // namespace
