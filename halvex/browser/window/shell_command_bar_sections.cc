// The command bar's sections of a fixed order: empty text, "This Page",
// "> command" queries, site search, and the engine lookups of site search.
#include <algorithm>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "components/sessions/core/tab_restore_service.h"
#include "components/sessions/core/tab_restore_types.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/shell_command_bar_text.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_text_match.h"

namespace halvex {
namespace {

// The limit DisplayUrl gets for the address of each row built below: an address of 60 units shows
// as its first 51 and a final "…".
constexpr size_t kAddressLength = 52;
constexpr size_t kRecentTabs = 5;
constexpr size_t kRecentlyClosed = 3;
// Used together in AddOtherDevices: with two devices of many tabs each, the more recently updated
// one gives 2 rows and the next one gives 1.
constexpr size_t kRemoteTabsPerDevice = 2;
constexpr size_t kRemoteTabs = 3;

std::u16string TitleOrAddress(const std::u16string& title,
                              const std::u16string& url) {
  return title.empty() ? url : title;
}

// Compares contents, not indexes, because the strip names the split partner by its contents. When
// the active tab has no partner, the answer is false for each index.
bool InSameSplit(TabStripModel* strip, int index, int active_index) {
  content::WebContents* partner = strip->GetSplitPartner(active_index);
  return partner && partner == strip->GetWebContentsAt(index);
}

// Works in two passes: tabs are first gathered, sorted and cut to the limit, and only then turned
// into rows, so titles, texts and favicons are fetched for at most 5 tabs however many the strip
// holds.
void AddRecentlyViewedTabs(const ShellCommandBarModel& model,
                           const ShellCommandBarContext& context,
                           std::vector<CommandBarRow>& rows) {
  TabStripModel* strip = context.browser->tab_strip_model();
  const int active = strip->active_index();
  std::vector<content::WebContents*> tabs;
  for (int i = 0; i < strip->count(); ++i) {
    content::WebContents* tab = strip->GetWebContentsAt(i);
    // The active tab and its split partner are left out, as are tabs with an entry id and tabs in
    // a box. A tab without a space id compares as an empty id, so it is listed only when the
    // context's space id is empty too.
    if (i == active || InSameSplit(strip, i, active) ||
        IsBlankOrNewTabPage(tab) || GetTabEntryId(tab) || IsTabInBox(tab) ||
        GetTabSpaceId(tab).value_or(std::string()) != context.space_id) {
      continue;
    }
    tabs.push_back(tab);
  }
  // Latest activity first; the stable sort keeps tabs of equal times in strip order.
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](content::WebContents* a, content::WebContents* b) {
                     return a->GetLastActiveTime() > b->GetLastActiveTime();
                   });
  // The check is needed: resizing a shorter list would pad it with null pointers, which the loop
  // below would dereference.
  if (tabs.size() > kRecentTabs) {
    tabs.resize(kRecentTabs);
  }
  // The clock is read once, so the badges of all rows are measured from the same moment.
  const base::Time now = base::Time::Now();
  for (content::WebContents* tab : tabs) {
    CommandBarRow row;
    ShellCommandResult& r = row.result;
    r.kind = kCommandResultTab;
    r.url = DisplayUrlText(tab->GetVisibleURL());
    r.title = TitleOrAddress(tab->GetTitle(), r.url);
    r.address = DisplayUrl(r.url, kAddressLength);
    r.badge = RelativeViewedText(now - tab->GetLastActiveTime());
    // Only the hint depends on the mode; the kind stays the same, so the row does not tell the two
    // actions apart by its kind.
    r.hint = model.mode() == kCommandBarModeNewTab
                 ? PickUiText(u"移到这一格", u"Move to This Pane")
                 : PickUiText(u"切换到标签页", u"Switch to Tab");
    r.tab_id = CommandBarTabId(tab);
    // Built from the id set just above, so the order matters: tab id 17 gives the key "t:17".
    r.favicon_key = "t:" + base::NumberToString(r.tab_id);
    r.icon = "tab";
    r.section = PickUiText(u"最近看过的标签页", u"Recently Viewed Tabs");
    row.favicon = TabFavicon(tab);
    rows.push_back(std::move(row));
  }
}

