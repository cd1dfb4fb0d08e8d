#include "halvex/browser/window/shell_status_bubble.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(ShellStatusBubbleTest, AddressAsReadElseTheStatus) {
  std::vector<std::u16string> shown;
  ShellStatusBubble bubble(base::BindRepeating(
      [](std::vector<std::u16string>* out, const std::u16string& text) {
        out->push_back(text);
      },
      &shown));
  bubble.SetStatus(u"Loading…");
  struct Case {
    const char* url;
    std::u16string text;
  } cases[] = {
      {"http://example.com/", u"example.com"},
      {"https://example.com/", u"https://example.com"},
      {"http://user:secret@example.com/a%20b?q=c%20d#x%20y",
       u"example.com/a b?q=c d#x y"},
      {"https://example.com:8443/path/", u"https://example.com:8443/path/"},
      {"http://example.com/?q", u"example.com/?q"},
      {"about:blank", u"about:blank"},
  };
  for (const Case& c : cases) {
    bubble.SetURL(GURL(c.url));
    EXPECT_EQ(bubble.GetText(), c.text) << c.url;
    EXPECT_EQ(shown.back(), c.text) << c.url;
  }
  // Without an address the status shows again; Hide clears both.
  bubble.SetURL(GURL());
  EXPECT_EQ(bubble.GetText(), u"Loading…");
  bubble.MouseMoved(false);
  bubble.Hide();
  EXPECT_EQ(bubble.GetText(), u"");
  EXPECT_EQ(shown.back(), u"");
  EXPECT_EQ(shown.size(), 1 + std::size(cases) + 2);
}

}  // namespace
}  // namespace halvex
