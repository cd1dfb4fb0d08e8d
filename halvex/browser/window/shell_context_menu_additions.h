// The shell's part of the page context menu: the platform entries it does
// not support are removed, its own link and page entries are added when
// the page is shown in a shell window, and their commands run there.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_CONTEXT_MENU_ADDITIONS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_CONTEXT_MENU_ADDITIONS_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "ui/menus/simple_menu_model.h"
#include "url/gurl.h"

class Browser;
class Profile;

namespace content {
struct ContextMenuParams;
class WebContents;
}  // namespace content

namespace halvex {

// The shell's command ids: 56000 to 56299, and the platform's language
// settings entry when a menu takes it over.
inline constexpr int kShellContextMenuFirstId = 56000;
inline constexpr int kShellContextMenuLastId = 56299;
inline constexpr int kShellOpenOnRightId = 56000;
inline constexpr int kShellOpenInBoxId = 56001;
inline constexpr int kShellOpenInPrivateId = 56002;
inline constexpr int kShellOpenInSpaceId = 56003;
inline constexpr int kShellAddLinkId = 56004;
inline constexpr int kShellAddPageId = 56005;
inline constexpr int kShellRemovePageId = 56006;
inline constexpr int kShellCopyAddressId = 56007;
inline constexpr int kShellFirstSpaceId = 56100;
inline constexpr int kShellMaxSpaces = 200;
inline constexpr int kLanguageSettingsId = 50164;

struct ShellMenuSpace {
  std::string id;
  std::u16string name;
};

// Which shell entries a page may offer in its window.
struct ShellPageMenuAvailability {
  ShellPageMenuAvailability();
  ShellPageMenuAvailability(const ShellPageMenuAvailability&);
  ShellPageMenuAvailability& operator=(const ShellPageMenuAvailability&);
  ~ShellPageMenuAvailability();

  bool open_on_right = false;
  bool open_in_box = false;
  bool open_in_private = false;
  // Every library space but the window's active one, in library order.
  std::vector<ShellMenuSpace> spaces;
  bool add_link = false;
  bool add_page = false;
  bool remove_page = false;
  bool copy_address = false;
  bool language_settings = false;
};

// What the shell window that shows a browser offers the page context menu
// of its tabs.
class ShellContextMenuHost {
 public:
  virtual ~ShellContextMenuHost() = default;

  virtual ShellPageMenuAvailability ComputePageMenuAvailability(
      content::WebContents* contents) = 0;
  virtual void OpenOnTheRight(const GURL& link) = 0;
  virtual void OpenInBox(const std::vector<GURL>& links) = 0;
  virtual void OpenInPrivateSpace(const GURL& link) = 0;
  virtual void OpenLinkInSpace(const GURL& link,
                               const std::string& space_id) = 0;
  virtual void AddLinkToFavorites(const GURL& link,
                                  const std::u16string& title) = 0;
  virtual void AddPageToFavorites(content::WebContents* contents) = 0;
  virtual void RemovePageFromFavorites(content::WebContents* contents) = 0;
  // `display_url` in display form.
  virtual void CopyAddress(const GURL& display_url) = 0;
  // Opens the internal settings page as a single tab.
  virtual void OpenSettings(const GURL& settings_url) = 0;
};

// The host of the browser that holds `contents`: the shell window of the
// browser's shell adapter, else a host set for testing; null when none.
ShellContextMenuHost* FindShellContextMenuHost(content::WebContents* contents);
// Stands `host` in for a browser without a shell window (null removes).
void SetShellContextMenuHostForTesting(Browser* browser,
                                       ShellContextMenuHost* host);

// Whether the shell keeps the platform's context-menu command `id`.
bool IsSupportedContextMenuCommand(int id, Profile* profile);

class ShellContextMenuAdditions : public ui::SimpleMenuModel::Delegate {
 public:
  ShellContextMenuAdditions();
  ShellContextMenuAdditions(const ShellContextMenuAdditions&) = delete;
  ShellContextMenuAdditions& operator=(const ShellContextMenuAdditions&) =
      delete;
  ~ShellContextMenuAdditions() override;

  // ui::SimpleMenuModel::Delegate, for the "Open in Space" submenu.
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

  bool takes_language_settings() const { return takes_language_settings_; }
  // Whether the entries may open the link: not for a file or internal link
  // of a page of another scheme.
  bool may_open_link() const { return may_open_link_; }
  const std::vector<std::string>& space_ids() const { return space_ids_; }
  const GURL& link_url() const { return link_url_; }
  const std::u16string& link_title() const { return link_title_; }

 private:
  friend std::unique_ptr<ShellContextMenuAdditions>
  CreateShellContextMenuAdditions(ui::SimpleMenuModel*,
                                  const content::ContextMenuParams&,
                                  content::WebContents*,
                                  content::WebContents*);
  friend void ExecuteShellContextMenuCommand(ShellContextMenuAdditions&,
                                             int,
                                             int);

  // Runs the shell action of `command_id` when its entry's condition still
  // holds.
  void RunCommand(int command_id);

  void AddEntries(ui::SimpleMenuModel* menu,
                  const content::ContextMenuParams& params,
                  ShellContextMenuHost* host);
  void AddLinkEntries(ui::SimpleMenuModel* menu,
                      const content::ContextMenuParams& params,
                      const ShellPageMenuAvailability& availability);
  void AddPageEntries(ui::SimpleMenuModel* menu,
                      const ShellPageMenuAvailability& availability);

  base::WeakPtr<content::WebContents> web_contents_;
  GURL link_url_;
  std::u16string link_title_;
  std::vector<std::string> space_ids_;
  std::unique_ptr<ui::SimpleMenuModel> space_menu_;
  bool takes_language_settings_ = false;
  bool may_open_link_ = false;
};

// Null with the feature off, or without a menu or a source tab. Otherwise
// the additions, having trimmed `menu` and, for a page shown in a shell
// window (`outer` when given, else `source`), added the shell's entries.
std::unique_ptr<ShellContextMenuAdditions> CreateShellContextMenuAdditions(
    ui::SimpleMenuModel* menu,
    const content::ContextMenuParams& params,
    content::WebContents* source,
    content::WebContents* outer);

// 56000 to 56299, and 50164 when the additions took it over.
bool IsShellContextMenuCommand(const ShellContextMenuAdditions& additions,
                               int command_id);
// Every shell command is enabled.
bool IsShellContextMenuCommandEnabled(
    const ShellContextMenuAdditions& additions,
    int command_id);
// Runs the command in the shell window that shows the page, when the page
// and its window still exist; nothing otherwise.
void ExecuteShellContextMenuCommand(ShellContextMenuAdditions& additions,
                                    int command_id,
                                    int event_flags);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_CONTEXT_MENU_ADDITIONS_H_
