/*
 * Keeps one process-wide table of methods, keyed by class name and selector name, whose
 * implementations can be swapped while the program runs. Send() looks the method up on each call,
 * so a swap takes effect from the next one.
 */
#include "mac/foundation/objc_runtime.h"

#include <map>
#include <memory>
#include <utility>

#include "base/no_destructor.h"

namespace mac::runtime {

namespace {

using MethodTable = std::map<std::pair<std::string, const char*>,
                             std::unique_ptr<Method>,
                             std::less<>>;

MethodTable& Methods() {
  static base::NoDestructor<MethodTable> table;
  return *table;
}

}  // namespace

bool AddMethod(std::string_view class_name,
               SEL name,
               IMP imp,
               std::string_view types) {
  // The selector half of the key is compared as a pointer, not as text.
  auto key = std::make_pair(std::string(class_name), name.name());
  if (Methods().count(key)) {
    return false;
  }
  // Entries are never removed, so a Method pointer handed out stays valid.
  Methods()[key] = std::make_unique<Method>(
      Method{name, std::move(imp), std::string(types)});
  return true;
}

Method* GetInstanceMethod(std::string_view class_name, SEL name) {
  auto it =
      Methods().find(std::make_pair(std::string(class_name), name.name()));
  return it == Methods().end() ? nullptr : it->second.get();
}

IMP SetImplementation(Method* method, IMP imp) {
  if (!method) {
    return IMP();
  }
  return std::exchange(method->imp, std::move(imp));
}

double Send(NSObject* receiver, std::string_view class_name, SEL name) {
  // Only this exact class name is searched; there is no walk up to a superclass.
  Method* method = GetInstanceMethod(class_name, name);
  if (!method || !method->imp) {
    return 0;
  }
  // The implementation may be replaced while it runs.
  IMP imp = method->imp;
  return imp.Run(receiver);
}

}  // namespace mac::runtime
