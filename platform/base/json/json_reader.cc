#include "base/json/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/no_destructor.h"
#include "simdjson.h"
#include "unicode/utf8.h"

namespace base {

namespace internal {

namespace {

namespace ondemand = simdjson::ondemand;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What went wrong, as the end of an error message.
constexpr char kUnexpectedEnd[] = "Unexpected end of input.";
constexpr char kUnexpectedToken[] = "Unexpected token.";
constexpr char kUnexpectedData[] = "Unexpected data after root element.";
constexpr const char* kTooMuchNesting = JSONReader::kTooMuchNestingMessage;
constexpr char kTrailingComma[] = "Trailing comma not allowed.";
constexpr char kComment[] = "Comments are not allowed.";
constexpr char kUnterminatedComment[] = "Unterminated comment.";
constexpr char kExpectedListSeparator[] = "Expected ',' or ']'.";
constexpr char kExpectedDictSeparator[] = "Expected ',' or '}'.";
constexpr char kExpectedColon[] = "Expected ':' after a dictionary key.";
constexpr char kKeyNotString[] = "Dictionary keys must be quoted strings.";
constexpr char kInvalidNumber[] = "Invalid number.";
constexpr char kUnrepresentableNumber[] = "Number cannot be represented.";
constexpr char kInvalidEscape[] = "Invalid escape sequence.";
constexpr char kUnterminatedString[] = "Unterminated string.";
constexpr char kControlCharacter[] =
    "Control characters must be escaped in strings.";
constexpr const char* kInvalidUtf8 = JSONReader::kInvalidUtf8Message;
constexpr char kInputTooLarge[] = "Input too large.";

bool IsJsonWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The JSON number grammar.
bool IsJsonNumberSyntax(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
    }
    return i > start;
  };
  if (i < text.size() && text[i] == '-') {
    ++i;
  }
  if (i < text.size() && text[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!digits()) {
      return false;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    if (!digits()) {
      return false;
    }
  }
  return i == text.size();
}

// Converts a number of the JSON grammar to the nearest double; zero for one
// too small to tell from zero, nullopt for one too large.
std::optional<double> NumberToDouble(std::string_view text) {
  double value;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc() && stop == end) {
    return value;
  }
  // Out of range: which way decides the power of ten of the first
  // significant digit, roughly; out-of-range numbers are far from 10^0.
  const bool negative = text.front() == '-';
  const double zero = negative ? -0.0 : 0.0;
  size_t i = negative ? 1 : 0;
  int64_t integer_digits = 0;
  int64_t leading_fraction_zeros = 0;
  bool significant = false;
  bool fraction = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      fraction = true;
    } else if (!significant && text[i] == '0') {
      leading_fraction_zeros += fraction ? 1 : 0;
    } else {
      significant = true;
      integer_digits += fraction ? 0 : 1;
    }
  }
  if (!significant) {
    return zero;
  }
  int64_t exponent = 0;
  if (i < text.size()) {
    ++i;
    const bool negative_exponent = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') {
      ++i;
    }
    constexpr int64_t kSaturated = int64_t{1} << 50;
    for (; i < text.size() && exponent < kSaturated; ++i) {
      exponent = exponent * 10 + (text[i] - '0');
    }
    exponent = negative_exponent ? -exponent : exponent;
  }
  const int64_t magnitude =
      exponent +
      (integer_digits > 0 ? integer_digits : -leading_fraction_zeros);
  if (magnitude <= 0) {
    return zero;
  }
  return std::nullopt;
}

bool ReadHex4(const char* p, uint32_t* value) {
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = p[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    result = (result << 4) | digit;
  }
  *value = result;
  return true;
}

void AppendCodePoint(uint32_t code_point, std::string* out) {
  char buffer[U8_MAX_LENGTH];
  size_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, code_point);
  out->append(buffer, length);
}

// Texts up to this size (with the two added brackets) are read with a
// parser and buffer kept from an earlier reading, so that reading many small
// texts, such as log lines, makes no new parser each time. About 100 KB
// each.
constexpr size_t kKeptCapacity = 16 * 1024;

