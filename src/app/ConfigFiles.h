#pragma once
// Reads a configuration record from assets/config/<name>.json into a record that lists its fields.
// A missing file keeps the record's defaults; a bad one is reported with its path and field.
#include "persistence/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <string>
#include <vector>

namespace Kelvo::ConfigFiles {

template <class T> bool Load(const std::string& name, T& out, std::vector<std::string>& errors) {
    const std::string path = "config/" + name;
    const auto text = Platform::Resources::LoadText(path);
    if (!text)
        return false;
    const auto tree = JsonTree::parse(*text, nullptr, false);
    if (tree.is_discarded()) {
        errors.push_back(Platform::Resources::FullPath(path) + ": not valid JSON");
        return false;
    }
    T read = out;
    std::string error;
    if (!JsonFields::FromTree(tree, read, error)) {
        errors.push_back(Platform::Resources::FullPath(path) + ": " + error);
        return false;
    }
    out = std::move(read);
    return true;
}

} // namespace Kelvo::ConfigFiles
