// The browser layer's localized texts for a locale (UTF-8, by message id);
// English for every locale without its own.
#ifndef CHROME_APP_CHROME_LOCALE_STRINGS_H_
#define CHROME_APP_CHROME_LOCALE_STRINGS_H_

#include <map>
#include <string>

std::map<int, std::string> GetChromeLocaleStrings(const std::string& locale);

#endif  // CHROME_APP_CHROME_LOCALE_STRINGS_H_