// Walks the service's entries from the most recently closed one and stops after 3 rows. Appends
// nothing for a private browser or when the profile has no restore service yet.
void AddRecentlyClosed(const ShellCommandBarContext& context,
                       std::vector<CommandBarRow>& rows) {
  if (IsPrivateBrowser(context.browser)) {
    return;
  }
  // Asks only for an existing service, so showing the bar does not create one as a side effect.
  sessions::TabRestoreService* service =
      TabRestoreServiceFactory::GetForProfileIfExisting(
          context.browser->profile());
  if (!service) {
    return;
  }
  size_t added = 0;
  for (const auto& entry : service->entries()) {
    // Counts rows, not entries: the windows, groups and empty tabs skipped below do not use up the
    // limit.
    if (added == kRecentlyClosed) {
      break;
    }
    // Must come before the cast: the entries share one base type, and casting a window or group
    // entry to Tab would be undefined behavior.
    if (entry->type != sessions::tab_restore::Type::TAB) {
      continue;
    }
    const auto& tab = static_cast<const sessions::tab_restore::Tab&>(*entry);
    // Without this, the clamp below would get an upper bound of -1, under its lower bound of 0,
    // and there would be no navigation to read.
    if (tab.navigations.empty()) {
      continue;
    }
    // Keeps a stored index inside the list: with 3 navigations, 7 becomes 2 and -1 becomes 0.
    int index = std::clamp(tab.current_navigation_index, 0,
                           static_cast<int>(tab.navigations.size()) - 1);
    const sessions::SerializedNavigationEntry& navigation =
        tab.navigations[static_cast<size_t>(index)];
    CommandBarRow row;
    ShellCommandResult& r = row.result;
    r.kind = kCommandResultClosedTab;
    r.url = DisplayUrlText(navigation.virtual_url());
    r.title = TitleOrAddress(navigation.title(), r.url);
    r.address = DisplayUrl(r.url, kAddressLength);
    r.hint = PickUiText(u"重新打开", u"Open Again");
    r.icon = "closed";
    r.section = PickUiText(u"最近关闭", u"Recently Closed");
    rows.push_back(std::move(row));
    ++added;
  }
}

// Appends tabs of other devices, the most recently updated device first. Gives nothing in new tab
// mode, or until the library exists and has loaded and the device tabs are there.
void AddOtherDevices(const ShellCommandBarModel& model,
                     std::vector<CommandBarRow>& rows) {
  LibraryModel* library = model.library();
  DeviceTabs* device_tabs = model.device_tabs();
  if (model.mode() == kCommandBarModeNewTab || !library || !library->loaded() ||
      !device_tabs) {
    return;
  }
  std::vector<const RemoteDevice*> devices;
  for (const RemoteDevice& device : device_tabs->devices()) {
    if (device.recording && !device.tabs.empty()) {
      // These pointers refer to the elements of the device list itself, so that list must stay
      // unchanged until the rows are built.
      devices.push_back(&device);
    }
  }
  std::stable_sort(devices.begin(), devices.end(),
                   [](const RemoteDevice* a, const RemoteDevice* b) {
                     return a->updated_at > b->updated_at;
                   });
  size_t added = 0;
  for (const RemoteDevice* device : devices) {
    size_t from_device = 0;
    for (const DeviceTab& tab : device->tabs) {
      // The break leaves only the inner loop. Once 3 rows are added, each later device stops here
      // at its first tab, so the outer loop needs no check of its own.
      if (added == kRemoteTabs || from_device == kRemoteTabsPerDevice) {
        break;
      }
      GURL url(tab.url);
      // Skipped before either counter moves: a device whose first address does not parse can still
      // give two rows from its later tabs.
      if (!url.is_valid()) {
        continue;
      }
      CommandBarRow row;
      ShellCommandResult& r = row.result;
      r.kind = kCommandResultDeviceTab;
      r.url = DisplayUrlText(url);
      r.title = TitleOrAddress(tab.title, r.url);
      r.address = DisplayUrl(r.url, kAddressLength);
      r.badge = device->name;
      r.hint = PickUiText(u"在这里打开", u"Open Here");
      r.icon = "device";
      r.section = PickUiText(u"其他设备", u"Other Devices");
      rows.push_back(std::move(row));
      ++added;
      ++from_device;
    }
  }
}

}  // namespace

// Returns 0 as the id for "no tab", both for null contents and for contents that belong to no tab.
// BuildThisPageRows compares the active tab's id with that value.
int32_t CommandBarTabId(content::WebContents* contents) {
  if (!contents) {
    return 0;
  }
  // The tab handle names the tab while it lives.
  tabs::TabInterface* tab = tabs::TabInterface::MaybeGetFromContents(contents);
  return tab ? tab->GetHandle().raw_value() : 0;
}

// Uses possibly_invalid_spec because spec() is meant for valid URLs only; an address that did not
// parse still gives a text to show.
std::u16string DisplayUrlText(const GURL& url) {
  // Only internal addresses change; the others are not copied first.
  if (!IsInternalUrl(url)) {
    return base::UTF8ToUTF16(url.possibly_invalid_spec());
  }
  return base::UTF8ToUTF16(ToDisplayUrl(url).possibly_invalid_spec());
}

