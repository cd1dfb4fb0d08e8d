// Reads arbitrary bytes as strict JSON (nesting limit 200). Whatever reads
// must write back, compact and pretty, and read again as an equal value with
// the same text; and the reader must agree with simdjson's own DOM parser,
// apart from the documented differences (lone-surrogate escapes become
// U+FFFD, integers beyond 64 bits become doubles, a byte order mark is
// skipped, nesting beyond 200 is refused).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/values.h"
#include "simdjson.h"

namespace {

constexpr size_t kMaxDepth = 200;

size_t Depth(simdjson::dom::element element) {
  size_t deepest = 0;
  if (element.is_array()) {
    // Keep the array in a local: the result holding it is a temporary.
    const simdjson::dom::array array = element.get_array().value_unsafe();
    for (simdjson::dom::element child : array) {
      deepest = std::max(deepest, Depth(child));
    }
    return deepest + 1;
  }
  if (element.is_object()) {
    const simdjson::dom::object object = element.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair member : object) {
      deepest = std::max(deepest, Depth(member.value));
    }
    return deepest + 1;
  }
  return 0;
}

// The value the reader should build for what simdjson read.
base::Value FromDom(simdjson::dom::element element) {
  switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
      base::Value::List list;
      const simdjson::dom::array array = element.get_array().value_unsafe();
      for (simdjson::dom::element child : array) {
        list.Append(FromDom(child));
      }
      return base::Value(std::move(list));
    }
    case simdjson::dom::element_type::OBJECT: {
      base::Value::Dict dict;
      const simdjson::dom::object object = element.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair member : object) {
        dict.Set(member.key, FromDom(member.value));  // The last one wins.
      }
      return base::Value(std::move(dict));
    }
    case simdjson::dom::element_type::INT64: {
      const int64_t number = element.get_int64().value_unsafe();
      if (number >= INT32_MIN && number <= INT32_MAX) {
        return base::Value(static_cast<int>(number));
      }
      return base::Value(static_cast<double>(number));
    }
    case simdjson::dom::element_type::UINT64:
      return base::Value(
          static_cast<double>(element.get_uint64().value_unsafe()));
    case simdjson::dom::element_type::DOUBLE:
      return base::Value(element.get_double().value_unsafe());
    case simdjson::dom::element_type::STRING:
      return base::Value(element.get_string().value_unsafe());
    case simdjson::dom::element_type::BOOL:
      return base::Value(element.get_bool().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
      return base::Value();
  }
  return base::Value();
}

void CompareWithSimdjson(std::string_view input,
                         const std::optional<base::Value>& value) {
  static simdjson::dom::parser* parser = new simdjson::dom::parser();
  simdjson::dom::element element;
  const simdjson::error_code error =
      parser->parse(input.data(), input.size()).get(element);
  if (!error) {
    if (Depth(element) > kMaxDepth) {
      CHECK(!value.has_value()) << "nesting beyond the limit was accepted";
      return;
    }
    CHECK(value.has_value()) << "refused what simdjson accepts";
    CHECK(*value == FromDom(element)) << "a value differs from simdjson's";
    return;
  }
  if (value.has_value()) {
    CHECK(error == simdjson::STRING_ERROR || error == simdjson::NUMBER_ERROR ||
          input.starts_with("\xEF\xBB\xBF"))
        << "accepted what simdjson refuses: " << simdjson::error_message(error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(input, base::JSON_PARSE_RFC,
                                                    kMaxDepth);
  std::optional<base::Value> value;
  if (result.has_value()) {
    value = std::move(result).value();
  } else {
    CHECK(result.error().line >= 1 && result.error().column >= 1);
    CHECK(result.error().message.starts_with("Line: "));
  }

  // The lenient options accept everything strict JSON is, unchanged.
  std::optional<base::Value> lenient = base::JSONReader::Read(
      input, base::JSON_ALLOW_COMMENTS | base::JSON_ALLOW_TRAILING_COMMAS,
      kMaxDepth);
  if (value) {
    CHECK(lenient && *lenient == *value) << "the lenient reader differs";
  }

  CompareWithSimdjson(input, value);
  if (!value) {
    return 0;
  }

  for (uint32_t options :
       {0u, static_cast<uint32_t>(base::JSONWriter::OPTIONS_PRETTY_PRINT)}) {
    std::optional<std::string> text =
        base::WriteJsonWithOptions(*value, options, kMaxDepth);
    CHECK(text.has_value()) << "a value read cannot be written";
    std::optional<base::Value> again =
        base::JSONReader::Read(*text, base::JSON_PARSE_RFC, kMaxDepth);
    CHECK(again.has_value()) << "the written text does not read: " << *text;
    CHECK(*again == *value) << "the value changed through writing";
    CHECK(base::WriteJsonWithOptions(*again, options, kMaxDepth) == text)
        << "writing again gives other text";
  }
  return 0;
}
