// Host canonicalisation: IPv6, IPv4 and domain names (IDNA through ICU).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "unicode/uidna.h"
#include "url/url_canon.h"

namespace url {

namespace {

// Characters that may not appear in a domain host: the C0 controls, space,
// DEL and # % / : < > ? @ [ \ ] ^ |.
bool IsForbiddenDomainChar(unsigned char c) {
  if (c <= 0x20 || c == 0x7F) {
    return true;
  }
  switch (c) {
    case '#':
    case '%':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// --- IPv6 -----------------------------------------------------------------

// Parses the text between the brackets into eight 16-bit pieces, with "::"
// compression and a trailing dotted IPv4 part.
std::optional<std::array<uint16_t, 8>> ParseIPv6(std::string_view input) {
  // The zeros matter: pieces that "::" skips are never written, and the IPv4 part builds its
  // pieces by adding to what is there.
  std::array<uint16_t, 8> address{};
  size_t piece_index = 0;
  std::optional<size_t> compress;
  size_t p = 0;
  // Gives -1 past the end, so the lookahead below needs no bounds checks and a NUL byte in the
  // input is not taken for the end.
  auto at = [&](size_t i) -> int {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : -1;
  };

  if (at(p) == ':') {
    if (at(p + 1) != ':') {
      return std::nullopt;
    }
    // A leading "::" takes up piece 0 as a fixed zero. For "::1" both piece_index and compress
    // become 1, and the 1 is first stored in piece 1.
    p += 2;
    ++piece_index;
    compress = piece_index;
  }
  while (at(p) != -1) {
    if (piece_index == 8) {
      return std::nullopt;
    }
    if (at(p) == ':') {
      // A second "::" would leave the length of each gap ambiguous.
      if (compress) {
        return std::nullopt;
      }
      // The previous piece consumed the first colon of "::", so only the second is left here. The
      // gap counts as one piece, so it stands for at least one zero.
      ++p;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    uint32_t value = 0;
    size_t length = 0;
    // Four digits at most keep the value within 16 bits. A fifth digit is left unread and refused
    // by the last branch below.
    while (length < 4 && at(p) != -1 && base::IsHexDigit(at(p))) {
      value = value * 16 + static_cast<uint32_t>(base::HexDigitToInt(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0) {
        return std::nullopt;
      }
      // The digits were read as hexadecimal, so go back and read them again as decimal.
      p -= length;
      if (piece_index > 6) {
        return std::nullopt;
      }
      int numbers_seen = 0;
      while (at(p) != -1) {
        std::optional<uint32_t> ipv4_piece;
        if (numbers_seen > 0) {
          // A dot must stand between numbers, and a fifth number or any other character ends in
          // failure.
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return std::nullopt;
          }
        }
        if (at(p) == -1 || !base::IsAsciiDigit(at(p))) {
          return std::nullopt;
        }
        while (at(p) != -1 && base::IsAsciiDigit(at(p))) {
          const uint32_t digit = static_cast<uint32_t>(at(p) - '0');
          if (!ipv4_piece) {
            ipv4_piece = digit;
          } else if (*ipv4_piece == 0) {
            return std::nullopt;  // A leading zero.
          } else {
            ipv4_piece = *ipv4_piece * 10 + digit;
          }
          // Checked after every digit, so the value cannot overflow however long the number is.
          if (*ipv4_piece > 255) {
            return std::nullopt;
          }
          ++p;
        }
        // Two numbers share a piece, the first in the high byte: 192.168 gives 192 * 0x100 + 168 =
        // 0xC0A8. The index therefore moves on only after the second and fourth number.
        address[piece_index] =
            static_cast<uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) {
          ++piece_index;
        }
      }
      if (numbers_seen != 4) {
        return std::nullopt;
      }
      // Leaves the outer loop, so the hexadecimal reading in value is not stored over the finished
      // pieces.
      break;
    } else if (at(p) == ':') {
      ++p;
      // A single colon at the end is refused. In "1::" another colon follows, which the next round
      // takes as the compression.
      if (at(p) == -1) {
        return std::nullopt;
      }
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<uint16_t>(value);
    ++piece_index;
  }
  if (compress) {
    // Moves the pieces after the gap to the end, last one first, swapping zeros into their place.
    // "1::2" has 2 in piece 2 with compress 2 and piece_index 3, so one swap puts it in piece 7.
    size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

// Lower-case hexadecimal pieces; the first longest run of two or more zero
// pieces becomes "::".
void AppendIPv6(const std::array<uint16_t, 8>& address, std::string* output) {
  int best_start = -1;
  // Starting at 1 means a lone zero piece never counts as a run, and the strict comparison below
  // keeps the first of equally long runs.
  int best_length = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) {
      ++j;
    }
    if (j - i > best_length) {
      best_start = i;
      best_length = j - i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  bool ignore_zero = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) {
      continue;
    }
    ignore_zero = false;
    if (i == best_start) {
      // After an earlier piece its own colon is already written, so one more completes the "::";
      // at the start both are needed.
      output->append(i == 0 ? "::" : ":");
      ignore_zero = true;
      continue;
    }
    const uint16_t piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int nibble = (piece >> shift) & 0xF;
      // Skips leading zeros, but the last nibble is always written so that a zero piece gives "0".
      if (nibble != 0 || started || shift == 0) {
        output->push_back(kHex[nibble]);
        started = true;
      }
    }
    if (i != 7) {
      output->push_back(':');
    }
  }
}

// --- IPv4 -----------------------------------------------------------------

// One part of an IPv4 host: decimal, octal with a leading 0, or
// hexadecimal after "0x". Values saturate above 2^32, which is out of range
// for every part.
std::optional<uint64_t> ParseIPv4Number(std::string_view part) {
  if (part.empty()) {
    return std::nullopt;
  }
  int radix = 10;
  // A lone "0" stays decimal, while "0x" with nothing after it leaves an empty part and gives 0.
  if (part.size() >= 2 && part[0] == '0' &&
      (part[1] == 'x' || part[1] == 'X')) {
    part.remove_prefix(2);
    radix = 16;
  } else if (part.size() >= 2 && part[0] == '0') {
    part.remove_prefix(1);
    radix = 8;
  }
  uint64_t value = 0;
  constexpr uint64_t kSaturated = uint64_t{1} << 33;
  for (char c : part) {
    int digit;
    if (radix == 16 && base::IsHexDigit(c)) {
      digit = base::HexDigitToInt(c);
    } else if (base::IsAsciiDigit(c) && c - '0' < radix) {
      digit = c - '0';
    } else {
      return std::nullopt;
    }
    value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    // Capping on each step keeps the next multiplication by at most 16 well within 64 bits, so a
    // long number cannot wrap round to a small one.
    if (value > kSaturated) {
      value = kSaturated;
    }
  }
  return value;
}

// Returns views into the host, one more than it has dots. The result is never empty, which the
// callers' use of back() relies on: "a." gives "a" and "".
std::vector<std::string_view> SplitDots(std::string_view host) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(host.substr(start));
      break;
    }
    parts.push_back(host.substr(start, dot - start));
    start = dot + 1;
  }
  return parts;
}

// A host whose last label is a number must be an IPv4 address.
bool EndsInANumber(std::string_view host) {
  std::vector<std::string_view> parts = SplitDots(host);
  if (parts.back().empty()) {
    if (parts.size() == 1) {
      return false;
    }
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  // Digits alone are enough, even when they do not parse: "a.09" counts as a number here (9 is not
  // octal), so ParseIPv4 then refuses it instead of it passing as a name.
  if (!last.empty() && base::ContainsOnlyChars(last, "0123456789")) {
    return true;
  }
  return ParseIPv4Number(last).has_value();
}

// Accepts one to four parts, ignoring one trailing dot. The last part fills all bytes that the
// earlier ones leave.
std::optional<uint32_t> ParseIPv4(std::string_view host) {
  std::vector<std::string_view> parts = SplitDots(host);
  if (parts.back().empty() && parts.size() > 1) {
    parts.pop_back();
  }
  if (parts.size() > 4) {
    return std::nullopt;
  }
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    std::optional<uint64_t> n = ParseIPv4Number(part);
    if (!n) {
      return std::nullopt;
    }
    numbers.push_back(*n);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) {
      return std::nullopt;
    }
  }
  // With one number the limit is 2^32, with four it is 256. The shift needs 64 bits for the first
  // case.
  const uint64_t limit = uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) {
    return std::nullopt;
  }
  uint64_t ipv4 = numbers.back();
  // "127.1" gives 1 + (127 << 24), which is 127.0.0.1.
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    ipv4 += numbers[i] << (8 * (3 - i));
  }
  return static_cast<uint32_t>(ipv4);
}

