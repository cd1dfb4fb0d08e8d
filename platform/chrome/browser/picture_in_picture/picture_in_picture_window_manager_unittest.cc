/*
 * Checks that an observer of the picture-in-picture manager hears one enter and one exit when a
 * page goes in and comes out. The recorder turns both callbacks into strings in one list, so a
 * single comparison covers their number and their order.
 */
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace {

class Recorder : public PictureInPictureWindowManager::Observer {
 public:
  void OnEnterPictureInPicture() override { events.push_back("enter"); }
  void OnExitPictureInPicture() override { events.push_back("exit"); }
  std::vector<std::string> events;
};

TEST(PictureInPictureWindowManagerTest, ObserversHearEnteringAndLeaving) {
  base::test::TaskEnvironment task_environment;
  content::TestBrowserContext context;
  std::unique_ptr<content::WebContents> page = content::WebContents::Create(
      content::WebContents::CreateParams(&context));
  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  Recorder recorder;
  manager->AddObserver(&recorder);
  manager->EnterPictureInPicture(page.get(), nullptr,
                                 gfx::Rect(0, 0, 320, 180));
  EXPECT_EQ(manager->GetWebContents(), page.get());
  manager->ExitPictureInPicture();
  // Leaving with no page in picture-in-picture tells nobody.
  manager->ExitPictureInPicture();
  // The recorder lives on this stack frame and is registered by raw pointer, so it is taken off
  // before the frame ends.
  manager->RemoveObserver(&recorder);
  // An event from the repeated exit would make the list three long and fail here.
  EXPECT_EQ((std::vector<std::string>{"enter", "exit"}), recorder.events);
  EXPECT_EQ(manager->GetWebContents(), nullptr);
  EXPECT_FALSE(manager->GetPictureInPictureWindowBounds().has_value());
}

}  // namespace
