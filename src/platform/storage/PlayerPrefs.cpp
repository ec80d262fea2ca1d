#include "platform/storage/PlayerPrefs.h"

#include "platform/engine/Log.h"

namespace Kelvo::Platform {
namespace {
std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
} // namespace

void PlayerPrefs::Open(const std::filesystem::path& folder) {
    Current().reset(); // one connection at a time: the old store must let go of the file first
    Current() = std::make_unique<SettingsStore>(folder);
}

void PlayerPrefs::SetStore(std::unique_ptr<SettingsStore> store) {
    Current() = std::move(store);
}

void PlayerPrefs::Close() {
    Current().reset();
}

SettingsStore& PlayerPrefs::Store() {
    auto& store = Current();
    if (!store) {
        Debug::LogWarning("Settings used before a store was opened; they will not be kept");
        store = SettingsStore::InMemory();
    }
    return *store;
}

} // namespace Kelvo::Platform
