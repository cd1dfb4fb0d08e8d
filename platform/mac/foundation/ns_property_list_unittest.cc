/*
 * Checks the property list reader from both sides: lists written by libplist must come back with
 * their values from XML and binary, and input that is broken, too deep, circular or too large once
 * expanded must give an error and no object. Parse() makes the call and gathers its three results.
 * Serialize() supplies well-formed bytes, while XmlNest() and HandWrittenBinary(), the latter
 * often fed by Chain(), build the shapes at the limits and beyond them.
 */
#include "mac/foundation/ns_property_list.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// The format starts as one the reader never reports, so a test that expects XML or binary also
// proves that the format was written.
struct Parsed {
  mac::Strong<NSObject> object;
  NSPropertyListFormat format = NSPropertyListOpenStepFormat;
  mac::Strong<NSError> error;
};

Parsed Parse(std::string bytes,
             NSPropertyListReadOptions options = NSPropertyListImmutable) {
  Parsed parsed;
  mac::Strong<NSData> data = NSData::dataWithBytes(bytes);
  parsed.object = NSPropertyListSerialization::propertyListWithData(
      data.get(), options, &parsed.format, &parsed.error);
  return parsed;
}

// A dictionary holding one value of every kind, built with libplist.
plist_t MakeEveryKind() {
  // Items handed to a dictionary or an array belong to it from then on, so the caller frees only
  // the root.
  plist_t root = plist_new_dict();
  plist_dict_set_item(root, "Text", plist_new_string("Grüße"));
  plist_dict_set_item(root, "Count", plist_new_uint(42));
  plist_dict_set_item(root, "Ratio", plist_new_real(0.25));
  plist_dict_set_item(root, "On", plist_new_bool(1));
  plist_dict_set_item(root, "When", plist_new_date(1000, 0));
  // The explicit length keeps the zero byte in the middle, which shows that data is not read as a
  // C string.
  plist_dict_set_item(root, "Bytes", plist_new_data("a\0b", 3));
  plist_t list = plist_new_array();
  plist_array_append_item(list, plist_new_string("first"));
  plist_array_append_item(list, plist_new_dict());
  plist_dict_set_item(root, "List", list);
  return root;
}

std::string Serialize(plist_t root, bool binary) {
  char* bytes = nullptr;
  uint32_t length = 0;
  if (binary) {
    plist_to_bin(root, &bytes, &length);
  } else {
    plist_to_xml(root, &bytes, &length);
  }
  // Copied before libplist's buffer is released with the function that matches its writer.
  std::string result(bytes, length);
  if (binary) {
    plist_to_bin_free(bytes);
  } else {
    plist_to_xml_free(bytes);
  }
  return result;
}

// A binary property list written by hand, so that it can hold what no
// writer produces: references to itself, shared containers, any nesting.
// Every object is an array of references to other objects, or the empty
// string when it has none listed.
std::string HandWrittenBinary(
    const std::vector<std::vector<uint16_t>>& arrays) {
  std::string out = "bplist00";
  std::vector<uint32_t> offsets;
  for (const auto& refs : arrays) {
    // Objects are laid out in order and their offsets noted, so an index in |arrays| is also the
    // object number that references use.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    if (refs.empty()) {
      out.push_back(static_cast<char>(0x50));  // ""
      continue;
    }
    // Up to 14 references fit in the marker's low half, so 2 of them give 0xA2. From 15 on the
    // marker is 0xAF and a two-byte count follows: 200 is written as AF 11 00 C8.
    if (refs.size() < 15) {
      out.push_back(static_cast<char>(0xA0 | refs.size()));
    } else {
      out.push_back(static_cast<char>(0xAF));
      out.push_back(static_cast<char>(0x11));
      out.push_back(static_cast<char>(refs.size() >> 8));
      out.push_back(static_cast<char>(refs.size() & 0xFF));
    }
    for (uint16_t ref : refs) {
      out.push_back(static_cast<char>(ref >> 8));
      out.push_back(static_cast<char>(ref & 0xFF));
    }
  }
  const uint64_t table = out.size();
  for (uint32_t offset : offsets) {
    // Four bytes per offset, highest first, in line with the offset size put in the trailer.
    for (int shift = 24; shift >= 0; shift -= 8) {
      out.push_back(static_cast<char>((offset >> shift) & 0xFF));
    }
  }
  std::string trailer(32, '\0');
  trailer[6] = 4;  // offset size
  trailer[7] = 2;  // reference size
  // Fills eight bytes from the last to the first, taking the lowest byte of the value each time,
  // which leaves the number big-endian.
  auto put64 = [&](size_t at, uint64_t value) {
    for (int i = 7; i >= 0; --i, value >>= 8) {
      trailer[at + i] = static_cast<char>(value & 0xFF);
    }
  };
  // The number of objects, the top object, here the first one, and the place of the offset table,
  // where CheckBinaryGraph() reads them.
  put64(8, arrays.size());
  put64(16, 0);
  put64(24, table);
  return out + trailer;
}

