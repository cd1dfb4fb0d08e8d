// Property lists: the immutable value objects a property list is made of
// (strings, numbers, dates, data, arrays, dictionaries) and
// NSPropertyListSerialization, which reads binary ("bplist00") and XML
// property lists with libplist.
//
// Every object read is immutable, whatever options are asked for. Before
// libplist sees the data it is checked to be nested at most
// kMaxPropertyListDepth containers deep, and a binary list to refer neither
// to itself nor to shared containers so often that expanding them would
// outgrow the data; anything else is an error, never a crash.
#ifndef MAC_FOUNDATION_NS_PROPERTY_LIST_H_
#define MAC_FOUNDATION_NS_PROPERTY_LIST_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mac/foundation/ns_error.h"
#include "mac/foundation/ns_object.h"

namespace mac {

// The object as a T when it is one (isKindOfClass:), else null.
template <typename T>
T* ObjCCast(NSObject* object) {
  return dynamic_cast<T*>(object);
}
template <typename T>
const T* ObjCCast(const NSObject* object) {
  return dynamic_cast<const T*>(object);
}

// The deepest nesting of arrays and dictionaries read; the top level is 1.
inline constexpr int kMaxPropertyListDepth = 512;

}  // namespace mac

// UTF-8 text, kept as read (not checked).
class NSString : public NSObject {
 public:
  explicit NSString(std::string utf8) : utf8_(std::move(utf8)) {}
  const std::string& UTF8String() const { return utf8_; }

 private:
  const std::string utf8_;
};

// A boolean, an integer or a real number.
class NSNumber : public NSObject {
 public:
  enum class Kind { kBool, kInteger, kUnsigned, kReal };

  static mac::Strong<NSNumber> numberWithBool(bool value);
  static mac::Strong<NSNumber> numberWithLongLong(int64_t value);
  static mac::Strong<NSNumber> numberWithUnsignedLongLong(uint64_t value);
  static mac::Strong<NSNumber> numberWithDouble(double value);

  NSNumber(Kind kind, uint64_t bits, double real)
      : kind_(kind), bits_(bits), real_(real) {}

  Kind kind() const { return kind_; }
  bool boolValue() const;
  int64_t longLongValue() const;
  uint64_t unsignedLongLongValue() const;
  double doubleValue() const;

 private:
  const Kind kind_;
  const uint64_t bits_;
  const double real_;
};

// A point in time, in seconds since 2001-01-01 00:00:00 UTC.
class NSDate : public NSObject {
 public:
  explicit NSDate(double seconds) : seconds_(seconds) {}
  double timeIntervalSinceReferenceDate() const { return seconds_; }

 private:
  const double seconds_;
};

// Bytes.
class NSData : public NSObject {
 public:
  // dataWithBytes:length:
  static mac::Strong<NSData> dataWithBytes(std::string_view bytes) {
    return mac::Make<NSData>(std::string(bytes));
  }
  explicit NSData(std::string bytes) : bytes_(std::move(bytes)) {}
  const char* bytes() const { return bytes_.data(); }
  size_t length() const { return bytes_.size(); }
  std::string_view view() const { return bytes_; }

 private:
  const std::string bytes_;
};

class NSArray : public NSObject {
 public:
  explicit NSArray(std::vector<mac::Strong<NSObject>> objects)
      : objects_(std::move(objects)) {}
  size_t count() const { return objects_.size(); }
  // |index| must be below count().
  NSObject* objectAtIndex(size_t index) const { return objects_[index].get(); }
  const std::vector<mac::Strong<NSObject>>& objects() const { return objects_; }

 private:
  const std::vector<mac::Strong<NSObject>> objects_;
};

// Keys are strings, each at most once.
class NSDictionary : public NSObject {
 public:
  explicit NSDictionary(
      std::map<std::string, mac::Strong<NSObject>, std::less<>> objects)
      : objects_(std::move(objects)) {}
  size_t count() const { return objects_.size(); }
  // Null when there is no such key.
  NSObject* objectForKey(std::string_view key) const;
  // The keys in byte order.
  std::vector<std::string> allKeys() const;

 private:
  const std::map<std::string, mac::Strong<NSObject>, std::less<>> objects_;
};

enum NSPropertyListFormat : NSInteger {
  NSPropertyListOpenStepFormat = 1,
  NSPropertyListXMLFormat_v1_0 = 100,
  NSPropertyListBinaryFormat_v1_0 = 200,
};

enum NSPropertyListReadOptions : NSInteger {
  NSPropertyListImmutable = 0,
  NSPropertyListMutableContainers = 1,
  NSPropertyListMutableContainersAndLeaves = 2,
};

class NSPropertyListSerialization {
 public:
  // propertyListWithData:options:format:error: — the top-level object, or
  // null with |*error| (when given) set to an NSCocoaErrorDomain error whose
  // localized description tells why. |*format| (when given) is set to the
  // format read. The objects are immutable whatever |options| asks.
  static mac::Strong<NSObject> propertyListWithData(
      const NSData* data,
      NSPropertyListReadOptions options,
      NSPropertyListFormat* format,
      mac::Strong<NSError>* error);
};

#endif  // MAC_FOUNDATION_NS_PROPERTY_LIST_H_
