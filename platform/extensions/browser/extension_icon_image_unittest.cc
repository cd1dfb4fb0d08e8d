/*
 * Runs IconImage against real files in a temporary extension directory. LoadWithIcon writes the
 * icons and manifest and loads the extension; a test then builds an IconImage, which posts its
 * read, and RunUntilIdle lets the read and its reply finish. Results show in did_load(), in
 * whether the image is still the placeholder, and in the change count of the observer that a
 * test's images share.
 */
#include "extensions/browser/extension_icon_image.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/non_regular_files.h"
#include "base/test/task_environment.h"
#include "content/public/test/test_browser_context.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

class CountingObserver : public IconImage::Observer {
 public:
  void OnExtensionIconImageChanged(IconImage* image) override { ++changed; }
  int changed = 0;
};

class IconImageTest : public testing::Test {
 protected:
  // Writes `bytes` as the 48 pixel icon under the name `file`, beside a valid 16 pixel one, so a
  // test can damage the large icon alone. The files are in place before Load runs; a failed load
  // is reported with its error and returns null.
  scoped_refptr<const Extension> LoadWithIcon(const std::string& file,
                                              const std::string& bytes) {
    dir_.WriteFile(file, bytes);
    dir_.WriteManifest(R"({"manifest_version": 3, "name": "I",
        "version": "1", "icons": {"16": "small.png", "48": ")" +
                       file + R"("}})");
    dir_.WriteFile("small.png", EncodeTestPng(16, 16, 0xFF0000FF));
    std::string error;
    scoped_refptr<const Extension> extension = dir_.Load(&error);
    EXPECT_TRUE(extension) << error;
    return extension;
  }

  // Declared first so that it exists before the other members and outlives them; posting to the
  // thread pool needs it.
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
  TestExtensionDir dir_;
  CountingObserver observer_;
  const gfx::Image placeholder_ = GetDefaultExtensionIcon();
};

TEST_F(IconImageTest, ShowsThePlaceholderUntilTheFileIsDecoded) {
  scoped_refptr<const Extension> extension =
      LoadWithIcon("big.png", EncodeTestPng(48, 48, 0xFF00FF00));
  IconImage image(&context_, extension.get(), extension->icons(), 32,
                  placeholder_, &observer_);
  // The reply cannot have run yet, because nothing has run the main sequence's tasks since the
  // constructor posted the read.
  EXPECT_TRUE(image.image().SharesRepresentationWith(placeholder_));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(image.did_load());
  EXPECT_EQ(observer_.changed, 1);
  // The 48 icon is the one that fits 32.
  EXPECT_EQ(image.image().Width(), 48);
  // Byte 1 is the first pixel's green channel: 0xFF comes from the file, while the placeholder has
  // 0x9E there.
  EXPECT_EQ(image.image().rgba()[1], 0xFF);
}

TEST_F(IconImageTest, DamagedOrVanishedFilesKeepThePlaceholder) {
  scoped_refptr<const Extension> extension =
      LoadWithIcon("big.png", "not a png at all");
  IconImage damaged(&context_, extension.get(), extension->icons(), 32,
                    placeholder_, &observer_);
  // Deleted after the extension loaded but before the image is built, so the read itself meets the
  // missing file. Size 16 selects small.png, size 32 the damaged big.png.
  ASSERT_TRUE(base::DeleteFile(dir_.path().Append("small.png")));
  IconImage vanished(&context_, extension.get(), extension->icons(), 16,
                     placeholder_, &observer_);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(damaged.did_load());
  EXPECT_FALSE(vanished.did_load());
  EXPECT_TRUE(damaged.image().SharesRepresentationWith(placeholder_));
  EXPECT_TRUE(vanished.image().SharesRepresentationWith(placeholder_));
  EXPECT_EQ(observer_.changed, 0);
}

// An icon file swapped after the extension loaded is read as at load:
// only a regular file, never through a link, never waiting on a FIFO.
TEST_F(IconImageTest, AnIconSwappedForALinkOrFifoKeepsThePlaceholder) {
  base::ScopedTempDir outside;
  ASSERT_TRUE(outside.CreateUniqueTempDir());
  // A valid 48 pixel PNG, so following the link would load a picture and fail the test; a broken
  // target would keep the placeholder either way.
  const base::FilePath outside_png = outside.GetPath().Append("other.png");
  ASSERT_TRUE(base::WriteFile(outside_png, EncodeTestPng(48, 48, 0xFF0000FF)));
  scoped_refptr<const Extension> extension =
      LoadWithIcon("big.png", EncodeTestPng(48, 48, 0xFF00FF00));
  const base::FilePath icon = extension->path().Append("big.png");
  const struct {
    const char* label;
    bool (*make)(const base::FilePath& target, const base::FilePath& at);
  } kSwaps[] = {
      {"link to a file outside", &base::test::CreateLink},
      {"FIFO",
       [](const base::FilePath&, const base::FilePath& at) {
         return base::test::CreateFifo(at);
       }},
  };
  for (const auto& swap : kSwaps) {
    SCOPED_TRACE(swap.label);
    // Frees the path for the next swap: the first round removes the real icon, the second the link
    // left by the first.
    ASSERT_TRUE(base::DeleteFile(icon));
    ASSERT_TRUE(swap.make(outside_png, icon));
    IconImage image(&context_, extension.get(), extension->icons(), 32,
                    placeholder_, &observer_);
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(image.did_load());
    EXPECT_TRUE(image.image().SharesRepresentationWith(placeholder_));
  }
  EXPECT_EQ(observer_.changed, 0);
}

TEST_F(IconImageTest, AnImageDestroyedWhileLoadingIsSafe) {
  scoped_refptr<const Extension> extension =
      LoadWithIcon("big.png", EncodeTestPng(48, 48, 0xFF00FF00));
  {
    // The inner scope destroys the image while its reply is still pending; RunUntilIdle then gives
    // the reply its chance to run, and the count shows that no change was reported.
    IconImage image(&context_, extension.get(), extension->icons(), 32,
                    placeholder_, &observer_);
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(observer_.changed, 0);
}

TEST(DecodePngImageTest, RefusesOversizedPictures) {
  // One pixel over the limit of 1024 on one side is enough for refusal, however small the other
  // side is.
  EXPECT_TRUE(DecodePngImage(EncodeTestPng(1025, 1, 0xFF000000)).IsEmpty());
  // Unequal sides would reveal a swap of width and height.
  EXPECT_EQ(DecodePngImage(EncodeTestPng(3, 2, 0xFF000000)).Height(), 2);
  EXPECT_TRUE(DecodePngImage("").IsEmpty());
}

}  // namespace
}  // namespace extensions
