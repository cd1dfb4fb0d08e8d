/*
 * Checks the bytes that the JSON writers produce in three ways: against literal texts, by
 * comparing two writing paths that must agree, and against recorded lengths and hashes. Most tests
 * build a Value and pass it to the WriteJson functions, while the stream tests call
 * JSONStreamWriter by hand and compare its text with that of the tree writer or of its own UTF-16
 * overload. For the manifest test, WriterManifest turns seed files and RandomValue's documents
 * into lines through ManifestLines, and ManifestEntries splits such lines into a map for lookup.
 * That test needs the test data directory named in the environment and checks for it before
 * anything else uses it.
 */
#include "base/json/json_writer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/hash/hash.h"
#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using namespace std::string_literals;

constexpr int kPretty = JSONWriter::OPTIONS_PRETTY_PRINT;
// Every combination of the two option bits, so the stream writer is also compared with both set.
// The manifest has a list of its own, kFormOptions, whose entries are tied to form names.
constexpr int kFormOptionsForStream[] = {
    0, kPretty, JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION,
    kPretty | JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION};

// A small library-shaped document with every kind of value and nesting.
Value::Dict SampleLibrary() {
  // The keys are set out of order on purpose to the expected texts: "schema_version" goes in
  // first, yet "active_space" leads the output. The double 3.0 next to 0.5 shows the ".0" that
  // keeps its type, and the empty list and dictionary exercise the layouts without members.
  return Value::Dict()
      .Set("schema_version", 2)
      .Set("active_space", "")
      .Set("spaces",
           Value::List().Append(
               Value::Dict()
                   .Set("id", "sp_1")
                   .Set("name", "\xE5\xB7\xA5\xE4\xBD\x9C")  // 工作
                   .Set("nodes",
                        Value::List()
                            .Append(Value::Dict()
                                        .Set("id", "en_1")
                                        .Set("type", "entry")
                                        .Set("url", "https://example.com/"))
                            .Append(Value::Dict()
                                        .Set("children", Value::List())
                                        .Set("id", "fo_1")
                                        .Set("type", "folder")))
                   .Set("profile", "Default")))
      .Set("weights", Value::List().Append(0.5).Append(3.0).Append(true))
      .Set("empty", Value::Dict());
}

TEST(JSONWriterTest, CompactForm) {
  // Set as c, b, a and expected as a, b, c: the order of insertion must not reach the text.
  Value::Dict dict = Value::Dict()
                         .Set("c", Value::Dict().Set("d", "x"))
                         .Set("b", Value::List().Append(1).Append(2))
                         .Set("a", 1);
  EXPECT_EQ(WriteJson(dict), R"({"a":1,"b":[1,2],"c":{"d":"x"}})");

  EXPECT_EQ(
      WriteJson(SampleLibrary()),
      "{\"active_space\":\"\",\"empty\":{},\"schema_version\":2,\"spaces\":[{"
      "\"id\":\"sp_1\",\"name\":\"\xE5\xB7\xA5\xE4\xBD\x9C\",\"nodes\":[{"
      "\"id\":\"en_1\",\"type\":\"entry\",\"url\":\"https://example.com/\"},{"
      "\"children\":[],\"id\":\"fo_1\",\"type\":\"folder\"}],\"profile\":"
      "\"Default\"}],\"weights\":[0.5,3.0,true]}");
}

