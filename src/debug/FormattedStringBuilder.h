#pragma once
// Rich-text markup for debug output: a text wrapped in size, bold, italic and colour tags, the tags
// closed in the reverse order they were opened. Pure text; the log viewer reads the markup.
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::StringFormatter {

class FormattedStringBuilder {
public:
    FormattedStringBuilder() = default;
    FormattedStringBuilder(std::string text) : m_String(std::move(text)) {}  // NOLINT: from a string
    FormattedStringBuilder(const char* text) : m_String(text ? text : "") {} // NOLINT: from a string

    const std::string& String() const { return m_String; }

    FormattedStringBuilder& Append(std::string_view value);
    FormattedStringBuilder& PushToEnd(std::string value);
    // Opening tags, value, then the closing tags from the last pushed down.
    std::string Apply(std::string_view value) const;
    std::string ToString() const { return Apply(m_String); }
    operator std::string() const { return ToString(); } // NOLINT: used where a string is wanted

    // The markup operations, chained: FormattedStringBuilder("abc").Bold().Red().
    FormattedStringBuilder& Size(int size);
    FormattedStringBuilder& Bold();
    FormattedStringBuilder& Italic();
    FormattedStringBuilder& Color(std::string_view color);
    FormattedStringBuilder& Aqua() { return Color("aqua"); }
    FormattedStringBuilder& Black() { return Color("black"); }
    FormattedStringBuilder& Blue() { return Color("blue"); }
    FormattedStringBuilder& Brown() { return Color("brown"); }
    FormattedStringBuilder& Cyan() { return Color("cyan"); }
    FormattedStringBuilder& DarkBlue() { return Color("darkblue"); }
    FormattedStringBuilder& Fuchsia() { return Color("fuchsia"); }
    FormattedStringBuilder& Green() { return Color("green"); }
    FormattedStringBuilder& Grey() { return Color("grey"); }
    FormattedStringBuilder& LightBlue() { return Color("lightblue"); }
    FormattedStringBuilder& Lime() { return Color("lime"); }
    FormattedStringBuilder& Magenta() { return Color("magenta"); }
    FormattedStringBuilder& Maroon() { return Color("maroon"); }
    FormattedStringBuilder& Navy() { return Color("navy"); }
    FormattedStringBuilder& Olive() { return Color("olive"); }
    FormattedStringBuilder& Orange() { return Color("orange"); }
    FormattedStringBuilder& Purple() { return Color("purple"); }
    FormattedStringBuilder& Red() { return Color("red"); }
    FormattedStringBuilder& Silver() { return Color("silver"); }
    FormattedStringBuilder& Teal() { return Color("teal"); }
    FormattedStringBuilder& White() { return Color("white"); }
    FormattedStringBuilder& Yellow() { return Color("yellow"); }

private:
    std::string m_String;
    std::string _openingTagsBuilder;
    std::vector<std::string> _closingTagsStack; // back() closes first
};

// The same operations on a plain text (which becomes a new builder) or on a builder (changed and
// returned): Bold(Red("abc")).
namespace RichTextExtensions {
FormattedStringBuilder& Size(FormattedStringBuilder& b, int size);
FormattedStringBuilder& Bold(FormattedStringBuilder& b);
FormattedStringBuilder& Italic(FormattedStringBuilder& b);
FormattedStringBuilder& Color(FormattedStringBuilder& b, std::string_view color);
FormattedStringBuilder Size(std::string text, int size);
FormattedStringBuilder Bold(std::string text);
FormattedStringBuilder Italic(std::string text);
FormattedStringBuilder Color(std::string text, std::string_view color);
} // namespace RichTextExtensions

} // namespace Kelvo::StringFormatter
