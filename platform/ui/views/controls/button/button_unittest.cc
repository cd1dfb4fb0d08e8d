#include "ui/views/controls/button/button.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "ui/views/controls/link.h"

namespace views {
namespace {

// Buttons and links answer a click the same way: only when enabled, and
// the callback may delete the control it runs for.
class ClickTest : public testing::TestWithParam<bool> {
 protected:
  // A button, or a link, whose click counts and may delete the control.
  View* Make(bool delete_on_click) {
    auto on_click = base::BindRepeating(
        [](ClickTest* test, bool remove) {
          ++test->clicks_;
          if (remove) {
            test->control_.reset();
          }
        },
        base::Unretained(this), delete_on_click);
    if (GetParam()) {
      auto link = std::make_unique<Link>(u"link");
      link->SetCallback(on_click);
      control_ = std::move(link);
    } else {
      control_ = std::make_unique<Button>(on_click);
    }
    return control_.get();
  }

  void Click(View* control) {
    if (GetParam()) {
      static_cast<Link*>(control)->NotifyClick();
    } else {
      static_cast<Button*>(control)->NotifyClick();
    }
  }

  std::unique_ptr<View> control_;
  int clicks_ = 0;
};

TEST_P(ClickTest, ClickRunsTheCallbackOnlyWhenEnabled) {
  View* control = Make(false);
  Click(control);
  EXPECT_EQ(1, clicks_);
  control->SetEnabled(false);
  Click(control);
  EXPECT_EQ(1, clicks_);
  control->SetEnabled(true);
  Click(control);
  EXPECT_EQ(2, clicks_);
}

TEST_P(ClickTest, CallbackMayDeleteTheControl) {
  Click(Make(true));
  EXPECT_EQ(1, clicks_);
  EXPECT_FALSE(control_);
}

TEST_P(ClickTest, ControlWithoutCallbackIgnoresTheClick) {
  if (GetParam()) {
    control_ = std::make_unique<Link>(u"link");
  } else {
    control_ = std::make_unique<Button>();
  }
  Click(control_.get());
  EXPECT_EQ(0, clicks_);
}

INSTANTIATE_TEST_SUITE_P(ButtonAndLink, ClickTest, testing::Bool());

}  // namespace
}  // namespace views