TEST(JSONWriterTest, PrettyForm) {
  // Only dictionaries add a level of indentation. The list under "spaces" starts on a line of
  // level 1, so the dictionary in it closes at 3 spaces and has its keys at (1 + 1) * 3 = 6; the
  // dictionaries under "nodes" start at level 2 and have theirs at 9.
  EXPECT_EQ(WriteJsonWithOptions(SampleLibrary(), kPretty),
            "{\n"
            "   \"active_space\": \"\",\n"
            "   \"empty\": {\n"
            "   },\n"
            "   \"schema_version\": 2,\n"
            "   \"spaces\": [ {\n"
            "      \"id\": \"sp_1\",\n"
            "      \"name\": \"\xE5\xB7\xA5\xE4\xBD\x9C\",\n"
            "      \"nodes\": [ {\n"
            "         \"id\": \"en_1\",\n"
            "         \"type\": \"entry\",\n"
            "         \"url\": \"https://example.com/\"\n"
            "      }, {\n"
            "         \"children\": [  ],\n"
            "         \"id\": \"fo_1\",\n"
            "         \"type\": \"folder\"\n"
            "      } ],\n"
            "      \"profile\": \"Default\"\n"
            "   } ],\n"
            "   \"weights\": [ 0.5, 3.0, true ]\n"
            "}\n");
}

