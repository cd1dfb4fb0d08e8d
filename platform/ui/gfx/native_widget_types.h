// The toolkit's native window and native view handles. Here a native window
// is a small object that carries named properties, as an NSWindow carries
// associated objects; a native view is an opaque object a host can hold.
#ifndef UI_GFX_NATIVE_WIDGET_TYPES_H_
#define UI_GFX_NATIVE_WIDGET_TYPES_H_

#include <map>
#include <string>
#include <string_view>

class NSView;

namespace gfx {

class NativeWindowObject {
 public:
  NativeWindowObject();
  NativeWindowObject(const NativeWindowObject&) = delete;
  NativeWindowObject& operator=(const NativeWindowObject&) = delete;
  ~NativeWindowObject();

  // Whether `window` is a native window that has not been destroyed.
  static bool IsAlive(const NativeWindowObject* window);

  // A null value removes the property.
  void SetProperty(std::string_view name, void* value);
  void* GetProperty(std::string_view name) const;

 private:
  std::map<std::string, void*, std::less<>> properties_;
};

class NativeViewObject {
 public:
  NativeViewObject() = default;
  NativeViewObject(const NativeViewObject&) = delete;
  NativeViewObject& operator=(const NativeViewObject&) = delete;
  virtual ~NativeViewObject() = default;

  // The toolkit view behind the handle; null for none.
  virtual NSView* GetNSView() const { return nullptr; }
};

using NativeWindow = NativeWindowObject*;
using NativeView = NativeViewObject*;

}  // namespace gfx

#endif  // UI_GFX_NATIVE_WIDGET_TYPES_H_
