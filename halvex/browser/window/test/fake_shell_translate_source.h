// Stands in for the translation code in tests: every page has the state the
// test sets, and the actions run are recorded with their pages.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_TRANSLATE_SOURCE_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_TRANSLATE_SOURCE_H_

#include <cstdint>
#include <vector>

#include "halvex/browser/window/shell_translate_state.h"

namespace halvex {

class FakeShellTranslateSource : public ShellTranslateSource {
 public:
  // Installed while it lives.
  FakeShellTranslateSource();
  ~FakeShellTranslateSource() override;

  // ShellTranslateSource:
  ShellTranslateState GetState(content::WebContents* contents) override;
  void RunAction(content::WebContents* contents, int32_t action) override;

  ShellTranslateState state;
  // Each action run, and the page it ran on.
  std::vector<int32_t> actions;
  std::vector<content::WebContents*> action_pages;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_TRANSLATE_SOURCE_H_
