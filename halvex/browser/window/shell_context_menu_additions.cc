/*
 * Trims the platform's page context menu to the entries the shell keeps, adds the shell's own link
 * and page entries, and later runs them. CreateShellContextMenuAdditions does the building: it
 * removes first, then inserts next to known platform entries, then tidies the separators. What the
 * host allows decides which entries appear, and it is asked again when a command runs, because the
 * window may have changed meanwhile. The additions object carries the link, its title and the
 * space ids from building to running, so it has to live as long as the menu.
 */
#include "halvex/browser/window/shell_context_menu_additions.h"

#include <map>
#include <utility>

#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_finder.h"
#include "content/public/browser/context_menu_params.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_prompt_support.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace {

// Counted in UTF-16 units, not in visible characters.
constexpr size_t kMaxLinkTitleLength = 200;
// Entries whose submenus are filtered item by item as well; other submenus are kept or dropped
// whole with their entry.
constexpr int kPlatformSubmenus[] = {57329, 50129};

// The pointers are not owned. Entries come only from SetShellContextMenuHostForTesting, and
// whoever sets one must remove it before the host or the browser goes away.
std::map<Browser*, ShellContextMenuHost*>& Hosts() {
  static base::NoDestructor<std::map<Browser*, ShellContextMenuHost*>> hosts;
  return *hosts;
}

// Both ends belong to the range.
bool InRange(int id, int first, int last) {
  return id >= first && id <= last;
}

// Ids kept whatever the profile is. 50124 is left out on purpose of this list, as
// IsSupportedContextMenuCommand decides it by profile.
bool IsKeptPageMenuId(int id) {
  static constexpr int kSingles[] = {50100, 50103, 50104, 50107, 50126, 50136,
                                     50137, 50164, 50165, 50170, 50177, 50180,
                                     50181, 50190, 50191, 50220};
  for (int single : kSingles) {
    if (id == single) {
      return true;
    }
  }
  return InRange(id, 50120, 50123) || InRange(id, 50129, 50133) ||
         InRange(id, 50140, 50143) || InRange(id, 50150, 50162);
}

bool IsSeparator(const ui::SimpleMenuModel& menu, size_t index) {
  return menu.GetTypeAt(index) == ui::SimpleMenuModel::TYPE_SEPARATOR;
}

// Drops leading, trailing and doubled separators.
void RemoveSuperfluousSeparators(ui::SimpleMenuModel* menu) {
  // Starting as if a separator came before makes a leading one count as doubled. With S for a
  // separator, S A S S B S becomes A S B S here, and the loop below drops the last S.
  bool previous_was_separator = true;
  for (size_t i = 0; i < menu->GetItemCount();) {
    const bool separator = IsSeparator(*menu, i);
    if (separator && previous_was_separator) {
      // The next item moves into this index, so i stays where it is.
      menu->RemoveItemAt(i);
      continue;
    }
    previous_was_separator = separator;
    ++i;
  }
  // The count is tested first because subtracting 1 from an unsigned 0 would wrap around.
  while (menu->GetItemCount() > 0 &&
         IsSeparator(*menu, menu->GetItemCount() - 1)) {
    menu->RemoveItemAt(menu->GetItemCount() - 1);
  }
}

// An empty menu counts too, which is what lets an emptied submenu lose its parent entry.
bool HasOnlySeparators(const ui::SimpleMenuModel& menu) {
  for (size_t i = 0; i < menu.GetItemCount(); ++i) {
    if (!IsSeparator(menu, i)) {
      return false;
    }
  }
  return true;
}

void RemoveUnsupported(ui::SimpleMenuModel* menu, Profile* profile) {
  // Going backwards keeps the indexes still to be visited valid after a removal, and the test
  // before the decrement ends the loop at index 0.
  for (size_t i = menu->GetItemCount(); i-- > 0;) {
    // Separators have no command to judge; those left over are cleaned up afterwards.
    if (IsSeparator(*menu, i)) {
      continue;
    }
    const int id = menu->GetCommandIdAt(i);
    if (!IsSupportedContextMenuCommand(id, profile)) {
      menu->RemoveItemAt(i);
      continue;
    }
    ui::SimpleMenuModel* submenu = menu->GetSubmenuModelAt(i);
    if (!submenu ||
        (id != kPlatformSubmenus[0] && id != kPlatformSubmenus[1])) {
      continue;
    }
    for (size_t j = submenu->GetItemCount(); j-- > 0;) {
      if (!IsSeparator(*submenu, j) &&
          !IsSupportedContextMenuCommand(submenu->GetCommandIdAt(j), profile)) {
        submenu->RemoveItemAt(j);
      }
    }
    RemoveSuperfluousSeparators(submenu);
    // An entry that would open an empty submenu is removed along with it.
    if (HasOnlySeparators(*submenu)) {
      menu->RemoveItemAt(i);
    }
  }
}

