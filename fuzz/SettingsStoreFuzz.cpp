// The settings store opening a damaged file: the bytes become settings.db in a scratch folder, which the
// store opens (checking, setting aside or copying it as it must), reads, writes and saves.
#include "platform/storage/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path dir =
            fs::path(tmp && *tmp ? tmp : "/tmp") / ("pipeflow-fuzz-store-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
    {
        std::ofstream out(folder / Kelvo::Platform::SettingsStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        Kelvo::Platform::SettingsStore store(folder);
        (void)store.GetInt("level", 1);
        (void)store.GetFloat("volume", 1.0f);
        (void)store.GetString("record");
        (void)store.HasKey("missing");
        store.SetInt("level", 2);
        store.SetString("record", "after");
        (void)store.Save();
        (void)store.GetInt("level", 1);
    }
    return 0;
}
