// Builders and printers for tests of the sync engine.
#ifndef HALVEX_BROWSER_LIBRARY_TEST_SYNC_TEST_UTIL_H_
#define HALVEX_BROWSER_LIBRARY_TEST_SYNC_TEST_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"

namespace halvex::test {

LibraryNode Entry(std::string id,
                  std::string_view title,
                  std::string_view url,
                  std::string created_at = "2026-01-02T03:04:05.006Z");
LibraryNode Folder(std::string id,
                   std::string_view title,
                   std::vector<LibraryNode> children = {});
LibrarySpace Space(std::string id,
                   std::string_view name,
                   std::vector<LibraryNode> nodes = {},
                   std::string color = "",
                   std::string icon = "",
                   std::string profile_ref = "");
LibraryProfile Profile(std::string id, std::string_view name);

// One line per space, profile and node (indented by depth), for comparisons
// whose failures show what differs.
std::string DescribeLibrary(const std::vector<LibrarySpace>& spaces,
                            const std::vector<LibraryProfile>& profiles = {});

// "op id" of each operation, plus its "set" keys or "pos", one per line.
std::string DescribeOps(const SyncOpList& ops);

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_LIBRARY_TEST_SYNC_TEST_UTIL_H_