// Print and translate stay together: separators between them go.
void JoinPrintAndTranslate(ui::SimpleMenuModel* menu) {
  std::optional<size_t> print = menu->GetIndexOfCommandId(IDC_PRINT);
  std::optional<size_t> translate =
      menu->GetIndexOfCommandId(IDC_CONTENT_CONTEXT_TRANSLATE);
  // Nothing to join when either entry is absent or translate comes first. This also makes
  // translate at least 1, so the subtraction below cannot wrap.
  if (!print || !translate || *print >= *translate) {
    return;
  }
  // Looks before it removes: one real entry in between leaves all the separators as they are.
  for (size_t i = *print + 1; i < *translate; ++i) {
    if (!IsSeparator(*menu, i)) {
      return;
    }
  }
  // With print at 4 and translate at 7 this removes 6, then 5, and translate ends up at 5.
  for (size_t i = *translate - 1; i > *print; --i) {
    menu->RemoveItemAt(i);
  }
}

// Links of other schemes, such as mailto, get none of the shell's link entries.
bool IsLinkScheme(const GURL& url) {
  return url.SchemeIsHTTPOrHTTPS() || url.SchemeIsFile() || IsInternalUrl(url);
}

// The address of the frame the link was clicked in, else of its page.
GURL LinkSourceUrl(const content::ContextMenuParams& params,
                   content::WebContents* contents) {
  if (params.frame_url.is_valid()) {
    return params.frame_url;
  }
  if (params.page_url.is_valid()) {
    return params.page_url;
  }
  return contents ? contents->GetLastCommittedURL() : GURL();
}

// A tab the browser opens itself skips the checks that keep a web page
// from opening file and internal addresses: such links are opened by the
// shell's entries only from a page of their own scheme.
bool MayOpenLinkFrom(const GURL& link, const GURL& source) {
  // An empty source address has no scheme, so file and internal links are refused when the source
  // is unknown.
  if (link.SchemeIsFile()) {
    return source.SchemeIsFile();
  }
  if (IsInternalUrl(link)) {
    return IsInternalUrl(source);
  }
  return true;
}

// Takes the first of link text, title and alternative text that is not blank, and falls back to
// the link's address in display form, which is not shortened.
std::u16string MakeLinkTitle(const content::ContextMenuParams& params,
                             const GURL& link) {
  for (const std::u16string* text :
       {&params.link_text, &params.title_text, &params.alt_text}) {
    // Trims the ends and turns each run of whitespace into one space; false means that runs with
    // line breaks are not dropped altogether.
    std::u16string title = base::CollapseWhitespace(*text, false);
    if (title.empty()) {
      continue;
    }
    if (title.size() > kMaxLinkTitleLength) {
      size_t length = kMaxLinkTitleLength;
      // Never end on the first half of a surrogate pair.
      const char16_t last = title[kMaxLinkTitleLength - 1];
      // If unit 199 is a leading surrogate, its partner would be cut off, so the title ends at 199
      // units instead of 200.
      if (last >= 0xD800 && last <= 0xDBFF) {
        --length;
      }
      title.resize(length);
    }
    return title;
  }
  return base::UTF8ToUTF16(ToDisplayUrl(link).spec());
}

}  // namespace

ShellPageMenuAvailability::ShellPageMenuAvailability() = default;
ShellPageMenuAvailability::ShellPageMenuAvailability(
    const ShellPageMenuAvailability&) = default;
ShellPageMenuAvailability& ShellPageMenuAvailability::operator=(
    const ShellPageMenuAvailability&) = default;
ShellPageMenuAvailability::~ShellPageMenuAvailability() = default;

