/*
 * Runs the Dock and Finder icon steps against a temporary folder that poses as the main bundle,
 * with workspace hooks that refuse icons and report noted changes, and with error logs captured.
 * Tables drive the outcomes of the Finder step; the other tests read the icns back, look at the
 * Dock image before any background task runs, and queue two choices at once. The bundle path,
 * workspace, Dock image and Finder sequence outlive a test, so the fixture puts them back.
 */
#include "halvex/browser/ui/mac/shell_app_icon_mac.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/error_log_capture.h"
#include "halvex/browser/window/shell_app_icon.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_bundle.h"
#include "mac/image_io/cg_image.h"

namespace halvex {
namespace {

using Sizes = std::vector<int>;

// The default icon gets no PNGs, because the steps go by is_default for it. A size that does not
// load is left out, so the list stays ascending but may hold fewer than seven entries.
AppIconImages Images(const std::string& id) {
  AppIconImages images;
  images.id = id;
  images.is_default = id == GetAppIconManifest().default_id;
  if (!images.is_default) {
    for (int size : {16, 32, 64, 128, 256, 512, 1024}) {
      if (scoped_refptr<base::RefCountedBytes> png =
              LoadAppIconImage(id, size)) {
        images.pngs.push_back({size, std::move(png)});
      }
    }
  }
  return images;
}

// The edge of each image of icns or PNG data.
Sizes ImageSizes(std::string_view data) {
  Sizes sizes;
  std::unique_ptr<CGImageSource> source = CGImageSource::CreateWithData(data);
  for (size_t i = 0; source && i < source->GetCount(); ++i) {
    std::shared_ptr<const CGImage> image = source->CreateImageAtIndex(i);
    // -1 stands for an image that does not decode or is not square, so it shows up in a comparison
    // instead of vanishing from the list.
    sizes.push_back(image && image->width == image->height ? image->width : -1);
  }
  return sizes;
}

base::OnceCallback<void(std::string)> Ignore() {
  return base::BindOnce([](std::string) {});
}

class ShellAppIconMacTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    bundle_ = temp_.GetPath().Append("Halvex.app");
    ASSERT_TRUE(base::CreateDirectory(bundle_));
    NSBundle::mainBundle()->SetBundlePathForTesting(bundle_.value());
    NSWorkspace::sharedWorkspace()->ResetForTesting();
    ResetShellAppIconForTesting();
    errors_ = std::make_unique<ScopedErrorLogCapture>();
  }

  void TearDown() override {
    // Steps still queued use this test's bundle path and may log errors, so they run before both
    // are taken away.
    task_environment_.RunUntilIdle();
    errors_.reset();
    ResetShellAppIconForTesting();
    NSWorkspace::sharedWorkspace()->ResetForTesting();
    NSBundle::mainBundle()->SetBundlePathForTesting(std::string());
    NSApp->setApplicationIconImage(NSImage());
  }

  base::FilePath IconFile() const {
    return bundle_.Append(kNSCustomIconFileName);
  }

  // Runs the step and waits for its answer.
  std::string Apply(const AppIconImages& images, const std::string& applied) {
    // Stays "(none)" if the answer never comes, which tells that case from an empty id. The
    // callback writes to this local through a raw pointer, so the tasks have to finish before the
    // return.
    std::string result = "(none)";
    ApplyShellAppIcon(
        images, applied,
        base::BindOnce(
            [](std::string* out, std::string id) { *out = std::move(id); },
            &result));
    task_environment_.RunUntilIdle();
    return result;
  }

  std::vector<std::string> TakeErrors() { return errors_->Take(); }

  // Declared first, so it is there before the other members and outlives them.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  base::FilePath bundle_;
  std::unique_ptr<ScopedErrorLogCapture> errors_;
};

