#include "services/ServicesConfigCheck.h"

#include "platform/config/Settings.h"
#include "services/abtest/ABTestController.h"
#include "services/abtest/AnalyticABTestModule.h"

#include <set>

namespace Kelvo {
namespace {

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void OverrideIds(const std::string& prefix, auto& record) {
    Platform::ForEachField(record, [&](std::string_view name, auto& member) {
        if (const auto value = Platform::Settings::Find(prefix + std::string(name)))
            member = *value;
    });
}

} // namespace

std::vector<std::string> CheckServicesConfig(const ServicesConfig& config) {
    std::vector<std::string> problems;
    const auto& tests = config.abTestConfigs;
    const auto& table = ABTestController::Table();
    if (tests.size() != table.size())
        problems.push_back("abTestConfigs: " + std::to_string(tests.size()) +
                           " tests, but the game applies exactly " + std::to_string(table.size()) +
                           " (one per dated row, in date order)");
    std::set<std::string> keys;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const ABTestConfig& test = tests[i];
        const std::string at = "abTestConfigs[" + std::to_string(i) + "]";
        for (const auto& e : AnalyticABTestModule::Check(test, keys.contains(test.KeyName)).errors)
            problems.push_back(at + ": " + e);
        keys.insert(test.KeyName);

        const auto underscore = test.KeyName.rfind('_');
        const std::string dateText =
            underscore == std::string::npos ? std::string() : test.KeyName.substr(underscore + 1);
        if (!IsDigits(dateText) || dateText.size() != 8) {
            problems.push_back(at + ".KeyName: " + Quoted(test.KeyName) +
                               " does not end in \"_\" and the test date (yyyymmdd)");
        } else if (i < table.size() && ABTestController::DateOf(test.KeyName) != table[i].date) {
            problems.push_back(at + ".KeyName: the test date " + dateText +
                               " is not the date of the game's test " + std::to_string(i) + " (" +
                               std::to_string(table[i].date) + "); tests are listed in date order");
        }
        for (std::size_t g = 0; g < test.ListEventsAB.size(); ++g) {
            const std::string& name = test.ListEventsAB[g];
            const auto v = name.rfind("_v");
            if (v == std::string::npos || !IsDigits(std::string_view(name).substr(v + 2)))
                problems.push_back(at + ".ListEventsAB[" + std::to_string(g) + "]: " + Quoted(name) +
                                   " does not end in \"_v\" and the group's version number");
        }
        for (std::size_t r = 0; r < test.ListRandomRatio.size(); ++r)
            if (test.ListRandomRatio[r] < 0)
                problems.push_back(at + ".ListRandomRatio[" + std::to_string(r) +
                                   "]: a weight cannot be negative (" +
                                   std::to_string(test.ListRandomRatio[r]) + ")");
        const int groups = static_cast<int>(test.ListEventsAB.size());
        if (test.IsForceValue && (test.ForceValue < 0 || test.ForceValue >= groups))
            problems.push_back(at + ".ForceValue: " + std::to_string(test.ForceValue) +
                               " is not one of the test's groups (0 to " + std::to_string(groups - 1) + ")");
        if (test.DefaultValue < 0 || test.DefaultValue >= groups)
            problems.push_back(at + ".DefaultValue: " + std::to_string(test.DefaultValue) +
                               " is not one of the test's groups (0 to " + std::to_string(groups - 1) + ")");
    }
    if (config.remoteCustomEventNimbra && config.remoteCustomEventNimbra->keyName.empty())
        problems.push_back("remoteCustomEventNimbra.keyName: empty");
    return problems;
}

const ABTestConfig* FindTestByDate(const ServicesConfig& config, int date) {
    for (const auto& test : config.abTestConfigs)
        if (ABTestController::DateOf(test.KeyName) == date)
            return &test;
    return nullptr;
}

void ApplyServicesSettings(ServicesConfig& config) {
    OverrideIds("ads.android.", config.MaveroConfig.android);
    OverrideIds("ads.ios.", config.MaveroConfig.ios);
    OverrideIds("attribution.dessal.", config.dessalConfig);
    OverrideIds("attribution.ruvelo.", config.ruveloConfig);
}

} // namespace Kelvo
