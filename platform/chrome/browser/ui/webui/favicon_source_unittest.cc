#include "chrome/browser/ui/webui/favicon_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "chrome/browser/favicon/favicon_service_factory.h"
#include "chrome/test/base/testing_profile.h"
#include "components/favicon/core/favicon_service.h"
#include "content/public/browser/web_ui_data_source.h"
#include "gtest/gtest.h"
#include "ui/gfx/codec/png_codec.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace {

class FaviconSourceTest : public testing::Test {
 protected:
  FaviconSourceTest() {
    FaviconSource::Register(&profile_);
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4 * 3; ++i) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 20), 0x40,
                               static_cast<uint8_t>(0xff - i), 0xff});
    }
    stored_ = gfx::Image::CreateFromRGBA(4, 3, rgba);
    FaviconServiceFactory::GetForProfile(&profile_,
                                         ServiceAccessType::EXPLICIT_ACCESS)
        ->SetFavicons(GURL("https://known.test/page?q=1"),
                      GURL("https://known.test/favicon.ico"), stored_);
  }

  // What chrome://favicon2/<path> answers, decoded.
  std::optional<gfx::PNGCodec::DecodedImage> Fetch(const std::string& path) {
    std::optional<content::WebUIDataResponse> response =
        content::WebUIDataSource::ServeRequest(
            &profile_, GURL("chrome://favicon2/" + path));
    if (!response) {
      ADD_FAILURE() << "no answer for " << path;
      return std::nullopt;
    }
    // Always a picture, whatever the query ends in.
    EXPECT_EQ(response->mime_type, "image/png") << path;
    std::optional<gfx::PNGCodec::DecodedImage> image =
        gfx::PNGCodec::Decode(response->data);
    EXPECT_TRUE(image) << "not a PNG for " << path;
    return image;
  }

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  gfx::Image stored_;
};

TEST_F(FaviconSourceTest, KnownPageGetsItsStoredIcon) {
  for (const char* path :
       {"?pageUrl=https%3A%2F%2Fknown.test%2Fpage%3Fq%3D1&size=16",
        "?size=64&pageUrl=https%3A%2F%2Fknown.test%2Fpage%3Fq%3D1",
        "?pageUrl=https://known.test/page%3Fq%3D1"}) {
    std::optional<gfx::PNGCodec::DecodedImage> image = Fetch(path);
    ASSERT_TRUE(image) << path;
    EXPECT_EQ(image->width, 4) << path;
    EXPECT_EQ(image->height, 3) << path;
    EXPECT_EQ(image->rgba, stored_.rgba()) << path;
  }
}

// Everything else gets the default icon, square at the asked size within
// bounds; nothing crashes and nothing is refused.
TEST_F(FaviconSourceTest, OtherQueriesGetTheDefaultIcon) {
  const struct {
    const char* path;
    int side;
  } kCases[] = {
      {"?pageUrl=https%3A%2F%2Funknown.test%2F&size=32", 32},
      {"?pageUrl=https%3A%2F%2Fknown.test%2Fpage&size=24", 24},
      {"?size=16", 16},
      {"?size=16&pageUrl=https%3A%2F%2Fa.test%2Fx.html", 16},
      {"", 16},
      {"?pageUrl=", 16},
      {"?pageUrl=%zz%%ht^tp:::&size=20", 20},
      {"?pageUrl&size&&=&", 16},
      {"?pageUrl=https%3A%2F%2Funknown.test%2F&size=100000", 256},
      {"?pageUrl=https%3A%2F%2Funknown.test%2F&size=99999999999999999999", 256},
      {"?size=0", 1},
      {"?size=-5", 1},
      {"?size=1e3", 16},
      {"?size=abc", 16},
  };
  std::optional<gfx::PNGCodec::DecodedImage> reference;
  for (const auto& c : kCases) {
    std::optional<gfx::PNGCodec::DecodedImage> image = Fetch(c.path);
    ASSERT_TRUE(image) << c.path;
    EXPECT_EQ(image->width, c.side) << c.path;
    EXPECT_EQ(image->height, c.side) << c.path;
    if (c.side == 16) {
      if (!reference) {
        reference = image;
      }
      EXPECT_EQ(image->rgba, reference->rgba) << c.path;
      EXPECT_NE(image->rgba, stored_.rgba()) << c.path;
    }
  }
  ASSERT_TRUE(reference);
  // The disc: opaque in the middle, clear in the corners.
  EXPECT_EQ(reference->rgba[(8 * 16 + 8) * 4 + 3], 0xff);
  EXPECT_EQ(reference->rgba[3], 0);
}

}  // namespace
