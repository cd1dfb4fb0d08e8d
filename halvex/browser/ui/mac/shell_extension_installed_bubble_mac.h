// The bubble after an extension install, and the install confirmation.
// Until it is built it never shows.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_INSTALLED_BUBBLE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_INSTALLED_BUBBLE_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "mac/foundation/ns_object.h"

class NSView;

namespace halvex {

struct ShellExtensionConfirm;
struct ShellExtensionInstalledInfo;

class HalvexExtensionInstalledBubble : public NSObject {
 public:
  using ExtensionCallback =
      base::RepeatingCallback<void(const std::string& extension_id)>;
  // Whether the answer was taken; an acceptance closes the bubble only
  // then.
  using Confirm = base::RepeatingCallback<bool(const std::string& extension_id,
                                               bool accepted)>;

  HalvexExtensionInstalledBubble();
  ~HalvexExtensionInstalledBubble() override;

  void setPin(ExtensionCallback pin) { pin_ = std::move(pin); }
  void setManage(ExtensionCallback manage) { manage_ = std::move(manage); }
  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

  virtual void showUnder(NSView* anchor,
                         const ShellExtensionInstalledInfo& info);
  virtual void showUnder(NSView* anchor, const ShellExtensionConfirm& confirm);
  virtual void iconChanged();
  virtual void close();

 protected:
  const ExtensionCallback& pin() const { return pin_; }
  const ExtensionCallback& manage() const { return manage_; }
  const Confirm& confirm() const { return confirm_; }

 private:
  ExtensionCallback pin_;
  ExtensionCallback manage_;
  Confirm confirm_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_INSTALLED_BUBBLE_MAC_H_
