#include "base/json/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "base/logging.h"
#include "unicode/utf16.h"
#include "unicode/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes "\\uXXXX" at `p`; returns the position after it.
char* WriteUnicodeEscape(uint32_t code_unit, char* p) {
  *p++ = '\\';
  *p++ = 'u';
  *p++ = kHexDigits[(code_unit >> 12) & 0xF];
  *p++ = kHexDigits[(code_unit >> 8) & 0xF];
  *p++ = kHexDigits[(code_unit >> 4) & 0xF];
  *p++ = kHexDigits[code_unit & 0xF];
  return p;
}

void AppendUnicodeEscape(uint32_t code_unit, std::string* out) {
  char escape[6];
  WriteUnicodeEscape(code_unit, escape);
  out->append(escape, sizeof(escape));
}

// The letter of the two-character escape of an ASCII character that is not
// written as it is ('"' and '\\' for themselves), or 0 when it is written
// as \\u00XX ('<' and the control characters without a short form).
char ShortEscape(unsigned char c) {
  switch (c) {
    case '"':
    case '\\':
      return static_cast<char>(c);
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

// Bytes written as they are: ASCII from U+0020 on, except '"', '\\' and
// '<'. The others need a look: an escape, or a check of the UTF-8 sequence
// they start.
constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) {
    plain[static_cast<size_t>(c)] = c != '"' && c != '\\' && c != '<';
  }
  return plain;
}();

// The index of the first byte from `i` on that is not plain, or `length`.
// Sixteen bytes at a time with SSE2, else eight: a byte needs a look when
// it has its top bit set, is below 0x20, or is '"', '\\' or '<'.
size_t SkipPlainBytes(const uint8_t* bytes, size_t i, size_t length) {
#if defined(__SSE2__)
  // One bit for each of the sixteen bytes at `at` that needs a look.
  auto special_bytes16 = [bytes](size_t at) {
    const __m128i chunk =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    // Signed bytes: those from 0x80 on are below 0x20 too.
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)),
                                  _mm_cmpeq_epi8(chunk, _mm_set1_epi8('"'))),
                     _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')),
                                  _mm_cmpeq_epi8(chunk, _mm_set1_epi8('<'))));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
  };
  while (i + 16 <= length) {
    if (const unsigned mask = special_bytes16(i)) {
      return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    i += 16;
  }
  if (length >= 16) {
    if (i == length) {
      return i;
    }
    // The last bytes in one load that overlaps the bytes already seen.
    const size_t last = length - 16;
    const unsigned mask = special_bytes16(last) >> (i - last);
    return mask ? i + static_cast<size_t>(__builtin_ctz(mask)) : length;
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  // The top bit of each byte of `word` that needs a look, and maybe of
  // some bytes after one that does.
  auto special_bytes = [](uint64_t word) {
    auto has_zero_byte = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    return (word & kHighs) | ((word - 0x20 * kOnes) & kHighs) |
           has_zero_byte(word ^ ('"' * kOnes)) |
           has_zero_byte(word ^ ('\\' * kOnes)) |
           has_zero_byte(word ^ ('<' * kOnes));
  };
  uint64_t word;
  while (i + 8 <= length) {
    std::memcpy(&word, bytes + i, sizeof(word));
    if (special_bytes(word)) {
      break;
    }
    i += 8;
  }
  if (i < length && length >= 8 && i + 8 > length) {
    // The last bytes in one word that overlaps the bytes already seen.
    std::memcpy(&word, bytes + length - 8, sizeof(word));
    if (!special_bytes(word)) {
      return length;
    }
  }
  while (i < length && kPlainBytes[bytes[i]]) {
    ++i;
  }
  return i;
}

void AppendEscapedString(std::string_view text, std::string* out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t length = text.size();
  size_t i = SkipPlainBytes(bytes, 0, length);
  if (i == length) {
    // Nothing to escape, as most texts: one append.
    const size_t at = out->size();
    out->append(length + 2, '"');
    std::memcpy(out->data() + at + 1, text.data(), length);
    return;
  }
  out->push_back('"');
  // Start of the bytes read but not yet copied.
  size_t pending = 0;
  while (i < length) {
    i = SkipPlainBytes(bytes, i, length);
    if (i == length) {
      break;
    }
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      const size_t start = i;
      UChar32 code_point;
      U8_NEXT(bytes, i, length, code_point);
      if (code_point >= 0 && code_point != 0x2028 && code_point != 0x2029) {
        // Valid UTF-8 is copied with the run around it.
        continue;
      }
      out->append(text.data() + pending, start - pending);
      pending = i;
      if (code_point < 0) {
        out->append(kReplacementCharacter);
      } else {
        AppendUnicodeEscape(static_cast<uint32_t>(code_point), out);
      }
      continue;
    }
    out->append(text.data() + pending, i - pending);
    ++i;
    pending = i;
    if (const char letter = ShortEscape(c)) {
      out->push_back('\\');
      out->push_back(letter);
    } else {
      AppendUnicodeEscape(c, out);
    }
  }
  out->append(text.data() + pending, length - pending);
  out->push_back('"');
}

// The same for UTF-16 text, converted on the way as UTF16ToUTF8 converts
// it (a lone surrogate becomes U+FFFD): the bytes are those of
// AppendEscapedString(UTF16ToUTF8(text)).
void AppendEscapedUtf16(std::u16string_view text, std::string* out) {
  const size_t start = out->size();
  // At most six bytes per unit ("\\u001F"), and the quotes.
  out->resize(start + text.size() * 6 + 2);
  char* p = out->data() + start;
  *p++ = '"';
  const size_t length = text.size();
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = text[i];
    if (c < 0x80) {
      if (kPlainBytes[c]) {
        *p++ = static_cast<char>(c);
      } else if (const char letter =
                     ShortEscape(static_cast<unsigned char>(c))) {
        *p++ = '\\';
        *p++ = letter;
      } else {
        p = WriteUnicodeEscape(c, p);
      }
      continue;
    }
    if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text[i + 1])) {
      c = U16_GET_SUPPLEMENTARY(c, text[i + 1]);
      ++i;
    } else if (U16_IS_SURROGATE(c)) {
      c = 0xFFFD;
    }
    if (c == 0x2028 || c == 0x2029) {
      p = WriteUnicodeEscape(c, p);
      continue;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(p);
    int32_t written = 0;
    U8_APPEND_UNSAFE(bytes, written, c);
    p += written;
  }
  *p++ = '"';
  out->resize(static_cast<size_t>(p - out->data()));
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
  const auto* bytes = reinterpret_cast<const uint8_t*>(key.data());
  if (SkipPlainBytes(bytes, 0, key.size()) == key.size()) {
    // The separator, the indentation, the key and the colon in one append
    // of spaces, the other bytes written over them.
    const size_t separator = frame.first ? 0 : (pretty_ ? 2 : 1);
    const size_t indent = pretty_ ? (frame.indent + 1) * 3 : 0;
    const size_t colon = pretty_ ? 2 : 1;
    frame.first = false;
    const size_t at = out_->size();
    out_->append(separator + indent + key.size() + 2 + colon, ' ');
    char* p = out_->data() + at;
    if (separator) {
      *p++ = ',';
      if (pretty_) {
        *p++ = '\n';
      }
    }
    p += indent;
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    *p++ = '"';
    *p = ':';
    return;
  }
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

void JSONStreamWriter::String(std::u16string_view value) {
  if (ok_) {
    BeginValue();
    AppendEscapedUtf16(value, out_);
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
