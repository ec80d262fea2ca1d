/*
 * Checks that rich-text tags open in the order they are added and close in reverse, and that
 * vectors are written in their shortest decimal form. The builder cases form a table of lambdas,
 * each run to a string and compared with literal text. The logging test reads back the captured
 * lines and the returned strings.
 */
#include "debug/FormattedStringBuilder.h"
#include "debug/LogHelper.h"
#include "framework/FrameworkTestSupport.h"

#include <functional>

using namespace Kelvo;
using namespace Kelvo::StringFormatter;

namespace {

TEST(FormattedStringBuilder, OpensTagsInOrderAndClosesThemInReverse) {
    namespace Rich = RichTextExtensions;
    struct Case {
        const char* what;
        std::function<std::string()> make;
        std::string expected;
    };
    const Case cases[] = {
        {"bold then red", [] { return FormattedStringBuilder("abc").Bold().Red().ToString(); },
         "<b><color=red>abc</color></b>"},
        {"red then bold", [] { return FormattedStringBuilder("abc").Red().Bold().ToString(); },
         "<color=red><b>abc</b></color>"},
        {"size", [] { return Rich::Size("x", 20).ToString(); }, "<size=20>x</size>"},
        {"no tags", [] { return FormattedStringBuilder("plain").ToString(); }, "plain"},
        {"empty builder", [] { return FormattedStringBuilder().ToString(); }, ""},
        {"empty builder with a tag", [] { return FormattedStringBuilder().Italic().ToString(); }, "<i></i>"},
        {"all four, nested from a string",
         [] {
             // Each call wraps the builder it is given, so Italic, called first, ends up outermost
             // and the colour innermost. The final result becomes a std::string by conversion,
             // without ToString.
             FormattedStringBuilder b = Rich::Italic("go");
             return std::string(Rich::Color(Rich::Bold(Rich::Size(b, 12)), "#ff0000ff"));
         },
         "<i><size=12><b><color=#ff0000ff>go</color></b></size></i>"},
        {"named colour in lower case", [] { return FormattedStringBuilder("d").DarkBlue().ToString(); },
         "<color=darkblue>d</color>"},
        {"apply to another text",
         [] { return FormattedStringBuilder("unused").Bold().Grey().Apply("other"); },
         "<b><color=grey>other</color></b>"},
        {"raw opening and closing pieces",
         [] {
             // Append extends the opening side, while PushToEnd goes before what the closing side
             // already holds: "[" then "(" open, ")" then "]" close.
             return FormattedStringBuilder("t")
                 .Append("[")
                 .PushToEnd("]")
                 .Append("(")
                 .PushToEnd(")")
                 .ToString();
         },
         "[(t)]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make(), c.expected) << c.what;
}

TEST(LogHelper, WritesVectorsInShortestFloatForm) {
    Testing::LogCapture log;
    // With a label, the label and each component become separate log lines; without one, the
    // checks below look at the returned string.
    LogHelper::Log(Vector2{0.5f, -3.0f}, "offset");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"offset", "x: 0.5", "y: -3"}));
    EXPECT_EQ(LogHelper::Log(Vector2{1.25f, 0.1f}), "(1.25, 0.1)");
    EXPECT_EQ(LogHelper::Log(Vector3{1.0f, 2.5f, -0.75f}), "(1, 2.5, -0.75)");
}

} // namespace
