/*
 * Pins down how operations are stamped, ordered, written and parsed. The clock tests run on a wall
 * clock they set through g_now_ms and read the issued stamps back with ParseOpStamp. The other
 * tests build operations from JSON text or from SpacePosOp and pass them through the line and list
 * functions, comparing exact text, stamps or order. Malformed input has a defined result in each
 * case, a default value or a skipped line, and the tables spell it out.
 */
#include "halvex/browser/library/sync_op.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/json/json_reader.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Wall clock for the clock tests, in ms since the epoch.
int64_t g_now_ms = 0;
// Reads g_now_ms at each call, so a test moves the wall clock by changing that variable.
base::Time MockNow() {
  return base::Time::UnixEpoch() + base::Milliseconds(g_now_ms);
}

// Replaces base::Time::Now for the life of each test. g_now_ms is global and some tests change it,
// so the constructor sets it again for each one.
class SyncClockTest : public testing::Test {
 protected:
  SyncClockTest() : overrides_(&MockNow, nullptr) {
    g_now_ms = 1'700'000'000'000;
  }
  base::subtle::ScopedTimeClockOverrides overrides_;
};

// Wraps a stamp in an operation so that it is read the way a log's stamps are, including the
// conversion from double.
OpStamp StampOf(const base::ListValue& list) {
  SyncOp op;
  op.Set(kOpStampKey, list.Clone());
  return ParseOpStamp(op);
}

TEST_F(SyncClockTest, StartsAtZero) {
  SyncClock clock("dv_a");
  EXPECT_EQ(clock.device_id(), "dv_a");
  EXPECT_EQ(clock.time(), 0);
  EXPECT_EQ(clock.sequence(), 0);
}

// The wall clock stands still here: the first stamp takes its time, and the second must go 1 ms
// past it to be later.
TEST_F(SyncClockTest, NextWithinOneMillisecond) {
  SyncClock clock("dv_a");
  const base::ListValue first = clock.Next();
  const base::ListValue second = clock.Next();
  ASSERT_EQ(first.size(), 3u);
  // Checked directly, because ParseOpStamp takes integers as well and StampOf would not show the
  // difference.
  EXPECT_TRUE(first[0].is_double());
  EXPECT_EQ(first[1].GetString(), "dv_a");
  EXPECT_TRUE(first[2].is_double());
  EXPECT_EQ(StampOf(first), (OpStamp{g_now_ms, "dv_a", 1}));
  EXPECT_EQ(StampOf(second), (OpStamp{g_now_ms + 1, "dv_a", 2}));
}

TEST_F(SyncClockTest, ObservedTimeAheadOfWallClock) {
  SyncClock clock("dv_a");
  clock.Observe(g_now_ms + 5000);
  // The observed time is itself taken, so the next stamp is one later: 5000 + 1 ahead of the wall
  // clock.
  EXPECT_EQ(StampOf(clock.Next()).time, g_now_ms + 5001);
  // An older observation does not lower the clock.
  clock.Observe(10);
  EXPECT_EQ(clock.time(), g_now_ms + 5001);
}

TEST_F(SyncClockTest, WallClockGoingBack) {
  SyncClock clock("dv_a");
  const int64_t t = StampOf(clock.Next()).time;
  g_now_ms -= 60'000;
  // With the wall clock a minute behind, the clock counts on from its own last time.
  EXPECT_EQ(StampOf(clock.Next()).time, t + 1);
  EXPECT_EQ(StampOf(clock.Next()).time, t + 2);
  g_now_ms += 120'000;
  // Two minutes forward puts the wall clock one minute past `t`, ahead of the clock's t + 2, so it
  // is followed again.
  EXPECT_EQ(StampOf(clock.Next()).time, g_now_ms);
}

TEST_F(SyncClockTest, SeededSequenceContinues) {
  SyncClock clock("dv_a");
  clock.set_sequence(41);
  EXPECT_EQ(StampOf(clock.Next()).sequence, 42);
}

// A hostile log can push the clock to the end of the range; the clock then
// stays there instead of overflowing, and sequences still grow.
TEST_F(SyncClockTest, SaturatesAtTheEndOfTheRange) {
  SyncClock clock("dv_a");
  clock.Observe(kInt64Max);
  // One below the end, so the first stamp reaches the largest sequence and the second has to stay
  // there. Both numbers travel as the double 2^63 and saturate back when parsed.
  clock.set_sequence(kInt64Max - 1);
  const OpStamp first = StampOf(clock.Next());
  EXPECT_EQ(first.time, kInt64Max);
  EXPECT_EQ(first.sequence, kInt64Max);
  const OpStamp second = StampOf(clock.Next());
  EXPECT_EQ(second.time, kInt64Max);
  EXPECT_EQ(second.sequence, kInt64Max);
}

