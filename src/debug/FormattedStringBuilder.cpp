/*
 * Builds nested markup from two stores kept in step: opening tags grow in one string, closing tags
 * are pushed on a stack. The markup operations add to both and return the builder so that calls
 * chain, and the pieces are joined only when Apply runs. The free functions forward to the
 * members, on the builder they are given or on a new one made from a plain text.
 */
#include "debug/FormattedStringBuilder.h"

namespace Kelvo::StringFormatter {

FormattedStringBuilder& FormattedStringBuilder::Append(std::string_view value) {
    _openingTagsBuilder += value;
    return *this;
}

FormattedStringBuilder& FormattedStringBuilder::PushToEnd(std::string value) {
    _closingTagsStack.push_back(std::move(value));
    return *this;
}

// Reads the stack from its back, so Bold() then Italic() closes italic before bold. Nothing is
// consumed, so one builder can wrap many values.
std::string FormattedStringBuilder::Apply(std::string_view value) const {
    std::string out = _openingTagsBuilder;
    out += value;
    for (auto it = _closingTagsStack.rbegin(); it != _closingTagsStack.rend(); ++it)
        out += *it;
    return out;
}

FormattedStringBuilder& FormattedStringBuilder::Size(int size) {
    return Append("<size=" + std::to_string(size) + ">").PushToEnd("</size>");
}

FormattedStringBuilder& FormattedStringBuilder::Bold() {
    return Append("<b>").PushToEnd("</b>");
}

FormattedStringBuilder& FormattedStringBuilder::Italic() {
    return Append("<i>").PushToEnd("</i>");
}

FormattedStringBuilder& FormattedStringBuilder::Color(std::string_view color) {
    return Append("<color=" + std::string(color) + ">").PushToEnd("</color>");
}

namespace RichTextExtensions {
FormattedStringBuilder& Size(FormattedStringBuilder& b, int size) {
    return b.Size(size);
}
FormattedStringBuilder& Bold(FormattedStringBuilder& b) {
    return b.Bold();
}
FormattedStringBuilder& Italic(FormattedStringBuilder& b) {
    return b.Italic();
}
FormattedStringBuilder& Color(FormattedStringBuilder& b, std::string_view color) {
    return b.Color(color);
}
// Returned by value, since a reference to the local builder would dangle.
FormattedStringBuilder Size(std::string text, int size) {
    FormattedStringBuilder b(std::move(text));
    b.Size(size);
    return b;
}
FormattedStringBuilder Bold(std::string text) {
    FormattedStringBuilder b(std::move(text));
    b.Bold();
    return b;
}
FormattedStringBuilder Italic(std::string text) {
    FormattedStringBuilder b(std::move(text));
    b.Italic();
    return b;
}
FormattedStringBuilder Color(std::string text, std::string_view color) {
    FormattedStringBuilder b(std::move(text));
    b.Color(color);
    return b;
}
} // namespace RichTextExtensions

} // namespace Kelvo::StringFormatter
