// Conversions between UTF-8 and UTF-16. Ill-formed input (unpaired
// surrogates, truncated or overlong sequences, code points above U+10FFFF)
// becomes U+FFFD in the output; the bool forms then return false.
#ifndef BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output);
std::u16string UTF8ToUTF16(std::string_view utf8);

bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output);
std::string UTF16ToUTF8(std::u16string_view utf16);

// Appends the UTF-8 form of |code_point| to |*output|; a surrogate half or
// a value above U+10FFFF is written as U+FFFD.
void AppendCodePointAsUTF8(char32_t code_point, std::string* output);

// The input must be ASCII (checked); each byte becomes one UTF-16 unit.
std::u16string ASCIIToUTF16(std::string_view ascii);
// The input must be ASCII (checked).
std::string UTF16ToASCII(std::u16string_view utf16);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
