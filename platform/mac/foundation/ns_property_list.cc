/*
 * Turns property list bytes into immutable objects, and implements the number and dictionary
 * classes among them. propertyListWithData() tells the format by the first bytes, runs
 * CheckBinaryGraph() or CheckXmlDepth() on the raw data, and only then lets libplist build its
 * tree, which Convert() copies into NSObjects. The order matters: Convert() recurses once per
 * nesting level and copies a shared container each time it is met, so it relies on the limits
 * checked before. The checks return a constant message or null, and SetError() wraps the message
 * in an NSError.
 */
#include "mac/foundation/ns_property_list.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

constexpr char kNotAPropertyList[] =
    "The data is not a property list in a format that can be read.";
constexpr char kDamaged[] = "The property list is damaged.";
constexpr char kTooDeep[] = "The property list is nested too deeply.";
constexpr char kRefersToItself[] = "The property list contains itself.";
constexpr char kTooLarge[] = "The property list is too large to read.";

// unique_ptr does not call its deleter for null, so a parse that produced no tree needs no special
// case.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using ScopedPlist = std::unique_ptr<void, PlistFree>;

// Big-endian unsigned integer of |size| bytes at |data|.
uint64_t ReadBigEndian(const unsigned char* data, size_t size) {
  // The bytes 0x01 0x02 give 0x0102, or 258. |size| must be at most 8, or the leading bytes are
  // shifted out; the callers check their sizes first.
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value = (value << 8) | data[i];
  }
  return value;
}

