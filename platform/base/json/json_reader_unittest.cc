/*
 * Checks the reader by what comes out of it: the value, or the exact error message with its line
 * and column. Most cases are rows of one table, and a helper turns each reading into a single
 * string, either the value written back as compact JSON or "error: " and the message, so one
 * comparison covers success and failure alike. Because values pass through WriteJson, a change in
 * the writer's format or key order also fails these cases. Separate tests cover what a row cannot
 * express: depth limits, single bytes, truncated input, repeated reading on one thread and reading
 * on several threads.
 */
#include "base/json/json_reader.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/json/json_writer.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using namespace std::string_literals;

// The compact text of what was read: shows the value and, through ".0",
// whether a number became an int or a double.
std::string ReadToCompactText(std::string_view json, int options) {
  // The result owns the value, so it is kept in a local while the writer works on it.
  JSONReader::Result result =
      JSONReader::ReadAndReturnValueWithError(json, options);
  // The prefix keeps a failure apart from a value: no compact JSON text starts with "error: ".
  if (!result.has_value()) {
    return "error: " + result.error().message;
  }
  std::optional<std::string> text = WriteJson(*result);
  // A value that the writer refuses shows up as a mismatch in the comparison instead of an access
  // to an empty optional.
  return text ? *text : "unwritable";
}

// One row of the table: a text, the options to read it with and the outcome as ReadToCompactText
// spells it.
struct ReadCase {
  const char* name;
  // A std::string and not a C string, so that inputs with a NUL byte, such as "{}\0"s, keep their
  // full length.
  std::string input;
  // Bits of JSONParserOptions, held as an int so that they can be combined with |.
  int options;
  // The compact text of the value, or "error: " and the message.
  std::string expected;
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter of a failing
// case. Without it the report would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

// "[0,[0,1,...,99],1,[0,...,99],...]" with 100 inner lists, compact as the
// writer writes it.
std::string LongNestedLists() {
  // The inner list is built once and repeated. The comma goes before each item but the first, so
  // no trailing comma has to be removed.
  std::string inner = "[";
  for (int i = 0; i < 100; ++i) {
    inner += (i ? "," : "") + std::to_string(i);
  }
  inner += "]";
  std::string outer = "[";
  // Each round adds two items, the number and the inner list, so the outer list ends up with 200
  // items: "[0,[0,...,99],1,[0,...,99]" and so on. With no spaces and only ints in it, the text
  // equals its own compact form and serves as both input and expected output.
  for (int i = 0; i < 100; ++i) {
    outer += (i ? "," : "") + std::to_string(i) + "," + inner;
  }
  return outer + "]";
}

class JSONReaderCaseTest : public testing::TestWithParam<ReadCase> {};

// The input is added to the failure message because PrintTo gives only the name of the case.
TEST_P(JSONReaderCaseTest, ReadsOrRefuses) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadToCompactText(c.input, c.options), c.expected)
      << "input: " << c.input;
}

// Short names for the options, so that the rows of the table stay readable.
constexpr int kRfc = JSON_PARSE_RFC;
constexpr int kCommas = JSON_ALLOW_TRAILING_COMMAS;
constexpr int kComments = JSON_ALLOW_COMMENTS;

