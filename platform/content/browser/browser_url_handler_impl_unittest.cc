/*
 * Checks the order in which handlers are asked, when a pass ends, and how view-source addresses
 * are converted both ways. The fake handlers append their names to a shared list, so a test can
 * compare the exact sequence of calls as well as the resulting URL. The fixture leaves the browser
 * client out, which means the built-in handlers come first and the test's own follow. The
 * view-source tests call the static functions directly and repeat their tables with the
 * HalvexOneWindow feature on and off.
 */
#include "content/browser/browser_url_handler_impl.h"

#include <string>
#include <vector>

#include "base/base_switches.h"
#include "base/test/scoped_command_line.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Handlers are plain functions without a context argument of their own, so they reach the running
// test's list through this pointer. It is null outside a test.
std::vector<std::string>* g_calls = nullptr;

// Returns false so that a handler that claims nothing can record its name and answer in one
// statement.
bool Record(const char* name) {
  if (g_calls) {
    g_calls->push_back(name);
  }
  return false;
}

// A forward handler that claims a.test and rewrites it to b.test.
bool ForwardA(GURL* url, BrowserContext*) {
  Record("forward-a");
  if (url->host_piece() != "a.test") {
    return false;
  }
  *url = GURL("https://b.test/");
  return true;
}
// Claims whatever it is given, so a wrong call to it would show up in the result as well as in the
// recorded names.
bool ReverseA(GURL* url, BrowserContext*) {
  Record("reverse-a");
  *url = GURL("https://a.test/");
  return true;
}
bool ForwardOnly(GURL* url, BrowserContext*) {
  return Record("forward-only");
}
// Claims c.test but leaves the URL as it is.
bool ReverseOnly(GURL* url, BrowserContext*) {
  Record("reverse-only");
  return url->host_piece() == "c.test";
}

// Points the fake handlers at this test's list for as long as the fixture lives.
class BrowserURLHandlerImplTest : public testing::Test {
 protected:
  BrowserURLHandlerImplTest() : handler_(/*with_browser_client=*/false) {
    g_calls = &calls_;
  }
  // Cleared because the list is a member and is about to be destroyed.
  ~BrowserURLHandlerImplTest() override { g_calls = nullptr; }

  void DisableHalvex() {
    command_line_.GetProcessCommandLine()->AppendSwitchASCII(
        switches::kDisableFeatures, "HalvexOneWindow");
  }

  std::vector<std::string> calls_;
  base::test::ScopedCommandLine command_line_;
  BrowserURLHandlerImpl handler_;
};