TEST(JSONWriterTest, PrettyFormOfTopLevelScalarsAndEmptyContainers) {
  // An empty list is "[  ]" with two spaces because opening and closing each write one. A
  // dictionary inside a top-level list takes the list's level 0, so its closing brace stands in
  // the first column.
  struct {
    Value value;
    const char* pretty;
    const char* compact;
  } cases[] = {
      {Value(Value::Dict()), "{\n}\n", "{}"},
      {Value(Value::List()), "[  ]\n", "[]"},
      {Value(), "null\n", "null"},
      {Value(7), "7\n", "7"},
      {Value(
           Value::List().Append(Value::List().Append(1)).Append(Value::List())),
       "[ [ 1 ], [  ] ]\n", "[[1],[]]"},
      {Value(Value::List().Append(Value::Dict())), "[ {\n} ]\n", "[{}]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteJsonWithOptions(c.value, kPretty), c.pretty);
    EXPECT_EQ(WriteJson(c.value), c.compact);
  }
}

TEST(JSONWriterTest, WriteReplacesOutputAndTakesDictsAndLists) {
  // Text already in the string shows that the static writers replace it, where a JSONStreamWriter
  // would append to it. The second write below reuses the same string for the same reason.
  std::string json = "old text";
  ASSERT_TRUE(JSONWriter::Write(Value::List().Append("x"), &json));
  EXPECT_EQ(json, R"(["x"])");
  ASSERT_TRUE(
      JSONWriter::WriteWithOptions(Value::Dict().Set("k", 1), kPretty, &json));
  EXPECT_EQ(json, "{\n   \"k\": 1\n}\n");
}

TEST(JSONWriterTest, Doubles) {
  // The cases sit on both sides of each change of notation. With the value as 0.d1d2... * 10^n,
  // 1e20 has n = 21 and is still written out in full, while 1e21 has n = 22 and takes an exponent;
  // 0.000001 has n = -5 and stays positional, while 1e-7 has n = -6 and does not. A text with an
  // exponent gets no ".0", since it already reads back as a double.
  struct {
    double value;
    const char* text;
  } cases[] = {
      {3.0, "3.0"},
      {-3.0, "-3.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-2.5, "-2.5"},
      {123456.789, "123456.789"},
      {2147483648.0, "2147483648.0"},
      {1712345678901.0, "1712345678901.0"},
      {1e20, "100000000000000000000.0"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {1e300, "1e+300"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.25e-7, "1.25e-7"},
      {5e-324, "5e-324"},
      {DBL_MAX, "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) {
    // The value is streamed into the message because the table row would otherwise not be
    // identified on failure.
    EXPECT_EQ(WriteJson(Value(c.value)), c.text) << c.value;
  }
}

TEST(JSONWriterTest, OmitDoubleTypePreservation) {
  constexpr uint32_t kOmit = JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION;
  // 1e18 lies below 2^63 and becomes an integer. 0.5 fails the test for an integral value and
  // keeps its fraction. The cast to int64_t drops the sign of -0.0, which the default form
  // preserves.
  struct {
    double value;
    const char* text;
  } cases[] = {
      {3.0, "3"},   {-0.0, "0"},     {1e18, "1000000000000000000"},
      {0.5, "0.5"}, {1e21, "1e+21"},  // Beyond 64 bits: kept as a double.
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteJsonWithOptions(Value(c.value), kOmit), c.text) << c.value;
  }
}

TEST(JSONWriterTest, NonFiniteDoublesCannotBeWritten) {
  // Each value is tried alone and inside a list in a dictionary, where the failure comes after
  // some text has been written and two containers are open.
  for (double value : {std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(WriteJson(Value(value)));
    EXPECT_FALSE(WriteJsonWithOptions(
        Value::Dict().Set("a", Value::List().Append(value)), kPretty));
    // A failed write must leave neither the old content nor a partial text, so the string starts
    // out non-empty.
    std::string json = "old";
    EXPECT_FALSE(JSONWriter::Write(Value(value), &json));
    EXPECT_EQ(json, "");
  }
  // DebugString still shows them.
  EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).DebugString(),
            "Infinity\n");
}

TEST(JSONWriterTest, StringEscapes) {
  // The value is a std::string so that it can hold a zero byte; that case passes its length of 4,
  // as the text would otherwise end at once. The "a\xFF" literal is split before "b" because a
  // hexadecimal escape takes in every hex digit that follows. A cut-off but well-begun sequence
  // such as E4 B8 gives one U+FFFD, while the encoded surrogate ED A0 80 gives three, since A0
  // cannot follow ED and each byte is bad by itself.
  struct {
    std::string value;
    const char* text;
  } cases[] = {
      {"plain ASCII /> ~", R"("plain ASCII /> ~")"},
      {"quote \" backslash \\", R"("quote \" backslash \\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001F\x7f\""},
      {"</script>", R"("\u003C/script>")"},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", R"("line\u2028para\u2029")"},
      {"\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 \xF0\x9F\x98\x80",
       "\"\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 \xF0\x9F\x98\x80\""},
      // Invalid UTF-8: each bad sequence becomes one U+FFFD.
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xE4\xB8", "\"\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteJson(Value(c.value)), c.text) << c.value;
  }
  // Keys are escaped the same way.
  EXPECT_EQ(WriteJson(Value::Dict().Set("a\"<\n", 1)), R"({"a\"\u003C\n":1})");
}

TEST(JSONWriterTest, MembersInBytewiseKeyOrder) {
  Value::Dict dict;
  // The two-byte key starts with 0xC3 and must come last, which holds only if bytes compare as
  // unsigned. "a" before "ab" covers a key that is a prefix of another, and the empty key comes
  // first.
  for (const char* key : {"\xC3\xA9", "ab", "a", "B", "", "_", "A"}) {
    dict.Set(key, 0);
  }
  EXPECT_EQ(WriteJson(dict),
            "{\"\":0,\"A\":0,\"B\":0,\"_\":0,\"a\":0,\"ab\":0,\"\xC3\xA9\":0}");
}

// Returns `depth` lists, one inside the other, the innermost empty. The starting value is already
// one list, so the loop adds depth - 1 around it; a depth below 1 still gives one list.
Value NestedLists(int depth) {
  Value value{Value::List()};
  for (int i = 1; i < depth; ++i) {
    value = Value(Value::List().Append(std::move(value)));
  }
  return value;
}

TEST(JSONWriterTest, NestingLimit) {
  // The limit counts open containers: the 200th list opens with 199 around it and passes, the
  // 201st would make 201 and is refused. A scalar opens none, so it can be written even with a
  // limit of 0.
  EXPECT_TRUE(WriteJson(NestedLists(200)));
  EXPECT_FALSE(WriteJson(NestedLists(201)));
  EXPECT_FALSE(WriteJsonWithOptions(NestedLists(201), kPretty));
  EXPECT_TRUE(WriteJson(NestedLists(201), 201));
  EXPECT_FALSE(WriteJson(Value::Dict().Set("a", Value::Dict()), 1));
  EXPECT_TRUE(WriteJson(Value(1), 0));
}

TEST(JSONWriterTest, RoundTripsThroughTheReader) {
  Value::Dict dict = SampleLibrary();
  dict.Set("tricky_doubles", Value::List()
                                 .Append(0.1 + 0.2)
                                 .Append(5e-324)
                                 .Append(DBL_MAX)
                                 .Append(-0.0)
                                 .Append(1e21)
                                 .Append(2147483648.0)
                                 .Append(-1.0));
  // The smallest int is spelled as a subtraction because 2147483648 does not fit in an int, so its
  // negation would have a wider type.
  dict.Set("ints",
           Value::List().Append(0).Append(-2147483647 - 1).Append(2147483647));
  // The `s` suffix makes a std::string from the whole literal, so the zero byte at its end is part
  // of the text; a plain character pointer would lose it.
  dict.Set("text", "\"\\/<\b\x01\x7f\xE2\x80\xA8 \xE4\xB8\xAD\0"s);
  for (int options : {0, kPretty}) {
    std::optional<std::string> json = WriteJsonWithOptions(dict, options);
    // Stops the test here, as the optional is dereferenced on the next line.
    ASSERT_TRUE(json);
    std::optional<Value> read = JSONReader::Read(*json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetDict(), dict);
    // The sign of -0.0 survives too, which == does not show.
    EXPECT_TRUE(std::signbit(
        (*read->GetDict().FindList("tricky_doubles"))[3].GetDouble()));
    // And writing again gives the same text.
    EXPECT_EQ(WriteJsonWithOptions(*read, options), json);
  }
}

// The stream writer, driven by hand, writes what JSONWriter writes for the
// value the calls describe, in every form.
TEST(JSONStreamWriterTest, WritesTheTreeWritersText) {
  // Keys are given in bytewise order because the stream writer writes members in the order of the
  // calls, while the dictionary it is compared with sorts them. Each Begin call needs its own
  // EndContainer, which closes whichever container is innermost.
  auto describe = [](JSONStreamWriter& w) {
    w.BeginDict();
    w.Key("a");
    w.BeginList();
    w.BeginDict();
    w.Key("b");
    w.Int(1);
    w.EndContainer();
    w.Double(2.0);
    w.BeginList();
    w.EndContainer();
    w.EndContainer();
    w.Key("c");
    w.BeginDict();
    w.EndContainer();
    w.Key("d");
    w.String("x<\n");
    w.Key("e");
    w.Bool(false);
    w.Key("f");
    w.Null();
    w.EndContainer();
  };
  const Value expected(Value::Dict()
                           .Set("a", Value::List()
                                         .Append(Value::Dict().Set("b", 1))
                                         .Append(2.0)
                                         .Append(Value::List()))
                           .Set("c", Value::Dict())
                           .Set("d", "x<\n")
                           .Set("e", false)
                           .Set("f", Value()));
  for (int options : kFormOptionsForStream) {
    // The writer notes the length of the string when it is constructed, so the prefix has to be in
    // place first. It must then survive in front of the new text.
    std::string text = "kept:";
    JSONStreamWriter writer(options, &text);
    describe(writer);
    // Finish() has to run before the comparison, since it adds the final line break of the pretty
    // form.
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(text, "kept:" + *WriteJsonWithOptions(expected, options));
  }
}

TEST(JSONStreamWriterTest, FailureRemovesOnlyItsOwnText) {
  // The first case fails on depth, at the second BeginList, with a number that could be written.
  // The other two have room for both lists and fail on the number itself.
  struct Case {
    int max_depth;
    double number;
  } cases[] = {{1, 1.5},
               {2, std::numeric_limits<double>::infinity()},
               {2, std::nan("")}};
  for (const Case& c : cases) {
    std::string text = "kept";
    JSONStreamWriter writer(kPretty, &text, c.max_depth);
    writer.BeginList();
    writer.BeginList();
    writer.Double(c.number);
    // Calls after a failure must do nothing. In the depth case only one list was really opened, so
    // the two EndContainer calls would run out of open containers and hit a CHECK if they did not
    // return early.
    writer.EndContainer();
    writer.String("after the failure");
    writer.EndContainer();
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(text, "kept");
  }
}

// UTF-16 text is written as its UTF-8 conversion would be, lone surrogates
// and the characters that are escaped included.
TEST(JSONStreamWriterTest, Utf16TextIsWrittenAsItsUtf8Conversion) {
  std::vector<std::u16string> texts = {
      u"",
      u"plain",
      u"\"\\/<>\b\f\n\r\t\x01\x1f\x7f",
      u"中文 \u2028\u2029",
      u"\U0001F600",
      std::u16string(u"\xD800"),
      std::u16string(u"\xDC00x"),
      std::u16string(u"\xDBFF\xDFFF\xD800\xD800\xDC00"),
      u"\uFFFF\u0080"};
  std::mt19937 random(7);
  // One lead and two trail surrogates are among the units, so random texts contain pairs as well
  // as leads and trails that stand alone.
  const char16_t kUnits[] = {u'a',   u'"',   u'<',   u'\n',  0x01,
                             0x7F,   0xE9,   0x4E2D, 0x2028, 0xD83D,
                             0xDE00, 0xDC00, 0xFFFD};
  for (int i = 0; i < 300; ++i) {
    std::u16string text;
    // The length, 0 to 11, is drawn once in the initializer; the loop then counts it down.
    for (uint32_t n = random() % 12; n > 0; --n) {
      text.push_back(kUnits[random() % std::size(kUnits)]);
    }
    texts.push_back(text);
  }
  for (const std::u16string& text : texts) {
    std::string from_utf16;
    std::string from_utf8;
    JSONStreamWriter utf16_writer(0, &from_utf16);
    utf16_writer.String(std::u16string_view(text));
    // Finish() is not needed here: in the compact form it adds nothing to a text that succeeded.
    JSONStreamWriter utf8_writer(0, &from_utf8);
    utf8_writer.String(UTF16ToUTF8(text));
    EXPECT_EQ(from_utf8, from_utf16);
  }
}

// Texts of every length to past two blocks of the plain runs that are
// skipped a block at a time, with one character that needs a look at each
// place: the UTF-8 writer writes what the UTF-16 writer writes unit by
// unit, and a key is written as the same string is.
TEST(JSONStreamWriterTest, EscapesAtEveryPlaceOfLongerTexts) {
  // Space and 0x7F are the two ends of the range written as it is, so they must pass unescaped,
  // next to 0x1F just outside it.
  const std::u16string kSpecials[] = {
      u"\"",     u"\\",        u"<", u"\n",   std::u16string(1, 0x01),
      u"\x1f",   u"\x7f",      u" ", u"\xe9", u"\u4e2d",
      u"\u2028", u"\U0001F600"};
  // Forty units reach past two 16-byte blocks into the overlapping final load. For 40 plain bytes
  // the blocks cover 0 to 31, and the last load starts at 24 and discards its first 8 results as
  // already seen.
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const std::u16string& special : kSpecials) {
        std::u16string text(length, u'a');
        // The emoji is two UTF-16 units in place of one, so that text grows by one unit; in UTF-8
        // the other non-ASCII characters lengthen it too.
        text.replace(at, 1, special);
        SCOPED_TRACE(testing::Message() << length << " " << at << " "
                                        << static_cast<int>(special[0]));
        std::string expected;
        JSONStreamWriter utf16_writer(0, &expected);
        utf16_writer.String(std::u16string_view(text));
        const std::string utf8 = UTF16ToUTF8(text);
        std::string written;
        JSONStreamWriter utf8_writer(0, &written);
        utf8_writer.String(utf8);
        EXPECT_EQ(expected, written);

        for (int options : {0, kPretty}) {
          std::string dict;
          JSONStreamWriter dict_writer(options, &dict);
          dict_writer.BeginDict();
          dict_writer.Key(utf8);
          dict_writer.Int(1);
          // The same key again, now with a comma in front. Key() builds a plain key in one append
          // and others piece by piece, with separator and indentation handled in each path, so
          // both need a first and a later member. The writer does not look for repeated keys.
          dict_writer.Key(utf8);
          dict_writer.Int(2);
          dict_writer.EndContainer();
          ASSERT_TRUE(dict_writer.Finish());
          EXPECT_EQ(options ? "{\n   " + expected + ": 1,\n   " + expected +
                                  ": 2\n}\n"
                            : "{" + expected + ":1," + expected + ":2}",
                    dict);
        }
      }
    }
  }
}

