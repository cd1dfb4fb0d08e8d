// The one line that tells the user about the last import that wrote
// anything, from the profile's record of it.
#ifndef HALVEX_BROWSER_IMPORT_SHELL_IMPORT_SUMMARY_H_
#define HALVEX_BROWSER_IMPORT_SHELL_IMPORT_SUMMARY_H_

#include <string>

class Profile;

namespace halvex {

// "1 favorite from Chrome on Mar 5" / "3 月 5 日从 Chrome 导入 1 个收藏", the
// date in local time; empty when |profile| is null or the record lacks its
// time, source or count, or holds one of the wrong type.
std::u16string LastImportSummaryText(Profile* profile);

}  // namespace halvex

#endif  // HALVEX_BROWSER_IMPORT_SHELL_IMPORT_SUMMARY_H_
