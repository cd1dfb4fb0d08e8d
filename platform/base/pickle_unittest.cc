/*
 * Checks that values survive a round trip through Pickle and PickleIterator, that the bytes
 * written are exactly the documented ones, and that short or inconsistent input makes reads fail.
 * Damaged pickles are built by hand as byte strings or by cutting a well-formed one.
 */
#include "base/pickle.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(PickleTest, ValuesReadBackInOrder) {
  Pickle pickle;
  pickle.WriteBool(true);
  pickle.WriteInt(-7);
  pickle.WriteUInt32(0xfffffffe);
  // The magnitude needs more than 32 bits, so losing the upper half of the value would show.
  pickle.WriteInt64(-(int64_t{1} << 40));
  pickle.WriteUInt64(0xffffffffffffffffull);
  pickle.WriteString("abc");
  pickle.WriteString("");
  pickle.WriteString16(u"\u4e2d\u6587x");

  PickleIterator it(pickle);
  bool b = false;
  int i = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  // Both start non-empty, so reading the empty string has to overwrite "x" rather than just return
  // true.
  std::string s1 = "x", s2 = "x";
  std::u16string s16;
  ASSERT_TRUE(it.ReadBool(&b));
  ASSERT_TRUE(it.ReadInt(&i));
  ASSERT_TRUE(it.ReadUInt32(&u32));
  ASSERT_TRUE(it.ReadInt64(&i64));
  ASSERT_TRUE(it.ReadUInt64(&u64));
  ASSERT_TRUE(it.ReadString(&s1));
  ASSERT_TRUE(it.ReadString(&s2));
  ASSERT_TRUE(it.ReadString16(&s16));
  EXPECT_TRUE(b);
  EXPECT_EQ(-7, i);
  EXPECT_EQ(0xfffffffeu, u32);
  EXPECT_EQ(-(int64_t{1} << 40), i64);
  EXPECT_EQ(0xffffffffffffffffull, u64);
  EXPECT_EQ("abc", s1);
  EXPECT_EQ("", s2);
  EXPECT_EQ(u"\u4e2d\u6587x", s16);
  EXPECT_TRUE(it.ReachedEnd());
  EXPECT_FALSE(it.ReadInt(&i));
}

// The layout is part of the session file format: little-endian, 4-byte
// header with the payload size, every value padded to 4 bytes.
TEST(PickleTest, ByteLayout) {
  Pickle pickle;
  pickle.WriteInt(0x01020304);
  pickle.WriteString("hello");
  pickle.WriteString16(u"A");
  // 4 header bytes, 4 for the int, 4 + 8 for the string and 4 + 4 for the string16 make 28. The
  // length is passed explicitly because the literal contains zero bytes, where a plain conversion
  // would stop.
  const std::string expected(
      "\x18\x00\x00\x00"                   // payload size 24
      "\x04\x03\x02\x01"                   // int
      "\x05\x00\x00\x00hello\x00\x00\x00"  // string, padded
      "\x01\x00\x00\x00"
      "A\x00\x00\x00",  // string16, padded
      28);
  EXPECT_EQ(expected, std::string(pickle.data(), pickle.size()));
}

TEST(PickleTest, CopyFromBytesReadsTheSameValues) {
  Pickle written;
  written.WriteInt(42);
  written.WriteString("value");
  Pickle read(written.data(), written.size());
  PickleIterator it(read);
  int i = 0;
  std::string s;
  ASSERT_TRUE(it.ReadInt(&i));
  ASSERT_TRUE(it.ReadString(&s));
  EXPECT_EQ(42, i);
  EXPECT_EQ("value", s);
}

// Hostile or damaged bytes make reads fail, never read outside the buffer.
TEST(PickleTest, DamagedBytesFailToRead) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no header", std::string("\x04\x00", 2)},
      {"payload size beyond the data",
       std::string("\x08\x00\x00\x00\x01\x00\x00\x00", 8)},
      {"string longer than the payload",
       std::string("\x08\x00\x00\x00\x10\x00\x00\x00"
                   "abcd",
                   12)},
      {"negative string length",
       std::string("\x04\x00\x00\x00\xff\xff\xff\xff", 8)},
      {"huge string16 length", std::string("\x08\x00\x00\x00\xff\xff\xff\x7f"
                                           "abcd",
                                           12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first two cases are refused by this constructor, which leaves an empty pickle with no
    // length to read. The others are accepted and must fail while reading: 16 bytes are wanted
    // where 4 remain, the length is -1, or it is 0x7fffffff.
    Pickle pickle(c.bytes.data(), c.bytes.size());
    PickleIterator it(pickle);
    std::string s;
    EXPECT_FALSE(it.ReadString(&s));
    // A fresh iterator is needed because the failed read may already have moved the first one past
    // the length.
    PickleIterator it16(pickle);
    std::u16string s16;
    EXPECT_FALSE(it16.ReadString16(&s16));
  }
}

TEST(PickleTest, TruncatedValueFails) {
  Pickle written;
  written.WriteInt64(5);
  // Keep the header honest but cut the payload to 4 bytes.
  std::string bytes(written.data(), written.size());
  bytes[0] = 4;
  // 4 header bytes plus the low half of the 8-byte value.
  bytes.resize(8);
  Pickle read(bytes.data(), bytes.size());
  PickleIterator it(read);
  int64_t value = 0;
  EXPECT_FALSE(it.ReadInt64(&value));
  int small = -1;
  // The failed 8-byte read did not move the cursor, so the low half is still there and, being
  // little-endian, reads as 5.
  EXPECT_TRUE(it.ReadInt(&small));
  EXPECT_EQ(5, small);
}

}  // namespace
}  // namespace base
