/*
 * Answers with the system's host name unless a test has set an override.
 */
#include "mac/host.h"

#include <limits.h>
#include <unistd.h>

#include <utility>

namespace mac {

namespace {

// An optional tells an override with an empty name from no override.
std::optional<std::string>& HostNameForTesting() {
  static std::optional<std::string> name;
  return name;
}

}  // namespace

std::string CurrentHostLocalizedName() {
  if (const auto& name = HostNameForTesting()) {
    return *name;
  }
  char buffer[HOST_NAME_MAX + 1] = {};
  // The last byte stays zero, so the name is terminated even if cut short.
  if (gethostname(buffer, sizeof(buffer) - 1) != 0) {
    return std::string();
  }
  return std::string(buffer);
}

// Saving the previous override lets nested scopes unwind in reverse order.
ScopedHostNameForTesting::ScopedHostNameForTesting(std::string name)
    : previous_(std::exchange(HostNameForTesting(), std::move(name))) {}

ScopedHostNameForTesting::~ScopedHostNameForTesting() {
  HostNameForTesting() = std::move(previous_);
}

}  // namespace mac
