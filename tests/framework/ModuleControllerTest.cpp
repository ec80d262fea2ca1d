/*
 * Checks how ModuleController elects its one instance, finds its modules and sets the log filter.
 * BuildModules makes the same small tree for two successive scenes, so the second load brings a
 * rival to the instance kept from the first. The election and the module lookup are over when
 * LoadScene returns, and the results are read from ModuleController's statics.
 */
#include "FrameworkTestSupport.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
using _KelvoModules::ModuleController;

namespace {

using ModuleControllerTest = FrameworkTest;

struct Modules {
    Ref<ModuleController> controller;
    Ref<_KelvoModules::CheatCode> cheatCode;
    Ref<_KelvoModules::NotificationBehaviour> notification;
};

Modules BuildModules() {
    Modules m;
    GameObject* root = GameObject::Create("Modules");
    m.controller = root->AddComponent<ModuleController>();
    GameObject* panel = GameObject::Create("Panel", root->transform());
    // Puts CheatCode under an inactive parent, so the lookup has to search inactive children as
    // well.
    panel->SetActive(false);
    m.cheatCode =
        GameObject::Create("CheatCode", panel->transform())->AddComponent<_KelvoModules::CheatCode>();
    m.notification = GameObject::Create("Notification", root->transform())
                         ->AddComponent<_KelvoModules::NotificationBehaviour>();
    return m;
}

// Here the older instance wins, unlike with EventController, and it survives the scene change
// together with its modules.
TEST_F(ModuleControllerTest, FirstInstanceFindsItsModulesAndOutlivesLaterOnes) {
    Modules first;
    world().LoadScene("First", [&] { first = BuildModules(); });
    EXPECT_EQ(ModuleController::instance.Get(), first.controller.Get());
    EXPECT_EQ(ModuleController::cheatCode.Get(), first.cheatCode.Get()); // inactive ones count
    EXPECT_EQ(ModuleController::notificationBehaviour.Get(), first.notification.Get());
    // The tree has no such module, so its static stays empty.
    EXPECT_FALSE(ModuleController::googleSheetToCsv);
    EXPECT_EQ(Application::targetFrameRate(), 60);

    Modules second;
    world().LoadScene("Second", [&] { second = BuildModules(); });
    EXPECT_FALSE(second.controller); // destroyed at once, with its modules
    EXPECT_FALSE(second.cheatCode);
    EXPECT_TRUE(first.controller);
    EXPECT_EQ(ModuleController::instance.Get(), first.controller.Get());
    EXPECT_EQ(ModuleController::cheatCode.Get(), first.cheatCode.Get());
    // Destruction that was put off to a later frame would show by now.
    engine.StepFrames(2);
    EXPECT_TRUE(first.cheatCode);
}

// On a device, info lines pass only if the stored switch is 1; no entry counts as off. In the
// editor the filter stays at Log even with a stored 0.
TEST_F(ModuleControllerTest, LogFilterFollowsTheStoredSwitchOnADevice) {
    struct Case {
        bool editor;
        int stored; // -1: no entry
        LogType filter;
    };
    const Case cases[] = {
        {false, -1, LogType::Warning}, {false, 0, LogType::Warning}, {false, 1, LogType::Log},
        {true, -1, LogType::Log},      {true, 0, LogType::Log},
    };
    for (const auto& c : cases) {
        // Forgets the previous instance and sets the filter back to Log, so a Warning seen below
        // comes from this round.
        ResetFramework();
        Application::SetEditor(c.editor);
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0)
            PlayerPrefs::SetInt(ModuleController::LOG_ENABLED_KEY, c.stored);
        world().LoadScene("Scene", [] { GameObject::Create("Modules")->AddComponent<ModuleController>(); });
        EXPECT_EQ(Debug::Filter(), c.filter) << "editor " << c.editor << ", stored " << c.stored;
        // The controller outlives scene loads, so the next round would otherwise begin with this
        // one still in the world.
        GameObject::DestroyImmediate(ModuleController::instance->gameObject());
    }
}

} // namespace
