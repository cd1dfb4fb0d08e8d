// The state of one browsing session of the content layer: a profile, or
// its off-the-record counterpart.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include "base/files/file_path.h"

namespace content {

class BrowserContext {
 public:
  BrowserContext();
  BrowserContext(const BrowserContext&) = delete;
  BrowserContext& operator=(const BrowserContext&) = delete;
  virtual ~BrowserContext();

  // The folder of the context's files.
  virtual base::FilePath GetPath() const = 0;
  virtual bool IsOffTheRecord() const = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
