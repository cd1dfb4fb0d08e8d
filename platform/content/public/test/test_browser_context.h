// A browser context for content-layer tests: a folder (not touched) and
// whether it is off the record.
#ifndef CONTENT_PUBLIC_TEST_TEST_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_TEST_TEST_BROWSER_CONTEXT_H_

#include "base/files/file_path.h"
#include "content/public/browser/browser_context.h"

namespace content {

class TestBrowserContext : public BrowserContext {
 public:
  explicit TestBrowserContext(base::FilePath path = base::FilePath())
      : path_(std::move(path)) {}
  ~TestBrowserContext() override = default;

  base::FilePath GetPath() const override { return path_; }
  bool IsOffTheRecord() const override { return off_the_record_; }
  void set_off_the_record(bool value) { off_the_record_ = value; }

 private:
  const base::FilePath path_;
  bool off_the_record_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_BROWSER_CONTEXT_H_
