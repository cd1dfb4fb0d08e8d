#include "mac/foundation/ns_object.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace {

using Associations = std::map<const void*, mac::Strong<NSObject>>;

std::map<const NSObject*, Associations>& AssociationTable() {
  static auto* table = new std::map<const NSObject*, Associations>();
  return *table;
}

}  // namespace

SEL::SEL(std::string_view name) {
  static std::mutex lock;
  static std::set<std::string, std::less<>>* names =
      new std::set<std::string, std::less<>>();
  std::lock_guard<std::mutex> guard(lock);
  auto it = names->find(name);
  if (it == names->end()) {
    it = names->emplace(name).first;
  }
  name_ = it->c_str();
}

NSObject::NSObject() = default;

NSObject::~NSObject() {
  if (has_associated_) {
    // Released after the entry is gone: their own teardown may associate.
    Associations associations;
    auto it = AssociationTable().find(this);
    if (it != AssociationTable().end()) {
      associations = std::move(it->second);
      AssociationTable().erase(it);
    }
  }
  if (weak_flag_) {
    weak_flag_->object = nullptr;
    mac::ReleaseWeakFlag(weak_flag_);
  }
}

void NSObject::release() const {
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

void SetAssociatedObjectImpl(NSObject* object,
                             const void* key,
                             NSObject* value) {
  if (!object) {
    return;
  }
  mac::Strong<NSObject> old;
  Associations& associations = AssociationTable()[object];
  object->has_associated_ = true;
  auto it = associations.find(key);
  if (it != associations.end()) {
    old = std::move(it->second);
    associations.erase(it);
  }
  if (value) {
    associations[key] = mac::Strong<NSObject>(value);
  }
}

namespace mac {

NSObject* GetAssociatedObject(const NSObject* object, const void* key) {
  auto table = AssociationTable().find(object);
  if (table == AssociationTable().end()) {
    return nullptr;
  }
  auto it = table->second.find(key);
  return it == table->second.end() ? nullptr : it->second.get();
}

}  // namespace mac
