// The browser-side object of one WebUI page, made by its config when a
// frame loads the page's address.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_

namespace content {

class WebUI;

class WebUIController {
 public:
  explicit WebUIController(WebUI* web_ui) : web_ui_(web_ui) {}
  WebUIController(const WebUIController&) = delete;
  WebUIController& operator=(const WebUIController&) = delete;
  virtual ~WebUIController() = default;

  WebUI* web_ui() const { return web_ui_; }

  // This controller as a `T`, or null when it is of another kind.
  template <typename T>
  T* GetAs() {
    return dynamic_cast<T*>(this);
  }

 private:
  WebUI* const web_ui_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_CONTROLLER_H_
