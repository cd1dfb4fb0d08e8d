#include "ui/gfx/native_widget_types.h"

namespace gfx {

NativeWindowObject::NativeWindowObject() = default;
NativeWindowObject::~NativeWindowObject() = default;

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
