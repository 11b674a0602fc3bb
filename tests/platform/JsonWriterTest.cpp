/*
 * Checks the text that JsonWriter appends to a caller's string, first the escaping of single texts
 * and then one long chained document. The chained test compares the complete output, so a missing
 * comma, a wrong nesting or a changed number format makes it fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/text/JsonWriter.h"

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    wr::JsonWriter::Escape(out, text);
    return out;
}

}  // namespace

// One rule for every text the game writes as JSON: the two that JSON reserves get a backslash,
// every control byte becomes \u00XX, and nothing else changes (UTF-8 stays as it is).
TEST(JsonWriter, EveryTextGoesThroughOneEscapingRule) {
    struct Case {
        std::string text;
        std::string json;
    };
    // The case with a zero byte passes its length, 8, because a string built from the bare literal
    // would end after "nul".
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak", R"("line\u000abreak")"},
        {"tab\tand\rreturn", R"("tab\u0009and\u000dreturn")"},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\x1f\x7f", R"("\u001f\u007f")"},
        {"고양이 ✓", "\"고양이 ✓\""},
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Escaped(c.text), c.json) << c.json;
    }
}

TEST(JsonWriter, CommasNestingAndNumbers) {
    // Starts with some text to show that the writer appends and does not clear the string.
    std::string out = "x=";
    wr::JsonWriter json(out);
    json.BeginObject()
        .Field("a", 1)
        .Key("list")
        .BeginArray()
        .Int(-2)
        .Fixed(1.25, 1)
        .BeginObject()
        .Field("ok", true)
        .EndObject()
        .BeginArray()
        .EndArray()
        .EndArray()
        .Field("name", "cat\n")
        .Key("nan")
        .Fixed(std::nan(""), 2)
        .Key("inf")
        .Fixed(std::numeric_limits<double>::infinity(), 2)
        .Field("big", 9007199254740993LL)
        .Key("empty")
        .BeginObject()
        .EndObject()
        .EndObject();
    // 1.25 lies exactly halfway and comes out as 1.2. NaN and infinity have no JSON form and
    // become null. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must stay an
    // integer all the way.
    EXPECT_EQ(out, R"(x={"a":1,"list":[-2,1.2,{"ok":true},[]],"name":"cat\u000a",)"
                   R"("nan":null,"inf":null,"big":9007199254740993,"empty":{}})");
}
