// The run-time method tables: instance methods of a class looked up by
// name, with their type encodings, and their implementations replaced. A
// class is named as NSView::className() names it. The methods here take no
// arguments besides the receiver and return a double ("d16@0:8") or nothing
// ("v16@0:8", returning 0).
#ifndef MAC_FOUNDATION_OBJC_RUNTIME_H_
#define MAC_FOUNDATION_OBJC_RUNTIME_H_

#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "mac/foundation/ns_object.h"

namespace mac::runtime {

using IMP = base::RepeatingCallback<double(NSObject* self)>;

struct Method {
  SEL name;
  IMP imp;
  std::string types;
};

// class_addMethod: false when the class has the method already.
bool AddMethod(std::string_view class_name,
               SEL name,
               IMP imp,
               std::string_view types);
// class_getInstanceMethod; null when the class has none by that name.
Method* GetInstanceMethod(std::string_view class_name, SEL name);
// method_setImplementation: returns the implementation replaced.
IMP SetImplementation(Method* method, IMP imp);
// The receiver of class `class_name` runs the method; 0 without one.
double Send(NSObject* receiver, std::string_view class_name, SEL name);

}  // namespace mac::runtime

#endif  // MAC_FOUNDATION_OBJC_RUNTIME_H_