void SetShellContextMenuHostForTesting(Browser* browser,
                                       ShellContextMenuHost* host) {
  if (host) {
    Hosts()[browser] = host;
  } else {
    Hosts().erase(browser);
  }
}

ShellContextMenuHost* FindShellContextMenuHost(content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  // Once a shell adapter is found its answer is final, even when it is null; the testing map
  // serves only browsers without one.
  if (ShellBrowserWindow* adapter = ShellWindowOfTab(contents)) {
    ShellWindow* window = adapter->GetShellWindow();
    return window ? window->GetContextMenuHost() : nullptr;
  }
  Browser* browser = chrome::FindBrowserWithTab(contents);
  if (!browser) {
    return nullptr;
  }
  auto it = Hosts().find(browser);
  return it == Hosts().end() ? nullptr : it->second;
}

// An allowlist: an id that matches none of these checks is removed from the menu, so a platform
// entry the shell should show must be added here.
bool IsSupportedContextMenuCommand(int id, Profile* profile) {
  if (id < 4000) {
    return true;
  }
  if (InRange(id, IDC_CONTENT_CONTEXT_CUSTOM_FIRST,
              IDC_CONTENT_CONTEXT_CUSTOM_LAST) ||
      InRange(id, IDC_EXTENSIONS_CONTEXT_CUSTOM_FIRST,
              IDC_EXTENSIONS_CONTEXT_CUSTOM_LAST)) {
    return true;
  }
  if (InRange(id, 41000, 41107) || id == 41110 || id == 41111 || id == 41112 ||
      id == 41122 || id == 41123) {
    return true;
  }
  if (id == IDC_BACK || id == IDC_FORWARD || id == IDC_RELOAD ||
      id == IDC_VIEW_SOURCE || id == IDC_PRINT || id == IDC_SAVE_PAGE) {
    return true;
  }
  if (IsKeptPageMenuId(id)) {
    return true;
  }
  // A null profile is treated like one without history.
  if (id == 50124) {
    // The platform offers this item only to profiles that keep history.
    return profile && !profile->IsOffTheRecord();
  }
  return id == 57311 || id == 57313 || id == 57328 || id == 57329;
}

ShellContextMenuAdditions::ShellContextMenuAdditions() = default;
ShellContextMenuAdditions::~ShellContextMenuAdditions() = default;

// The submenu's delegate calls go through the same functions as the main menu's commands, so both
// behave alike.
bool ShellContextMenuAdditions::IsCommandIdEnabled(int command_id) const {
  return IsShellContextMenuCommandEnabled(*this, command_id);
}

void ShellContextMenuAdditions::ExecuteCommand(int command_id,
                                               int event_flags) {
  ExecuteShellContextMenuCommand(*this, command_id, event_flags);
}

void ShellContextMenuAdditions::AddEntries(
    ui::SimpleMenuModel* menu,
    const content::ContextMenuParams& params,
    ShellContextMenuHost* host) {
  ShellPageMenuAvailability availability =
      host->ComputePageMenuAvailability(web_contents_.get());
  // Remembered for IsShellContextMenuCommand, which claims the platform's language settings entry
  // only when this is set.
  takes_language_settings_ = availability.language_settings;
  AddLinkEntries(menu, params, availability);
  AddPageEntries(menu, availability);
}