struct KeptParser {
  ondemand::parser parser;
  // The levels the parser was last allocated for.
  size_t max_depth = 0;
  std::unique_ptr<char[]> buffer =
      std::make_unique<char[]>(kKeptCapacity + simdjson::SIMDJSON_PADDING);
};

// The parsers not in use, for readings on any thread.
class KeptParsers {
 public:
  static KeptParsers& Get() {
    static NoDestructor<KeptParsers> parsers;
    return *parsers;
  }

  // A kept parser, or a new one.
  std::unique_ptr<KeptParser> Take() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!kept_.empty()) {
        std::unique_ptr<KeptParser> parser = std::move(kept_.back());
        kept_.pop_back();
        return parser;
      }
    }
    return std::make_unique<KeptParser>();
  }

  // Keeps `parser` unless enough are kept for the readings that run at once.
  void Return(std::unique_ptr<KeptParser> parser) {
    std::lock_guard<std::mutex> guard(lock_);
    if (kept_.size() < kMaxKept) {
      kept_.push_back(std::move(parser));
    }
  }

  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    kept_.clear();
  }

 private:
  static constexpr size_t kMaxKept = 4;

  std::mutex lock_;
  std::vector<std::unique_ptr<KeptParser>> kept_;
};

// Returns the parser a reading took when the reading ends.
class ScopedKeptParser {
 public:
  ScopedKeptParser() = default;
  ScopedKeptParser(const ScopedKeptParser&) = delete;
  ScopedKeptParser& operator=(const ScopedKeptParser&) = delete;
  ~ScopedKeptParser() {
    if (parser_) {
      KeptParsers::Get().Return(std::move(parser_));
    }
  }

  KeptParser& Take() {
    parser_ = KeptParsers::Get().Take();
    return *parser_;
  }

 private:
  std::unique_ptr<KeptParser> parser_;
};

}  // namespace

// Parses with simdjson's On-Demand API and builds the values.
//
// The input is copied into a padded buffer between an added '[' and ']', and
// the document is read as the first element of that list. This makes every
// top-level value, scalars included, an ordinary element, and lets unclosed
// containers show up as a top-level value that runs past the end of the
// input. simdjson reports what failed but not where; the parser follows the
// position of each value it reads (a token runs to the start of the next
// one), so that when simdjson refuses the next step the position of the
// offending token is known.
class JSONParser {
 public:
  JSONParser(int options, size_t max_depth)
      : options_(options), max_depth_(max_depth) {}

  JSONReader::Result Parse(std::string_view json) {
    original_ = json;
    std::string_view body = json;
    if (body.starts_with(kByteOrderMark)) {
      body.remove_prefix(kByteOrderMark.size());
      body_offset_ = kByteOrderMark.size();
    }

    const size_t size = body.size() + 2;
    simdjson::padded_string own_buffer;
    ondemand::parser own_parser;
    ondemand::parser* parser = &own_parser;
    // Outlives the document read from it.
    ScopedKeptParser kept_parser;
    char* data = nullptr;
    if (size <= kKeptCapacity) {
      KeptParser& kept = kept_parser.Take();
      // One allocation for every text it takes, so that it is kept.
      const size_t kept_levels = std::min(max_depth_, kKeptCapacity) + 2;
      if (kept.max_depth != kept_levels) {
        if (kept.parser.allocate(kKeptCapacity, kept_levels)) {
          error_message_ = kInputTooLarge;
          return MakeError();
        }
        kept.max_depth = kept_levels;
      }
      parser = &kept.parser;
      data = kept.buffer.get();
      // Whatever a longer text left past this one is no padding.
      std::memset(data + size, 0, simdjson::SIMDJSON_PADDING);
    } else {
      own_buffer = simdjson::padded_string(size);
      data = own_buffer.data();
      // Room for the added list, the levels allowed and the one refused; no
      // text nests deeper than it has bytes.
      if (!data ||
          own_parser.allocate(size, std::min(max_depth_, body.size()) + 2)) {
        error_message_ = kInputTooLarge;
        return MakeError();
      }
    }
    data[0] = '[';
    if (!body.empty()) {
      std::memcpy(data + 1, body.data(), body.size());
    }
    data[body.size() + 1] = ']';
    begin_ = data;
    input_end_ = data + body.size() + 1;
    buffer_end_ = data + body.size() + 2;

    if (options_ & (JSON_ALLOW_COMMENTS | JSON_ALLOW_TRAILING_COMMAS)) {
      if (!BlankExtensions(data + 1, body.size())) {
        return MakeError();
      }
    }

    ondemand::document document;
    if (auto error =
            parser->iterate(data, size, size + simdjson::SIMDJSON_PADDING)
                .get(document)) {
      FailIterate(error);
      return MakeError();
    }
    ondemand::array wrapper;
    if (document.get_array().get(wrapper)) {
      Fail(kUnexpectedToken, begin_ + 1);
      return MakeError();
    }
    auto it = wrapper.begin();
    if (it == wrapper.end()) {
      // Nothing but whitespace, or a stray ']' first.
      FailToken(SkipWhitespace(begin_ + 1), kUnexpectedToken);
      return MakeError();
    }
    ondemand::value element;
    if ((*it).get(element)) {
      FailToken(SkipWhitespace(begin_ + 1), kUnexpectedToken);
      return MakeError();
    }
    Value root;
    const char* next = nullptr;
    if (!ParseValue(element, 1, &root, &next)) {
      return MakeError();
    }
    if (next != input_end_) {
      // More text after the value, or a value that ran past the end of the
      // input and took the added ']' as its own.
      FailToken(next, kUnexpectedData);
      return MakeError();
    }
    return root;
  }

