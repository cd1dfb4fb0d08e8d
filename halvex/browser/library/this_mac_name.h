// This computer's name as the user knows it.
#ifndef HALVEX_BROWSER_LIBRARY_THIS_MAC_NAME_H_
#define HALVEX_BROWSER_LIBRARY_THIS_MAC_NAME_H_

#include <string>

namespace halvex {

// The system's host name, or "Mac" when it has none. May block: call it on
// a background task runner.
std::u16string GetThisMacName();

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_THIS_MAC_NAME_H_
