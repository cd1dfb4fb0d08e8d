/*
 * Tracks the addresses of existing window objects, entered by the constructor and removed by the
 * destructor, and stores named pointers on each window.
 */
#include "ui/gfx/native_widget_types.h"

#include <set>

namespace gfx {

namespace {

std::set<const NativeWindowObject*>& LiveWindows() {
  // Allocated once and not freed, so a window destroyed during static destruction can still remove
  // itself.
  static std::set<const NativeWindowObject*>* const windows =
      new std::set<const NativeWindowObject*>();
  return *windows;
}

}  // namespace

NativeWindowObject::NativeWindowObject() {
  LiveWindows().insert(this);
}

NativeWindowObject::~NativeWindowObject() {
  LiveWindows().erase(this);
}

// static
bool NativeWindowObject::IsAlive(const NativeWindowObject* window) {
  // Compares the address without dereferencing it, so a pointer to a destroyed window may be
  // passed.
  return window && LiveWindows().contains(window);
}

void NativeWindowObject::SetProperty(std::string_view name, void* value) {
  if (!value) {
    auto it = properties_.find(name);
    if (it != properties_.end()) {
      properties_.erase(it);
    }
    return;
  }
  properties_.insert_or_assign(std::string(name), value);
}

void* NativeWindowObject::GetProperty(std::string_view name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? nullptr : it->second;
}

}  // namespace gfx
