#ifndef CHROME_BROWSER_HISTORY_HISTORY_UTILS_H_
#define CHROME_BROWSER_HISTORY_HISTORY_UTILS_H_

class GURL;

// False for addresses history never keeps: invalid ones and those of the
// browser's own and script schemes.
bool CanAddURLToHistory(const GURL& url);

#endif  // CHROME_BROWSER_HISTORY_HISTORY_UTILS_H_
