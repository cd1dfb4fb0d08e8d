// Converts between a tab's history entries and their session form.
#ifndef COMPONENTS_SESSIONS_CONTENT_CONTENT_SERIALIZED_NAVIGATION_BUILDER_H_
#define COMPONENTS_SESSIONS_CONTENT_CONTENT_SERIALIZED_NAVIGATION_BUILDER_H_

#include <memory>
#include <vector>

#include "components/sessions/core/serialized_navigation_entry.h"

namespace content {
class BrowserContext;
class NavigationEntry;
}  // namespace content

namespace sessions {

class ContentSerializedNavigationBuilder {
 public:
  ContentSerializedNavigationBuilder() = delete;

  static SerializedNavigationEntry FromNavigationEntry(
      int index,
      const content::NavigationEntry& entry);

  // Entries for a tab's history, in order; the shown address is the one
  // loaded.
  static std::vector<std::unique_ptr<content::NavigationEntry>>
  ToNavigationEntries(const std::vector<SerializedNavigationEntry>& navigations,
                      content::BrowserContext* browser_context);
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CONTENT_CONTENT_SERIALIZED_NAVIGATION_BUILDER_H_
