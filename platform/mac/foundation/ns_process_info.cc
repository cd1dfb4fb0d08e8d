/*
 * Reports the running kernel's version and the machine's architecture through one shared object,
 * asking uname() afresh on each call.
 */
#include "mac/foundation/ns_process_info.h"

#include <sys/utsname.h>

// static
NSProcessInfo* NSProcessInfo::processInfo() {
  // Created on the first call and never deleted, so the pointer stays valid until the process
  // ends.
  static NSProcessInfo* const info = new NSProcessInfo();
  return info;
}

std::string NSProcessInfo::operatingSystemVersionString() const {
  struct utsname name;
  if (uname(&name) != 0) {
    return "Version 0 (Build 0)";
  }
  // The kernel's version text starts with its build number ("#1 SMP ...").
  std::string build(name.version);
  // "#1 SMP" is cut to "#1" here and becomes "1" below.
  const size_t end = build.find(' ');
  if (end != std::string::npos) {
    build.resize(end);
  }
  if (!build.empty() && build[0] == '#') {
    build.erase(0, 1);
  }
  return "Version " + std::string(name.release) + " (Build " + build + ")";
}

std::string NSProcessInfo::machineArchitecture() const {
  struct utsname name;
  if (uname(&name) != 0) {
    return std::string();
  }
  const std::string machine(name.machine);
  return machine == "aarch64" ? "arm64" : machine;
}
