// The extension function windows.create: opens a new browser window of a
// type ("normal", "popup" or "panel", which opens a popup) with the given
// addresses as its tabs.
#ifndef CHROME_BROWSER_EXTENSIONS_API_TABS_WINDOWS_CREATE_FUNCTION_H_
#define CHROME_BROWSER_EXTENSIONS_API_TABS_WINDOWS_CREATE_FUNCTION_H_

#include <string>

#include "base/values.h"

class Browser;
class Profile;

namespace extensions {

class WindowsCreateFunction {
 public:
  // What the calling extension hears back.
  struct Response {
    bool success = false;
    // Set when the call failed.
    std::string error;
    // The new window, when the call succeeded.
    int window_id = -1;
    Browser* browser = nullptr;
  };

  // |args| are the call's arguments: an optional creation-data object.
  WindowsCreateFunction(Profile* profile, base::Value::List args);
  WindowsCreateFunction(const WindowsCreateFunction&) = delete;
  WindowsCreateFunction& operator=(const WindowsCreateFunction&) = delete;
  ~WindowsCreateFunction();

  Response Run();

 private:
  Profile* const profile_;
  const base::Value::List args_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_API_TABS_WINDOWS_CREATE_FUNCTION_H_