// --- bytes written, compared with a manifest of the writer's output ------
//
// The manifest holds, for every input, the length and persistent hash of
// the text in each form, so that any change to the bytes the writer
// produces (the library files among them) shows here. Inputs are the fuzz
// seeds that read as JSON and a fixed set of generated documents.

constexpr const char* kFormNames[] = {"compact", "pretty", "omit_double"};
// Matched by index with kFormNames, so the two arrays must keep the same order and length. The
// names become part of the manifest's lookup keys: an entry under a new name is not found there
// and is not compared.
constexpr int kFormOptions[] = {
    0, kPretty, JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION};

// Gives one line per form: "<name> <form> <length> <hash>", or "<name> <form> refused" when the
// value cannot be written, so that a refusal is recorded as a result too. The name must not
// contain a space, because ManifestEntries finds the end of the form by counting spaces.
std::string ManifestLines(const std::string& name, const Value& value) {
  std::string lines;
  for (size_t form = 0; form < std::size(kFormOptions); ++form) {
    std::optional<std::string> text =
        WriteJsonWithOptions(value, kFormOptions[form]);
    lines += name + " " + kFormNames[form] + " ";
    lines += text ? std::to_string(text->size()) + " " +
                        std::to_string(PersistentHash(*text))
                  : std::string("refused");
    lines += "\n";
  }
  return lines;
}