// Decides the new tab page by host alone, so the scheme does not matter. `contents` must not be
// null.
bool IsBlankOrNewTabPage(content::WebContents* contents) {
  const GURL& url = contents->GetVisibleURL();
  return url.is_empty() || url.IsAboutBlank() || url.host_piece() == "newtab";
}

gfx::Image TabFavicon(content::WebContents* contents) {
  favicon::ContentFaviconDriver* driver =
      favicon::ContentFaviconDriver::FromWebContents(contents);
  return driver ? driver->GetFavicon() : gfx::Image();
}

// Falls back to the address under the same rule as the rows, so a page without a title is named
// alike in both. The address is not shortened here.
std::u16string TabTitle(content::WebContents* contents) {
  return TitleOrAddress(contents->GetTitle(),
                        DisplayUrlText(contents->GetVisibleURL()));
}

// Divides down to whole units, so the text never overstates the age: 119 seconds give "1 min ago",
// 7199 seconds give "1 hr ago".
std::u16string RelativeViewedText(base::TimeDelta age) {
  // An age below zero, as after the clock was set back, counts as 0 and gives "Just now".
  int64_t seconds = std::max<int64_t>(age.InMicroseconds(), 0) / 1000000;
  auto number = [](int64_t n) { return base::NumberToString16(n); };
  if (seconds < 60) {
    return PickUiText(u"刚才看过", u"Just now");
  }
  if (seconds < 3600) {
    return PickUiText(number(seconds / 60) + u" 分钟前看过",
                      number(seconds / 60) + u" min ago");
  }
  if (seconds < 24 * 3600) {
    return PickUiText(number(seconds / 3600) + u" 小时前看过",
                      number(seconds / 3600) + u" hr ago");
  }
  // Goes by elapsed hours, not calendar days: both 25 and 47 hours give "Yesterday".
  if (seconds < 48 * 3600) {
    return PickUiText(u"昨天看过", u"Yesterday");
  }
  // Reached only from 48 hours on, so the number is at least 2 and the English plural fits.
  return PickUiText(number(seconds / 86400) + u" 天前看过",
                    number(seconds / 86400) + u" days ago");
}

// Null arguments give false, so the result of a failed lookup can be passed in directly. The
// checks of plain fields come first; parsing the URL and filling in terms follow only for an
// engine that passed them.
bool IsSiteSearchEngine(TemplateURLService* service,
                        const TemplateURL* engine) {
  // Only kFalse is refused as a status, so an engine whose status was never set can still pass.
  if (!service || !engine || engine == service->GetDefaultSearchProvider() ||
      engine->starter_pack_id() != 0 || engine->type() != TemplateURL::NORMAL ||
      engine->created_by_policy() ||
      engine->is_active() == TemplateURLData::ActiveStatus::kFalse ||
      engine->keyword().empty()) {
    return false;
  }
  GURL url(engine->url());
  // The template is parsed with its placeholder still in it, to check scheme and host. The
  // replacement test also protects the lambda below, which fills in terms.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || url.host().empty() ||
      !engine->url_ref().SupportsReplacement(service->search_terms_data())) {
    return false;
  }
  // The terms must not reach the host: searches of one engine go to one
  // site.
  auto host_for = [&](const char16_t* terms) {
    return GURL(engine->url_ref().ReplaceSearchTerms(
                    TemplateURLRef::SearchTermsArgs(terms),
                    service->search_terms_data()))
        .host();
  };
  // Two different terms reveal a host that depends on them: terms in the host would give
  // "a.example.com" and "b.example.com", which differ, while terms in the query leave both hosts
  // equal.
  return host_for(u"a") == host_for(u"b");
}

// `engine` must not be null. After IsSiteSearchEngine accepted it the keyword is not empty, so the
// name is not empty either.
SiteSearchEngine SiteSearchEngineInfo(const TemplateURL* engine) {
  return {engine->keyword(), engine->short_name().empty()
                                 ? engine->keyword()
                                 : engine->short_name()};
}

namespace {

// A service that is still loading counts as missing. Nothing here waits for it, so a lookup made
// too early finds no engine and may succeed later.
TemplateURLService* LoadedService(Profile* profile) {
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(profile);
  return service && service->loaded() ? service : nullptr;
}

// Writes `service_out` only on success, so callers must test the returned engine before they use
// the service. The engine belongs to the service: use it at once and do not keep the pointer.
const TemplateURL* SiteSearchEngineFor(Profile* profile,
                                       const std::u16string& keyword,
                                       TemplateURLService** service_out) {
  TemplateURLService* service = LoadedService(profile);
  if (!service) {
    return nullptr;
  }
  const TemplateURL* engine = service->GetTemplateURLForKeyword(keyword);
  if (!IsSiteSearchEngine(service, engine)) {
    return nullptr;
  }
  *service_out = service;
  return engine;
}

}  // namespace