 private:
  // Reads `value`, which starts the current token, into `out`. `*next` is
  // set to the start of the token after it.
  bool ParseValue(ondemand::value& value,
                  size_t depth,
                  Value* out,
                  const char** next) {
    const std::string_view token = value.raw_json_token();
    const char* start = token.data();
    ondemand::json_type type;
    if (value.type().get(type)) {
      return FailToken(start, kUnexpectedToken);
    }
    switch (type) {
      case ondemand::json_type::array:
        return ParseList(value, token, depth, out, next);
      case ondemand::json_type::object:
        return ParseDict(value, token, depth, out, next);
      case ondemand::json_type::string: {
        std::string_view text;
        if (!value.get_string().get(text)) {
          *out = Value(text);
        } else {
          std::string decoded;
          if (!DecodeString(start, &decoded)) {
            return false;
          }
          *out = Value(std::move(decoded));
        }
        break;
      }
      case ondemand::json_type::number:
        if (!ParseNumber(token, out)) {
          return false;
        }
        break;
      case ondemand::json_type::boolean: {
        bool boolean;
        if (value.get_bool().get(boolean)) {
          return FailToken(start, kUnexpectedToken);
        }
        *out = Value(boolean);
        break;
      }
      case ondemand::json_type::null: {
        bool is_null = false;
        if (value.is_null().get(is_null) || !is_null) {
          return FailToken(start, kUnexpectedToken);
        }
        *out = Value();
        break;
      }
    }
    *next = start + token.size();
    return true;
  }

  bool ParseList(ondemand::value& value,
                 std::string_view token,
                 size_t depth,
                 Value* out,
                 const char** next) {
    const char* start = token.data();
    if (depth > max_depth_) {
      return Fail(kTooMuchNesting, start);
    }
    ondemand::array array;
    if (value.get_array().get(array)) {
      return FailToken(start, kUnexpectedToken);
    }
    // The items are gathered on the parser's stack, above those of the
    // lists being read around this one, so that the list is allocated once,
    // at its final size.
    const size_t first = item_stack_.size();
    // Always the start of the token after the last one read.
    const char* cursor = start + token.size();
    for (auto result : array) {
      ondemand::value element;
      if (result.get(element)) {
        return FailToken(cursor, kExpectedListSeparator);
      }
      Value item;
      if (!ParseValue(element, depth + 1, &item, &cursor)) {
        return false;
      }
      item_stack_.push_back(std::move(item));
    }
    Value::List list;
    list.reserve(item_stack_.size() - first);
    for (size_t i = first; i < item_stack_.size(); ++i) {
      list.Append(std::move(item_stack_[i]));
    }
    item_stack_.resize(first);
    // `cursor` is at the closing ']'.
    *next = SkipWhitespace(cursor + 1);
    *out = Value(std::move(list));
    return true;
  }

