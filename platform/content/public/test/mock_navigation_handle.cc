/*
 * Numbers each handle from a process-wide counter, so the first gets 1 and the next 2, and starts
 * the redirect chain with just the URL.
 */
#include "content/public/test/mock_navigation_handle.h"

namespace content {

namespace {
int64_t g_next_navigation_id = 1;
}  // namespace

MockNavigationHandle::MockNavigationHandle(const GURL& url,
                                           WebContents* web_contents)
    : navigation_id_(g_next_navigation_id++),
      url_(url),
      web_contents_(web_contents),
      redirect_chain_({url}) {}

MockNavigationHandle::~MockNavigationHandle() = default;

}  // namespace content
