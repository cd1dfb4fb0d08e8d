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

class Writer {
 public:
  Writer(int options, size_t max_depth, bool for_debug, std::string* out)
      : pretty_(options & JSONWriter::OPTIONS_PRETTY_PRINT),
        omit_double_type_(options &
                          JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION),
        for_debug_(for_debug),
        max_depth_(max_depth),
        out_(out) {}

  bool WriteRoot(ValueView node) {
    const bool ok = node.Visit([this](const auto& v) { return Write(v, 0); });
    if (pretty_) {
      out_->push_back('\n');
    }
    return ok;
  }

 private:
  // `indent` is the indentation level of the line the value starts on;
  // `depth_` counts the containers entered.
  bool Write(const Value& node, size_t indent) {
    switch (node.type()) {
      case Value::Type::NONE:
        out_->append("null");
        return true;
      case Value::Type::BOOLEAN:
        out_->append(node.GetBool() ? "true" : "false");
        return true;
      case Value::Type::INTEGER:
        AppendInteger(node.GetInt());
        return true;
      case Value::Type::DOUBLE:
        return WriteDouble(node.GetDouble());
      case Value::Type::STRING:
        AppendEscapedString(node.GetString(), out_);
        return true;
      case Value::Type::DICT:
        return Write(node.GetDict(), indent);
      case Value::Type::LIST:
        return Write(node.GetList(), indent);
    }
    return false;
  }

  bool Write(const Value::Dict& dict, size_t indent) {
    DepthMarker marker(this);
    if (marker.too_deep()) {
      return false;
    }
    out_->push_back('{');
    if (pretty_) {
      out_->push_back('\n');
    }
    bool first = true;
    for (const auto [key, value] : dict) {
      if (!first) {
        out_->push_back(',');
        if (pretty_) {
          out_->push_back('\n');
        }
      }
      first = false;
      if (pretty_) {
        Indent(indent + 1);
      }
      AppendEscapedString(key, out_);
      out_->push_back(':');
      if (pretty_) {
        out_->push_back(' ');
      }
      if (!Write(value, indent + 1)) {
        return false;
      }
    }
    if (pretty_) {
      if (!first) {
        out_->push_back('\n');
      }
      Indent(indent);
    }
    out_->push_back('}');
    return true;
  }

  bool Write(const Value::List& list, size_t indent) {
    DepthMarker marker(this);
    if (marker.too_deep()) {
      return false;
    }
    out_->push_back('[');
    if (pretty_) {
      out_->push_back(' ');
    }
    bool first = true;
    for (const Value& value : list) {
      if (!first) {
        out_->push_back(',');
        if (pretty_) {
          out_->push_back(' ');
        }
      }
      first = false;
      if (!Write(value, indent)) {
        return false;
      }
    }
    if (pretty_) {
      out_->push_back(' ');
    }
    out_->push_back(']');
    return true;
  }

  bool WriteDouble(double value) {
    if (!std::isfinite(value)) {
      if (!for_debug_) {
        return false;
      }
      out_->append(std::isnan(value) ? "NaN"
                   : value > 0       ? "Infinity"
                                     : "-Infinity");
      return true;
    }
    constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63
    if (omit_double_type_ && std::floor(value) == value &&
        value >= -kInt64Bound && value < kInt64Bound) {
      AppendInteger(static_cast<int64_t>(value));
      return true;
    }
    const size_t start = out_->size();
    AppendShortestDouble(value, out_);
    // Keep the text a double when read back.
    if (out_->find_first_of(".e", start) == std::string::npos) {
      out_->append(".0");
    }
    return true;
  }

  template <typename Integer>
  void AppendInteger(Integer value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out_->append(buffer, end);
  }

  void Indent(size_t level) { out_->append(level * 3, ' '); }

  class DepthMarker {
   public:
    explicit DepthMarker(Writer* writer) : writer_(writer) {
      ++writer_->depth_;
    }
    ~DepthMarker() { --writer_->depth_; }
    bool too_deep() const {
      return !writer_->for_debug_ && writer_->depth_ > writer_->max_depth_;
    }

   private:
    Writer* writer_;
  };

  const bool pretty_;
  const bool omit_double_type_;
  const bool for_debug_;
  const size_t max_depth_;
  size_t depth_ = 0;
  std::string* out_;
};

}  // namespace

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
  Writer writer(options, max_depth, /*for_debug=*/false, json);
  if (!writer.WriteRoot(node)) {
    json->clear();
    return false;
  }
  return true;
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
  Writer writer(JSONWriter::OPTIONS_PRETTY_PRINT,
                std::numeric_limits<size_t>::max(), /*for_debug=*/true, &json);
  writer.WriteRoot(node);
  return json;
}

}  // namespace internal

}  // namespace base
