/*
 * Interns selector names and manages the lifetime of reference-counted objects. The release that
 * brings the count to zero clears the shared weak flag before deleting, so weak references read
 * null during destruction. The flag itself lives on until its last holder lets go, the object
 * being one of them.
 */
#include "mac/foundation/ns_object.h"

#include <mutex>
#include <set>

SEL::SEL(std::string_view name) {
  static std::mutex lock;
  static std::set<std::string, std::less<>>* names =
      new std::set<std::string, std::less<>>();
  std::lock_guard<std::mutex> guard(lock);
  auto it = names->find(name);
  if (it == names->end()) {
    it = names->emplace(name).first;
  }
  // Set nodes do not move and the set is not freed, so the pointer stays valid and comparing
  // pointers compares names.
  name_ = it->c_str();
}

NSObject::NSObject() = default;

NSObject::~NSObject() {
  if (weak_flag_) {
    // Needed here too, since an object on the stack is destroyed without passing through the
    // deleting path of release().
    weak_flag_->object = nullptr;
    mac::ReleaseWeakFlag(weak_flag_);
  }
}

void NSObject::release() const {
  // With deallocating_ set, a retain and release made during destruction bring the count back to
  // zero without a second delete.
  if (--ref_count_ > 0 || deallocating_) {
    return;
  }
  deallocating_ = true;
  // Weak references read null before the destructor runs.
  if (weak_flag_) {
    weak_flag_->object = nullptr;
  }
  delete this;
}

bool NSObject::performAction(SEL, NSObject*) {
  return false;
}

mac::internal::WeakFlag* NSObject::weak_flag() const {
  if (deallocating_) {
    return nullptr;  // Being freed.
  }
  if (!weak_flag_) {
    weak_flag_ = new mac::internal::WeakFlag;
    weak_flag_->object = const_cast<NSObject*>(this);
    weak_flag_->refs = 1;  // The object's own.
  }
  return weak_flag_;
}

namespace mac {

void ReleaseWeakFlag(internal::WeakFlag* flag) {
  if (--flag->refs == 0) {
    delete flag;
  }
}

}  // namespace mac
