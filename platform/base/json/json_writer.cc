#include "base/json/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/logging.h"
#include "unicode/utf8.h"

namespace base {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendUnicodeEscape(uint32_t code_unit, std::string* out) {
  char escape[6] = {'\\',
                    'u',
                    kHexDigits[(code_unit >> 12) & 0xF],
                    kHexDigits[(code_unit >> 8) & 0xF],
                    kHexDigits[(code_unit >> 4) & 0xF],
                    kHexDigits[code_unit & 0xF]};
  out->append(escape, sizeof(escape));
}

// ASCII bytes written as they are.
bool IsPlainAscii(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '<';
}

void AppendEscapedString(std::string_view text, std::string* out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t length = text.size();
  out->push_back('"');
  size_t i = 0;
  while (i < length) {
    // Copy runs of plain ASCII in one go.
    size_t run = i;
    while (run < length && IsPlainAscii(bytes[run])) {
      ++run;
    }
    out->append(text.data() + i, run - i);
    i = run;
    if (i == length) {
      break;
    }
    const unsigned char c = bytes[i];
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '"':
          out->append("\\\"");
          break;
        case '\\':
          out->append("\\\\");
          break;
        case '\b':
          out->append("\\b");
          break;
        case '\f':
          out->append("\\f");
          break;
        case '\n':
          out->append("\\n");
          break;
        case '\r':
          out->append("\\r");
          break;
        case '\t':
          out->append("\\t");
          break;
        default:  // '<' and the other control characters.
          AppendUnicodeEscape(c, out);
          break;
      }
      continue;
    }
    const size_t start = i;
    UChar32 code_point;
    U8_NEXT(bytes, i, length, code_point);
    if (code_point < 0) {
      out->append(kReplacementCharacter);
    } else if (code_point == 0x2028 || code_point == 0x2029) {
      AppendUnicodeEscape(static_cast<uint32_t>(code_point), out);
    } else {
      out->append(text.data() + start, i - start);
    }
  }
  out->push_back('"');
}

// Appends a finite double in the shortest form that reads back the same,
// laid out as JavaScript's Number#toString lays it out.
void AppendShortestDouble(double value, std::string* out) {
  // Scientific notation gives the shortest digits and the exponent:
  // "-1.2345e+02".
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                    std::chars_format::scientific);
  CHECK(error == std::errc());
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  if (text.front() == '-') {
    out->push_back('-');
    text.remove_prefix(1);
  }
  const size_t e = text.find('e');
  std::string digits(1, text[0]);
  if (e > 1) {
    digits.append(text.substr(2, e - 2));
  }
  std::string_view exponent_text = text.substr(e + 1);
  if (exponent_text.front() == '+') {
    exponent_text.remove_prefix(1);
  }
  int exponent = 0;
  std::from_chars(exponent_text.data(),
                  exponent_text.data() + exponent_text.size(), exponent);

  // The value is 0.d1d2...dk * 10^n.
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    out->append(digits);
    out->append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out->append(digits, 0, static_cast<size_t>(n));
    out->push_back('.');
    out->append(digits, static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out->append("0.");
    out->append(static_cast<size_t>(-n), '0');
    out->append(digits);
  } else {
    out->push_back(digits[0]);
    if (k > 1) {
      out->push_back('.');
      out->append(digits, 1);
    }
    out->push_back('e');
    out->push_back(n - 1 >= 0 ? '+' : '-');
    out->append(std::to_string(std::abs(n - 1)));
  }
}

template <typename Integer>
void AppendInteger(Integer value, std::string* out) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out->append(buffer, end);
}

// Writes a value tree through a stream writer.
class TreeWriter {
 public:
  explicit TreeWriter(JSONStreamWriter* stream) : stream_(stream) {}

  void Write(const Value& node) {
    switch (node.type()) {
      case Value::Type::NONE:
        stream_->Null();
        return;
      case Value::Type::BOOLEAN:
        stream_->Bool(node.GetBool());
        return;
      case Value::Type::INTEGER:
        stream_->Int(node.GetInt());
        return;
      case Value::Type::DOUBLE:
        stream_->Double(node.GetDouble());
        return;
      case Value::Type::STRING:
        stream_->String(node.GetString());
        return;
      case Value::Type::DICT:
        Write(node.GetDict());
        return;
      case Value::Type::LIST:
        Write(node.GetList());
        return;
    }
  }

  void Write(const Value::Dict& dict) {
    stream_->BeginDict();
    for (const auto [key, value] : dict) {
      if (!stream_->ok()) {
        return;
      }
      stream_->Key(key);
      Write(value);
    }
    stream_->EndContainer();
  }

  void Write(const Value::List& list) {
    stream_->BeginList();
    for (const Value& value : list) {
      if (!stream_->ok()) {
        return;
      }
      Write(value);
    }
    stream_->EndContainer();
  }

 private:
  JSONStreamWriter* const stream_;
};

bool WriteTree(ValueView node, JSONStreamWriter* stream) {
  TreeWriter writer(stream);
  node.Visit([&writer](const auto& v) { writer.Write(v); });
  return stream->Finish();
}

}  // namespace

JSONStreamWriter::JSONStreamWriter(int options,
                                   std::string* out,
                                   size_t max_depth)
    : JSONStreamWriter(options, out, max_depth, /*for_debug=*/false) {}

