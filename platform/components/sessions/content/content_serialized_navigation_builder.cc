/*
 * Copies position, virtual address, title and timestamp from a history entry into its session
 * form, and builds new history entries from a list of such forms.
 */
#include "components/sessions/content/content_serialized_navigation_builder.h"

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"

namespace sessions {

// static
SerializedNavigationEntry
ContentSerializedNavigationBuilder::FromNavigationEntry(
    int index,
    const content::NavigationEntry& entry) {
  SerializedNavigationEntry navigation;
  // The position comes from the caller; it is not looked up from the entry.
  navigation.set_index(index);
  navigation.set_virtual_url(entry.GetVirtualURL());
  navigation.set_title(entry.GetTitle());
  navigation.set_timestamp(entry.GetTimestamp());
  return navigation;
}

// static
std::vector<std::unique_ptr<content::NavigationEntry>>
ContentSerializedNavigationBuilder::ToNavigationEntries(
    const std::vector<SerializedNavigationEntry>& navigations,
    content::BrowserContext* browser_context) {
  std::vector<std::unique_ptr<content::NavigationEntry>> entries;
  entries.reserve(navigations.size());
  // The output follows the order of the input vector and the stored index is not consulted, so
  // callers must pass the list in history order.
  for (const SerializedNavigationEntry& navigation : navigations) {
    auto entry = content::NavigationController::CreateNavigationEntry(
        navigation.virtual_url(), browser_context);
    entry->SetTitle(navigation.title());
    entry->SetTimestamp(navigation.timestamp());
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace sessions