// Checks the object graph of a binary property list before libplist builds
// it: every reference inside the data, no object containing itself, at most
// kMaxPropertyListDepth containers deep, and no more objects once shared
// containers are expanded than twice the references the data holds. Null
// when it passes, else the reason.
const char* CheckBinaryGraph(std::string_view data) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const size_t size = data.size();
  constexpr size_t kTrailerSize = 32;
  // The trailer is found by counting back from the end, so without room for the magic and the
  // trailer the reads below would leave the data.
  if (size < kBinaryMagic.size() + kTrailerSize) {
    return kDamaged;
  }
  const unsigned char* trailer = bytes + size - kTrailerSize;
  const size_t offset_size = trailer[6];
  const size_t ref_size = trailer[7];
  const uint64_t object_count = ReadBigEndian(trailer + 8, 8);
  const uint64_t top_object = ReadBigEndian(trailer + 16, 8);
  const uint64_t table_offset = ReadBigEndian(trailer + 24, 8);
  const size_t table_end = size - kTrailerSize;
  // The order of these tests counts: the sizes are known to be nonzero before the division, and
  // the table to start before its end before the subtraction. Dividing the room by offset_size,
  // rather than multiplying object_count by it, keeps a huge count from wrapping around.
  if (offset_size < 1 || offset_size > 8 || ref_size < 1 || ref_size > 8 ||
      table_offset < kBinaryMagic.size() || table_offset > table_end ||
      object_count == 0 ||
      object_count > (table_end - table_offset) / offset_size ||
      top_object >= object_count) {
    return kDamaged;
  }

  // Each object's references: [first byte, count].
  struct Refs {
    size_t start = 0;
    uint64_t count = 0;
  };
  // Finds the references an object holds without following them: an empty Refs for an object that
  // has none, nullopt when the object or its references do not fit before the offset table.
  // |object| must be below object_count.
  auto refs_of = [&](uint64_t object) -> std::optional<Refs> {
    const uint64_t offset =
        ReadBigEndian(bytes + table_offset + object * offset_size, offset_size);
    if (offset < kBinaryMagic.size() || offset >= table_offset) {
      return std::nullopt;
    }
    const unsigned char marker = bytes[offset];
    const int type = marker >> 4;
    // The high four bits give the type; only arrays, sets and dictionaries refer to other objects.
    if (type != 0xA && type != 0xC && type != 0xD) {
      return Refs{};
    }
    uint64_t count = marker & 0xF;
    size_t start = offset + 1;
    // A low half of 0xF means the count follows as an integer object. For the bytes AF 11 00 C8,
    // 0x11 announces 1 << 1 = 2 bytes, the count is 200, and the references start 4 bytes after
    // the marker.
    if (count == 0xF) {
      if (start >= table_offset || (bytes[start] >> 4) != 0x1) {
        return std::nullopt;
      }
      const size_t int_size = size_t{1} << (bytes[start] & 0xF);
      if (int_size > 8 || start + 1 + int_size > table_offset) {
        return std::nullopt;
      }
      count = ReadBigEndian(bytes + start + 1, int_size);
      start += 1 + int_size;
    }
    // A dictionary of n entries holds n key references and then n value references. The limit is
    // tested first so that doubling cannot wrap.
    if (type == 0xD) {
      if (count > std::numeric_limits<uint64_t>::max() / 2) {
        return std::nullopt;
      }
      count *= 2;
    }
    // Compared by division for the same reason as the object count; |start| is at most
    // table_offset here, so the subtraction cannot wrap.
    if (count > (table_offset - start) / ref_size) {
      return std::nullopt;
    }
    return Refs{start, count};
  };

  // Depth-first, without recursion, memoizing each object's depth and size.
  enum class State : unsigned char { kNew, kOpen, kDone };
  // These arrays stay in proportion to the data, since object_count was checked against the room
  // in the offset table.
  std::vector<State> state(object_count, State::kNew);
  std::vector<int> depth(object_count, 0);
  std::vector<uint64_t> expanded(object_count, 0);
  // Objects before the table can hold at most table_offset / ref_size references. With
  // table_offset 159 and 2-byte references the limit is 2 * 79 + 2 = 160. Thirty arrays that each
  // name the next one twice grow from the innermost outwards as 3, 7, 15, 31, 63, 127, 255, so the
  // seventh is refused.
  const uint64_t max_expanded = 2 * (table_offset / ref_size) + 2;
  struct Frame {
    uint64_t object;
    Refs refs;
    uint64_t next = 0;
  };
  std::vector<Frame> stack;
  // Starts on an object not seen before. One without references is done at once and never enters
  // the stack; a container is pushed and finished later by the loop. Null means success.
  auto open = [&](uint64_t object) -> const char* {
    std::optional<Refs> refs = refs_of(object);
    if (!refs) {
      return kDamaged;
    }
    if (refs->count == 0) {
      state[object] = State::kDone;
      depth[object] = 0;
      expanded[object] = 1;
      return nullptr;
    }
    // The stack holds just the open containers, so its size is the current nesting: with 512 open,
    // a further one would be the 513th.
    if (stack.size() >= static_cast<size_t>(mac::kMaxPropertyListDepth)) {
      return kTooDeep;
    }
    state[object] = State::kOpen;
    expanded[object] = 1;
    stack.push_back({object, *refs});
    return nullptr;
  };
  if (const char* failure = open(top_object)) {
    return failure;
  }
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // All children are accounted for, so the depth and size are final and can be passed up to the
    // parent, now on top of the stack.
    if (frame.next == frame.refs.count) {
      const uint64_t done = frame.object;
      state[done] = State::kDone;
      depth[done] = std::max(depth[done], 1);
      stack.pop_back();
      if (!stack.empty()) {
        const uint64_t parent = stack.back().object;
        depth[parent] = std::max(depth[parent], depth[done] + 1);
        // Both terms are within the limit here, so the sum cannot overflow, and anything larger is
        // cut to one above the limit, which the next test catches.
        expanded[parent] =
            std::min(expanded[parent] + expanded[done], max_expanded + 1);
        if (expanded[parent] > max_expanded) {
          return kTooLarge;
        }
      }
      continue;
    }
    const uint64_t child = ReadBigEndian(
        bytes + frame.refs.start + frame.next * ref_size, ref_size);
    // Advance before open() is called: its push_back may move the stack's storage and leave
    // |frame| dangling. The parent's number is copied below for the same reason.
    ++frame.next;
    if (child >= object_count) {
      return kDamaged;
    }
    const uint64_t parent = frame.object;
    switch (state[child]) {
      case State::kOpen:
        // Open objects are the ones on the stack, so this child is an ancestor of the current
        // object or the object itself.
        return kRefersToItself;
      case State::kDone:
        // A finished child may be met again further down than where it was first measured. One of
        // depth 3 fits under 509 open containers but not under 510. Its subtree is not walked
        // again, so the work grows with the references in the data, not with the expanded size.
        if (depth[child] + static_cast<int>(stack.size()) >
            mac::kMaxPropertyListDepth) {
          return kTooDeep;
        }
        depth[parent] = std::max(depth[parent], depth[child] + 1);
        expanded[parent] =
            std::min(expanded[parent] + expanded[child], max_expanded + 1);
        if (expanded[parent] > max_expanded) {
          return kTooLarge;
        }
        break;
      case State::kNew: {
        const size_t before = stack.size();
        if (const char* failure = open(child)) {
          return failure;
        }
        // An unchanged stack means the child was not pushed, so no later pop will count it for the
        // parent. A pushed child is counted when it is popped.
        if (stack.size() == before) {
          // A leaf or an empty container, finished at once.
          depth[parent] = std::max(depth[parent], 1);
          expanded[parent] = std::min(expanded[parent] + 1, max_expanded + 1);
          if (expanded[parent] > max_expanded) {
            return kTooLarge;
          }
        }
        break;
      }
    }
  }
  return nullptr;
}

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