// The columns in the expected errors follow the kind of error. A bad token or number is reported
// at its first byte, a bad escape at its backslash (column 3 in "a\x" with its quotes), an
// unterminated string at its opening quote and a trailing comma at the comma itself. Input that
// ends too early is reported one past the last byte: "[1,2" has 4 bytes and gives column 5.
// Columns count bytes, so a byte order mark takes up columns 1 to 3. A new row needs a name that
// no other row has, since it becomes part of the test name.
const ReadCase kReadCases[] = {
    // Any top-level value.
    {"TopLevelNull", "null", kRfc, "null"},
    {"TopLevelTrue", " true ", kRfc, "true"},
    {"TopLevelString", "\"x\"", kRfc, "\"x\""},
    {"TopLevelList", "[1, \"a\", null, false]", kRfc, "[1,\"a\",null,false]"},
    {"TopLevelDict", "{ \"a\" : { \"b\" : [ ] } }\n", kRfc,
     "{\"a\":{\"b\":[]}}"},

    // Numbers: int when written as an integer that fits, double otherwise.
    {"Zero", "0", kRfc, "0"},
    {"NegativeZeroInteger", "-0", kRfc, "0"},
    {"NegativeZeroDouble", "-0.0", kRfc, "-0.0"},
    {"OnePointZeroIsDouble", "1.0", kRfc, "1.0"},
    {"ExponentIsDouble", "1e2", kRfc, "100.0"},
    {"IntMax", "2147483647", kRfc, "2147483647"},
    {"IntMin", "-2147483648", kRfc, "-2147483648"},
    {"AboveIntMaxIsDouble", "2147483648", kRfc, "2147483648.0"},
    {"BelowIntMinIsDouble", "-2147483649", kRfc, "-2147483649.0"},
    {"MillisecondsSinceEpoch", "1712345678901", kRfc, "1712345678901.0"},
    {"HugeInteger", "123456789012345678901234567890", kRfc,
     "1.2345678901234568e+29"},
    {"Fraction", "[0.1, -2.5, 1E-7]", kRfc, "[0.1,-2.5,1e-7]"},
    {"UnderflowIsZero", "1e-400", kRfc, "0.0"},
    {"UnderflowWithHugeExponent",
     "[5e-82147483648247483647, -1e-99999999999999999999]", kRfc, "[0.0,-0.0]"},
    {"UnderflowByLeadingZeros", "0." + std::string(400, '0') + "1", kRfc,
     "0.0"},
    {"ZeroWithHugeExponent", "0e99999999999999999999", kRfc, "0.0"},
    {"OverflowWithHugeExponent", "1e99999999999999999999", kRfc,
     "error: Line: 1, column: 1, Number cannot be represented."},
    {"OverflowByDigits", "1" + std::string(400, '0'), kRfc,
     "error: Line: 1, column: 1, Number cannot be represented."},
    {"LongMantissa", "1." + std::string(500, '0') + "1", kRfc, "1.0"},
    {"LongFractionsRoundCorrectly",
     "[-0.5555555555555555555555, 0.12345678901234567890123456789]", kRfc,
     "[-0.5555555555555556,0.12345678901234568]"},
    {"SmallestDoubles", "[5e-324, 2.5e-324, 2e-324, 2.2250738585072014e-308]",
     kRfc, "[5e-324,5e-324,0.0,2.2250738585072014e-308]"},
    {"LargestDouble", "[1.7976931348623157e308]", kRfc,
     "[1.7976931348623157e+308]"},
    {"JustAboveLargestDouble", "[1.7976931348623159e308]", kRfc,
     "error: Line: 1, column: 2, Number cannot be represented."},
    {"OverflowRefused", "1e400", kRfc,
     "error: Line: 1, column: 1, Number cannot be represented."},
    {"NegativeOverflowRefused", "[-1e400]", kRfc,
     "error: Line: 1, column: 2, Number cannot be represented."},
    {"LeadingZeroRefused", "[01]", kRfc,
     "error: Line: 1, column: 2, Invalid number."},
    {"LoneMinusRefused", "[-]", kRfc,
     "error: Line: 1, column: 2, Invalid number."},
    {"BareDecimalPointRefused", "1.", kRfc,
     "error: Line: 1, column: 1, Invalid number."},
    {"HexRefused", "0x10", kRfc, "error: Line: 1, column: 1, Invalid number."},
    {"PlusRefused", "+1", kRfc, "error: Line: 1, column: 1, Unexpected token."},
    {"NaNRefused", "NaN", kRfc, "error: Line: 1, column: 1, Unexpected token."},
    {"InfinityRefused", "[Infinity]", kRfc,
     "error: Line: 1, column: 2, Unexpected token."},

    // Literals.
    {"TruncatedLiteral", "tru", kRfc,
     "error: Line: 1, column: 1, Unexpected token."},
    {"MisspelledNull", "[nul]", kRfc,
     "error: Line: 1, column: 2, Unexpected token."},
    {"LiteralWithTail", "truex", kRfc,
     "error: Line: 1, column: 1, Unexpected token."},

    // Strings.
    {"Escapes", R"("\"\\\/\b\f\n\r\t\u00e9")", kRfc, R"("\"\\/\b\f\n\r\té")"},
    {"EscapedNul", R"("a\u0000b")", kRfc, R"("a\u0000b")"},
    {"SurrogatePair", R"("\ud83d\ude00")", kRfc, "\"\xF0\x9F\x98\x80\""},
    {"LoneLeadSurrogate", R"("\ud800")", kRfc, "\"\xEF\xBF\xBD\""},
    {"LoneTrailSurrogate", R"("\udc00x")", kRfc, "\"\xEF\xBF\xBDx\""},
    {"LeadFollowedByNonSurrogate", R"("\uD800\u0041")", kRfc,
     "\"\xEF\xBF\xBD"
     "A\""},
    {"TwoLeads", R"(["\ud800\ud800", 1])", kRfc,
     "[\"\xEF\xBF\xBD\xEF\xBF\xBD\",1]"},
    {"LoneSurrogateInKey", R"({"\udfff": 1})", kRfc, "{\"\xEF\xBF\xBD\":1}"},
    {"CjkText", "\"\xE4\xB8\xAD\xE6\x96\x87\"", kRfc,
     "\"\xE4\xB8\xAD\xE6\x96\x87\""},
    {"InvalidEscape", R"("a\x")", kRfc,
     "error: Line: 1, column: 3, Invalid escape sequence."},
    {"ShortUnicodeEscape", R"(["\u12G4"])", kRfc,
     "error: Line: 1, column: 3, Invalid escape sequence."},
    {"InvalidEscapeAfterLoneSurrogate", R"("\ud800\q")", kRfc,
     "error: Line: 1, column: 8, Invalid escape sequence."},
    {"UnterminatedString", "[\"abc", kRfc,
     "error: Line: 1, column: 2, Unterminated string."},
    {"RawTabInString", "\"a\tb\"", kRfc,
     "error: Line: 1, column: 3, Control characters must be escaped in "
     "strings."},
    {"RawNewlineInString", "{\"a\":\n\"x\ny\"}", kRfc,
     "error: Line: 2, column: 3, Control characters must be escaped in "
     "strings."},

    // Encoding.
    {"InvalidByte", "[\"\xFF\"]", kRfc,
     "error: Line: 1, column: 3, Unsupported encoding. JSON must be UTF-8."},
    {"TruncatedSequence", "\"ab\xE4\xB8\"", kRfc,
     "error: Line: 1, column: 4, Unsupported encoding. JSON must be UTF-8."},
    {"EncodedSurrogate", "\"\xED\xA0\x80\"", kRfc,
     "error: Line: 1, column: 2, Unsupported encoding. JSON must be UTF-8."},
    {"InvalidByteOutsideString", "[1]\xC0", kRfc,
     "error: Line: 1, column: 4, Unsupported encoding. JSON must be UTF-8."},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF{\"a\":1}", kRfc, "{\"a\":1}"},
    {"ByteOrderMarkCountsInColumns", "\xEF\xBB\xBF[1 2]", kRfc,
     "error: Line: 1, column: 7, Expected ',' or ']'."},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", kRfc,
     "error: Line: 1, column: 4, Unexpected end of input."},

    // Dictionaries.
    {"KeysSortedBytewise", R"({"é":1,"a":2,"B":3,"ab":4,"":5})", kRfc,
     R"({"":5,"B":3,"a":2,"ab":4,"é":1})"},
    {"DuplicateKeyLastWins", R"({"b":1,"a":2,"b":3})", kRfc,
     R"({"a":2,"b":3})"},
    // Containers read inside other containers keep their own members and
    // items, before and after them, duplicates and key order included.
    {"NestedMembersStayApart",
     R"({"z":[{"y":1,"x":[2,{"w":3,"w":4}],"y":5},6,[7,[8]]],"a":{"b":{}},)"
     R"("m":[[],{},[[9]]]})",
     kRfc,
     R"({"a":{"b":{}},"m":[[],{},[[9]]],"z":[{"x":[2,{"w":4}],"y":5},6,)"
     R"([7,[8]]]})"},
    // An outer list's items stay in place while inner lists of many items
    // come and go after them.
    {"LongListsInsideALongList", LongNestedLists(), kRfc, LongNestedLists()},
    {"DuplicateKeyReplacesContainer", R"({"a":{"x":1},"a":[2]})", kRfc,
     R"({"a":[2]})"},
    {"MissingColon", R"({"a" 1})", kRfc,
     "error: Line: 1, column: 6, Expected ':' after a dictionary key."},
    {"UnquotedKey", "{a:1}", kRfc,
     "error: Line: 1, column: 2, Dictionary keys must be quoted strings."},
    {"NumberKey", R"({"a":1, 2:3})", kRfc,
     "error: Line: 1, column: 9, Dictionary keys must be quoted strings."},
    {"MissingValue", R"({"a":})", kRfc,
     "error: Line: 1, column: 6, Unexpected token."},
    {"MissingComma", "{\n  \"a\": 1\n  \"b\": 2\n}", kRfc,
     "error: Line: 3, column: 3, Expected ',' or '}'."},
    {"UnclosedDict", R"({"a":[1,2])", kRfc,
     "error: Line: 1, column: 11, Unexpected end of input."},

    // Lists and structure.
    {"MissingListComma", "[1 2]", kRfc,
     "error: Line: 1, column: 4, Expected ',' or ']'."},
    {"MismatchedBracket", "[1}", kRfc,
     "error: Line: 1, column: 3, Expected ',' or ']'."},
    {"DoubleComma", "[1,,2]", kRfc,
     "error: Line: 1, column: 4, Unexpected token."},
    {"LeadingComma", "[,1]", kRfc,
     "error: Line: 1, column: 2, Unexpected token."},
    {"UnclosedList", "[1,2", kRfc,
     "error: Line: 1, column: 5, Unexpected end of input."},
    {"UnclosedListOnNextLine", "[\n", kRfc,
     "error: Line: 2, column: 1, Unexpected end of input."},
    {"StrayClosingBracket", "]", kRfc,
     "error: Line: 1, column: 1, Unexpected token."},
    {"EmptyInput", "", kRfc,
     "error: Line: 1, column: 1, Unexpected end of input."},
    {"OnlyWhitespace", " \n  ", kRfc,
     "error: Line: 2, column: 3, Unexpected end of input."},
    {"GarbageAfterValue", "[1] x", kRfc,
     "error: Line: 1, column: 5, Unexpected data after root element."},
    {"SecondValue", "\"a\" \"b\"", kRfc,
     "error: Line: 1, column: 5, Unexpected data after root element."},
    {"ExtraClosingBracket", "{\"a\":[1]}]", kRfc,
     "error: Line: 1, column: 10, Unexpected data after root element."},
    {"NulByteAfterValue", "{}\0"s, kRfc,
     "error: Line: 1, column: 3, Unexpected data after root element."},
    {"NulByteInNumber", "1\0"s, kRfc,
     "error: Line: 1, column: 1, Invalid number."},

    // Trailing commas.
    {"TrailingCommaInListRefused", "[1,]", kRfc,
     "error: Line: 1, column: 3, Trailing comma not allowed."},
    {"TrailingCommaInDictRefused", "{\"a\":1,}", kRfc,
     "error: Line: 1, column: 7, Trailing comma not allowed."},
    {"TrailingCommaOnOwnLineRefused", "[\r\n1,\r\n]", kRfc,
     "error: Line: 2, column: 2, Trailing comma not allowed."},
    {"TrailingCommaInListAllowed", "[1, [2,], ]", kCommas, "[1,[2]]"},
    {"TrailingCommaInDictAllowed", "{\"a\":1, \"b\":{\"c\":2,},}", kCommas,
     "{\"a\":1,\"b\":{\"c\":2}}"},
    {"TrailingCommaNeedsAValue", "[,]", kCommas,
     "error: Line: 1, column: 2, Unexpected token."},
    {"TrailingCommaOnlyOne", "[1,,]", kCommas,
     "error: Line: 1, column: 4, Unexpected token."},
    {"CommaInStringUntouched", "[\",]\",]", kCommas, "[\",]\"]"},

    // Comments.
    {"LineCommentRefused", "// note\n1", kRfc,
     "error: Line: 1, column: 1, Comments are not allowed."},
    {"BlockCommentRefused", "[1, /* c */ 2]", kRfc,
     "error: Line: 1, column: 5, Comments are not allowed."},
    {"CommentsAllowed", "// lead\n{\"a\": /* in */ 1 // tail\n}", kComments,
     "{\"a\":1}"},
    {"CommentKeepsLines", "/*\n*/ [1 2]", kComments,
     "error: Line: 2, column: 7, Expected ',' or ']'."},
    {"CommentMarkerInString", "\"// /* x */\"", kComments, "\"// /* x */\""},
    {"UnterminatedComment", "[1] /* x", kComments,
     "error: Line: 1, column: 5, Unterminated comment."},
    {"CommentBeforeTrailingComma", "[1, /* c */ ]", kComments | kCommas, "[1]"},
    {"TrailingCommasDoNotAllowComments", "[1,] // x", kCommas,
     "error: Line: 1, column: 6, Comments are not allowed."},
};

