/*
 * Pins down the rules of the two type-keyed registries, Pool and Controllers, and where they
 * differ. Pool creates a missing data record on request and refuses null; Controllers creates
 * nothing and stores null. Both key an entry by the static type used in the call, and both give
 * null for a component that has been destroyed.
 */
#include "FrameworkTestSupport.h"

#include "framework/Empty.h"
#include "framework/IData.h"
#include "services/ServicesController.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

struct Record : IData {
    int value = 0;
};
struct BaseRecord : IData {
    virtual ~BaseRecord() = default;
};
struct DerivedRecord : BaseRecord {};

struct Group : _BaseBehaviour, IGroup {
    void LocateGroup() override { Pool::Set(this); }
};

using RegistryTest = FrameworkTest;

TEST_F(RegistryTest, PoolCreatesARecordOnFirstGetAndKeepsItUntilReplaced) {
    Record* first = Pool::Get<Record>();
    ASSERT_NE(first, nullptr);
    first->value = 7;
    EXPECT_EQ(Pool::Get<Record>(), first);

    auto other = std::make_shared<Record>();
    Pool::Set(other);
    // The replacement is seen at once; first is not used again, as the pool may have held its last
    // owner.
    EXPECT_EQ(Pool::Get<Record>(), other.get());
}

TEST_F(RegistryTest, PoolKeysAreTheStaticType) {
    auto derived = std::make_shared<DerivedRecord>();
    // The explicit template argument picks the key. Without it the record would be filed under
    // DerivedRecord.
    Pool::Set<BaseRecord>(derived);
    EXPECT_EQ(Pool::Get<BaseRecord>(), derived.get());
    EXPECT_NE(Pool::Get<DerivedRecord>(), derived.get()); // a fresh one of its own

    auto* services = GameObject::Create("Hub")->AddComponent<ServicesController>();
    Controllers::Add<IController>(services);
    EXPECT_EQ(Controllers::Get<IController>(), services);
    // The object is a ServicesController, but it was filed under IController, and a lookup does
    // not search by the real type.
    EXPECT_EQ(Controllers::Get<ServicesController>(), nullptr);
}

TEST_F(RegistryTest, GetCreateMakesAFreshObjectEveryCallAndStoresNothing) {
    // Both results are held at the same time; if the first were freed, the second could get its
    // address and the comparison would mean nothing.
    const auto a = Pool::GetCreate<Record>();
    const auto b = Pool::GetCreate<Record>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());

    // Replaces plain construction for GetCreate alone: Get still builds its shared Record with
    // value 0.
    Pool::SetCreate<Record>([] {
        auto r = std::make_unique<Record>();
        r->value = 42;
        return r;
    });
    EXPECT_EQ(Pool::GetCreate<Record>()->value, 42);
    EXPECT_EQ(Pool::Get<Record>()->value, 0); // the factory is not the shared instance

    // Clearing the shared instances leaves factories in place; ClearAllCreate removes them, after
    // which GetCreate returns to a plain Record with value 0.
    Pool::ClearAllSingle();
    EXPECT_EQ(Pool::GetCreate<Record>()->value, 42);
    Pool::ClearAllCreate();
    EXPECT_EQ(Pool::GetCreate<Record>()->value, 0);
}

TEST_F(RegistryTest, NullIsRefusedByPoolButStoredByControllers) {
    auto* group = GameObject::Create("Group")->AddComponent<Group>();
    group->LocateGroup();
    // nullptr carries no type to deduce, so the key must be spelled out.
    Pool::Set<Group>(nullptr);
    EXPECT_EQ(log.Count("Cannot set null object to Pool"), 1);
    EXPECT_EQ(Pool::Get<Group>(), group);

    auto* empty = GameObject::Create("Empty")->AddComponent<_EmptyController>();
    // A real entry goes in first, so the check can tell that null has overwritten it: the key is
    // still there, but its value is null.
    empty->LocateController();
    Controllers::Add<_EmptyController>(nullptr);
    EXPECT_EQ(log.Count("add null controller"), 1);
    EXPECT_TRUE(Controllers::Has<_EmptyController>());
    EXPECT_EQ(Controllers::Get<_EmptyController>(), nullptr);
}

// A map lookup that inserts on a miss would leave a null entry behind, which Has and Count would
// reveal.
TEST_F(RegistryTest, LookingUpAnUnregisteredControllerRegistersNothing) {
    EXPECT_EQ(Controllers::Get<ServicesController>(), nullptr);
    EXPECT_FALSE(Controllers::Has<ServicesController>());
    EXPECT_EQ(Controllers::Count(), 0u);
}

// The raw pointers may not be used after DestroyImmediate; the registries have to notice the
// destruction by themselves.
TEST_F(RegistryTest, DestroyedComponentsReadNullInsteadOfDangling) {
    auto* group = GameObject::Create("Group")->AddComponent<Group>();
    group->LocateGroup();
    auto* services = GameObject::Create("Hub")->AddComponent<ServicesController>();
    services->LocateController();

    GameObject::DestroyImmediate(group->gameObject());
    GameObject::DestroyImmediate(services->gameObject());
    EXPECT_EQ(Pool::Get<Group>(), nullptr);
    EXPECT_EQ(Controllers::Get<ServicesController>(), nullptr);
}

TEST_F(RegistryTest, AccessorsReachTheRegistries) {
    auto* services = GameObject::Create("Hub")->AddComponent<ServicesController>();
    services->LocateController();
    const Record data;
    EXPECT_EQ(_BaseBehaviour::Services(), services);
    EXPECT_EQ(IDataExt::Services(data), services);
}

} // namespace