void ShellContextMenuAdditions::AddLinkEntries(
    ui::SimpleMenuModel* menu,
    const content::ContextMenuParams& params,
    const ShellPageMenuAvailability& availability) {
  // Returning here leaves link_url_ empty, and RunCommand then refuses the link commands.
  std::optional<size_t> new_tab =
      menu->GetIndexOfCommandId(IDC_CONTENT_CONTEXT_OPENLINKNEWTAB);
  if (!new_tab || !params.link_url.is_valid() ||
      !IsLinkScheme(params.link_url)) {
    return;
  }
  link_url_ = params.link_url;
  link_title_ = MakeLinkTitle(params, link_url_);
  // Settled now because the click's parameters are not kept for RunCommand.
  may_open_link_ =
      MayOpenLinkFrom(link_url_, LinkSourceUrl(params, web_contents_.get()));

  // Each insertion moves on by one, so the entries follow "open in new tab" in the order of the
  // code, with no gap for one that is not offered.
  size_t at = *new_tab + 1;
  if (availability.open_on_right && may_open_link_) {
    menu->InsertItemAt(at++, kShellOpenOnRightId,
                       Localized(u"Open on the Right", u"在右侧打开"));
  }
  if (availability.open_in_box && may_open_link_) {
    menu->InsertItemAt(at++, kShellOpenInBoxId,
                       Localized(u"Open in Temporary Box", u"在临时浮层打开"));
  }
  // Internal links are not offered for the private space, even from an internal page.
  if (availability.open_in_private && may_open_link_ &&
      !IsInternalUrl(link_url_)) {
    menu->InsertItemAt(
        at++, kShellOpenInPrivateId,
        Localized(u"Open in the Private Space", u"在隐私空间打开"));
  }
  if (!availability.spaces.empty() && may_open_link_) {
    // The menu refers to this submenu without owning it, so it is kept in a member.
    space_menu_ = std::make_unique<ui::SimpleMenuModel>(this);
    for (const ShellMenuSpace& space : availability.spaces) {
      // The cap keeps ids inside the shell's range: the 200th space gets 56100 + 199 = 56299, the
      // last one.
      if (space_ids_.size() >= static_cast<size_t>(kShellMaxSpaces)) {
        break;
      }
      // The id is the first space id plus the position in space_ids_, read before the push below;
      // RunCommand turns it back into that position.
      space_menu_->AddItem(
          kShellFirstSpaceId + static_cast<int>(space_ids_.size()), space.name);
      space_ids_.push_back(space.id);
    }
    menu->InsertSubMenuAt(at++, kShellOpenInSpaceId,
                          Localized(u"Open in Space", u"在空间中打开"),
                          space_menu_.get());
  }
  // Adding a favorite does not open the link, so may_open_link_ is not asked. The position is
  // looked up only now because the insertions above may have shifted it.
  if (availability.add_link) {
    std::optional<size_t> save_link =
        menu->GetIndexOfCommandId(IDC_CONTENT_CONTEXT_SAVELINKAS);
    if (!save_link) {
      save_link =
          menu->GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPYLINKLOCATION);
    }
    if (save_link) {
      menu->InsertItemAt(*save_link, kShellAddLinkId,
                         Localized(u"Add Link to Favorites", u"收藏链接"));
    }
  }
}

void ShellContextMenuAdditions::AddPageEntries(
    ui::SimpleMenuModel* menu,
    const ShellPageMenuAvailability& availability) {
  std::optional<size_t> save_page = menu->GetIndexOfCommandId(IDC_SAVE_PAGE);
  // Both entries have to be present, else the menu gets no page entries.
  if (!save_page || !menu->GetIndexOfCommandId(IDC_RELOAD)) {
    return;
  }
  size_t at = *save_page;
  if (availability.add_page) {
    menu->InsertItemAt(at++, kShellAddPageId,
                       Localized(u"Add Page to Favorites", u"收藏此页"));
  } else if (availability.remove_page) {
    menu->InsertItemAt(at++, kShellRemovePageId,
                       Localized(u"Remove from Favorites", u"取消收藏"));
  }
  if (availability.copy_address) {
    menu->InsertItemAt(at++, kShellCopyAddressId,
                       Localized(u"Copy Address", u"复制网址"));
  }
  // The separator sets the new entries off from "save page", and is left out when none was added.
  if (at != *save_page) {
    menu->InsertSeparatorAt(at);
  }
}