void AppendIPv4(uint32_t address, std::string* output) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    output->append(std::to_string((address >> shift) & 0xFF));
    if (shift != 0) {
      output->push_back('.');
    }
  }
}

// --- Domain names -----------------------------------------------------------

const UIDNA* GetUTS46() {
  // Nontransitional processing (so "ß" stays itself) with the bidi rule, as
  // browsers do.
  static const UIDNA* uts46 = [] {
    // Runs once, on first use; the instance is shared and never closed. A failure is remembered
    // too, as null.
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return uts46;
}

// Converts a host with non-ASCII characters to its ASCII (Punycode) form.
bool IDNToASCII(std::string_view utf8_host, std::string* ascii) {
  std::u16string host16;
  if (!base::UTF8ToUTF16(utf8_host.data(), utf8_host.size(), &host16)) {
    return false;
  }
  const UIDNA* uts46 = GetUTS46();
  if (!uts46) {
    return false;
  }
  std::u16string result(host16.size() * 4 + 64, u'\0');
  while (true) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII(
        uts46, host16.data(), static_cast<int32_t>(host16.size()),
        result.data(), static_cast<int32_t>(result.size()), &info, &status);
    // ICU reports the length it needs, so the next round has enough room.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      result.resize(static_cast<size_t>(length));
      continue;
    }
    // Problems with the name itself are reported in info.errors while status still shows success,
    // so both must be checked.
    if (U_FAILURE(status) || info.errors != 0) {
      return false;
    }
    result.resize(static_cast<size_t>(length));
    break;
  }
  if (!base::IsStringASCII(result)) {
    return false;
  }
  *ascii = base::UTF16ToASCII(result);
  return true;
}