// The table is in ascending order, so comparing the indices of any two entries gives the expected
// answer. The entries with time 5 cover a prefix ("a" before "ab", despite the higher sequence), a
// tie on the id settled by the sequence, and bytes above 0x7f, which must not compare as negative.
TEST(OpStampTest, TotalOrder) {
  const OpStamp ordered[] = {
      {-5, "", 0},    {0, "", 0},         {5, "a", 9},
      {5, "ab", 1},   {5, "b", 0},        {5, "b", 1},
      {5, "\x7f", 0}, {5, "\xc3\xa9", 0}, {6, "", 0},
  };
  for (size_t i = 0; i < std::size(ordered); ++i) {
    for (size_t j = 0; j < std::size(ordered); ++j) {
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
      EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
    }
  }
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. Text that does
// not parse fails the test and gives an empty operation.
SyncOp OpFromJson(std::string_view json) {
  std::optional<base::Value> value = base::JSONReader::Read(json);
  EXPECT_TRUE(value && value->is_dict()) << json;
  return value ? std::move(value->GetDict()) : SyncOp();
}

// The first two cases show that a time reads the same with or without a fraction. After them come
// truncation toward zero, lists of the wrong length, parts of the wrong type and numbers out of
// range; 9.3e18 is just above 2^63, which is about 9.22e18.
TEST(ParseOpStampTest, Shapes) {
  struct Case {
    const char* json;
    OpStamp stamp;
  } cases[] = {
      {R"({"c":[1700000000000.0,"dv_a",7.0]})", {1700000000000, "dv_a", 7}},
      {R"({"c":[1700000000000,"dv_a",7]})", {1700000000000, "dv_a", 7}},
      {R"({"c":[12.9,"dv_a",3.99]})", {12, "dv_a", 3}},
      {R"({"c":[-12.9,"dv_a",1]})", {-12, "dv_a", 1}},
      {R"({"c":[1,"dv_a",2,3]})", {0, "", 0}},
      {R"({"c":[1,"dv_a"]})", {0, "", 0}},
      {R"({"c":"1"})", {0, "", 0}},
      {R"({})", {0, "", 0}},
      {R"({"c":["1",5,null]})", {0, "", 0}},
      {R"({"c":[true,"dv_b",{}]})", {0, "dv_b", 0}},
      // Numbers beyond the range saturate; negative sequences are refused.
      {R"({"c":[1e300,"dv_a",1e300]})", {kInt64Max, "dv_a", kInt64Max}},
      {R"({"c":[-1e300,"dv_a",-1e300]})", {kInt64Min, "dv_a", 0}},
      {R"({"c":[9.3e18,"dv_a",-3]})", {kInt64Max, "dv_a", 0}},
      {R"({"c":[-9.3e18,"dv_a",-3.5]})", {kInt64Min, "dv_a", 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOpStamp(OpFromJson(c.json)), c.stamp) << c.json;
  }
}

// JSON text has no form for NaN or infinity, so these values can only be built in memory.
TEST(ParseOpStampTest, NonFiniteNumbersInMemory) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(StampNumberToInt64(base::Value(nan)), 0);
  EXPECT_EQ(StampNumberToInt64(base::Value(inf)), kInt64Max);
  EXPECT_EQ(StampNumberToInt64(base::Value(-inf)), kInt64Min);
  // This literal has no exact double and rounds up to 2^63, so it saturates. The next one, 2^63 -
  // 1024, is the largest double below 2^63 and must convert exactly.
  EXPECT_EQ(StampNumberToInt64(base::Value(9223372036854775807.0)), kInt64Max);
  EXPECT_EQ(StampNumberToInt64(base::Value(9223372036854774784.0)),
            int64_t{9223372036854774784});
  EXPECT_EQ(StampNumberToInt64(base::Value("7")), 0);

  base::ListValue c;
  c.Append(nan);
  c.Append("dv_a");
  c.Append(nan);
  SyncOp op;
  op.Set(kOpStampKey, std::move(c));
  // Each NaN reads as 0 alone, and the device id between them is kept.
  EXPECT_EQ(ParseOpStamp(op), (OpStamp{0, "dv_a", 0}));
}

// Names must match exactly: "Node" and "delete" have no kind, though "node" and "del" do.
TEST(OpEntityKindTest, Names) {
  struct Case {
    const char* op;
    const char* kind;
  } cases[] = {
      {"profile", "profile"}, {"profile_del", "profile"},
      {"space", "space"},     {"space_pos", "space"},
      {"space_del", "space"}, {"node", "node"},
      {"place", "node"},      {"del", "node"},
      {"Node", ""},           {"", ""},
      {"delete", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpEntityKind(c.op), c.kind) << c.op;
  }
}

// A complete operation for tests to use or alter. Its stamp numbers are doubles, as
// SyncClock::Next makes them.
SyncOp SpacePosOp() {
  base::ListValue c;
  c.Append(1700000000123.0);
  c.Append("dv_0123456789ab");
  c.Append(7.0);
  SyncOp op;
  op.Set(kOpKey, kOpSpacePos);
  op.Set(kOpIdKey, "sp_1");
  op.Set(kOpStampKey, std::move(c));
  op.Set(kOpPosKey, "V");
  return op;
}

// Keys come out sorted whatever order they were set in, and whole doubles keep their ".0". Text
// outside ASCII is written as it is, while quotes and line breaks are escaped, which keeps each
// operation on one line.
TEST(OpLinesTest, LineFormat) {
  SyncOp node = SpacePosOp();
  node.Set(kOpKey, kOpNode);
  base::DictValue set;
  set.Set("url", "https://example.com/");
  set.Set("type", "entry");
  set.Set("title", "Caf\xc3\xa9 \"quoted\"\n");
  set.Set("created_at", "2026-01-02T03:04:05.006Z");
  // The node operation starts as a copy of the space_pos one, so its "pos" has to go.
  node.Remove(kOpPosKey);
  node.Set(kOpSetKey, std::move(set));

  SyncOpList ops;
  ops.push_back(SpacePosOp());
  ops.push_back(std::move(node));
  EXPECT_EQ(JoinOpLines(ops),
            R"({"c":[1700000000123.0,"dv_0123456789ab",7.0],"id":"sp_1",)"
            R"("op":"space_pos","pos":"V"})"
            "\n"
            R"({"c":[1700000000123.0,"dv_0123456789ab",7.0],"id":"sp_1",)"
            R"("op":"node","set":{"created_at":"2026-01-02T03:04:05.006Z",)"
            R"("title":"Café \"quoted\"\n","type":"entry",)"
            R"("url":"https://example.com/"}})"
            "\n");
  EXPECT_EQ(JoinOpLines({}), "");
}