// A random value from a fixed-seed generator: every type, escapes, non-ASCII
// and invalid UTF-8, awkward doubles, and nesting down to `depth`.
Value RandomValue(std::mt19937& random, int depth) {
  static const char* const kStrings[] = {"",
                                         "a",
                                         "example",
                                         "\"q\" \\ / <tag>",
                                         "\b\f\n\r\t\x01\x1f\x7f",
                                         "\xE4\xB8\xAD\xE6\x96\x87",
                                         "\xE2\x80\xA8\xE2\x80\xA9",
                                         "\xF0\x9F\x98\x80",
                                         "\xC3",
                                         "\xFF\xFE",
                                         "\xED\xA0\x80"};
  static const double kDoubles[] = {
      0.5,    -0.0,    3.0,        1e21,   1e-7,         0.1 + 0.2,
      5e-324, DBL_MAX, 123456.789, -1e300, 2147483648.0, 1e20};
  // Kinds 6 and 7 are the containers and are drawn only while depth remains. Each nested call
  // passes depth - 1, so at 0 only scalars are left and the recursion ends.
  const uint32_t kind = random() % (depth > 0 ? 8 : 6);
  auto pick_string = [&] {
    std::string text = kStrings[random() % std::size(kStrings)];
    // The optional number makes repeated keys in a dictionary rarer and puts ASCII digits right
    // after the invalid or cut-off sequences.
    if (random() % 2) {
      text += std::to_string(random() % 1000);
    }
    return text;
  };
  switch (kind) {
    case 0:
      return Value();
    case 1:
      return Value(random() % 2 == 0);
    case 2:
      // Generator outputs from 2^31 up turn into negative ints, so both signs occur.
      return Value(static_cast<int>(random()));
    case 3:
      return Value(kDoubles[random() % std::size(kDoubles)]);
    case 4:
    case 5:
      return Value(pick_string());
    case 6: {
      Value::List list;
      const uint32_t count = random() % 5;
      for (uint32_t i = 0; i < count; ++i) {
        list.Append(RandomValue(random, depth - 1));
      }
      return Value(std::move(list));
    }
    default: {
      Value::Dict dict;
      const uint32_t count = random() % 5;
      for (uint32_t i = 0; i < count; ++i) {
        dict.Set(pick_string(), RandomValue(random, depth - 1));
      }
      return Value(std::move(dict));
    }
  }
}

