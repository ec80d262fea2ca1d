/*
 * Tests two helpers without an engine or fixture. CustomFixedUpdate turns variable frame times
 * into callbacks of a fixed step and can be limited by a real-time budget, for which a test
 * supplies its own clock. ComponentMap stores components by id, returns removed ones to a pool for
 * reuse and caches its id lists.
 */
#include "framework/ComponentMap.h"
#include "framework/CustomFixedUpdate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

TEST(CustomFixedUpdate, ConstructorsCheckTheCallbackFirst) {
    const CustomFixedUpdate::Callback none;
    const auto cb = [](float) {};
    struct Case {
        std::function<void()> make;
        std::string message;
    };
    // The first case is wrong in both arguments, which shows that the callback is checked before
    // the step. The casts to void also matter: without one, CustomFixedUpdate(none); would declare
    // a variable called none.
    const Case cases[] = {
        {[&] { (void)CustomFixedUpdate(0.0f, none, 1.0f); }, "CustomFixedUpdate needs a valid callback"},
        {[&] { (void)CustomFixedUpdate(none); }, "CustomFixedUpdate needs a valid callback"},
        {[&] { (void)CustomFixedUpdate(0.0f, cb); }, "TimeStep needs to be greater than 0"},
        {[&] { (void)CustomFixedUpdate(-0.5f, cb, 1.0f); }, "TimeStep needs to be greater than 0"},
        {[&] { (void)CustomFixedUpdate(cb, -30.0f); }, "TimeStep needs to be greater than 0"},
    };
    for (const auto& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_FLOAT_EQ(CustomFixedUpdate(cb).deltaTime(), 0.01f);
    // The second argument is a rate in calls per second: 1 / 50 = 0.02 s.
    EXPECT_FLOAT_EQ(CustomFixedUpdate(cb, 50.0f).deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(CustomFixedUpdate(cb, 50.0f).MaxAllowedTimeStep(), 0.0f);
}

TEST(CustomFixedUpdate, CallsWholeStepsAndKeepsTheRemainder) {
    std::vector<float> steps;
    CustomFixedUpdate fixed(0.02f, [&](float dt) { steps.push_back(dt); });
    fixed.Update(0.05f);
    // Two steps cover 0.04 s, which is less than 0.05, so a third one runs. It reaches 0.06 s, and
    // the timer holds the 0.01 s by which the steps are ahead.
    EXPECT_EQ(steps, (std::vector<float>{0.02f, 0.02f, 0.02f}));
    EXPECT_NEAR(fixed.timer(), 0.01f, 1e-6f);
}

// A second at 0.01 s per step asks for about a hundred calls; the 0.75 s budget ends the loop
// after two. Quarter seconds are exact in binary, so the limit is met without rounding.
TEST(CustomFixedUpdate, StopsCatchingUpWhenTheRealTimeBudgetIsSpent) {
    int calls = 0;
    double now = 0.0;
    CustomFixedUpdate fixed(
        0.01f, [&](float) { ++calls; }, 0.75f);
    fixed.SetClock([&] { return now += 0.25; }); // every look at the clock finds a quarter second gone
    fixed.Update(1.0f);
    EXPECT_EQ(calls, 2);
}

TEST(CustomFixedUpdate, RatesAndStepsAreInverses) {
    CustomFixedUpdate fixed([](float) {});
    fixed.SetUpdateRate(25.0f);
    EXPECT_FLOAT_EQ(fixed.deltaTime(), 0.04f);
    EXPECT_FLOAT_EQ(fixed.updateRate(), 25.0f);
    // The setter raises 0 to a tiny positive step, where the constructor would throw.
    fixed.SetDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(fixed.deltaTime(), 0.000001f);
}

struct Slot {
    int value = 0;
};

// Components are reused without being reset, so whoever calls AddNew has to set the fields.
TEST(ComponentMap, RecyclesRemovedComponents) {
    ComponentMap<Slot> map;
    Slot& first = map.AddNew(1);
    first.value = 5;
    map.Remove(1);
    EXPECT_FALSE(map.IsContain(1));
    Slot& reused = map.AddNew(2);
    EXPECT_EQ(&reused, &first);
    EXPECT_EQ(reused.value, 5); // recycled as it was left

    map.AddNew(3);
    map.RemoveAll();
    // Id 2 took over the object of id 1, so three adds needed two objects, and both are free now.
    EXPECT_EQ(map.pool().FreeCount(), 2u);
    EXPECT_TRUE(map.GetArrayObjID().empty());
}

TEST(ComponentMap, DuplicateAddAndMissingGetFail) {
    ComponentMap<Slot> map;
    map.AddNew(1);
    EXPECT_THROW(map.AddNew(1), std::invalid_argument);
    EXPECT_THROW(map.Add(1, std::make_unique<Slot>()), std::invalid_argument);
    EXPECT_THROW(map.Get(2), std::out_of_range);
    // The refused adds leave no spare component in the pool.
    EXPECT_EQ(map.pool().FreeCount(), 0u);
}

TEST(ComponentMap, IdListsAreRebuiltOnlyAfterAChange) {
    ComponentMap<Slot> map;
    map.AddNew(4);
    map.AddNew(2);
    const std::vector<int>& list = map.GetListObjID();
    const int* storage = map.GetArrayObjID().data();
    // Ids come in ascending order, not in the order they were added.
    EXPECT_EQ(list, (std::vector<int>{2, 4}));
    EXPECT_EQ(map.GetArrayObjID().data(), storage); // unchanged map, same array

    map.Remove(2);
    EXPECT_EQ(map.GetArrayObjID(), (std::vector<int>{4}));
    // The list is one object across calls, so a reference taken earlier shows the new ids once the
    // getter has run again.
    EXPECT_EQ(&map.GetListObjID(), &list);
    EXPECT_EQ(list, (std::vector<int>{4}));
}

} // namespace
