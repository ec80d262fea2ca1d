#pragma once
// Puts the player into one group of each A/B test, once, by weighted chance, and keeps the group in
// the plain store (under the test's key name; the version code under "Ver" + key name).
#include "persistence/IDataService.h"
#include "services/abtest/ABTestConfig.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class IAnalyticABTestService {
public:
    virtual ~IAnalyticABTestService() = default;
    // Validates the test and assigns the player when due; actionLog gets the chosen group's event name.
    virtual void SetUpTest(const ABTestConfig& config, int versionCode, bool isNewInstall,
                           const std::function<void(const std::string&)>& actionLog) = 0;
    virtual bool IsActive(std::string_view keyNameAB) const = 0;
    virtual bool HasValue(std::string_view keyNameAB) = 0;
    virtual int GetValue(std::string_view keyNameAB, int defaultValue) = 0;
    virtual const ABTestConfig* GetConfig(std::string_view keyNameAB) const = 0;
};

class AnalyticABTestModule final : public IAnalyticABTestService {
public:
    explicit AnalyticABTestModule(IDataService& data) : m_Data(data) {}

    // An invalid test is logged; outside the development environment it is a fatal configuration error.
    void SetUpTest(const ABTestConfig& config, int versionCode, bool isNewInstall,
                   const std::function<void(const std::string&)>& actionLog) override;
    bool IsActive(std::string_view keyNameAB) const override;
    bool HasValue(std::string_view keyNameAB) override { return m_Data.HasKey(keyNameAB); }
    int GetValue(std::string_view keyNameAB, int defaultValue) override;
    const ABTestConfig* GetConfig(std::string_view keyNameAB) const override;

    // Index of the weighted choice; uniform over itemLength when the weights give none.
    static int GetRandomIndexByRatioList(const std::vector<int>& ratios, int itemLength);

    // What is wrong with a test, as the log lines say it ("AB " and the message): errors make it
    // invalid, warnings do not. `isDuplicateKey`: a test with the same key name came first.
    struct Problems {
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    static Problems Check(const ABTestConfig& config, bool isDuplicateKey);

private:
    bool Validate(const ABTestConfig& config) const;

    IDataService& m_Data;
    std::map<std::string, ABTestConfig, std::less<>> m_Configs;
};

} // namespace Kelvo
