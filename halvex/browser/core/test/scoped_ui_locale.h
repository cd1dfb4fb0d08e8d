#ifndef HALVEX_BROWSER_CORE_TEST_SCOPED_UI_LOCALE_H_
#define HALVEX_BROWSER_CORE_TEST_SCOPED_UI_LOCALE_H_

#include <string>

namespace halvex::test {

// Gives a test the UI language of a locale: a fresh testing browser process
// with that application locale and no UI-language answer kept from before.
// Whatever it started is gone, and no answer is kept, when it goes.
class ScopedUiLocale {
 public:
  // No browser process and no kept answer until Use().
  ScopedUiLocale();
  explicit ScopedUiLocale(const std::string& locale);
  ScopedUiLocale(const ScopedUiLocale&) = delete;
  ScopedUiLocale& operator=(const ScopedUiLocale&) = delete;
  ~ScopedUiLocale();

  // Replaces the browser process by one in |locale|.
  void Use(const std::string& locale);

  // For a test that keeps its own testing browser process (with local state
  // or a profile manager): sets |locale| on that process in place and drops
  // the kept answer. The test calls it again before its process goes.
  static void UseOnCurrentProcess(const std::string& locale);

 private:
  static void Clear();
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_CORE_TEST_SCOPED_UI_LOCALE_H_