  bool ParseDict(ondemand::value& value,
                 std::string_view token,
                 size_t depth,
                 Value* out,
                 const char** next) {
    const char* start = token.data();
    if (depth > max_depth_) {
      return Fail(kTooMuchNesting, start);
    }
    ondemand::object object;
    if (value.get_object().get(object)) {
      return FailToken(start, kUnexpectedToken);
    }
    // Members are gathered on the parser's stack like list items.
    const size_t first = member_stack_.size();
    const char* cursor = start + token.size();
    for (auto result : object) {
      ondemand::field field;
      if (std::move(result).get(field)) {
        return FailInDict(cursor, member_stack_.size() == first);
      }
      // The raw key must be taken before unescaped_key() consumes it.
      const char* key_start = field.key().raw() - 1;
      std::string key;
      std::string_view unescaped;
      if (!field.unescaped_key().get(unescaped)) {
        key.assign(unescaped);
      } else if (!DecodeString(key_start, &key)) {
        return false;
      }
      Value item;
      if (!ParseValue(field.value(), depth + 1, &item, &cursor)) {
        return false;
      }
      member_stack_.emplace_back(std::move(key), std::move(item));
    }
    Value::Dict dict(member_stack_.data() + first,
                     member_stack_.data() + member_stack_.size());
    member_stack_.resize(first);
    *next = SkipWhitespace(cursor + 1);
    *out = Value(std::move(dict));
    return true;
  }

  // Numbers are checked and converted here rather than by simdjson, whose
  // On-Demand number parser (3.0.1) returns wrong values for some long
  // fractions (it reads 0.5555555555555555555555 as 0.000308...) and refuses
  // exponents of more than 19 digits. std::from_chars rounds correctly.
  bool ParseNumber(std::string_view token, Value* out) {
    std::string_view text = token;
    while (!text.empty() && IsJsonWhitespace(text.back())) {
      text.remove_suffix(1);
    }
    if (!IsJsonNumberSyntax(text)) {
      return Fail(kInvalidNumber, token.data());
    }
    if (text.find_first_of(".eE") == std::string_view::npos) {
      int integer;
      auto [end, error] =
          std::from_chars(text.data(), text.data() + text.size(), integer);
      if (error == std::errc() && end == text.data() + text.size()) {
        *out = Value(integer);
        return true;
      }
    }
    std::optional<double> number = NumberToDouble(text);
    if (!number) {
      return Fail(kUnrepresentableNumber, token.data());
    }
    *out = Value(*number);
    return true;
  }

  // Decodes the string whose opening quote is at `quote`. simdjson refuses
  // escapes of lone surrogates; this decoder replaces them with U+FFFD. The
  // string is known to be closed, valid UTF-8 and free of raw control
  // characters.
  bool DecodeString(const char* quote, std::string* out) {
    out->clear();
    const char* p = quote + 1;
    while (true) {
      const char* run = p;
      while (*p != '"' && *p != '\\') {
        ++p;
      }
      out->append(run, static_cast<size_t>(p - run));
      if (*p == '"') {
        return true;
      }
      const char* escape = p;
      const char kind = p[1];
      p += 2;
      switch (kind) {
        case '"':
        case '\\':
        case '/':
          out->push_back(kind);
          break;
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'n':
          out->push_back('\n');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'u': {
          uint32_t unit;
          if (!ReadHex4(p, &unit)) {
            return Fail(kInvalidEscape, escape);
          }
          p += 4;
          uint32_t code_point = unit;
          if (U16_IS_LEAD(unit)) {
            uint32_t trail;
            if (p[0] == '\\' && p[1] == 'u' && ReadHex4(p + 2, &trail) &&
                U16_IS_TRAIL(trail)) {
              code_point = U16_GET_SUPPLEMENTARY(unit, trail);
              p += 6;
            } else {
              code_point = 0xFFFD;
            }
          } else if (U16_IS_TRAIL(unit)) {
            code_point = 0xFFFD;
          }
          AppendCodePoint(code_point, out);
          break;
        }
        default:
          return Fail(kInvalidEscape, escape);
      }
    }
  }

