/*
 * Gives the scrim the class name it reports to the views framework.
 */
#include "halvex/browser/window/shell_page_scrim_view.h"

namespace halvex {

const char* ShellPageScrimView::GetClassName() const {
  return "ShellPageScrimView";
}

}  // namespace halvex