INSTANTIATE_TEST_SUITE_P(All,
                         JSONReaderCaseTest,
                         testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           // gtest accepts only unique names made of letters, digits and
                           // underscores here, which the names in the table have to keep to.
                           return std::string(info.param.name);
                         });

// The innermost list is empty: a depth of 2 gives "[[]]". A depth of 0 gives the empty text, which
// is not valid JSON.
std::string NestedLists(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

// The innermost dictionary holds the number 1: a depth of 2 gives {"a":{"a":1}}. Each level opens
// with 5 bytes, which fixes the column at which a given level starts.
std::string NestedDicts(int depth) {
  std::string json;
  for (int i = 0; i < depth; ++i) {
    json += "{\"a\":";
  }
  json += "1";
  json.append(static_cast<size_t>(depth), '}');
  return json;
}

TEST(JSONReaderTest, NestingLimitIs200ForListsAndDicts) {
  std::optional<Value> lists = JSONReader::Read(NestedLists(200));
  // Has to be an ASSERT, as the next statement dereferences the optional.
  ASSERT_TRUE(lists);
  // Walk down to the innermost list to see that nothing was cut off.
  const Value* innermost = &*lists;
  // Starts at 1 because `innermost` is already the first level; 199 steps lead to the 200th list.
  for (int i = 1; i < 200; ++i) {
    // Stops the test before the next line would index into an empty list.
    ASSERT_EQ(innermost->GetList().size(), 1u);
    innermost = &innermost->GetList()[0];
  }
  EXPECT_TRUE(innermost->GetList().empty());
  EXPECT_TRUE(JSONReader::Read(NestedDicts(200)));

  // Level 201 is the first one refused, and the error points at the bracket that opens it, here
  // byte 201.
  auto too_deep_lists =
      JSONReader::ReadAndReturnValueWithError(NestedLists(201));
  ASSERT_FALSE(too_deep_lists.has_value());
  EXPECT_EQ(too_deep_lists.error().message,
            "Line: 1, column: 201, Too much nesting.");
  auto too_deep_dicts =
      JSONReader::ReadAndReturnValueWithError(NestedDicts(201));
  ASSERT_FALSE(too_deep_dicts.has_value());
  // The first 200 levels take 5 bytes each, so the brace of level 201 is at 200 * 5 + 1 = 1001.
  EXPECT_EQ(too_deep_dicts.error().message,
            "Line: 1, column: 1001, Too much nesting.");
}

// Only containers count towards the depth. A number on its own is therefore read with a limit of
// 0, while "[]" is refused because even an empty list is one level.
TEST(JSONReaderTest, NestingLimitFollowsMaxDepth) {
  EXPECT_TRUE(JSONReader::Read("[[1]]", JSON_PARSE_RFC, 2));
  EXPECT_FALSE(JSONReader::Read("[[1]]", JSON_PARSE_RFC, 1));
  EXPECT_TRUE(JSONReader::Read("7", JSON_PARSE_RFC, 0));
  EXPECT_FALSE(JSONReader::Read("[]", JSON_PARSE_RFC, 0));
  // Deeper than simdjson's own default limit, when the caller allows it.
  EXPECT_TRUE(JSONReader::Read(NestedLists(1500), JSON_PARSE_RFC, 1500));
}

// The error is the same as for 201 levels: the position is that of the first bracket past the
// limit, however many follow it.
TEST(JSONReaderTest, VeryDeepInputIsRefusedWithoutCrashing) {
  auto result = JSONReader::ReadAndReturnValueWithError(
      std::string(1000000, '[') + std::string(1000000, ']'));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "Line: 1, column: 201, Too much nesting.");
  // Only the refusal is checked here, since a brace right after a brace is also wrong as a
  // dictionary key.
  EXPECT_FALSE(JSONReader::Read(std::string(100000, '{')));
}

