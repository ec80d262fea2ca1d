/*
 * Validates a test, registers its configuration and draws the player's group from the ratio list
 * unless one is already stored. SetUpTest takes these steps in that order, with the eligibility
 * checks between registration and the draw. IsActive and GetValue read the same configuration map,
 * so a test is unknown to them until SetUpTest has accepted it.
 */
#include "services/abtest/AnalyticABTestModule.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

#include <cmath>
#include <random>
#include <set>
#include <stdexcept>

namespace Kelvo {
using Platform::Debug;

namespace {
std::mt19937& Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}
} // namespace

AnalyticABTestModule::Problems AnalyticABTestModule::Check(const ABTestConfig& config, bool isDuplicateKey) {
    Problems problems;
    const auto fail = [&](const std::string& message) { problems.errors.push_back("AB " + message); };
    if (IsBlank(config.KeyName))
        fail("Key name is empty");
    else if (isDuplicateKey)
        fail("Duplicate key name");
    std::set<std::string> names;
    for (const auto& name : config.ListEventsAB) {
        if (IsBlank(name))
            fail("event name is empty:" + config.KeyName);
        else if (!names.insert(name).second)
            fail("Duplicate event name:" + config.KeyName);
    }
    // The early return protects the loop below, which uses a ratio's index to read the event name.
    if (config.ListEventsAB.size() != config.ListRandomRatio.size()) {
        fail("Event array and ratio array are not same size:" + config.KeyName);
        return problems;
    }
    // Summed in 64 bits so that large int ratios cannot overflow. Two empty lists also leave 0
    // here, so a test without groups is an error.
    long long sum = 0;
    for (std::size_t i = 0; i < config.ListRandomRatio.size(); ++i) {
        if (config.ListRandomRatio[i] == 0)
            problems.warnings.push_back("AB ratio = 0: " + config.KeyName + "," + config.ListEventsAB[i] +
                                        " (warning)");
        sum += config.ListRandomRatio[i];
    }
    if (sum == 0)
        fail("Sum ratio = 0:" + config.KeyName);
    return problems;
}

bool AnalyticABTestModule::Validate(const ABTestConfig& config) const {
    // The lookup has to come before SetUpTest registers the test, or a new test would count as a
    // duplicate of itself.
    const Problems problems = Check(config, m_Configs.contains(config.KeyName));
    for (const auto& e : problems.errors)
        Debug::LogError(e);
    for (const auto& w : problems.warnings)
        Debug::LogWarning(w);
    return problems.errors.empty();
}

void AnalyticABTestModule::SetUpTest(const ABTestConfig& config, int versionCode, bool isNewInstall,
                                     const std::function<void(const std::string&)>& actionLog) {
    if (!Validate(config)) {
        if (Platform::Application::isEditor())
            return;
        throw std::runtime_error("Invalid A/B test configuration: " + config.KeyName);
    }
    // Registered before the eligibility checks, so an inactive or skipped test can still be looked
    // up. The reference stays valid because map nodes do not move.
    const ABTestConfig& test = m_Configs.insert_or_assign(config.KeyName, config).first->second;
    if (!test.IsActive || test.ListEventsAB.empty() || (test.IsOnlyNewInstall && !isNewInstall))
        return;
    if (m_Data.HasKey(test.KeyName))
        return; // assigned once per test
    const int groups = static_cast<int>(test.ListEventsAB.size());
    const int r = GetRandomIndexByRatioList(test.ListRandomRatio, groups);
    const int v = test.IsForceValue ? test.ForceValue : r % groups;
    m_Data.SetInt(test.KeyName, v);
    m_Data.SetInt("Ver" + test.KeyName, versionCode);
    // A forced value is stored as it is and may lie outside the groups, hence the range test
    // before indexing.
    if (actionLog && v >= 0 && v < groups)
        actionLog(test.ListEventsAB[static_cast<std::size_t>(v)]);
    Debug::Log("AB Test: " + test.KeyName);
    Debug::Log("AB Value: " + std::to_string(v));
}

bool AnalyticABTestModule::IsActive(std::string_view keyNameAB) const {
    const ABTestConfig* config = GetConfig(keyNameAB);
    return config && config->IsActive;
}

// A forced value wins over the stored group, and a test with no stored group gives its own
// DefaultValue; the caller's default serves only unknown tests.
int AnalyticABTestModule::GetValue(std::string_view keyNameAB, int defaultValue) {
    const ABTestConfig* config = GetConfig(keyNameAB);
    if (!config)
        return defaultValue;
    if (config->IsForceValue)
        return config->ForceValue;
    const int g = m_Data.GetInt(keyNameAB, config->DefaultValue);
    const int groups = static_cast<int>(config->ListEventsAB.size());
    // A stored group beyond the end of the list wraps around: 3 with two groups gives 1. A
    // negative value is returned unchanged.
    return g >= 0 && groups > 0 ? g % groups : g;
}

const ABTestConfig* AnalyticABTestModule::GetConfig(std::string_view keyNameAB) const {
    const auto it = m_Configs.find(keyNameAB);
    return it == m_Configs.end() ? nullptr : &it->second;
}

// Adds up the ratios until the running total reaches the drawn point. With 50, 30, 20 and a draw
// of 65 the totals are 50, then 80, so the result is index 1.
int AnalyticABTestModule::GetRandomIndexByRatioList(const std::vector<int>& ratios, int itemLength) {
    float sum = 0.0f;
    for (int r : ratios)
        sum += static_cast<float>(r);
    if (sum > 0.0f) {
        // Both ends included.
        std::uniform_real_distribution<float> pick(0.0f, std::nextafter(sum, sum + 1.0f));
        const float x = pick(Random());
        float total = 0.0f;
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            // Without this skip, a draw of exactly 0 would pick a leading group whose ratio is 0.
            if (ratios[i] <= 0)
                continue;
            total += static_cast<float>(ratios[i]);
            if (x <= total)
                return static_cast<int>(i);
        }
    }
    return itemLength > 0 ? std::uniform_int_distribution<int>(0, itemLength - 1)(Random()) : 0;
}

} // namespace Kelvo
