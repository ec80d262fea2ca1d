#pragma once
// Turns records into JSON text and back. The record-to-tree mapping is shared (JsonFields); an
// implementation supplies the text side. A text that cannot become a T reads as nullopt, never throws.
#include "persistence/JsonFields.h"
#include "platform/engine/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class IJsonService {
public:
    virtual ~IJsonService() = default;

    template <class T> std::string ToJson(const T& obj) { return Write(JsonFields::ToTree(obj)); }

    // nullopt for empty text, the text "null", malformed text and text of the wrong shape (the last two
    // logged as warnings).
    template <class T> std::optional<T> FromJson(std::string_view json) {
        std::string error;
        const auto tree = RecordTree(json, error);
        if (!tree)
            return std::nullopt;
        T out{};
        if (!JsonFields::FromTree(*tree, out, error)) {
            Platform::Debug::LogWarning("JSON does not fit the record: " + error);
            return std::nullopt;
        }
        return out;
    }

    // Like FromJson, but a field of the wrong kind falls back to its default and keeps the rest of the
    // record; each such field is logged as a warning naming `what` and the field. Text that is not JSON,
    // or not an object, still reads as nullopt.
    template <class T> std::optional<T> FromJsonPerField(std::string_view json, std::string_view what) {
        std::string error;
        const auto tree = RecordTree(json, error);
        if (!tree)
            return std::nullopt;
        T out{};
        std::vector<JsonFields::FieldProblem> problems;
        if (!JsonFields::FromTreePerField(*tree, out, problems, error)) {
            Platform::Debug::LogWarning("JSON does not fit the record: " + error);
            return std::nullopt;
        }
        for (const auto& p : problems)
            Platform::Debug::LogWarning(std::string(what) + ": field " + p.field + " is unreadable (" +
                                        p.problem + "); using its default");
        return out;
    }

    virtual std::string Write(const JsonTree& tree) = 0;
    // nullopt with `error` set when the text is not JSON.
    virtual std::optional<JsonTree> Parse(std::string_view json, std::string& error) = 0;

private:
    // The tree of a stored record; none for empty text, "null" and malformed text (logged).
    std::optional<JsonTree> RecordTree(std::string_view json, std::string& error) {
        if (json.empty())
            return std::nullopt;
        auto tree = Parse(json, error);
        if (!tree) {
            Platform::Debug::LogWarning("Unreadable JSON: " + error);
            return std::nullopt;
        }
        if (tree->is_null())
            return std::nullopt;
        return tree;
    }
};

} // namespace Kelvo