TEST(JSONReaderTest, ErrorCarriesLineAndColumn) {
  auto result = JSONReader::ReadAndReturnValueWithError(
      "{\n  \"spaces\": [\n    1,\n  ]\n}");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().line, 3);
  EXPECT_EQ(result.error().column, 6);
  EXPECT_EQ(result.error().message,
            "Line: 3, column: 6, Trailing comma not allowed.");
}

// Calls the helper directly, because reaching these positions through the reader would take a text
// of more than two billion bytes.
TEST(JSONReaderTest, ErrorPositionsPastTheIntRangeAreClamped) {
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(internal::ClampedErrorPosition(1), 1);
  EXPECT_EQ(internal::ClampedErrorPosition(static_cast<size_t>(kMax)), kMax);
  // The cast comes before the addition: kMax + 1 computed as an int would overflow, which is
  // undefined.
  EXPECT_EQ(internal::ClampedErrorPosition(static_cast<size_t>(kMax) + 1),
            kMax);
  EXPECT_EQ(internal::ClampedErrorPosition(std::numeric_limits<size_t>::max()),
            kMax);
}

TEST(JSONReaderTest, IntegersAndDoublesStayDistinct) {
  std::optional<Value> value =
      JSONReader::Read(R"({"i": 3, "d": 3.0, "big": 2147483648, "neg": -0.0})");
  ASSERT_TRUE(value);
  const Value::Dict& dict = value->GetDict();
  EXPECT_TRUE(dict.Find("i")->is_int());
  EXPECT_EQ(dict.FindInt("i"), 3);
  EXPECT_TRUE(dict.Find("d")->is_double());
  // FindInt does not convert: 3.0 has a whole value but was read as a double, so nothing is found.
  EXPECT_FALSE(dict.FindInt("d"));
  EXPECT_EQ(dict.FindDouble("d"), 3.0);
  EXPECT_EQ(dict.FindDouble("big"), 2147483648.0);
  // The sign bit is tested because -0.0 == 0.0 is true and a comparison would not notice a lost
  // sign.
  EXPECT_TRUE(std::signbit(*dict.FindDouble("neg")));
}

