// One summary of a tab's translation for the surfaces that offer it (the
// site information panel, the command bar, the page information row), the
// actions on it and their texts. The summary combines the platform's
// translate state of the tab with its pump and the profile's backend; a
// test may install a source that stands in for all of it.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STATE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace content {
class WebContents;
}

namespace halvex {

struct ShellCommandResult;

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
  kTranslate = 0,
  kShowOriginal = 1,
  kToggleAlwaysTranslate = 2,
  kNeverTranslateSite = 3,
};

// Stands in, in tests, for where the states come from and where the
// actions go.
class ShellTranslateSource {
 public:
  virtual ~ShellTranslateSource() = default;
  virtual ShellTranslateState GetState(content::WebContents* contents) = 0;
  virtual void RunAction(content::WebContents* contents, int32_t action) = 0;
};

// Installs |source| (not owned; null returns to the real state).
void SetShellTranslateSource(ShellTranslateSource* source);

// The tab's translation: state 0 for a null tab or one without a translate
// client or manager.
ShellTranslateState GetShellTranslateState(content::WebContents* contents);
// Drives the platform's translate flow; nothing without a client or manager.
void RunShellTranslateAction(content::WebContents* contents, int32_t action);
// The name of a translate language code in the application locale; empty
// for an empty code and "und".
std::u16string TranslateLanguageDisplayName(const std::string& code);
// The command bar's translate row for states 1, 3 and 4; nothing otherwise.
std::optional<ShellCommandResult> BuildTranslateCommandResult(
    content::WebContents* contents,
    int32_t tab_id);
// The row's title for the state; empty for states 0 and unknown ones.
std::u16string ShellTranslateActionText(const ShellTranslateState& state);
// The row's detail line for the state.
std::u16string ShellTranslateDetailText(const ShellTranslateState& state);

// The placeholder security origin given to the page translation script.
std::string_view ShellTranslateSecurityOrigin();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STATE_H_
