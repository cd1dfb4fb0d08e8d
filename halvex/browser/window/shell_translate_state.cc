/*
 * Reduces what the platform, the tab's helper and the backend know about a page's translation to
 * one state number with names, a hint and flags, and turns action codes into platform calls.
 * Reading the state and running an action both start from the tab's translate manager and do
 * nothing without one. The text functions work from a finished state, and the command row is built
 * from that state and mostly from those texts. An installed source, kept in g_source, replaces the
 * platform for both reading and acting.
 */
#include "halvex/browser/window/shell_translate_state.h"

#include <string>

#include "base/functional/callback_helpers.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "components/translate/core/browser/language_state.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "components/translate/core/browser/translate_ui_delegate.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "ui/base/l10n/l10n_util.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

ShellTranslateSource* g_source = nullptr;

translate::TranslateManager* ManagerOf(content::WebContents* contents) {
  ChromeTranslateClient* client =
      contents ? ChromeTranslateClient::FromWebContents(contents) : nullptr;
  return client ? client->GetTranslateManager() : nullptr;
}

ShellTranslateTabHelper* HelperOf(content::WebContents* contents) {
  return ShellTranslateTabHelper::FromWebContents(contents);
}

// The flag outranks pending in GetShellTranslateState, so a retry that left it set would keep
// showing state 4 while the new translation runs.
void ClearLastFailed(content::WebContents* contents) {
  if (ShellTranslateTabHelper* helper = HelperOf(contents)) {
    helper->set_last_failed(false);
  }
}

}  // namespace

void SetShellTranslateSource(ShellTranslateSource* source) {
  g_source = source;
}

ShellTranslateState GetShellTranslateState(content::WebContents* contents) {
  if (g_source) {
    return contents ? g_source->GetState(contents) : ShellTranslateState();
  }
  ShellTranslateState result;
  translate::TranslateManager* manager = ManagerOf(contents);
  if (!manager) {
    return result;
  }
  content::BrowserContext* context = contents->GetBrowserContext();
  const bool enabled = IsShellTranslateEnabled(context);
  const translate::LanguageState& language = manager->GetLanguageState();
  ShellTranslateTabHelper* helper = HelperOf(contents);
  const bool failed = helper && helper->last_failed();
  const bool translated = language.IsPageTranslated();
  // A nonzero type counts as running even without pending: type 1 with pending false gives state
  // 2.
  const bool busy =
      language.translation_pending() || language.translation_type() != 0;
  // A page that isn't offered still has a state when its translation is done, running or failed.
  if (!language.translate_enabled() && !translated && !busy && !failed) {
    return result;
  }
  // With the backend off, only a finished translation is still reported, so Show Original stays
  // reachable; a pending or failed one becomes state 0.
  if (!enabled && !translated) {
    return result;
  }
  // The order settles flags that are set together: the tab's own failure, then busy, then the
  // platform's error. Pending with an error is 2, the error alone 4, and pending with last_failed
  // 4.
  if (failed) {
    result.state = 4;
  } else if (busy || language.translation_error()) {
    result.state = busy ? 2 : 4;
  } else {
    result.state = translated ? 3 : 1;
  }
  std::string source;
  std::string target;
  ChromeTranslateClient::GetTranslateLanguages(contents, &source, &target,
                                               /*for_display=*/true);
  result.source = TranslateLanguageDisplayName(source);
  result.target = TranslateLanguageDisplayName(target);
  ShellTranslateBackend* backend = SelectTranslateBackend(context);
  const GURL& url = contents->GetLastCommittedURL();
  if (result.state == 1) {
    result.hint = backend->SetupHint(context);
    // The language pair is asked about only when setup has nothing to say. The change callback is
    // empty, so a later change shows only when this function is called again.
    if (result.hint.empty()) {
      result.hint = backend->LanguageHint(context, url::Origin::Create(url),
                                          source, target, base::DoNothing());
    }
  } else if (result.state == 4 && helper && helper->pump() &&
             !helper->pump()->last_error().empty()) {
    result.hint = helper->pump()->last_error();
  }
  // The codes are compared, not the names; the name is empty for an empty code and for "und". In
  // these cases, and in an off-the-record tab, all three flags stay false.
  const bool same = result.source.empty() || source == target;
  if (!same && !context->IsOffTheRecord()) {
    result.always_translate =
        manager->translate_prefs()->IsLanguagePairOnAlwaysTranslateList(source,
                                                                        target);
    result.can_always_translate = true;
    result.can_never_translate_site = result.state == 1 && !url.host().empty();
  }
  return result;
}