// "[1]" is valid JSON of the wrong type and "{" is not valid at all; ReadDict answers nullopt to
// both, so callers cannot tell them apart.
TEST(JSONReaderTest, ReadDictWantsADictionary) {
  std::optional<Value::Dict> dict = JSONReader::ReadDict(R"({"a": [1]})");
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->FindList("a")->size(), 1u);
  EXPECT_FALSE(JSONReader::ReadDict("[1]"));
  EXPECT_FALSE(JSONReader::ReadDict("{"));
}

TEST(JSONReaderTest, EveryByteAloneOrInsideAStringIsHandled) {
  // No byte value may crash the reader; the ones that make valid JSON are
  // the digits alone, and in a string everything from U+0020 on except the
  // quote and the backslash.
  for (int b = 0; b < 256; ++b) {
    // The constructor with a count gives a string of one byte for 0 as well, where a C string
    // would come out empty.
    const std::string byte(1, static_cast<char>(b));
    // Whitespace bytes fail too, since they leave a text without a value.
    EXPECT_EQ(JSONReader::Read(byte).has_value(), b >= '0' && b <= '9') << b;
    // The upper bound is 0x80 because a byte from there on is only a part of a UTF-8 sequence and
    // is invalid alone. 0x7F is accepted: JSON requires escapes only for control characters below
    // 0x20.
    const bool valid_in_string = b >= 0x20 && b < 0x80 && b != '"' && b != '\\';
    std::optional<Value> in_string = JSONReader::Read("\"" + byte + "\"");
    EXPECT_EQ(in_string.has_value(), valid_in_string) << b;
    if (in_string) {
      EXPECT_EQ(in_string->GetString(), byte);
    }
  }
}

