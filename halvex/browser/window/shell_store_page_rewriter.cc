#include "halvex/browser/window/shell_store_page_rewriter.h"

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The platform's extensions store; a subdomain is another site.
constexpr std::string_view kStoreHost = "chromewebstore.google.com";

// What the store script does once per run: relabel the install and
// uninstall buttons (their texts are the keys of `names`), hide the
// invitations, and watch the document for the store's next rendering. A
// run replaces the observer of an earlier run on the same document.
constexpr char16_t kStoreScriptBody[] =
    uR"JS(
  ]);
  const installTexts = ['Install Chrome', '安装 Chrome'];
  const switchTexts = ['Switch to Chrome', '切换到 Chrome'];
  const textOf = (el) =>
      (typeof el.innerText === 'string' ? el.innerText : el.textContent) ||
      '';
  const asksToSwitch = (text) => switchTexts.some((t) => text.includes(t));
  const hide = (el) => {
    if (el.style.display !== 'none') el.style.display = 'none';
  };
  const labelNode = (button) => {
    for (const el of button.querySelectorAll('*')) {
      if (el.childElementCount === 0 && el.textContent.trim() !== '') {
        return el;
      }
    }
    return button;
  };
  const apply = () => {
    for (const el of document.querySelectorAll(
             '[role=dialog], [role=alertdialog]')) {
      if (asksToSwitch(textOf(el))) hide(el);
    }
    for (const el of document.querySelectorAll('div, section, aside')) {
      if (el.childElementCount >= 6) continue;
      const text = textOf(el);
      if (text !== '' && text.length < 120 && asksToSwitch(text) &&
          !el.querySelector('h1, h2, img')) {
        hide(el);
      }
    }
    for (const button of document.querySelectorAll('button')) {
      const text = textOf(button).trim();
      if (installTexts.includes(text)) {
        hide(button);
        continue;
      }
      const label = names.get(text);
      if (label !== undefined) labelNode(button).textContent = label;
    }
  };
  if (window.__halvexStore) window.__halvexStore.disconnect();
  apply();
  const observer = new MutationObserver(apply);
  window.__halvexStore = observer;
  observer.observe(document.documentElement,
                   {childList: true, subtree: true, characterData: true});
})();
)JS";

void AppendEntry(std::u16string& script,
                 std::u16string_view key,
                 std::u16string_view label) {
  script += u"\n    [";
  script += ToJavaScriptStringLiteral(key);
  script += u", ";
  script += ToJavaScriptStringLiteral(label);
  script += u"],";
}

}  // namespace

bool IsStorePageUrl(const GURL& url) {
  // Another port is another server: only the store's own origin counts.
  return url.is_valid() && url.SchemeIs("https") &&
         url.host_piece() == kStoreHost && !url.has_port();
}

std::u16string ToJavaScriptStringLiteral(std::u16string_view text) {
  std::u16string literal;
  literal.reserve(text.size() + 2);
  literal += u'\'';
  for (char16_t c : text) {
    switch (c) {
      case u'\\':
        literal += u"\\\\";
        break;
      case u'\'':
        literal += u"\\'";
        break;
      case u'"':
        literal += u"\\\"";
        break;
      case u'\n':
        literal += u"\\n";
        break;
      case u'\r':
        literal += u"\\r";
        break;
      case u'\t':
        literal += u"\\t";
        break;
      default:
        // Other control characters, the two line terminators JavaScript
        // ends a string on, '<' (no "</script>" in any embedding) and
        // surrogates (a lone half stays a valid literal) go as escapes.
        if (c < 0x20 || c == 0x7F || c == u'<' || c == 0x2028 || c == 0x2029 ||
            (c >= 0xD800 && c <= 0xDFFF)) {
          literal += base::ASCIIToUTF16(
              base::StringPrintf("\\u%04X", static_cast<unsigned>(c)));
        } else {
          literal += c;
        }
    }
  }
  literal += u'\'';
  return literal;
}

std::u16string BuildStorePageScript(std::u16string_view add_label,
                                    std::u16string_view remove_label) {
  std::u16string script = u"(() => {\n  const names = new Map([";
  AppendEntry(script, u"Add to Chrome", add_label);
  AppendEntry(script, u"添加至 Chrome", add_label);
  AppendEntry(script, u"Remove from Chrome", remove_label);
  AppendEntry(script, u"从 Chrome 中移除", remove_label);
  script += kStoreScriptBody;
  return script;
}

ShellStorePageRewriter::ShellStorePageRewriter(content::WebContents* contents)
    : content::WebContentsObserver(contents),
      content::WebContentsUserData<ShellStorePageRewriter>(*contents) {
  if (IsStorePageUrl(contents->GetLastCommittedURL())) {
    InjectScript(contents->GetPrimaryMainFrame());
  }
}

ShellStorePageRewriter::~ShellStorePageRewriter() = default;

void ShellStorePageRewriter::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // Loads of a new document are taken at DOMContentLoaded, when the
  // document exists; the store's own in-page moves are taken here.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      navigation->IsSameDocument() && IsStorePageUrl(navigation->GetURL())) {
    InjectScript(web_contents()->GetPrimaryMainFrame());
  }
}

void ShellStorePageRewriter::DOMContentLoaded(content::RenderFrameHost* frame) {
  if (frame && frame == web_contents()->GetPrimaryMainFrame() &&
      IsStorePageUrl(frame->GetLastCommittedURL())) {
    InjectScript(frame);
  }
}

void ShellStorePageRewriter::InjectScript(content::RenderFrameHost* frame) {
  if (!frame || !frame->IsRenderFrameLive()) {
    return;
  }
  const std::u16string script = BuildStorePageScript(
      PickUiText(u"添加到 Halvex", u"Add to Halvex"),
      PickUiText(u"从 Halvex 中移除", u"Remove from Halvex"));
  frame->ExecuteJavaScriptInIsolatedWorld(
      script, content::RenderFrameHost::JavaScriptResultCallback(),
      kStorePageScriptWorldId);
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ShellStorePageRewriter);

}  // namespace halvex