JSONStreamWriter::JSONStreamWriter(int options,
                                   std::string* out,
                                   size_t max_depth,
                                   bool for_debug)
    : pretty_(options & JSONWriter::OPTIONS_PRETTY_PRINT),
      omit_double_type_(options &
                        JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION),
      for_debug_(for_debug),
      max_depth_(max_depth),
      out_(out),
      start_(out->size()) {}

JSONStreamWriter::~JSONStreamWriter() = default;

size_t JSONStreamWriter::BeginValue() {
  if (frames_.empty()) {
    return 0;
  }
  Frame& frame = frames_.back();
  if (frame.is_dict) {
    // Key() wrote the separator and the indentation.
    return frame.indent + 1;
  }
  if (!frame.first) {
    out_->push_back(',');
    if (pretty_) {
      out_->push_back(' ');
    }
  }
  frame.first = false;
  return frame.indent;
}

void JSONStreamWriter::BeginDict() {
  if (!ok_) {
    return;
  }
  const size_t indent = BeginValue();
  if (!for_debug_ && frames_.size() + 1 > max_depth_) {
    ok_ = false;
    return;
  }
  out_->push_back('{');
  if (pretty_) {
    out_->push_back('\n');
  }
  frames_.push_back({/*is_dict=*/true, /*first=*/true, indent});
}

void JSONStreamWriter::BeginList() {
  if (!ok_) {
    return;
  }
  const size_t indent = BeginValue();
  if (!for_debug_ && frames_.size() + 1 > max_depth_) {
    ok_ = false;
    return;
  }
  out_->push_back('[');
  if (pretty_) {
    out_->push_back(' ');
  }
  frames_.push_back({/*is_dict=*/false, /*first=*/true, indent});
}

void JSONStreamWriter::EndContainer() {
  if (!ok_) {
    return;
  }
  CHECK(!frames_.empty());
  const Frame frame = frames_.back();
  frames_.pop_back();
  if (frame.is_dict) {
    if (pretty_) {
      if (!frame.first) {
        out_->push_back('\n');
      }
      Indent(frame.indent);
    }
    out_->push_back('}');
    return;
  }
  if (pretty_) {
    out_->push_back(' ');
  }
  out_->push_back(']');
}

void JSONStreamWriter::Key(std::string_view key) {
  if (!ok_) {
    return;
  }
  CHECK(!frames_.empty() && frames_.back().is_dict);
  Frame& frame = frames_.back();
  if (!frame.first) {
    out_->push_back(',');
    if (pretty_) {
      out_->push_back('\n');
    }
  }
  frame.first = false;
  if (pretty_) {
    Indent(frame.indent + 1);
  }
  AppendEscapedString(key, out_);
  out_->push_back(':');
  if (pretty_) {
    out_->push_back(' ');
  }
}

void JSONStreamWriter::Null() {
  if (ok_) {
    BeginValue();
    out_->append("null");
  }
}

void JSONStreamWriter::Bool(bool value) {
  if (ok_) {
    BeginValue();
    out_->append(value ? "true" : "false");
  }
}

void JSONStreamWriter::Int(int64_t value) {
  if (ok_) {
    BeginValue();
    AppendInteger(value, out_);
  }
}

void JSONStreamWriter::String(std::string_view value) {
  if (ok_) {
    BeginValue();
    AppendEscapedString(value, out_);
  }
}

void JSONStreamWriter::Double(double value) {
  if (!ok_) {
    return;
  }
  if (!std::isfinite(value)) {
    if (!for_debug_) {
      ok_ = false;
      return;
    }
    BeginValue();
    out_->append(std::isnan(value) ? "NaN"
                 : value > 0       ? "Infinity"
                                   : "-Infinity");
    return;
  }
  BeginValue();
  constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63
  if (omit_double_type_ && std::floor(value) == value &&
      value >= -kInt64Bound && value < kInt64Bound) {
    AppendInteger(static_cast<int64_t>(value), out_);
    return;
  }
  const size_t start = out_->size();
  AppendShortestDouble(value, out_);
  // Keep the text a double when read back.
  if (out_->find_first_of(".e", start) == std::string::npos) {
    out_->append(".0");
  }
}

bool JSONStreamWriter::Finish() {
  if (!ok_) {
    out_->resize(start_);
    return false;
  }
  if (pretty_) {
    out_->push_back('\n');
  }
  return true;
}

void JSONStreamWriter::Indent(size_t level) {
  out_->append(level * 3, ' ');
}

// static
bool JSONWriter::Write(ValueView node, std::string* json, size_t max_depth) {
  return WriteWithOptions(node, 0, json, max_depth);
}

// static
bool JSONWriter::WriteWithOptions(ValueView node,
                                  int options,
                                  std::string* json,
                                  size_t max_depth) {
  json->clear();
  JSONStreamWriter stream(options, json, max_depth);
  return WriteTree(node, &stream);
}

std::optional<std::string> WriteJson(ValueView node, size_t max_depth) {
  return WriteJsonWithOptions(node, 0, max_depth);
}

std::optional<std::string> WriteJsonWithOptions(ValueView node,
                                                uint32_t options,
                                                size_t max_depth) {
  std::string json;
  if (!JSONWriter::WriteWithOptions(node, static_cast<int>(options), &json,
                                    max_depth)) {
    return std::nullopt;
  }
  return json;
}

namespace internal {

std::string JsonDebugString(ValueView node) {
  std::string json;
  JSONStreamWriter stream(JSONWriter::OPTIONS_PRETTY_PRINT, &json,
                          std::numeric_limits<size_t>::max(),
                          /*for_debug=*/true);
  WriteTree(node, &stream);
  return json;
}

}  // namespace internal

}  // namespace base