void ShellContextMenuAdditions::RunCommand(int command_id) {
  // The tab is held weakly: a closed tab's menu does nothing.
  content::WebContents* contents = web_contents_.get();
  ShellContextMenuHost* host = FindShellContextMenuHost(contents);
  if (!host) {
    return;
  }
  std::string space_id;
  // A submenu id is turned back into a space here; 56102 means index 2. An index past the stored
  // ids does nothing.
  if (InRange(command_id, kShellFirstSpaceId, kShellContextMenuLastId)) {
    const size_t index = static_cast<size_t>(command_id - kShellFirstSpaceId);
    if (index >= space_ids_.size()) {
      return;
    }
    space_id = space_ids_[index];
  }
  // Asked afresh rather than kept from building, so that an action no longer allowed is not run.
  const ShellPageMenuAvailability availability =
      host->ComputePageMenuAvailability(contents);
  const bool has_link = link_url_.is_valid();
  const bool opens_link = has_link && may_open_link_;
  switch (command_id) {
    case kShellOpenOnRightId:
      if (availability.open_on_right && opens_link) {
        host->OpenOnTheRight(link_url_);
      }
      return;
    case kShellOpenInBoxId:
      if (availability.open_in_box && opens_link) {
        host->OpenInBox({link_url_});
      }
      return;
    case kShellOpenInPrivateId:
      if (availability.open_in_private && opens_link &&
          !IsInternalUrl(link_url_)) {
        host->OpenInPrivateSpace(link_url_);
      }
      return;
    case kShellAddLinkId:
      if (availability.add_link && has_link) {
        host->AddLinkToFavorites(link_url_, link_title_);
      }
      return;
    case kShellAddPageId:
      if (availability.add_page) {
        host->AddPageToFavorites(contents);
      }
      return;
    case kShellRemovePageId:
      if (availability.remove_page) {
        host->RemovePageFromFavorites(contents);
      }
      return;
    case kShellCopyAddressId:
      if (availability.copy_address) {
        // The tab is not null here, since no host is found for a null one.
        host->CopyAddress(ToDisplayUrl(contents->GetLastCommittedURL()));
      }
      return;
    case kLanguageSettingsId:
      if (availability.language_settings) {
        host->OpenSettings(ToInternalUrl(MakeDisplayUrl("settings", "/")));
      }
      return;
    default:
      break;
  }
  // Ids in the shell's range without an action of their own, including the submenu's parent entry,
  // end here with an empty space id.
  if (space_id.empty() || !opens_link) {
    return;
  }
  // A space removed since the menu was built is no longer offered.
  for (const ShellMenuSpace& space : availability.spaces) {
    if (space.id == space_id) {
      host->OpenLinkInSpace(link_url_, space_id);
      return;
    }
  }
}

std::unique_ptr<ShellContextMenuAdditions> CreateShellContextMenuAdditions(
    ui::SimpleMenuModel* menu,
    const content::ContextMenuParams& params,
    content::WebContents* source,
    content::WebContents* outer) {
  if (!IsOneWindowEnabled() || !menu || !source) {
    return nullptr;
  }
  // Returned even when no host is found: the menu is still trimmed, and with no tab stored the
  // shell's commands do nothing.
  auto additions = std::make_unique<ShellContextMenuAdditions>();
  content::WebContents* page = outer ? outer : source;
  // Has to come before the shell's entries are added, as their ids are not among the kept ones
  // listed above.
  RemoveUnsupported(menu,
                    Profile::FromBrowserContext(page->GetBrowserContext()));
  // Runs after the removal, when unsupported entries between the two no longer keep them apart.
  JoinPrintAndTranslate(menu);
  if (ShellContextMenuHost* host = FindShellContextMenuHost(page)) {
    // Set before AddEntries, which reads the tab to ask for availability and to find the link's
    // source.
    additions->web_contents_ = page->GetWeakPtr();
    additions->AddEntries(menu, params, host);
  }
  // Comes last because both removing and adding entries can leave separators at the ends or side
  // by side.
  RemoveSuperfluousSeparators(menu);
  return additions;
}

bool IsShellContextMenuCommand(const ShellContextMenuAdditions& additions,
                               int command_id) {
  // The whole range is claimed, assigned or not; RunCommand ignores ids it has no action for.
  if (InRange(command_id, kShellContextMenuFirstId, kShellContextMenuLastId)) {
    return true;
  }
  return command_id == kLanguageSettingsId &&
         additions.takes_language_settings();
}

// Entries that do not apply are left out of the menu rather than greyed out, and RunCommand checks
// the conditions again.
bool IsShellContextMenuCommandEnabled(const ShellContextMenuAdditions&, int) {
  return true;
}

// The event flags are not used, so modifier keys do not change what a command does.
void ExecuteShellContextMenuCommand(ShellContextMenuAdditions& additions,
                                    int command_id,
                                    int event_flags) {
  additions.RunCommand(command_id);
}

}  // namespace halvex