void RunShellTranslateAction(content::WebContents* contents, int32_t action) {
  // An installed source cuts off the platform even for a null tab, and is itself never called with
  // null.
  if (g_source) {
    if (contents) {
      g_source->RunAction(contents, action);
    }
    return;
  }
  translate::TranslateManager* manager = ManagerOf(contents);
  if (!manager) {
    return;
  }
  std::string source;
  std::string target;
  ChromeTranslateClient::GetTranslateLanguages(contents, &source, &target,
                                               /*for_display=*/true);
  translate::TranslateUIDelegate delegate(manager->GetWeakPtr(), source,
                                          target);
  const translate::LanguageState& language = manager->GetLanguageState();
  switch (action) {
    case kTranslate:
      if (!language.IsPageTranslated() && !language.translation_pending()) {
        ClearLastFailed(contents);
        delegate.Translate();
      }
      break;
    case kShowOriginal:
      delegate.RevertTranslation();
      break;
    case kToggleAlwaysTranslate: {
      const bool was_on = delegate.ShouldAlwaysTranslate();
      delegate.SetAlwaysTranslate(!was_on);
      // These checks read the manager's live state after the list was changed. Switching the rule
      // on also translates an idle page at once; switching it off leaves a translated page as it
      // is.
      if (!was_on && !language.IsPageTranslated() &&
          !language.translation_pending() && language.translation_type() == 0) {
        ClearLastFailed(contents);
        delegate.Translate();
      }
      break;
    }
    case kNeverTranslateSite:
      // Blocking the site and declining are separate records: the site joins the never list, and
      // the denied count of the language grows too.
      delegate.SetNeverPromptSite(true);
      delegate.TranslationDeclined(/*explicitly_closed=*/true);
      delegate.RevertTranslation();
      break;
    default:
      break;
  }
}

std::u16string TranslateLanguageDisplayName(const std::string& code) {
  if (code.empty() || code == "und") {
    return std::u16string();
  }
  // Without a browser process object there is no application locale to ask for, so the names come
  // out in English.
  const std::string locale = g_browser_process
                                 ? g_browser_process->GetApplicationLocale()
                                 : std::string("en-US");
  return l10n_util::GetDisplayNameForLocale(code, locale, /*is_for_ui=*/true);
}

std::optional<ShellCommandResult> BuildTranslateCommandResult(
    content::WebContents* contents,
    int32_t tab_id) {
  const ShellTranslateState state = GetShellTranslateState(contents);
  if (state.state != 1 && state.state != 3 && state.state != 4) {
    return std::nullopt;
  }
  ShellCommandResult result;
  result.kind = kCommandResultCommand;
  result.tab_id = tab_id;
  result.icon = "translate";
  result.command = state.state == 3 ? "translate.revert" : "translate";
  // A failure has its own title here but the same "translate" command as state 1, so running the
  // row is the retry.
  result.title = state.state == 4 ? PickUiText(u"重新翻译", u"Translate Again")
                                  : ShellTranslateActionText(state);
  result.hint = ShellTranslateDetailText(state);
  return result;
}

std::u16string ShellTranslateActionText(const ShellTranslateState& state) {
  switch (state.state) {
    case 1:
      return PickUiText(u"翻译成", u"Translate to ") + state.target;
    case 2:
      return PickUiText(u"正在翻译…", u"Translating…");
    case 3:
      return PickUiText(u"显示原文", u"Show Original");
    case 4:
      return PickUiText(u"翻译失败，重试", u"Translation Failed, Try Again");
    default:
      return std::u16string();
  }
}

std::u16string ShellTranslateDetailText(const ShellTranslateState& state) {
  if (state.state == 3) {
    if (state.source.empty()) {
      return PickUiText(u"已翻译成", u"Translated to ") + state.target;
    }
    return PickUiText(u"已从", u"Translated from ") + state.source +
           PickUiText(u"翻译成", u" to ") + state.target;
  }
  // The separator appears only between two parts: "French" with "Set up a key" gives "This page is
  // in French · Set up a key", while the hint stands alone when the language is unknown.
  std::u16string text;
  if (!state.source.empty()) {
    text = PickUiText(u"这个网页是", u"This page is in ") + state.source;
  }
  if (!state.hint.empty()) {
    text += text.empty() ? state.hint : u" · " + state.hint;
  }
  return text;
}

std::string_view ShellTranslateSecurityOrigin() {
  // The .invalid domain is reserved, so this origin can't belong to a real host.
  return "https://translate.halvex.invalid/";
}

}  // namespace halvex
