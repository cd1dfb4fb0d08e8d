/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, through a
 * 24-bit group held in a uint32_t. Encoding pads a short last group with '='; decoding rejects
 * whatever the encoder could not have written, so each byte string has one accepted encoding.
 */
#include "base/base64.h"

#include <cstdint>

namespace base {

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') {
    return c - 'A';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 26;
  }
  if (c >= '0' && c <= '9') {
    return c - '0' + 52;
  }
  if (c == '+') {
    return 62;
  }
  if (c == '/') {
    return 63;
  }
  return -1;
}

}  // namespace

std::string Base64Encode(std::string_view input) {
  std::string out;
  out.reserve((input.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= input.size(); i += 3) {
    // Each char goes through uint8_t first, as a byte of 0x80 or more in a signed char would
    // sign-extend over the other bits.
    uint32_t n = (static_cast<uint8_t>(input[i]) << 16) |
                 (static_cast<uint8_t>(input[i + 1]) << 8) |
                 static_cast<uint8_t>(input[i + 2]);
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
    out.push_back(kAlphabet[n & 63]);
  }
  size_t rest = input.size() - i;
  if (rest > 0) {
    // For "f" n is 0x660000, whose top two sextets, 25 and 32, give "Zg" before the padding.
    uint32_t n = static_cast<uint8_t>(input[i]) << 16;
    if (rest == 2) {
      n |= static_cast<uint8_t>(input[i + 1]) << 8;
    }
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view input) {
  if (input.size() % 4 != 0) {
    return std::nullopt;
  }
  size_t padding = 0;
  if (!input.empty() && input.back() == '=') {
    padding = input.size() >= 2 && input[input.size() - 2] == '=' ? 2 : 1;
  }
  std::string out;
  out.reserve(input.size() / 4 * 3);
  for (size_t i = 0; i < input.size(); i += 4) {
    const bool last = i + 4 == input.size();
    // Only the last group may be short, so '=' anywhere earlier reaches DecodeChar and is
    // rejected.
    const size_t chars = last ? 4 - padding : 4;
    uint32_t n = 0;
    for (size_t j = 0; j < 4; ++j) {
      int value = 0;
      if (j < chars) {
        value = DecodeChar(input[i + j]);
        if (value < 0) {
          return std::nullopt;
        }
      }
      n = (n << 6) | static_cast<uint32_t>(value);
    }
    out.push_back(static_cast<char>((n >> 16) & 0xff));
    if (chars == 2) {
      // "Zh==" gives n = 0x661000: a bit below the one decoded byte is set, so it is rejected,
      // while "Zg==" passes.
      if ((n & 0xffff) != 0) {
        return std::nullopt;
      }
      continue;
    }
    out.push_back(static_cast<char>((n >> 8) & 0xff));
    if (chars == 3) {
      if ((n & 0xff) != 0) {
        return std::nullopt;
      }
      continue;
    }
    out.push_back(static_cast<char>(n & 0xff));
  }
  return out;
}

}  // namespace base
