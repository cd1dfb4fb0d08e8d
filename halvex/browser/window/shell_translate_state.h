// One summary of a tab's translation for the surfaces that offer it (the
// site information panel, the command bar), the actions on it and their
// texts. The summary comes from the translation source that the
// translation code installs; without one a tab has nothing to offer.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STATE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STATE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace content {
class WebContents;
}

namespace halvex {

struct ShellTranslateState {
  // 0 nothing to offer, 1 can translate, 2 translating, 3 translated,
  // 4 the last translation failed.
  int32_t state = 0;
  // Display names of the page's language and of the target language.
  std::u16string source;
  std::u16string target;
  bool always_translate = false;
  bool can_always_translate = false;
  bool can_never_translate_site = false;
  // A short note for the detail line.
  std::u16string hint;
};

// Codes of RunShellTranslateAction.
enum ShellTranslateAction : int32_t {
  kShellTranslate = 0,
  kShellTranslateShowOriginal = 1,
  kShellTranslateToggleAlways = 2,
  kShellTranslateNeverSite = 3,
};

// Where the states come from and where the actions go.
class ShellTranslateSource {
 public:
  virtual ~ShellTranslateSource() = default;
  virtual ShellTranslateState GetState(content::WebContents* contents) = 0;
  virtual void RunAction(content::WebContents* contents, int32_t action) = 0;
};

// Installs |source| (not owned; null removes it).
void SetShellTranslateSource(ShellTranslateSource* source);

ShellTranslateState GetShellTranslateState(content::WebContents* contents);
void RunShellTranslateAction(content::WebContents* contents, int32_t action);
// The row's title for the state; empty for states 0 and unknown ones.
std::u16string ShellTranslateActionText(const ShellTranslateState& state);
// The row's detail line for the state.
std::u16string ShellTranslateDetailText(const ShellTranslateState& state);

// The placeholder security origin given to the page translation script.
std::string_view ShellTranslateSecurityOrigin();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STATE_H_