// An operation JSON cannot express is left out; the others are written.
TEST(OpLinesTest, UnwritableOperationIsLeftOut) {
  SyncOpList ops;
  ops.push_back(SpacePosOp());
  SyncOp bad = SpacePosOp();
  bad.Set(kOpPosKey, std::numeric_limits<double>::quiet_NaN());
  ops.push_back(std::move(bad));
  ops.push_back(SpacePosOp());
  const std::string text = JoinOpLines(ops);
  // Three operations went in; the one with NaN must leave neither a line nor a fragment that would
  // spoil its neighbours.
  EXPECT_EQ(ParseOpLines(text).size(), 2u);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
}

TEST(OpLinesTest, RoundTrip) {
  SyncOpList ops;
  ops.push_back(SpacePosOp());
  SyncOp place = SpacePosOp();
  place.Set(kOpKey, kOpPlace);
  // An id outside ASCII has to come back byte for byte.
  place.Set(kOpIdKey, "en_\xe4\xb8\xaa");
  place.Set(kOpSpaceKey, "sp_1");
  place.Set(kOpParentKey, "");
  ops.push_back(std::move(place));

  const SyncOpList parsed = ParseOpLines(JoinOpLines(ops));
  ASSERT_EQ(parsed.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    // Compares whole dictionaries, types included: a sequence written as 7.0 must come back as a
    // double, not as an integer.
    EXPECT_EQ(parsed[i], ops[i]) << i;
  }
}

// The first operation ends in "\r\n", the second has white space around it and the last has no
// "\n"; all three must be kept. Among the dropped lines, en_3 is refused for its trailing comma
// alone, and the others for a wrong or missing "op" or "c".
TEST(OpLinesTest, ParseKeepsOnlyUsableLines) {
  const std::string text =
      "\n"
      "   \n"
      R"({"op":"del","id":"en_1","c":[1,"dv_a",1]})"
      "\r\n"
      "  \t"
      R"({"op":"del","id":"en_2","c":[2,"dv_a",2]})"
      "  \n"
      "not json\n"
      R"({"op":"del","id":"en_3","c":[3,"dv_a",3],})"
      "\n"
      R"(["op","del"])"
      "\n"
      R"({"op":7,"id":"en_4","c":[4,"dv_a",4]})"
      "\n"
      R"({"op":"del","id":"en_5","c":{}})"
      "\n"
      R"({"op":"del","id":"en_6"})"
      "\n"
      // Only "op" and "c" are checked here; the rest matters where used.
      R"({"op":"whatever","c":[]})"
      "\n"
      R"({"op":"del","id":"en_7","c":[7,"dv_a",7]})";
  const SyncOpList ops = ParseOpLines(text);
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(*ops[0].FindString("id"), "en_1");
  EXPECT_EQ(*ops[1].FindString("id"), "en_2");
  EXPECT_EQ(*ops[2].FindString("op"), "whatever");
  EXPECT_EQ(*ops[3].FindString("id"), "en_7");

  EXPECT_TRUE(ParseOpLines("").empty());
  EXPECT_TRUE(ParseOpLines("\n\n \r\n\t\n").empty());
}

