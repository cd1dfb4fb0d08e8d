#include "chrome/browser/ui/webui/favicon_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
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

TEST_F(FaviconSourceTest, KnownPageGetsItsStoredIconAtTheAskedSize) {
  const struct {
    const char* path;
    int size;
  } kCases[] = {
      {"?pageUrl=https%3A%2F%2Fknown.test%2Fpage%3Fq%3D1&size=16", 16},
      {"?size=64&pageUrl=https%3A%2F%2Fknown.test%2Fpage%3Fq%3D1", 64},
      {"?pageUrl=https://known.test/page%3Fq%3D1", 16},
      {"?pageUrl=https://known.test/page%3Fq%3D1&size=1", 1},
  };
  for (const auto& c : kCases) {
    std::optional<gfx::PNGCodec::DecodedImage> image = Fetch(c.path);
    ASSERT_TRUE(image) << c.path;
    EXPECT_EQ(image->width, c.size) << c.path;
    EXPECT_EQ(image->height, c.size) << c.path;
    // The stored icon, not the default grey one: its blue falls to the
    // right and its red grows to the right.
    const uint8_t* first = &image->rgba[0];
    const uint8_t* last = &image->rgba[(c.size - 1) * 4];
    EXPECT_EQ(first[1], 0x40) << c.path;
    EXPECT_EQ(first[3], 0xff) << c.path;
    if (c.size > 1) {
      EXPECT_LT(first[0], last[0]) << c.path;
      EXPECT_GT(first[2], last[2]) << c.path;
    }
  }
}

// A stored icon of the asked size comes back as it is; a larger or smaller
// one is averaged over what each pixel covers, and transparent pixels lend
// it no colour.
TEST_F(FaviconSourceTest, StoredIconsAreResizedByArea) {
  const int kSide = 32;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (x < kSide / 2) {
        rgba.insert(rgba.end(), {0xff, 0, 0, 0xff});
      } else if (x % 2 == 0) {
        rgba.insert(rgba.end(), {0, 0, 0xff, 0xff});
      } else {
        rgba.insert(rgba.end(), {0, 0xff, 0, 0});
      }
    }
  }
  FaviconServiceFactory::GetForProfile(&profile_,
                                       ServiceAccessType::EXPLICIT_ACCESS)
      ->SetFavicons(GURL("https://halves.test/"),
                    GURL("https://halves.test/favicon.ico"),
                    gfx::Image::CreateFromRGBA(kSide, kSide, rgba));
  const std::string page = "?pageUrl=https%3A%2F%2Fhalves.test%2F&size=";

  std::optional<gfx::PNGCodec::DecodedImage> same =
      Fetch(page + base::NumberToString(kSide));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->rgba, rgba);

  const struct {
    int size;
    std::vector<uint8_t> left, right;
  } kCases[] = {
      // Two source pixels per pixel: the right half's see-through green
      // drops out, leaving blue at half opacity.
      {16, {0xff, 0, 0, 0xff}, {0, 0, 0xff, 0x80}},
      // Half a source pixel per pixel: the last see-through column stays
      // see-through.
      {64, {0xff, 0, 0, 0xff}, {0, 0, 0, 0}},
      {4, {0xff, 0, 0, 0xff}, {0, 0, 0xff, 0x80}},
  };
  for (const auto& c : kCases) {
    std::optional<gfx::PNGCodec::DecodedImage> image =
        Fetch(page + base::NumberToString(c.size));
    ASSERT_TRUE(image) << c.size;
    ASSERT_EQ(image->width, c.size);
    ASSERT_EQ(image->height, c.size);
    const size_t row = static_cast<size_t>(c.size) * 4;
    const std::vector<uint8_t> left(image->rgba.begin() + row,
                                    image->rgba.begin() + row + 4);
    const std::vector<uint8_t> right(image->rgba.begin() + 2 * row - 8,
                                     image->rgba.begin() + 2 * row - 4);
    EXPECT_EQ(left, c.left) << c.size;
    EXPECT_EQ(right, c.right) << c.size;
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
