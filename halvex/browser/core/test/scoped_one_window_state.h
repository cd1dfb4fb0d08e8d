// Puts the process in the given state of the HalvexOneWindow feature for
// the length of a test, for the browser layer's checks (the feature list)
// and the content layer's (the --disable-features switch) alike.
#ifndef HALVEX_BROWSER_CORE_TEST_SCOPED_ONE_WINDOW_STATE_H_
#define HALVEX_BROWSER_CORE_TEST_SCOPED_ONE_WINDOW_STATE_H_

#include "base/test/scoped_command_line.h"
#include "base/test/scoped_feature_list.h"

namespace halvex {

class ScopedOneWindowState {
 public:
  explicit ScopedOneWindowState(bool enabled);
  ScopedOneWindowState(const ScopedOneWindowState&) = delete;
  ScopedOneWindowState& operator=(const ScopedOneWindowState&) = delete;
  ~ScopedOneWindowState();

 private:
  base::test::ScopedCommandLine command_line_;
  base::test::ScopedFeatureList features_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_TEST_SCOPED_ONE_WINDOW_STATE_H_