TEST_F(BrowserURLHandlerImplTest, ForwardPassStopsAtTheFirstClaim) {
  // The same function is added before and after the claiming pair: one "forward-only" in the
  // record proves that the second was not reached.
  handler_.AddHandlerPair(&ForwardOnly, BrowserURLHandler::null_handler());
  handler_.AddHandlerPair(&ForwardA, &ReverseA);
  handler_.AddHandlerPair(&ForwardOnly, BrowserURLHandler::null_handler());

  GURL url("https://a.test/");
  bool reverse_on_redirect = false;
  handler_.RewriteURLIfNecessary(&url, nullptr, &reverse_on_redirect);
  EXPECT_EQ("https://b.test/", url.spec());
  // True because the pair that claimed the address has a reverse function.
  EXPECT_TRUE(reverse_on_redirect);
  EXPECT_EQ((std::vector<std::string>{"forward-only", "forward-a"}), calls_);

  // An invalid URL is not handed to any handler.
  calls_.clear();
  GURL invalid("https://");
  handler_.RewriteURLIfNecessary(&invalid, nullptr, &reverse_on_redirect);
  // The flag was true from the first call, so this also shows that it is reset for an invalid URL.
  EXPECT_FALSE(reverse_on_redirect);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(BrowserURLHandlerImplTest, ReversePassAsksPairsOnlyForTheirAddresses) {
  handler_.AddHandlerPair(&ForwardA, &ReverseA);
  handler_.AddHandlerPair(BrowserURLHandler::null_handler(), &ReverseOnly);

  // The pair's forward side does not claim c.test: only the reverse-only
  // entry is asked, and it claims.
  GURL url("https://c.test/");
  EXPECT_TRUE(
      handler_.ReverseURLRewrite(&url, GURL("https://c.test/"), nullptr));
  // "forward-a" appears in a reverse pass because the pair's forward side is tried on a copy of
  // the original address to see whether it claims it.
  EXPECT_EQ((std::vector<std::string>{"forward-a", "reverse-only"}), calls_);

  // The pair claims what was asked for, answers and ends the pass.
  calls_.clear();
  url = GURL("https://b.test/");
  EXPECT_TRUE(
      handler_.ReverseURLRewrite(&url, GURL("https://a.test/"), nullptr));
  EXPECT_EQ("https://a.test/", url.spec());
  EXPECT_EQ((std::vector<std::string>{"forward-a", "reverse-a"}), calls_);

  // Neither side claims d.test, so the pass runs to its end and reports false.
  calls_.clear();
  url = GURL("https://d.test/");
  EXPECT_FALSE(handler_.ReverseURLRewrite(&url, url, nullptr));
}

TEST_F(BrowserURLHandlerImplTest, DebugAddressesEndTheForwardPass) {
  handler_.AddHandlerPair(&ForwardOnly, BrowserURLHandler::null_handler());
  for (const char* text :
       {"chrome://crash/", "chrome://kill", "javascript:x"}) {
    SCOPED_TRACE(text);
    GURL url(text);
    // Starts as true to show that the call clears it: the debug handler has no reverse function.
    bool reverse_on_redirect = true;
    handler_.RewriteURLIfNecessary(&url, nullptr, &reverse_on_redirect);
    EXPECT_EQ(GURL(text), url);
    EXPECT_FALSE(reverse_on_redirect);
  }
  // The built-in debug handler comes before the test's handler and claims these addresses, so
  // nothing was recorded.
  EXPECT_TRUE(calls_.empty());
}

// One typed address with the URL expected when the feature is on and when it is off.
struct ViewSourceCase {
  const char* typed;
  const char* loaded_on;
  const char* loaded_off;
};

TEST_F(BrowserURLHandlerImplTest, ViewSourceForwardHandler) {
  const ViewSourceCase kCases[] = {
      {"view-source:https://a.com/x#frag", "https://a.com/x#frag",
       "https://a.com/x"},
      {"view-source:https://a.com/x#", "https://a.com/x#", "https://a.com/x"},
      {"view-source:https://a.com/x", "https://a.com/x", "https://a.com/x"},
      {"view-source:halvex://version", "chrome://version/", "about:blank"},
      {"view-source:halvex://settings/#top", "chrome://settings/#top",
       "about:blank"},
      {"view-source:chrome://version/", "chrome://version/",
       "chrome://version/"},
      {"view-source:file:///tmp/a", "file:///tmp/a", "file:///tmp/a"},
      {"view-source:data:,hi", "about:blank", "about:blank"},
      {"view-source:javascript:alert(1)", "about:blank", "about:blank"},
      {"view-source:view-source:https://a.com/", "about:blank", "about:blank"},
      {"view-source:halvex:", "about:blank", "about:blank"},
  };
  for (bool enabled : {true, false}) {
    // Restores the command line at the end of the iteration, so the disabling switch does not
    // carry over.
    base::test::ScopedCommandLine state;
    if (!enabled) {
      state.GetProcessCommandLine()->AppendSwitchASCII(
          switches::kDisableFeatures, "HalvexOneWindow");
    }
    for (const ViewSourceCase& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.typed << " enabled=" << enabled);
      GURL url(c.typed);
      const std::string expected = enabled ? c.loaded_on : c.loaded_off;
      // about:blank marks a refused address, for which the handler must return false even though
      // it replaced the URL.
      EXPECT_EQ(expected != "about:blank",
                BrowserURLHandlerImpl::HandleViewSource(&url, nullptr));
      EXPECT_EQ(expected, url.possibly_invalid_spec());
    }
  }
}

TEST_F(BrowserURLHandlerImplTest, ViewSourceReverseHandler) {
  const struct {
    const char* loaded;
    const char* shown_on;
    const char* shown_off;
  } kCases[] = {
      {"chrome://version/", "view-source:halvex://version/",
       "view-source:chrome://version/"},
      {"chrome://settings/#top", "view-source:halvex://settings/#top",
       "view-source:chrome://settings/#top"},
      {"https://a.com/", "view-source:https://a.com/",
       "view-source:https://a.com/"},
  };
  for (bool enabled : {true, false}) {
    base::test::ScopedCommandLine state;
    if (!enabled) {
      state.GetProcessCommandLine()->AppendSwitchASCII(
          switches::kDisableFeatures, "HalvexOneWindow");
    }
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.loaded);
      GURL url(c.loaded);
      EXPECT_TRUE(BrowserURLHandlerImpl::ReverseViewSource(&url, nullptr));
      EXPECT_EQ(enabled ? c.shown_on : c.shown_off, url.spec());
    }
  }
  // An address already in view-source form is not claimed, whatever the feature's state.
  GURL already("view-source:https://a.com/");
  EXPECT_FALSE(BrowserURLHandlerImpl::ReverseViewSource(&already, nullptr));
}

}  // namespace
}  // namespace content
