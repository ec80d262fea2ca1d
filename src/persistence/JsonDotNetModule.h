#pragma once
// The bound JSON service: compact text, fields in declaration order, enums as numbers.
#include "persistence/IJsonService.h"

namespace Kelvo {

class JsonDotNetModule final : public IJsonService {
public:
    std::string Write(const JsonTree& tree) override;
    std::optional<JsonTree> Parse(std::string_view json, std::string& error) override;
};

} // namespace Kelvo
