/*
 * Converts between UTF-8 and UTF-16 with the ICU macros, replacing ill-formed input instead of
 * stopping. The pointer forms size the output for the worst case, write through a raw pointer and
 * then cut it to the length used; the view forms wrap them and drop the validity result. The ASCII
 * conversions instead treat other input as a fatal error.
 */
#include "base/strings/utf_string_conversions.h"

#include <cstdint>
#include <cstring>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "unicode/utf16.h"
#include "unicode/utf8.h"

namespace base {

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

}  // namespace

void AppendCodePointAsUTF8(char32_t code_point, std::string* output) {
  UChar32 c = static_cast<UChar32>(code_point);
  // The range test uses the unsigned value, since 0xFFFFFFFF becomes -1 once cast. Both tests must
  // come before U8_APPEND_UNSAFE, which checks nothing.
  if (code_point > 0x10FFFF || U_IS_SURROGATE(c)) {
    c = kReplacementCharacter;
  }
  char bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, c);
  output->append(bytes, static_cast<size_t>(length));
}

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output) {
  // Never more UTF-16 units than bytes: write in place, then trim.
  output->resize(src_len);
  // Taken after the resize, which may move the storage. From here n never passes i: one to three
  // bytes give one unit and four bytes give two, so writes stay inside the buffer.
  char16_t* out = output->data();
  size_t n = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(src);
  const int64_t length = static_cast<int64_t>(src_len);
  bool valid = true;
  int64_t i = 0;
  while (i < length) {
    // ASCII, the most of most texts, eight bytes at a time.
    if (i + 8 <= length) {
      uint64_t word;
      // memcpy reads the word without needing bytes + i to be aligned.
      std::memcpy(&word, bytes + i, sizeof(word));
      // The mask holds the top bit of each of the eight bytes, so zero means all are ASCII,
      // whatever the byte order. Otherwise the code below converts one character and the loop
      // tries a word again.
      if (!(word & 0x8080808080808080ull)) {
        for (int k = 0; k < 8; ++k) {
          out[n + k] = bytes[i + k];
        }
        n += 8;
        i += 8;
        continue;
      }
    }
    if (bytes[i] < 0x80) {
      out[n++] = bytes[i++];
      continue;
    }
    UChar32 c;
    // U8_NEXT rejects surrogates and overlong forms and consumes the
    // maximal ill-formed subpart, so each bad stretch gives one U+FFFD.
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT reports an ill-formed sequence as a negative value and has already moved i past it.
    if (c < 0) {
      valid = false;
      c = kReplacementCharacter;
    }
    if (c <= 0xFFFF) {
      out[n++] = static_cast<char16_t>(c);
    } else {
      // Above U+FFFF a pair is needed: U+1F600 becomes D83D DE00.
      out[n++] = static_cast<char16_t>(U16_LEAD(c));
      out[n++] = static_cast<char16_t>(U16_TRAIL(c));
    }
  }
  output->resize(n);
  return valid;
}

std::u16string UTF8ToUTF16(std::string_view utf8) {
  std::u16string result;
  UTF8ToUTF16(utf8.data(), utf8.size(), &result);
  return result;
}

bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output) {
  // At most three bytes per UTF-16 unit: write in place, then trim.
  output->resize(src_len * 3);
  // Three bytes per unit is enough because a surrogate pair takes four bytes for two units, within
  // the six reserved.
  auto* out = reinterpret_cast<uint8_t*>(output->data());
  int64_t n = 0;
  const int64_t length = static_cast<int64_t>(src_len);
  bool valid = true;
  int64_t i = 0;
  while (i < length) {
    if (src[i] < 0x80) {
      out[n++] = static_cast<uint8_t>(src[i++]);
      continue;
    }
    UChar32 c;
    U16_NEXT(src, i, length, c);
    // U16_NEXT joins a proper pair into one code point, so a surrogate left in c had no partner.
    if (U_IS_SURROGATE(c)) {
      valid = false;
      c = kReplacementCharacter;
    }
    U8_APPEND_UNSAFE(out, n, c);
  }
  output->resize(static_cast<size_t>(n));
  return valid;
}

std::string UTF16ToUTF8(std::u16string_view utf16) {
  std::string result;
  UTF16ToUTF8(utf16.data(), utf16.size(), &result);
  return result;
}

std::u16string ASCIIToUTF16(std::string_view ascii) {
  CHECK(IsStringASCII(ascii)) << "ASCIIToUTF16 of non-ASCII text";
  // Widening each char is right only after the check: where char is signed, a byte above 0x7F
  // would be negative and turn into a wrong unit.
  return std::u16string(ascii.begin(), ascii.end());
}

std::string UTF16ToASCII(std::u16string_view utf16) {
  CHECK(IsStringASCII(utf16)) << "UTF16ToASCII of non-ASCII text";
  std::string result;
  result.reserve(utf16.size());
  for (char16_t c : utf16) {
    result.push_back(static_cast<char>(c));
  }
  return result;
}

}  // namespace base
