// Sets a variable for the length of a scope and puts the old value back.
#ifndef BASE_AUTO_RESET_H_
#define BASE_AUTO_RESET_H_

#include <utility>

namespace base {

template <typename T>
class AutoReset {
 public:
  AutoReset(T* variable, T new_value)
      : variable_(variable), old_value_(std::exchange(*variable, new_value)) {}
  AutoReset(const AutoReset&) = delete;
  AutoReset& operator=(const AutoReset&) = delete;
  ~AutoReset() { *variable_ = std::move(old_value_); }

 private:
  T* const variable_;
  T old_value_;
};

}  // namespace base

#endif  // BASE_AUTO_RESET_H_