std::string WriterManifest() {
  std::string manifest;
  // The variable must be set, since a path cannot be built from a null pointer; the calling test
  // asserts this first.
  const std::filesystem::path root = std::getenv("HALVEX_TEST_DATA_DIR");
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(root / "fuzz/corpus")) {
    if (entry.is_regular_file()) {
      seeds.push_back(entry.path());
    }
  }
  // Directory iteration has no specified order; sorting gives the manifest file a stable one.
  std::sort(seeds.begin(), seeds.end());
  for (const std::filesystem::path& seed : seeds) {
    std::ifstream file(seed, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::optional<Value> value = JSONReader::Read(
        bytes.str(), JSON_ALLOW_TRAILING_COMMAS | JSON_ALLOW_COMMENTS);
    // A seed that does not read as JSON adds no lines. Comments and trailing commas are accepted
    // above, so that more seeds count.
    if (value) {
      // Naming a seed by its path relative to the root, with forward slashes, keeps the entry the
      // same wherever the data directory lies.
      manifest += ManifestLines(
          std::filesystem::relative(seed, root).generic_string(), *value);
    }
  }
  // One generator runs through all 200 documents, so each depends on the draws made for those
  // before it. Changing a table, a modulus or the order of draws in RandomValue changes later
  // documents and calls for a new manifest.
  std::mt19937 random(2024);
  for (int i = 0; i < 200; ++i) {
    // The depth passed cycles through 1 to 6.
    manifest += ManifestLines("random/" + std::to_string(i),
                              RandomValue(random, 1 + i % 6));
  }
  return manifest;
}