bool IsNameEnd(char c) {
  // Ends the name in "<array>", "<array/>" and "<dict >" alike, so that it can be compared whole.
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' ||
         c == '\r';
}

// Checks that an XML property list nests at most kMaxPropertyListDepth
// arrays and dictionaries, skipping comments, CDATA sections, processing
// instructions and declarations. Null when it passes, else the reason.
const char* CheckXmlDepth(std::string_view text) {
  int depth = 0;
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    // Without the end mark, |at| moves to the end of the text and the search for the next '<'
    // stops the loop.
    auto skip_past = [&](std::string_view end) {
      const size_t found = text.find(end, at);
      at = found == std::string_view::npos ? text.size() : found + end.size();
    };
    // Comments and CDATA sections are tested before the general "<!", which would match them too
    // and stop at the first '>' inside them.
    if (StartsWith(text, at, "<!--")) {
      skip_past("-->");
      continue;
    }
    if (StartsWith(text, at, "<![CDATA[")) {
      skip_past("]]>");
      continue;
    }
    if (StartsWith(text, at, "<?")) {
      skip_past("?>");
      continue;
    }
    if (StartsWith(text, at, "<!")) {
      skip_past(">");
      continue;
    }
    const bool closing = StartsWith(text, at, "</");
    const size_t name_at = at + (closing ? 2 : 1);
    size_t name_end = name_at;
    while (name_end < text.size() && !IsNameEnd(text[name_end])) {
      ++name_end;
    }
    const std::string_view name = text.substr(name_at, name_end - name_at);
    const size_t tag_end = text.find('>', name_end);
    // A tag that is never closed ends the scan without a failure; judging the syntax is left to
    // libplist.
    if (tag_end == std::string_view::npos) {
      break;
    }
    if (name == "array" || name == "dict") {
      if (closing) {
        --depth;
      } else if (text[tag_end - 1] != '/') {
        // Counted before comparing, so 512 open containers pass and the 513th fails. A
        // self-closing tag opens no level and does not get here.
        if (++depth > mac::kMaxPropertyListDepth) {
          return kTooDeep;
        }
      }
    }
    at = tag_end + 1;
  }
  return nullptr;
}