// Decodes every %XX; a '%' without two hexadecimal digits stays (and is
// then refused as a host character).
std::string PercentDecode(std::string_view input) {
  std::string result;
  result.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    // Each escape is decoded once and its result not looked at again: "%2541" becomes "%41", whose
    // '%' is then refused.
    if (input[i] == '%' && i + 2 < input.size() &&
        base::IsHexDigit(input[i + 1]) && base::IsHexDigit(input[i + 2])) {
      result.push_back(
          static_cast<char>(base::HexDigitToInt(input[i + 1]) * 16 +
                            base::HexDigitToInt(input[i + 2])));
      i += 2;
    } else {
      result.push_back(input[i]);
    }
  }
  return result;
}

}  // namespace

// Text is appended only once the host has been accepted, so on false the output is unchanged.
bool CanonicalizeHost(std::string_view host, std::string* output) {
  if (!host.empty() && host.front() == '[') {
    if (host.size() < 2 || host.back() != ']') {
      return false;
    }
    std::optional<std::array<uint16_t, 8>> address =
        ParseIPv6(host.substr(1, host.size() - 2));
    if (!address) {
      return false;
    }
    output->push_back('[');
    AppendIPv6(*address, output);
    output->push_back(']');
    return true;
  }

  // Decoding comes first so that escaped characters go through the same lower-casing, IDNA and
  // checks as plain ones: "%41.com" gives "a.com".
  const std::string decoded = PercentDecode(host);
  std::string ascii;
  if (base::IsStringASCII(decoded)) {
    ascii = base::ToLowerASCII(decoded);
  } else if (!IDNToASCII(decoded, &ascii)) {
    return false;
  }
  // This must follow the IDNA step, whose mapping can turn a full-width character into a forbidden
  // ASCII one.
  for (char c : ascii) {
    if (IsForbiddenDomainChar(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  if (!ascii.empty() && EndsInANumber(ascii)) {
    std::optional<uint32_t> ipv4 = ParseIPv4(ascii);
    if (!ipv4) {
      return false;
    }
    AppendIPv4(*ipv4, output);
    return true;
  }
  output->append(ascii);
  return true;
}

bool HostIsIPAddress(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    return ParseIPv6(host.substr(1, host.size() - 2)).has_value();
  }
  return !host.empty() && EndsInANumber(host) && ParseIPv4(host).has_value();
}

}  // namespace url
