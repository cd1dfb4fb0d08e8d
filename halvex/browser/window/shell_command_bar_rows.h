// The row builders of the command bar: the sections listed in a fixed order,
// the ranked text search, row actions and the search-engine lookups behind
// site search. Each appends to the list it is given.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_ROWS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_ROWS_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/window/shell_command_result.h"
#include "url/gurl.h"

class Profile;
class TemplateURL;
namespace content {
class WebContents;
}
class TemplateURLService;
struct AutocompleteMatch;

namespace halvex {

class ShellCommandBarModel;
struct LibraryNode;
struct LibrarySpace;
struct ShellCommandBarContext;

// (keyword, display name) of a search engine.
using SiteSearchEngine = std::pair<std::u16string, std::u16string>;

// Small helpers of the builders.
// The tab handle value of a tab in a tab strip; 0 for none.
int32_t CommandBarTabId(content::WebContents* contents);
// The display form of an address, as text.
std::u16string DisplayUrlText(const GURL& url);
// An empty address, about:blank or a new-tab page.
bool IsBlankOrNewTabPage(content::WebContents* contents);
// The page's current favicon; empty when none.
gfx::Image TabFavicon(content::WebContents* contents);
// The tab's title, else its display address.
std::u16string TabTitle(content::WebContents* contents);

// Sections of a fixed order.
void BuildSiteSearchRows(const ShellCommandBarModel& model,
                         const ShellCommandBarContext& context,
                         std::vector<CommandBarRow>& rows);
void BuildCommandQueryRows(const ShellCommandBarModel& model,
                           const ShellCommandBarContext& context,
                           std::vector<CommandBarRow>& rows);
void BuildThisPageRows(const ShellCommandBarModel& model,
                       const ShellCommandBarContext& context,
                       std::vector<CommandBarRow>& rows);
void BuildEmptyQueryRows(const ShellCommandBarModel& model,
                         const ShellCommandBarContext& context,
                         std::vector<CommandBarRow>& rows);

// Search engines.
bool IsSiteSearchEngine(TemplateURLService* service, const TemplateURL* engine);
SiteSearchEngine SiteSearchEngineInfo(const TemplateURL* engine);
std::optional<SiteSearchEngine> FindSiteSearchEngine(
    Profile* profile,
    const std::u16string& keyword);
GURL BuildSiteSearchUrl(Profile* profile,
                        const std::u16string& keyword,
                        const std::u16string& terms);
// "Just now", "5 min ago", "Yesterday", ...
std::u16string RelativeViewedText(base::TimeDelta age);

// The ranked text search; publishes through the model.
void RunTextSearch(ShellCommandBarModel& model,
                   const ShellCommandBarContext& context);
// The row of the active tab, or of the favorite it shows, when the bar
// offers it.
void BuildThisPageTabRow(const ShellCommandBarModel& model,
                         const ShellCommandBarContext& context,
                         std::vector<CommandBarRow>& rows);
// True when the typed text (with the completion) reads as an address.
bool BuildAutocompleteCandidates(const ShellCommandBarModel& model,
                                 const ShellCommandBarContext& context,
                                 const std::u16string& completion,
                                 std::vector<CommandBarRow>& rows);
void AddOpenAddressCandidate(std::vector<CommandBarRow>& rows,
                             const GURL& url,
                             const std::u16string& text,
                             bool must_show,
                             double fixed_score);
void AddSearchCandidate(std::vector<CommandBarRow>& rows,
                        const AutocompleteMatch& match,
                        bool must_show,
                        double fixed_score);
void BuildInlineCommandRows(const ShellCommandBarModel& model,
                            const ShellCommandBarContext& context,
                            std::vector<CommandBarRow>& rows);
std::optional<SiteSearchEngine> FindSiteSearchOffer(Profile* profile,
                                                    const std::u16string& text);
std::optional<SiteSearchEngine> FindSiteSearchForAddress(
    Profile* profile,
    const std::u16string& text);
// The registrable domain of the address, private registries included.
std::string RegistrableDomain(const GURL& url);

// Row actions.
std::vector<ShellCommandResult> BuildRowActions(
    const ShellCommandBarModel& model,
    const ShellCommandBarContext& context,
    const ShellCommandResult& subject);
ShellCommandResult& AddRowAction(const ShellCommandResult& subject,
                                 std::vector<ShellCommandResult>& actions,
                                 const char* id,
                                 const char* icon,
                                 std::u16string_view chinese,
                                 std::u16string_view english);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_ROWS_H_
