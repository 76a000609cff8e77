// Reading data from outside the program: bounded JSON parsing, short descriptions of untrusted
// values, and whole-file reads that tell a missing file from one that cannot be read.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/text_file.h"
#include "support/test_world.h"

namespace hideout::test {
namespace {

std::string Nested(size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(BoundedJson, RefusesTextPastTheDepthOrSizeBeforeBuildingAnything) {
    const JsonLimits limits{1000, 4};
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* why;  // part of the refusal
    };
    const Case cases[] = {
        {"four deep", "[{\"a\": [[1]]}]", true, ""},
        {"five deep", "[{\"a\": [[[1]]]}]", false, "nested deeper than the limit of 4 (at byte 9)"},
        {"brackets inside strings do not count", "[\"[[[[[[\", {\"k\\\"[[[[\": 1}]", true, ""},
        {"an escaped backslash ends before the quote", "[\"\\\\\", [[[[]]]]]", false, "nested deeper"},
        {"100,000 deep", Nested(100000), false, "larger than the limit of 1000"},
        {"size at the limit", "\"" + std::string(998, 'x') + "\"", true, ""},
        {"one byte past it", "\"" + std::string(999, 'x') + "\"", false, "1001 bytes, larger than the limit of 1000"},
        {"torn", "{\"a\": [1, 2", false, "parse error at line 1, column 12"},
        {"a number beyond double", "[-5.4e4444]", false, "number overflow"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json out = 5;
        std::string why;
        EXPECT_EQ(BoundedJson::Parse(c.text, limits, out, &why), c.ok) << c.name;
        if (c.ok) {
            EXPECT_TRUE(why.empty()) << c.name;
        } else {
            EXPECT_TRUE(out.is_discarded()) << c.name;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
            EXPECT_LT(why.size(), 300u) << c.name;
        }
    }
    // The default limits take a deep file without trouble too.
    nlohmann::json deep;
    EXPECT_FALSE(BoundedJson::Parse(Nested(100000, '{', '}'), JsonLimits{}, deep));
}

TEST(BoundedJson, DescribesUntrustedValuesShortlyAndWithoutRecursion) {
    // The parser builds any depth; only walking the value recurses. Describe must not walk it.
    const auto deep = nlohmann::ordered_json::parse(Nested(100000));
    EXPECT_EQ(BoundedJson::Describe(deep), "a list of 1");
    EXPECT_EQ(BoundedJson::Describe(nlohmann::json::parse(R"({"a": 1, "b": [2]})")), "an object of 2 members");
    EXPECT_EQ(BoundedJson::Describe(nlohmann::json::parse("[]")), "an empty list");
    EXPECT_EQ(BoundedJson::Describe(nlohmann::json(-3.5)), "-3.5");
    EXPECT_EQ(BoundedJson::Describe(nlohmann::json("say \"hi\"")), R"("say \"hi\"")");
    const std::string described = BoundedJson::Describe(nlohmann::json(std::string(50'000'000, 'x')), 10);
    EXPECT_EQ(described, "\"xxxxxxxxxx\" (cut; 50000000 bytes in all)");
    // A cut never splits a character.
    EXPECT_EQ(BoundedJson::Shorten("aé", 2), "a... (2 more bytes)");
}

TEST(TextFile, TellsMissingUnreadableTooLargeAndGoodApart) {
    TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
        return dir.File(name);
    };
    const TextFile good = ReadTextFile(write("good.json", "{}"), 10);
    EXPECT_TRUE(good.Ok());
    EXPECT_EQ(good.text, "{}");
    EXPECT_EQ(ReadTextFile(dir.File("none.json"), 10).status, TextFileStatus::Missing);
    const TextFile big = ReadTextFile(write("big.json", std::string(11, ' ')), 10);
    EXPECT_EQ(big.status, TextFileStatus::TooLarge);
    EXPECT_EQ(big.error, "11 bytes, larger than the limit of 10");
    std::filesystem::create_directory(dir.File("folder.json"));
    EXPECT_EQ(ReadTextFile(dir.File("folder.json"), 10).status, TextFileStatus::Unreadable);
    // A pipe in the file's place is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(dir.File("pipe.json").c_str(), 0600), 0);
    EXPECT_EQ(ReadTextFile(dir.File("pipe.json"), 10).status, TextFileStatus::Unreadable);
    // A device that never ends is not read either.
    EXPECT_EQ(ReadTextFile("/dev/zero", 10).status, TextFileStatus::Unreadable);
}

}  // namespace
}  // namespace hideout::test
