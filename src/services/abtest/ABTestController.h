#pragma once
// Sets the game's feature switches from the A/B tests when the program is up: the newest test the
// player belongs to (or the one a tester forced) is applied on top of the settled outcome of every
// older test, then the player's own group variant; a few values are always set after that.
//
// Promises: runs once in its start step, which the scene places before every controller that reads
// a switch in its own start step; after a tester's pick in the "AB Test Config" or "AB Test Version"
// drop-down it applies again. It writes only the Game record, the stored "ForceSetAB" and the
// player's group of a test; it never assigns groups (the service hub does that at creation).
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "services/abtest/ABTestConfig.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvo {

class Game;

// A test with the date and version its names carry.
struct ABTestDate {
    const ABTestConfig* config = nullptr;
    int date = 0;    // the eight-digit number after the last "_" of the key name
    int version = 0; // the number after the last "v" of the group's event name
};

class ABTestController : public _BaseBehaviour,
                         public IController,
                         public IEventListener,
                         public IEventStart {
public:
    static constexpr std::string_view FORCE_SET_AB = "ForceSetAB";
    static constexpr std::string_view NO_FORCE_SET = "No Force Set";
    static constexpr const char* kConfigDropdown = "AB Test Config";
    static constexpr const char* kVersionDropdown = "AB Test Version";

    // One row of the test table: the settled outcome of the test, and what each group gets.
    struct TestRow {
        int date;
        std::function<void(Kelvo::Game&)> result; // empty: the test has no settled outcome yet
        std::function<void(Kelvo::Game&, int)> variant;
    };
    // The game's thirteen dated tests, in date order; row i belongs to configured test i.
    static const std::vector<TestRow>& Table();
    // The override date for the applied test: the largest override-table date at or after it, -1 when
    // none.
    static int OverrideDate(int date, int version);

    // Groups to store before the tests are applied (the tester's --ab), by key name.
    std::vector<std::pair<std::string, int>> launchGroups;

    // Steps of the start: picks the test, registers the drop-downs and applies the test.
    void SetUpAbTests();
    void ApplyAbTest(int abIndex);

    // The date after the last "_" of a key name and the version after the last "v" of a group name;
    // 0 when there is none.
    static int DateOf(std::string_view keyName);
    static int VersionOf(std::string_view groupName);

    void LocateController() override;
    bool IsActive() const override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    void BehaviourStart() override;

private:
    std::vector<ABTestConfig>& Tests();
};

} // namespace Kelvo
