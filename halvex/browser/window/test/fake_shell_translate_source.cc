/*
 * Registers the object as the shell translate source while it lives and puts null back afterwards,
 * so two must not overlap; page pointers are recorded as given and not dereferenced.
 */
#include "halvex/browser/window/test/fake_shell_translate_source.h"

namespace halvex {

FakeShellTranslateSource::FakeShellTranslateSource() {
  SetShellTranslateSource(this);
}

FakeShellTranslateSource::~FakeShellTranslateSource() {
  SetShellTranslateSource(nullptr);
}

ShellTranslateState FakeShellTranslateSource::GetState(
    content::WebContents* contents) {
  return state;
}

void FakeShellTranslateSource::RunAction(content::WebContents* contents,
                                         int32_t action) {
  actions.push_back(action);
  action_pages.push_back(contents);
}

}  // namespace halvex
