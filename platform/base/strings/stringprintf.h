// printf-style formatting into std::string.
#ifndef BASE_STRINGS_STRINGPRINTF_H_
#define BASE_STRINGS_STRINGPRINTF_H_

#include <cstdarg>
#include <string>

namespace base {

// The attribute has the compiler check the arguments against the format; its numbers are parameter
// positions counted from 1.
[[nodiscard]] std::string StringPrintf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
// A second number of 0 checks the format alone, as a va_list hides its arguments.
[[nodiscard]] std::string StringPrintV(const char* format, va_list ap)
    __attribute__((format(printf, 1, 0)));
// Text already in dst is kept.
void StringAppendF(std::string* dst, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void StringAppendV(std::string* dst, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));

}  // namespace base

#endif  // BASE_STRINGS_STRINGPRINTF_H_
