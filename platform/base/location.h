// Location: where a task was posted from (function, file and line), taken
// with FROM_HERE.
#ifndef BASE_LOCATION_H_
#define BASE_LOCATION_H_

#include <string>

namespace base {

class Location {
 public:
  Location() = default;
  Location(const char* function_name, const char* file_name, int line_number)
      : function_name_(function_name),
        file_name_(file_name),
        line_number_(line_number) {}

  // The caller's location, as the default argument of a function or by
  // FROM_HERE.
  static Location Current(const char* function_name = __builtin_FUNCTION(),
                          const char* file_name = __builtin_FILE(),
                          int line_number = __builtin_LINE()) {
    return Location(function_name, file_name, line_number);
  }

  bool has_source_info() const { return function_name_ && file_name_; }
  const char* function_name() const { return function_name_; }
  const char* file_name() const { return file_name_; }
  int line_number() const { return line_number_; }

  // "function@file:line", or "pc:unknown" without source information.
  std::string ToString() const;

 private:
  const char* function_name_ = nullptr;
  const char* file_name_ = nullptr;
  int line_number_ = -1;
};

}  // namespace base

#define FROM_HERE ::base::Location::Current()

#endif  // BASE_LOCATION_H_
