// Conversions between numbers and their decimal text.
//
// The StringTo* functions are strict: they return true only when the whole
// input is a decimal number in range. An optional leading '+' (or '-' for
// signed types) is accepted; leading or trailing white space, other
// characters after the number, an empty input and overflow give false.
// |*output| is still set: to the value of the leading number when text
// follows it, to the nearest representable value on overflow, to 0 when
// there is no number.
#ifndef BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
#define BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace base {

// Two lower-case hexadecimal digits per byte.
std::string HexEncodeLower(std::span<const uint8_t> bytes);

std::string NumberToString(int value);
std::string NumberToString(unsigned int value);
std::string NumberToString(long value);
std::string NumberToString(unsigned long value);
std::string NumberToString(long long value);
std::string NumberToString(unsigned long long value);
// The shortest text that reads back as the same double, in the form of
// JavaScript's Number to String: "0.1", "100", "1e+21", "1.5e-7"; "NaN",
// "Infinity" and "-Infinity" for the special values; -0 gives "0".
std::string NumberToString(double value);

std::u16string NumberToString16(int value);
std::u16string NumberToString16(unsigned int value);
std::u16string NumberToString16(long value);
std::u16string NumberToString16(unsigned long value);
std::u16string NumberToString16(long long value);
std::u16string NumberToString16(unsigned long long value);
std::u16string NumberToString16(double value);

bool StringToInt(std::string_view input, int* output);
bool StringToInt(std::u16string_view input, int* output);
bool StringToUint(std::string_view input, unsigned* output);
bool StringToUint(std::u16string_view input, unsigned* output);
bool StringToInt64(std::string_view input, int64_t* output);
bool StringToInt64(std::u16string_view input, int64_t* output);
bool StringToUint64(std::string_view input, uint64_t* output);
bool StringToUint64(std::u16string_view input, uint64_t* output);
bool StringToSizeT(std::string_view input, size_t* output);
bool StringToSizeT(std::u16string_view input, size_t* output);

// Decimal floating-point text only ("1.5", "-2e10", ".5"); hexadecimal
// forms, "inf" and "nan" give false. A value too large for a double gives
// false with |*output| set to plus or minus infinity; one too small becomes
// zero (or a subnormal) and is accepted.
bool StringToDouble(std::string_view input, double* output);
bool StringToDouble(std::u16string_view input, double* output);

}  // namespace base

#endif  // BASE_STRINGS_STRING_NUMBER_CONVERSIONS_H_