  // simdjson refused the step after the token that ends at `cursor` in a
  // dictionary: find what is wrong from the text there.
  bool FailInDict(const char* cursor, bool first_member) {
    const char* p = cursor;
    if (!first_member) {
      if (p >= input_end_ || *p != ',') {
        return FailToken(p, kExpectedDictSeparator);
      }
      const char* comma = p;
      p = SkipWhitespace(p + 1);
      if (p < input_end_ && *p == '}') {
        return Fail(kTrailingComma, comma);
      }
    }
    if (p >= input_end_ || *p != '"') {
      return FailToken(p, kKeyNotString);
    }
    p = SkipWhitespace(SkipString(p));
    if (p >= input_end_ || *p != ':') {
      return FailToken(p, kExpectedColon);
    }
    return FailToken(SkipWhitespace(p + 1), kUnexpectedToken);
  }

  // A failure at the token at `p`, described by `message` unless the end of
  // the input, a comment or a trailing comma explains it better.
  bool FailToken(const char* p, const char* message) {
    if (p >= input_end_) {
      return Fail(kUnexpectedEnd, input_end_);
    }
    if (*p == '/' && !(options_ & JSON_ALLOW_COMMENTS)) {
      return Fail(kComment, p);
    }
    if (*p == ']' || *p == '}') {
      const char* before = p;
      while (before > begin_ && IsJsonWhitespace(before[-1])) {
        --before;
      }
      if (before > begin_ + 1 && before[-1] == ',') {
        return Fail(kTrailingComma, before - 1);
      }
    }
    return Fail(message, p);
  }

  // Locates the errors that simdjson finds before any value is read.
  void FailIterate(simdjson::error_code error) {
    const char* body = begin_ + 1;
    switch (error) {
      case simdjson::UTF8_ERROR: {
        const auto* bytes = reinterpret_cast<const uint8_t*>(body);
        const size_t length = static_cast<size_t>(input_end_ - body);
        size_t i = 0;
        while (i < length) {
          const size_t start = i;
          UChar32 c;
          U8_NEXT(bytes, i, length, c);
          if (c < 0) {
            Fail(kInvalidUtf8, body + start);
            return;
          }
        }
        Fail(kInvalidUtf8, body);
        return;
      }
      case simdjson::UNESCAPED_CHARS:
      case simdjson::UNCLOSED_STRING: {
        const char* open_quote = nullptr;
        for (const char* p = body; p < input_end_; ++p) {
          const auto c = static_cast<unsigned char>(*p);
          if (!open_quote) {
            if (c == '"') {
              open_quote = p;
            }
            continue;
          }
          if (c < 0x20) {
            Fail(kControlCharacter, p);
            return;
          }
          if (c == '\\') {
            if (p + 1 < input_end_ && static_cast<unsigned char>(p[1]) < 0x20) {
              Fail(kControlCharacter, p + 1);
              return;
            }
            ++p;
          } else if (c == '"') {
            open_quote = nullptr;
          }
        }
        Fail(open_quote ? kUnterminatedString : kControlCharacter,
             open_quote ? open_quote : body);
        return;
      }
      case simdjson::CAPACITY:
      case simdjson::MEMALLOC:
        Fail(kInputTooLarge, body);
        return;
      default:
        Fail(kUnexpectedToken, body);
        return;
    }
  }

