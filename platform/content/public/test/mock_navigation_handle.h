// A navigation handle whose answers the test sets. By default: a committed
// navigation of the primary main frame, without redirects.
#ifndef CONTENT_PUBLIC_TEST_MOCK_NAVIGATION_HANDLE_H_
#define CONTENT_PUBLIC_TEST_MOCK_NAVIGATION_HANDLE_H_

#include <vector>

#include "content/public/browser/navigation_handle.h"
#include "url/gurl.h"

namespace content {

// Answers each query from a plain field or a constant instead of running a navigation. A test
// constructs the handle, uses the setters for whatever should differ from the defaults, then
// passes it to the code under test. The setters are independent of each other: marking an error
// page leaves the response code at 200 and the navigation committed until those are set too.
class MockNavigationHandle : public NavigationHandle {
 public:
  MockNavigationHandle(const GURL& url, WebContents* web_contents);
  ~MockNavigationHandle() override;

  int64_t GetNavigationId() const override { return navigation_id_; }
  const GURL& GetURL() const override { return url_; }
  WebContents* GetWebContents() const override { return web_contents_; }
  bool IsInPrimaryMainFrame() const override {
    return is_in_primary_main_frame_;
  }
  bool IsSameDocument() const override { return is_same_document_; }
  bool DidReplaceEntry() const override { return did_replace_entry_; }
  bool HasCommitted() const override { return has_committed_; }
  bool IsErrorPage() const override { return is_error_page_; }
  int GetResponseCode() const override { return response_code_; }
  const GURL& GetReferrer() const override { return referrer_; }
  // Fixed, with no field or setter behind it, so a test of reloads needs a subclass that overrides
  // this.
  ReloadType GetReloadType() const override { return ReloadType::NONE; }
  ui::PageTransition GetPageTransition() const override { return transition_; }
  void set_page_transition(ui::PageTransition transition) {
    transition_ = transition;
  }
  const std::vector<GURL>& GetRedirectChain() const override {
    return redirect_chain_;
  }
  const GURL& GetPreviousPrimaryMainFrameURL() const override {
    return previous_url_;
  }
  void set_previous_primary_main_frame_url(const GURL& url) {
    previous_url_ = url;
  }

  // Leaves the redirect chain alone: after a change from A to B the chain is still {A}. Call
  // set_redirect_chain() too where the tested code reads both.
  void set_url(const GURL& url) { url_ = url; }
  void set_is_in_primary_main_frame(bool value) {
    is_in_primary_main_frame_ = value;
  }
  void set_is_same_document(bool value) { is_same_document_ = value; }
  void set_has_committed(bool value) { has_committed_ = value; }
  void set_is_error_page(bool value) { is_error_page_ = value; }
  void set_response_code(int code) { response_code_ = code; }
  void set_redirect_chain(std::vector<GURL> chain) {
    redirect_chain_ = std::move(chain);
  }

 private:
  int64_t navigation_id_;
  GURL url_;
  // Not owned; handed back exactly as the constructor got it, null included.
  WebContents* web_contents_;
  bool is_in_primary_main_frame_ = true;
  bool is_same_document_ = false;
  // No setter changes this, so DidReplaceEntry() is false unless a subclass overrides it.
  bool did_replace_entry_ = false;
  bool has_committed_ = true;
  bool is_error_page_ = false;
  int response_code_ = 200;
  GURL referrer_;
  GURL previous_url_;
  std::vector<GURL> redirect_chain_;
  ui::PageTransition transition_ = ui::PAGE_TRANSITION_LINK;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_MOCK_NAVIGATION_HANDLE_H_