TEST(OpLinesTest, NestingLimit) {
  // Gives a line `depth` levels deep: the object and depth - 1 arrays in "set". At the limit of
  // 200 that is one object and 199 arrays.
  auto nested = [](int depth) {
    std::string line = R"({"op":"node","c":[1,"dv_a",1],"set":)";
    for (int i = 0; i < depth - 1; ++i) {
      line += "[";
    }
    line += "0";
    for (int i = 0; i < depth - 1; ++i) {
      line += "]";
    }
    return line + "}";
  };
  // The object counts as a level, the arrays inside it one each.
  EXPECT_EQ(ParseOpLines(nested(kOpLineMaxDepth)).size(), 1u);
  EXPECT_TRUE(ParseOpLines(nested(kOpLineMaxDepth + 1)).empty());
  // Depth far beyond the limit must end in a skipped line too, not in exhausted stack.
  EXPECT_TRUE(ParseOpLines(nested(100000)).empty());
}

TEST(OpListTest, CloneIsDeep) {
  SyncOpList ops;
  ops.push_back(SpacePosOp());
  SyncOpList copy = CloneOps(ops);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0], ops[0]);
  // Changing the copy must leave the original at "V", which a shared value would not.
  copy[0].Set(kOpPosKey, "W");
  EXPECT_EQ(*ops[0].FindString(kOpPosKey), "V");
}

TEST(OpListTest, MaxTimeAndOwnSequence) {
  EXPECT_EQ(MaxOpTime({}), 0);
  EXPECT_EQ(MaxOwnOpSequence({}, "dv_a"), 0);

  SyncOpList ops;
  for (const char* json : {
           R"({"op":"del","c":[50,"dv_a",3]})",
           R"({"op":"del","c":[90,"dv_b",8]})",
           R"({"op":"del","c":[70,"dv_a",5]})",
           R"({"op":"del","c":[-100,"dv_ab",40]})",
           R"({"op":"del","c":[1,"dv_",30]})",
       }) {
    ops.push_back(OpFromJson(json));
  }
  // The latest time belongs to dv_b, while the sequence asked for is per device. "dv_ab" and "dv_"
  // have higher sequences than "dv_a" and would win if ids were matched by prefix.
  EXPECT_EQ(MaxOpTime(ops), 90);
  EXPECT_EQ(MaxOwnOpSequence(ops, "dv_a"), 5);
  EXPECT_EQ(MaxOwnOpSequence(ops, "dv_b"), 8);
  EXPECT_EQ(MaxOwnOpSequence(ops, "dv_c"), 0);

  SyncOpList negative;
  // Both numbers are below zero, so both results stay at their floor of 0.
  negative.push_back(OpFromJson(R"({"op":"del","c":[-100,"dv_a",-4]})"));
  EXPECT_EQ(MaxOpTime(negative), 0);
  EXPECT_EQ(MaxOwnOpSequence(negative, "dv_a"), 0);
}

TEST(OpListTest, SortIsStableByStamp) {
  SyncOpList ops;
  for (const char* json : {
           R"({"op":"a","c":[6,"",0]})",
           R"({"op":"b","c":[5,"b",0]})",
           R"({"op":"c","c":[5,"a",9]})",
           R"({"op":"d","c":"bad"})",
           R"({"op":"e","c":[5,"ab",1]})",
           R"({"op":"f","c":[5,"a",9]})",
           R"({"op":"g","c":[0,"",0]})",
       }) {
    ops.push_back(OpFromJson(json));
  }
  SortOpsByStamp(ops);
  std::string names;
  for (const SyncOp& op : ops) {
    names += *op.FindString("op");
  }
  // The bad stamp of "d" reads as (0, "", 0), equal to that of "g", and "d" stays first because it
  // came first; "c" and "f" tie in the same way. Then "ab" follows "a", "b" follows "ab", and time
  // 6 comes last.
  EXPECT_EQ(names, "dgcfeba");
}

}  // namespace
}  // namespace halvex