  // With the lenient options, blanks comments and trailing commas in place
  // (the same number of bytes, line breaks kept) so that the strict parser
  // reads the rest at unchanged offsets.
  bool BlankExtensions(char* text, size_t length) {
    const bool comments = options_ & JSON_ALLOW_COMMENTS;
    const bool trailing_commas = options_ & JSON_ALLOW_TRAILING_COMMAS;
    // The last two significant characters outside strings and comments.
    char last = 0;
    char before_last = 0;
    size_t last_position = 0;
    size_t i = 0;
    while (i < length) {
      const char c = text[i];
      if (c == '"') {
        size_t j = i + 1;
        while (j < length && text[j] != '"') {
          j += text[j] == '\\' ? 2 : 1;
        }
        before_last = last;
        last = '"';
        last_position = i;
        i = std::min(j + 1, length);
        continue;
      }
      if (comments && c == '/' && i + 1 < length && text[i + 1] == '/') {
        while (i < length && text[i] != '\n') {
          text[i++] = ' ';
        }
        continue;
      }
      if (comments && c == '/' && i + 1 < length && text[i + 1] == '*') {
        const std::string_view rest(text + i + 2, length - i - 2);
        const size_t close = rest.find("*/");
        if (close == std::string_view::npos) {
          return Fail(kUnterminatedComment, text + i);
        }
        const size_t end = i + 2 + close + 2;
        for (; i < end; ++i) {
          if (text[i] != '\n' && text[i] != '\r') {
            text[i] = ' ';
          }
        }
        continue;
      }
      if (IsJsonWhitespace(c)) {
        ++i;
        continue;
      }
      if (trailing_commas && (c == ']' || c == '}') && last == ',' &&
          before_last != 0 && !std::strchr("[{,:", before_last)) {
        text[last_position] = ' ';
        last = before_last;
      }
      before_last = last;
      last = c;
      last_position = i;
      ++i;
    }
    return true;
  }

  const char* SkipWhitespace(const char* p) const {
    while (p < buffer_end_ && IsJsonWhitespace(*p)) {
      ++p;
    }
    return p;
  }

  // `p` is at an opening quote; returns the position after the closing one.
  const char* SkipString(const char* p) const {
    ++p;
    while (p < buffer_end_ && *p != '"') {
      p += *p == '\\' ? 2 : 1;
    }
    return std::min(p + 1, buffer_end_);
  }

  bool Fail(const char* message, const char* where) {
    if (where >= input_end_) {
      where = input_end_;
      message = kUnexpectedEnd;
    }
    error_message_ = message;
    // Buffer offsets are one past input offsets because of the added '['.
    error_offset_ =
        body_offset_ +
        static_cast<size_t>(std::max(where, begin_ + 1) - (begin_ + 1));
    return false;
  }

  JSONReader::Result MakeError() const {
    const size_t offset = std::min(error_offset_, original_.size());
    size_t line = 1;
    size_t line_start = 0;
    for (size_t i = 0; i < offset; ++i) {
      if (original_[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    }
    JSONReader::Error error;
    error.line = internal::ClampedErrorPosition(line);
    error.column = internal::ClampedErrorPosition(offset - line_start + 1);
    error.message = "Line: " + std::to_string(error.line) +
                    ", column: " + std::to_string(error.column) + ", " +
                    error_message_;
    return unexpected(std::move(error));
  }

  const int options_;
  const size_t max_depth_;
  // The items and members read so far of the lists and dictionaries being
  // read, innermost last.
  std::vector<Value> item_stack_;
  std::vector<std::pair<std::string, Value>> member_stack_;
  std::string_view original_;
  size_t body_offset_ = 0;
  const char* begin_ = nullptr;
  const char* input_end_ = nullptr;
  const char* buffer_end_ = nullptr;
  const char* error_message_ = kUnexpectedToken;
  size_t error_offset_ = 0;
};

}  // namespace internal

// static
std::optional<Value> JSONReader::Read(std::string_view json,
                                      int options,
                                      size_t max_depth) {
  Result result = ReadAndReturnValueWithError(json, options, max_depth);
  if (!result.has_value()) {
    return std::nullopt;
  }
  return std::move(result).value();
}

// static
std::optional<Value::Dict> JSONReader::ReadDict(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

// static
JSONReader::Result JSONReader::ReadAndReturnValueWithError(
    std::string_view json,
    int options,
    size_t max_depth) {
  internal::JSONParser parser(options, max_depth);
  return parser.Parse(json);
}

namespace internal {

int ClampedErrorPosition(size_t position) {
  constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int>::max());
  return static_cast<int>(std::min(position, kMax));
}

void ClearKeptParsersForTesting() {
  KeptParsers::Get().Clear();
}

}  // namespace internal

}  // namespace base