TEST_F(ShellAppIconMacTest, FinderSteps) {
  const struct {
    const char* name;
    const char* id;
    // The state before the step is given by this flag and by `applied`, the id the caller claims.
    // They are independent, so a row can have an id whose file was lost.
    bool icon_file;
    const char* applied;
    // Makes the workspace turn down setIcon, whether it sets an icon or removes one.
    bool refuse;
    bool no_pngs;
    const char* result;
    bool icon_file_after;
    // Whether the bundle must be reported as changed, which is so just in the rows where setIcon
    // succeeds.
    bool noted;
    // Start of the single message expected in the log; null demands that nothing is logged.
    const char* error;
  } cases[] = {
      {"default, nothing to undo", "dark", false, "", false, false, "", false,
       false, nullptr},
      {"default takes the icon off", "dark", true, "ring", false, false, "",
       false, true, nullptr},
      {"default after a lost icon file", "dark", false, "ring", false, false,
       "", false, true, nullptr},
      {"default refused", "dark", true, "ring", true, false, "ring", true,
       false, "Could not take the custom icon off "},
      {"new icon", "crimson", false, "", false, false, "crimson", true, true,
       nullptr},
      {"already done", "crimson", true, "crimson", false, false, "crimson",
       true, false, nullptr},
      {"applied but the file is gone", "crimson", false, "crimson", false,
       false, "crimson", true, true, nullptr},
      {"another icon", "crimson", true, "ring", false, false, "crimson", true,
       true, nullptr},
      {"icon refused", "crimson", false, "", true, false, "", false, false,
       "Could not give "},
      {"no image loads", "crimson", false, "", false, true, "", false, false,
       "Could not give "},
  };
  // Bundles that cannot carry an icon: gone, or a file where it should be.
  const struct {
    const char* name;
    // True puts a plain file at the bundle's path; false leaves nothing there.
    bool a_file;
    const char* id;
    const char* applied;
    const char* result;
    const char* error;
  } unusable[] = {
      {"gone, new icon", false, "crimson", "", "", "Could not give "},
      {"gone, default after an icon", false, "dark", "ring", "ring",
       "Could not take the custom icon off "},
      {"a file, new icon", true, "crimson", "", "", "Could not give "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the id carried over from the previous row would override `applied`.
    ResetShellAppIconForTesting();
    base::DeleteFile(IconFile());
    if (c.icon_file) {
      // Any content will do, since the step looks only at whether the file exists.
      ASSERT_TRUE(base::WriteFile(IconFile(), "old"));
    }
    NSWorkspace::sharedWorkspace()->SetRefuseIconsForTesting(c.refuse);
    // Drops what earlier rows left noted, so that the check below sees this step alone.
    NSWorkspace::sharedWorkspace()->TakeNotedChangesForTesting();
    AppIconImages images = Images(c.id);
    if (c.no_pngs) {
      // No PNGs make no icns, so the step has to fail before it even asks the workspace.
      images.pngs.clear();
    }
    EXPECT_EQ(Apply(images, c.applied), c.result);
    EXPECT_EQ(base::PathExists(IconFile()), c.icon_file_after);
    EXPECT_EQ(NSWorkspace::sharedWorkspace()->TakeNotedChangesForTesting(),
              c.noted ? std::vector<std::string>{bundle_.value()}
                      : std::vector<std::string>());
    const std::vector<std::string> errors = TakeErrors();
    if (c.error) {
      ASSERT_EQ(errors.size(), 1u);
      // The message for the default icon, dark, ends with the bundle's path; the other one goes on
      // to name the icon, as in "the icon crimson".
      const std::string expected =
          std::string(c.error) + (std::string(c.id) == "dark"
                                      ? bundle_.value()
                                      : bundle_.value() + " the icon " + c.id);
      EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
    }
  }
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.name);
    ResetShellAppIconForTesting();
    const base::FilePath bundle = temp_.GetPath().Append("Other.app");
    // The rows share this path, so whatever the previous one left there has to go first.
    base::DeletePathRecursively(bundle);
    if (c.a_file) {
      ASSERT_TRUE(base::WriteFile(bundle, "not a folder"));
    }
    NSBundle::mainBundle()->SetBundlePathForTesting(bundle.value());
    EXPECT_EQ(Apply(Images(c.id), c.applied), c.result);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string(c.error) + bundle.value()),
              std::string::npos)
        << errors[0];
  }
}

TEST_F(ShellAppIconMacTest, TheBundleGetsARealIcns) {
  EXPECT_EQ(Apply(Images("horizon"), ""), "horizon");
  std::string icns;
  ASSERT_TRUE(base::ReadFileToString(IconFile(), &icns));
  // An icns file opens with these four characters.
  EXPECT_EQ(icns.substr(0, 4), "icns");
  EXPECT_EQ(ImageSizes(icns), (Sizes{16, 32, 64, 128, 256, 512, 1024}));
}