// Relies on the top-level value being a dictionary, whose closing brace is the last byte, so that
// no shorter prefix is complete. A number would not do: "12" cut to "1" is still valid.
TEST(JSONReaderTest, TruncatedDocumentsAreErrors) {
  const std::string json =
      R"({"a": [1, 2.5, "x\u00e9", {"b": null}], "c": true})";
  ASSERT_TRUE(JSONReader::Read(json));
  // Starts with the empty text and stops one byte short of the whole, which was found valid above.
  for (size_t length = 0; length < json.size(); ++length) {
    auto result =
        JSONReader::ReadAndReturnValueWithError(json.substr(0, length));
    EXPECT_FALSE(result.has_value()) << length;
    // EXPECT_FALSE does not end the test, so error() is read only when there is one.
    if (!result.has_value()) {
      EXPECT_EQ(result.error().line, 1);
      EXPECT_GE(result.error().column, 1);
      // The furthest position is one past the last byte, where a premature end is reported. For
      // the empty text both bounds give column 1.
      EXPECT_LE(result.error().column, static_cast<int>(length) + 1);
    }
  }
}

// Small texts are read with a parser kept from earlier readings: each
// reading must come out as it does with a new parser, whatever was read
// before it (longer texts, other nesting limits, errors), on both sides of
// the size where kept parsers stop.
TEST(JSONReaderTest, ReadingAfterOtherTextsMatchesAFreshThread) {
  // The depth limit belongs to each reading, so that the limit can change from one text to the
  // next.
  struct Reading {
    std::string json;
    size_t max_depth;
  };
  // `json_size` is the length of the whole text, including the 4 bytes of brackets and quotes, and
  // must be at least 4 or the subtraction wraps around. 16383 gives 16379 letters.
  auto long_string = [](size_t json_size) {
    return "[\"" + std::string(json_size - 4, 'a') + "\"]";
  };
  // The order matters, as each text is read after the ones above it. The unterminated "[\"aaa"
  // follows a string of 16000 bytes, so a reading that ran on into leftovers of the earlier text
  // would give a different result. "[[[1]]]" is refused with a limit of 2, then read with 200 and
  // with 3, which shows a limit carried over from the reading before. Errors stand between valid
  // texts to show that a failed reading leaves nothing behind for the next one.
  const std::vector<Reading> readings = {
      {"[[1]]", 2},
      {"[[[[[[1]]]]]]", 200},
      {long_string(16000), 200},
      {"[\"aaa", 200},
      {"[1,\n2,,3]", 200},
      {long_string(16382), 200},
      {long_string(16383), 200},
      {"{\"k\": tru", 200},
      {long_string(70000), 200},
      {"[\"" + std::string(16378, 'b'), 200},
      {"[[[1]]]", 2},
      {"[[[1]]]", 200},
      {"[[[1]]]", 3},
      {"\"\\u00e9\"", 1},
      {"", 200},
      {"   7   ", 200},
  };
  // Like ReadToCompactText, but with the depth limit of the reading passed on. Errors become text
  // as well, so their positions are compared too.
  auto read = [](const Reading& reading) {
    JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(
        reading.json, JSON_PARSE_RFC, reading.max_depth);
    if (!result.has_value()) {
      return "error: " + result.error().message;
    }
    std::optional<std::string> text = WriteJson(*result);
    return text ? *text : "unwritable";
  };
  // Makes the sequence start without parsers kept from tests that ran earlier in the same process.
  internal::ClearKeptParsersForTesting();
  std::vector<std::string> in_turn;
  // The whole sequence runs before anything is compared. Clearing parsers between these readings
  // would remove the very reuse that is being tested.
  for (const Reading& reading : readings) {
    in_turn.push_back(read(reading));
  }
  for (size_t i = 0; i < readings.size(); ++i) {
    // Clearing before each reading gives it a new parser, so its result does not depend on the
    // other texts and can serve as the reference.
    internal::ClearKeptParsersForTesting();
    EXPECT_EQ(in_turn[i], read(readings[i])) << "reading " << i;
  }
}

