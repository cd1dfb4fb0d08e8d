#include "ui/views/controls/native/native_view_host.h"

namespace views {

NativeViewHost::NativeViewHost() = default;
NativeViewHost::~NativeViewHost() = default;

const char* NativeViewHost::GetClassName() const {
  return "NativeViewHost";
}

void NativeViewHost::Attach(gfx::NativeView native_view) {
  native_view_ = native_view;
}

void NativeViewHost::Detach() {
  native_view_ = nullptr;
}

}  // namespace views