TEST_F(ShellAppIconMacTest, TheDockShowsTheIconAtOnce) {
  // No task is run before the checks, so what they see was set within the call itself.
  ApplyShellAppIcon(Images("orbit"), "", Ignore());
  const std::string* icns = NSApp->applicationIconImage().icnsData();
  ASSERT_TRUE(icns);
  EXPECT_EQ(ImageSizes(*icns), (Sizes{16, 32, 64, 128, 256, 512, 1024}));
  EXPECT_EQ(NSApp->applicationIconImage().size().width, 1024);

  // The default icon is the bundle's own.
  ApplyShellAppIcon(Images("dark"), "orbit", Ignore());
  EXPECT_TRUE(NSApp->applicationIconImage().IsNull());

  // Missing or damaged PNGs are left out; with none the bundle's own shows.
  AppIconImages partial = Images("dial");
  // Index 2 is the 64 image. Index 0, the 16 image, then gets bytes that begin like a PNG but do
  // not decode, which leaves five of the seven sizes.
  partial.pngs.erase(partial.pngs.begin() + 2);
  partial.pngs[0].data = base::MakeRefCounted<base::RefCountedBytes>(
      std::string_view("\x89PNG\r\n\x1a\nbroken"));
  ApplyShellAppIcon(partial, "", Ignore());
  ASSERT_TRUE(NSApp->applicationIconImage().icnsData());
  EXPECT_EQ(ImageSizes(*NSApp->applicationIconImage().icnsData()),
            (Sizes{32, 128, 256, 512, 1024}));
  AppIconImages none = Images("dial");
  none.pngs.clear();
  ApplyShellAppIcon(none, "", Ignore());
  EXPECT_TRUE(NSApp->applicationIconImage().IsNull());
}

TEST_F(ShellAppIconMacTest, QuickChoicesFinishInOrderFromEachResult) {
  // The bundle carries crimson; the user picks ring, then crimson again,
  // before the first step ran: both steps are asked with crimson applied.
  ASSERT_EQ(Apply(Images("crimson"), ""), "crimson");
  std::string crimson;
  ASSERT_TRUE(base::ReadFileToString(IconFile(), &crimson));
  std::vector<std::string> results;
  for (const char* id : {"ring", "crimson"}) {
    ApplyShellAppIcon(
        Images(id), "crimson",
        base::BindOnce([](std::vector<std::string>* out,
                          std::string id) { out->push_back(std::move(id)); },
                       &results));
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(results, (std::vector<std::string>{"ring", "crimson"}));
  std::string carried;
  ASSERT_TRUE(base::ReadFileToString(IconFile(), &carried));
  // The ids alone would not prove it: a second step that believed its `applied` argument would
  // also answer crimson while ring's file stayed in place. Equal bytes show that the icon was
  // written again.
  EXPECT_EQ(carried, crimson);
}

TEST(ShellAppIconIcnsTest, OnlySizesIcnsHolds) {
  EXPECT_EQ(MakeAppIconIcns({}), "");
  // The bytes decide here and not the 20, as MakeAppIconIcns does not read the size: nothing
  // decodes, so nothing is added and the result is empty.
  AppIconPng odd{20, base::MakeRefCounted<base::RefCountedBytes>(
                         std::string_view("not a png"))};
  EXPECT_EQ(MakeAppIconIcns({odd}), "");
  const AppIconImages ring = Images("ring");
  // Indexes 0 and 6 are the 16 and 1024 images only if all seven sizes loaded.
  ASSERT_EQ(ring.pngs.size(), 7u);
  EXPECT_EQ(ImageSizes(MakeAppIconIcns({ring.pngs[0], ring.pngs[6]})),
            (Sizes{16, 1024}));
  // The literal holds null bytes, so its length is passed explicitly. Eight bytes of header and
  // one more leave no room for an image entry.
  EXPECT_EQ(ImageSizes(std::string_view("icns\0\0\0\x09x", 9)), Sizes());
}

}  // namespace
}  // namespace halvex