// Builds the immutable objects of |node|, whose nesting was checked.
mac::Strong<NSObject> Convert(plist_t node) {
  // Strings and data are copied out of the node, so the result does not depend on the libplist
  // tree, which is freed afterwards. Null means the node could not be converted, and a container
  // with such a child gives null as well.
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return NSNumber::numberWithBool(value != 0);
    }
    case PLIST_UINT: {
      // libplist keeps every integer as 64 unsigned bits; binary lists
      // store negative ones in two's complement.
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // Values above the signed maximum keep their bits as kUnsigned. 18446744073709551615, the
      // pattern of -1, still reads as -1 through longLongValue().
      return value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                 ? NSNumber::numberWithUnsignedLongLong(value)
                 : NSNumber::numberWithLongLong(static_cast<int64_t>(value));
    }
    case PLIST_UID: {
      uint64_t value = 0;
      plist_get_uid_val(node, &value);
      return NSNumber::numberWithUnsignedLongLong(value);
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return NSNumber::numberWithDouble(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t length = 0;
      const char* value = plist_get_string_ptr(node, &length);
      return mac::Make<NSString>(value ? std::string(value, length)
                                       : std::string());
    }
    case PLIST_DATE: {
      int32_t seconds = 0;
      int32_t microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      // Both sides count from the start of 2001, so no shift is needed: 1000 seconds and 500000
      // microseconds give 1000.5.
      return mac::Make<NSDate>(seconds + microseconds / 1e6);
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* value = plist_get_data_ptr(node, &length);
      return mac::Make<NSData>(value ? std::string(value, length)
                                     : std::string());
    }
    case PLIST_ARRAY: {
      std::vector<mac::Strong<NSObject>> objects;
      objects.reserve(plist_array_get_size(node));
      // Walked with an iterator: looking items up by index is linear each.
      plist_array_iter iter = nullptr;
      // The iterator belongs to the caller, so every way out of the loop has to free it.
      plist_array_new_iter(node, &iter);
      for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(node, iter, &item);
        if (!item) {
          break;
        }
        mac::Strong<NSObject> object = Convert(item);
        if (!object) {
          free(iter);
          return nullptr;
        }
        objects.push_back(std::move(object));
      }
      free(iter);
      return mac::Make<NSArray>(std::move(objects));
    }
    case PLIST_DICT: {
      std::map<std::string, mac::Strong<NSObject>, std::less<>> objects;
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        // A null value marks the end of the dictionary. The key is a copy handed to the caller, so
        // each round frees it, also on the ways out.
        if (!value) {
          free(key);
          break;
        }
        mac::Strong<NSObject> object = Convert(value);
        if (!object || !key) {
          free(key);
          free(iter);
          return nullptr;
        }
        // If a key comes up twice, the later value replaces the earlier one.
        objects.insert_or_assign(std::string(key), std::move(object));
        free(key);
      }
      free(iter);
      return mac::Make<NSDictionary>(std::move(objects));
    }
    case PLIST_NONE:
      break;
  }
  return nullptr;
}

void SetError(mac::Strong<NSError>* error, const char* description) {
  // A caller that passed no place for the error learns of the failure from the null result alone.
  if (error) {
    *error = NSError::errorWithDomain(
        NSCocoaErrorDomain, NSPropertyListReadCorruptError, description);
  }
}

}  // namespace

mac::Strong<NSNumber> NSNumber::numberWithBool(bool value) {
  // Each factory fills both forms of the value, except that a real leaves the bits at 0. The
  // integer accessors must therefore look at the kind before using the bits.
  return mac::Make<NSNumber>(Kind::kBool, value ? 1 : 0, value ? 1.0 : 0.0);
}

mac::Strong<NSNumber> NSNumber::numberWithLongLong(int64_t value) {
  return mac::Make<NSNumber>(Kind::kInteger, static_cast<uint64_t>(value),
                             static_cast<double>(value));
}

