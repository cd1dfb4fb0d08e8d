// Sets (or, with a null value, removes) an environment variable for the
// lifetime of the object and puts the previous state back afterwards.
#ifndef BASE_TEST_SCOPED_ENVIRONMENT_VARIABLE_OVERRIDE_H_
#define BASE_TEST_SCOPED_ENVIRONMENT_VARIABLE_OVERRIDE_H_

#include <optional>
#include <string>

namespace base {

class ScopedEnvironmentVariableOverride {
 public:
  ScopedEnvironmentVariableOverride(const char* name, const char* value);
  ScopedEnvironmentVariableOverride(const ScopedEnvironmentVariableOverride&) =
      delete;
  ScopedEnvironmentVariableOverride& operator=(
      const ScopedEnvironmentVariableOverride&) = delete;
  ~ScopedEnvironmentVariableOverride();

 private:
  std::string name_;
  std::optional<std::string> old_value_;
};

}  // namespace base

#endif  // BASE_TEST_SCOPED_ENVIRONMENT_VARIABLE_OVERRIDE_H_