// Arrays nested |levels| deep around an empty string.
std::vector<std::vector<uint16_t>> Chain(int levels) {
  // Chain(2) gives {{1}, {2}, {}}: array 0 holds array 1, which holds the string. References are
  // 16 bits wide, so |levels| must stay below 65536.
  std::vector<std::vector<uint16_t>> arrays;
  for (int i = 0; i < levels; ++i) {
    arrays.push_back({static_cast<uint16_t>(i + 1)});
  }
  arrays.push_back({});
  return arrays;
}

std::string XmlNest(int levels) {
  // The plist element is not counted as a container, so |levels| is exactly the depth the reader
  // measures.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  for (int i = 0; i < levels; ++i) {
    text += "<array>";
  }
  text += "<string>x</string>";
  for (int i = 0; i < levels; ++i) {
    text += "</array>";
  }
  return text + "</plist>";
}

void ExpectEveryKind(const Parsed& parsed) {
  // The message is evaluated only on failure, when there is an error to read. A failed ASSERT
  // leaves this function but not the test that called it.
  ASSERT_TRUE(parsed.object) << parsed.error->localizedDescription();
  EXPECT_FALSE(parsed.error);
  const auto* root = mac::ObjCCast<NSDictionary>(parsed.object.get());
  ASSERT_TRUE(root);
  EXPECT_EQ(7u, root->count());
  const auto* text = mac::ObjCCast<NSString>(root->objectForKey("Text"));
  ASSERT_TRUE(text);
  EXPECT_EQ("Grüße", text->UTF8String());
  const auto* count = mac::ObjCCast<NSNumber>(root->objectForKey("Count"));
  ASSERT_TRUE(count);
  EXPECT_EQ(42, count->longLongValue());
  const auto* ratio = mac::ObjCCast<NSNumber>(root->objectForKey("Ratio"));
  ASSERT_TRUE(ratio);
  EXPECT_EQ(0.25, ratio->doubleValue());
  const auto* on = mac::ObjCCast<NSNumber>(root->objectForKey("On"));
  ASSERT_TRUE(on);
  EXPECT_EQ(NSNumber::Kind::kBool, on->kind());
  EXPECT_TRUE(on->boolValue());
  const auto* when = mac::ObjCCast<NSDate>(root->objectForKey("When"));
  ASSERT_TRUE(when);
  EXPECT_DOUBLE_EQ(1000, when->timeIntervalSinceReferenceDate());
  const auto* bytes = mac::ObjCCast<NSData>(root->objectForKey("Bytes"));
  ASSERT_TRUE(bytes);
  // Built with its length, since a plain literal would end at the zero byte and compare as "a".
  EXPECT_EQ(std::string("a\0b", 3), bytes->view());
  const auto* list = mac::ObjCCast<NSArray>(root->objectForKey("List"));
  ASSERT_TRUE(list);
  ASSERT_EQ(2u, list->count());
  EXPECT_TRUE(mac::ObjCCast<NSString>(list->objectAtIndex(0)));
  EXPECT_TRUE(mac::ObjCCast<NSDictionary>(list->objectAtIndex(1)));
  EXPECT_FALSE(root->objectForKey("Missing"));
  // Objects of another kind are not taken for the kind asked.
  EXPECT_FALSE(mac::ObjCCast<NSString>(root->objectForKey("Count")));
}

TEST(NSPropertyListSerializationTest, ReadsXmlAndBinary) {
  plist_t root = MakeEveryKind();
  const std::string xml = Serialize(root, false);
  const std::string binary = Serialize(root, true);
  // The serialized strings are copies of their own, so the tree can go before they are parsed.
  plist_free(root);

  Parsed from_xml = Parse(xml);
  ExpectEveryKind(from_xml);
  EXPECT_EQ(NSPropertyListXMLFormat_v1_0, from_xml.format);

  Parsed from_binary = Parse(binary);
  ExpectEveryKind(from_binary);
  EXPECT_EQ(NSPropertyListBinaryFormat_v1_0, from_binary.format);

  // Asking for mutable containers still gives the immutable objects.
  ExpectEveryKind(Parse(binary, NSPropertyListMutableContainersAndLeaves));
}

TEST(NSPropertyListSerializationTest, TopLevelOfAnyKind) {
  plist_t list = plist_new_array();
  plist_array_append_item(list, plist_new_uint(7));
  Parsed parsed = Parse(Serialize(list, true));
  plist_free(list);
  const auto* array = mac::ObjCCast<NSArray>(parsed.object.get());
  ASSERT_TRUE(array);
  ASSERT_EQ(1u, array->count());
  EXPECT_EQ(7,
            mac::ObjCCast<NSNumber>(array->objectAtIndex(0))->longLongValue());
}

