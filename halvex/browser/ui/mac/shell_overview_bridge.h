// Show, hide and fill the native overview of pages.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_OVERVIEW_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_OVERVIEW_BRIDGE_H_

#include <map>
#include <string>
#include <vector>

#include "ui/gfx/image/image.h"
#include "ui/gfx/native_widget_types.h"

namespace halvex {

struct ShellOverviewCard;
struct ShellOverviewGroup;

class ShellOverviewBridge {
 public:
  virtual ~ShellOverviewBridge() = default;

  // The overview's native view, or null when it has none.
  virtual gfx::NativeView GetNativeView() = 0;
  // No effect on macOS.
  virtual void Layout(gfx::NativeWindow window) = 0;
  virtual void SetCards(const std::vector<ShellOverviewCard>& cards,
                        const std::vector<ShellOverviewGroup>& groups,
                        const std::map<std::string, gfx::Image>& favicons) = 0;
  // Takes the keyboard.
  virtual void Show() = 0;
  virtual void ShowWithoutKeys() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  virtual void SetThumbnail(int tab_id, const gfx::Image& image) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_OVERVIEW_BRIDGE_H_