// Threads reading small texts at once each get their own values.
TEST(JSONReaderTest, SmallTextsReadOnSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  // One counter for each thread. Every thread writes only its own element, so no lock is needed,
  // and the size has to match the number of threads started below.
  std::vector<int> wrong(6, 0);
  for (int t = 0; t < 6; ++t) {
    // `t` is captured by value because the loop variable changes while the threads run. `wrong`
    // can be captured by reference because the threads are joined before it goes out of scope.
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 300; ++i) {
        // The text differs for each thread and round, for example {"a":2,"b":[17]}, so a value
        // that came from another thread's text would be noticed. It is already compact with its
        // keys in order, so writing the value must give back the same text.
        const std::string text = "{\"a\":" + std::to_string(t) + ",\"b\":[" +
                                 std::to_string(i) + "]}";
        std::optional<Value> value = JSONReader::Read(text);
        // An empty optional from WriteJson compares unequal to the text and is counted as wrong
        // too.
        if (!value || WriteJson(*value) != text) {
          ++wrong[t];
        }
      }
    });
  }
  // Joining comes before the counters are read, which makes the threads' writes visible here.
  // Destroying a thread that is still joinable would end the process.
  for (std::thread& thread : threads) {
    thread.join();
  }
  // Comparing the whole vector shows in a failure which threads went wrong and how often.
  EXPECT_EQ(wrong, std::vector<int>(6, 0));
}

}  // namespace
}  // namespace base