TEST(NSPropertyListSerializationTest, NestingUpToTheLimitIsRead) {
  for (const std::string& bytes :
       {XmlNest(mac::kMaxPropertyListDepth),
        HandWrittenBinary(Chain(mac::kMaxPropertyListDepth))}) {
    Parsed parsed = Parse(bytes);
    ASSERT_TRUE(parsed.object) << parsed.error->localizedDescription();
    const NSObject* object = parsed.object.get();
    // Counts the arrays while walking inwards; the cast gives null at the innermost string and
    // ends the loop. Reaching 512 shows that nothing was cut off at the limit.
    int depth = 0;
    while (const auto* array = mac::ObjCCast<NSArray>(object)) {
      ++depth;
      ASSERT_EQ(1u, array->count());
      object = array->objectAtIndex(0);
    }
    EXPECT_EQ(mac::kMaxPropertyListDepth, depth);
    EXPECT_TRUE(mac::ObjCCast<NSString>(object));
  }
}

TEST(NSPropertyListSerializationTest, RefusesWhatCannotBeRead) {
  // Two arrays sharing one array of 200 strings, shared again level after
  // level: tiny as data, billions of objects once expanded.
  std::vector<std::vector<uint16_t>> shared;
  // Array i refers twice to object i + 1, and the last object is a single string. Expanded in
  // full, the 31 objects would become 2^31 - 1.
  const int levels = 30;
  for (int i = 0; i < levels; ++i) {
    shared.push_back(
        {static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)});
  }
  shared.push_back({});
  plist_t string = plist_new_string("x");
  // With the last 4 bytes gone, the final 32 bytes are no longer the trailer.
  std::string truncated = Serialize(string, true);
  plist_free(string);

  // Each case is refused either by a check on the raw bytes or by libplist. In the loop through
  // two arrays, array 0 opens array 1, which reads the string and then meets array 0 still open.
  // In the last case reference 5 is outside a list of one object.
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"empty", ""},
      {"text", "hello"},
      {"garbage after the magic", "bplist00\x01\x02"},
      {"truncated binary", truncated.substr(0, truncated.size() - 4)},
      {"unclosed xml", "<plist><dict><key>a</key>"},
      {"xml nested too deep", XmlNest(mac::kMaxPropertyListDepth + 1)},
      {"xml nested 100000 deep", XmlNest(100000)},
      {"binary nested too deep",
       HandWrittenBinary(Chain(mac::kMaxPropertyListDepth + 1))},
      {"binary nested 20000 deep", HandWrittenBinary(Chain(20000))},
      {"binary array holding itself", HandWrittenBinary({{0}})},
      {"binary loop through two arrays", HandWrittenBinary({{1}, {2, 0}, {}})},
      {"binary shared containers", HandWrittenBinary(shared)},
      {"binary reference out of range", HandWrittenBinary({{5}})},
  };
  for (const auto& test : kCases) {
    // Adds the name of the case to any failure reported in this round.
    SCOPED_TRACE(test.name);
    Parsed parsed = Parse(test.bytes);
    EXPECT_FALSE(parsed.object);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(NSCocoaErrorDomain, parsed.error->domain());
    // All refusals share one domain and code; only the description tells them apart, and here it
    // just has to be present.
    EXPECT_EQ(NSPropertyListReadCorruptError, parsed.error->code());
    EXPECT_FALSE(parsed.error->localizedDescription().empty());
  }
}

TEST(NSPropertyListSerializationTest, SharedLeavesAreFine) {
  // One string referenced from many places, as writers share equal values.
  std::vector<std::vector<uint16_t>> arrays = {
      {1, 2, 3}, {4, 4}, {4, 4}, {4}, {}};
  // Expanded, arrays 1 and 2 count 3 objects each and array 3 counts 2, so the top comes to 1 + 3
  // + 3 + 2 = 9. The object bytes end at 29, which allows 2 * 14 + 2 = 30.
  Parsed parsed = Parse(HandWrittenBinary(arrays));
  ASSERT_TRUE(parsed.object) << parsed.error->localizedDescription();
  EXPECT_EQ(3u, mac::ObjCCast<NSArray>(parsed.object.get())->count());
}

TEST(NSPropertyListSerializationTest, NullDataIsAnError) {
  mac::Strong<NSError> error;
  EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(
      nullptr, NSPropertyListImmutable, nullptr, &error));
  // The error is filled in although no place for the format was given; the two are independent of
  // each other.
  EXPECT_TRUE(error);
  // Without places for the format and the error.
  EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(
      nullptr, NSPropertyListImmutable, nullptr, nullptr));
}

}  // namespace