// "<input> <form>" -> "<length> <hash>" of each line of a manifest.
std::map<std::string, std::string> ManifestEntries(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Finds the second space of the line. In "random/0 pretty 12 345" that is the one after
    // "pretty", so the key is "random/0 pretty" and the value "12 345".
    const size_t form_end = line.find(' ', line.find(' ') + 1);
    entries[line.substr(0, form_end)] = line.substr(form_end + 1);
  }
  return entries;
}

// Inputs added after the manifest was written (new fuzz seeds) are not in
// it and are left out; every input it lists must still give its bytes.
TEST(JSONWriterTest, BytesMatchTheManifest) {
  ASSERT_TRUE(std::getenv("HALVEX_TEST_DATA_DIR"));
  const std::filesystem::path path =
      std::filesystem::path(std::getenv("HALVEX_TEST_DATA_DIR")) /
      "platform/base/json/testdata/json_writer_manifest.txt";
  const std::string actual = WriterManifest();
  // Setting this variable, to whatever value, overwrites the manifest with the current output, and
  // the comparison below then reads back what was just written. The stream is a temporary, closed
  // at the end of its statement, so the file is complete before it is opened for reading.
  if (std::getenv("HALVEX_WRITE_JSON_MANIFEST")) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path;
  std::stringstream expected_text;
  expected_text << file.rdbuf();
  const std::map<std::string, std::string> expected =
      ManifestEntries(expected_text.str());
  const std::map<std::string, std::string> written = ManifestEntries(actual);
  // Entries without a counterpart are skipped, so an empty or mismatched manifest would otherwise
  // pass unnoticed. The minimum checked at the end is 200 generated documents times 3 forms.
  size_t compared = 0;
  for (const auto& [input, bytes] : written) {
    auto want = expected.find(input);
    if (want == expected.end()) {
      continue;
    }
    EXPECT_EQ(want->second, bytes) << input;
    ++compared;
  }
  // The generated documents alone give 600 lines.
  EXPECT_GE(compared, 600u);
}

}  // namespace
}  // namespace base
