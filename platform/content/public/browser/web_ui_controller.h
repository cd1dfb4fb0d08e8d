// The browser-side object of one WebUI page, made by its config when a
// frame loads the page's address.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_

namespace content {

class WebUI;

// A controller class's type key: the address of a static member that
// WEB_UI_CONTROLLER_TYPE_IMPL defines once per class.
using WebUIControllerType = const void*;

class WebUIController {
 public:
  explicit WebUIController(WebUI* web_ui) : web_ui_(web_ui) {}
  WebUIController(const WebUIController&) = delete;
  WebUIController& operator=(const WebUIController&) = delete;
  virtual ~WebUIController() = default;

  WebUI* web_ui() const { return web_ui_; }

  // The type key of the controller's class; null for classes that declare
  // none.
  virtual WebUIControllerType GetType() { return nullptr; }

  // This controller as a `T`, or null when it is of another kind.
  template <typename T>
  T* GetAs() {
    return dynamic_cast<T*>(this);
  }

 private:
  WebUI* const web_ui_;
};

}  // namespace content

// In a controller class's declaration, and once in its source file.
#define WEB_UI_CONTROLLER_TYPE_DECL()      \
  static const char kWebUIControllerType_; \
  ::content::WebUIControllerType GetType() override
#define WEB_UI_CONTROLLER_TYPE_IMPL(Type)          \
  const char Type::kWebUIControllerType_ = 0;      \
  ::content::WebUIControllerType Type::GetType() { \
    return &kWebUIControllerType_;                 \
  }

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
