// What the system tells a process about itself and the machine it runs on.
#ifndef MAC_FOUNDATION_NS_PROCESS_INFO_H_
#define MAC_FOUNDATION_NS_PROCESS_INFO_H_

#include <string>

class NSProcessInfo {
 public:
  static NSProcessInfo* processInfo();

  // The system's version in its human-readable form, "Version <release>
  // (Build <build>)"; the stand-in takes both from the running kernel.
  std::string operatingSystemVersionString() const;
  // The processor architecture as the system names it: "arm64" or
  // "x86_64" (other machines by their own name).
  std::string machineArchitecture() const;

 private:
  NSProcessInfo() = default;
};

#endif  // MAC_FOUNDATION_NS_PROCESS_INFO_H_