mac::Strong<NSNumber> NSNumber::numberWithUnsignedLongLong(uint64_t value) {
  return mac::Make<NSNumber>(Kind::kUnsigned, value,
                             static_cast<double>(value));
}

mac::Strong<NSNumber> NSNumber::numberWithDouble(double value) {
  return mac::Make<NSNumber>(Kind::kReal, 0, value);
}

bool NSNumber::boolValue() const {
  // A real's bits are 0, so its own value is tested: 0.5 is true.
  return kind_ == Kind::kReal ? real_ != 0 : bits_ != 0;
}

int64_t NSNumber::longLongValue() const {
  if (kind_ != Kind::kReal) {
    return static_cast<int64_t>(bits_);
  }
  // Out-of-range and not-a-number reals saturate rather than overflow.
  if (!(real_ > -9.3e18)) {
    return real_ > 0 ? std::numeric_limits<int64_t>::max()
                     : std::numeric_limits<int64_t>::min();
  }
  if (real_ >= 9.2e18) {
    return std::numeric_limits<int64_t>::max();
  }
  return static_cast<int64_t>(real_);
}

uint64_t NSNumber::unsignedLongLongValue() const {
  if (kind_ != Kind::kReal) {
    return bits_;
  }
  // Written as a negation so that not-a-number, for which every comparison is false, gives 0 along
  // with zero and negative values.
  if (!(real_ > 0)) {
    return 0;
  }
  if (real_ >= 1.8e19) {
    return std::numeric_limits<uint64_t>::max();
  }
  return static_cast<uint64_t>(real_);
}

double NSNumber::doubleValue() const {
  // Set at construction for each kind; integers beyond 2^53 may have been rounded there.
  return real_;
}

NSObject* NSDictionary::objectForKey(std::string_view key) const {
  // The map's std::less<> compares with a string_view directly, without building a string. The
  // dictionary keeps ownership of the object returned.
  auto it = objects_.find(key);
  return it == objects_.end() ? nullptr : it->second.get();
}

std::vector<std::string> NSDictionary::allKeys() const {
  std::vector<std::string> keys;
  keys.reserve(objects_.size());
  for (const auto& [key, value] : objects_) {
    keys.push_back(key);
  }
  return keys;
}

// static
mac::Strong<NSObject> NSPropertyListSerialization::propertyListWithData(
    const NSData* data,
    NSPropertyListReadOptions options,
    NSPropertyListFormat* format,
    mac::Strong<NSError>* error) {
  // Cleared first, so an error left from an earlier call cannot be taken for one from this call.
  if (error) {
    error->reset();
  }
  const std::string_view bytes = data ? data->view() : std::string_view();
  // libplist takes the length as 32 bits, so a larger size would be cut by the cast below.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    SetError(error, kTooLarge);
    return nullptr;
  }
  // Null or empty data is not binary, passes the XML check and has no '<', so no parser runs and
  // it ends as kNotAPropertyList.
  const bool binary = bytes.substr(0, kBinaryMagic.size()) == kBinaryMagic;
  const char* failure = binary ? CheckBinaryGraph(bytes) : CheckXmlDepth(bytes);
  if (failure) {
    SetError(error, failure);
    return nullptr;
  }
  plist_t root = nullptr;
  const auto length = static_cast<uint32_t>(bytes.size());
  if (binary) {
    plist_from_bin(bytes.data(), length, &root);
  } else if (bytes.find('<') != std::string_view::npos) {
    plist_from_xml(bytes.data(), length, &root);
  }
  // Frees the tree on every return from here on.
  ScopedPlist owned(root);
  mac::Strong<NSObject> object = root ? Convert(root) : nullptr;
  if (!object) {
    SetError(error, kNotAPropertyList);
    return nullptr;
  }
  // Written only on success; after a failure the caller's value is unchanged.
  if (format) {
    *format =
        binary ? NSPropertyListBinaryFormat_v1_0 : NSPropertyListXMLFormat_v1_0;
  }
  return object;
}
