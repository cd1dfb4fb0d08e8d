/*
 * Swaps the global testing browser process for one in the wanted locale and drops the remembered
 * UI language, so that no answer from an earlier locale survives.
 */
#include "halvex/browser/core/test/scoped_ui_locale.h"

#include "chrome/browser/browser_process.h"
#include "chrome/test/base/testing_browser_process.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex::test {

ScopedUiLocale::ScopedUiLocale() {
  Clear();
}

ScopedUiLocale::ScopedUiLocale(const std::string& locale) {
  Use(locale);
}

ScopedUiLocale::~ScopedUiLocale() {
  Clear();
}

void ScopedUiLocale::Use(const std::string& locale) {
  Clear();
  TestingBrowserProcess::CreateInstance();
  TestingBrowserProcess::GetGlobal()->SetApplicationLocale(locale);
}

// static
void ScopedUiLocale::UseOnCurrentProcess(const std::string& locale) {
  TestingBrowserProcess::GetGlobal()->SetApplicationLocale(locale);
  ResetUiLanguageForTesting();
}

// static
void ScopedUiLocale::Clear() {
  // With no process there, as before a first Use(), the deletion is skipped but the kept answer
  // still goes.
  if (g_browser_process) {
    TestingBrowserProcess::DeleteInstance();
  }
  ResetUiLanguageForTesting();
}

}  // namespace halvex::test