std::optional<SiteSearchEngine> FindSiteSearchEngine(
    Profile* profile,
    const std::u16string& keyword) {
  TemplateURLService* service = nullptr;
  const TemplateURL* engine = SiteSearchEngineFor(profile, keyword, &service);
  if (!engine) {
    return std::nullopt;
  }
  return SiteSearchEngineInfo(engine);
}

// Looks the engine up again on each call. If it has been removed or has become the default since
// the user chose it, the result is an empty GURL and BuildSiteSearchRows shows no row.
GURL BuildSiteSearchUrl(Profile* profile,
                        const std::u16string& keyword,
                        const std::u16string& terms) {
  TemplateURLService* service = nullptr;
  const TemplateURL* engine = SiteSearchEngineFor(profile, keyword, &service);
  if (!engine) {
    return GURL();
  }
  return GURL(engine->url_ref().ReplaceSearchTerms(
      TemplateURLRef::SearchTermsArgs(terms), service->search_terms_data()));
}

// Appends one row at most; blank text or an address that cannot be built appends none.
void BuildSiteSearchRows(const ShellCommandBarModel& model,
                         const ShellCommandBarContext& context,
                         std::vector<CommandBarRow>& rows) {
  // The trimmed text goes into both the address and the title, so "  cats " searches for and shows
  // "cats".
  std::u16string trimmed(TrimMatchWhitespace(model.text()));
  if (trimmed.empty()) {
    return;
  }
  GURL url = BuildSiteSearchUrl(context.browser->profile(),
                                model.site_search_keyword(), trimmed);
  if (!url.is_valid()) {
    return;
  }
  const std::u16string& name = model.site_search_name();
  CommandBarRow row;
  ShellCommandResult& r = row.result;
  r.kind = kCommandResultSiteSearch;
  r.title =
      PickUiText(u"在" + name + u"里搜索「" + trimmed + u"」",
                 u"Search " + name + u" for \u201c" + trimmed + u"\u201d");
  r.url = base::UTF8ToUTF16(url.spec());
  r.hint = PickUiText(u"搜索", u"Search");
  r.icon = "search";
  // Holds the engine's keyword here, not a command, so a reader of this field must look at the
  // kind first.
  r.command = base::UTF16ToUTF8(model.site_search_keyword());
  rows.push_back(std::move(row));
}

void BuildCommandQueryRows(const ShellCommandBarModel& model,
                           const ShellCommandBarContext& context,
                           std::vector<CommandBarRow>& rows) {
  if (model.mode() == kCommandBarModeNewTab) {
    return;
  }
  // Entry i must stay the keywords of command i: RankItems answers with indexes into this list,
  // and they are used below on context.commands. Skipping a command in this loop would shift all
  // later ones.
  std::vector<std::vector<std::u16string>> keywords;
  keywords.reserve(context.commands.size());
  for (const ShellCommandChoice& choice : context.commands) {
    keywords.push_back(choice.keywords);
  }
  for (size_t index : RankItems(CommandQueryText(model.text()), keywords)) {
    CommandBarRow row;
    // Copies the whole prepared result, so the section has to be set afterwards or it would be
    // overwritten.
    row.result = context.commands[index].result;
    row.result.section = PickUiText(u"命令", u"Commands");
    rows.push_back(std::move(row));
  }
}

// Puts the row of the active tab first, when there is one, then the page commands in the context's
// order. Unlike a command query, nothing is ranked here.
void BuildThisPageRows(const ShellCommandBarModel& model,
                       const ShellCommandBarContext& context,
                       std::vector<CommandBarRow>& rows) {
  if (context.active_tab_id != 0) {
    BuildThisPageTabRow(model, context, rows);
  }
  for (const ShellCommandChoice& choice : context.commands) {
    if (!choice.page_command) {
      continue;
    }
    CommandBarRow row;
    row.result = choice.result;
    // Replaces the copied title by the short one, so this too must follow the copy.
    row.result.title = choice.short_title;
    row.result.section = PickUiText(u"当前网页", u"This Page");
    rows.push_back(std::move(row));
  }
}

// The order of these calls is the order of the sections, since each appends to the end of `rows`.
void BuildEmptyQueryRows(const ShellCommandBarModel& model,
                         const ShellCommandBarContext& context,
                         std::vector<CommandBarRow>& rows) {
  AddRecentlyViewedTabs(model, context, rows);
  AddRecentlyClosed(context, rows);
  AddOtherDevices(model, rows);
}

}  // namespace halvex
