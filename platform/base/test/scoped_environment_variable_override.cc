/*
 * Keeps the variable's old value as an optional, so that one that was set but empty comes back
 * empty rather than removed.
 */
#include "base/test/scoped_environment_variable_override.h"

#include <stdlib.h>

namespace base {

ScopedEnvironmentVariableOverride::ScopedEnvironmentVariableOverride(
    const char* name,
    const char* value)
    : name_(name) {
  if (const char* old = ::getenv(name)) {
    // Copied, since the setenv or unsetenv below may invalidate the pointer getenv returned.
    old_value_ = old;
  }
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnvironmentVariableOverride::~ScopedEnvironmentVariableOverride() {
  if (old_value_) {
    ::setenv(name_.c_str(), old_value_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace base
