/*
 * Answers icon requests with a PNG built in memory. Register installs a filter that takes every
 * path of the host, and Serve passes each one to GetIconPng, which parses the query, looks up the
 * stored icon and falls back to a drawn disc. All pictures are handled as RGBA rows, four bytes to
 * a pixel, with colour not multiplied by opacity. The size is clamped before any buffer is
 * allocated, and the drawing helpers rely on it being at least 1.
 */
#include "chrome/browser/ui/webui/favicon_source.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "chrome/browser/favicon/favicon_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/favicon/core/favicon_service.h"
#include "content/public/browser/web_ui_data_source.h"
#include "ui/gfx/codec/png_codec.h"
#include "url/gurl.h"

namespace {

// The default icon: a grey disc with a darker rim, `size` pixels square.
std::vector<uint8_t> DefaultIconPixels(int size) {
  // Zero-filled, so pixels the loop skips stay fully transparent. The cast makes the product
  // size_t rather than int.
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  const double centre = size / 2.0;
  const double outer = size / 2.0;
  // The rim is a sixteenth of the size but at least one pixel: 16 gives an inner radius of 7, 64
  // gives 28. At size 1 the outer max keeps the radius from going negative.
  const double inner = std::max(0.0, outer - std::max(1.0, size / 16.0));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, and compared squared to spare a root. At size 16 the
      // corner has 7.5² + 7.5² = 112.5, beyond 64, so it stays clear.
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double distance2 = dx * dx + dy * dy;
      if (distance2 > outer * outer) {
        continue;
      }
      const uint8_t grey = distance2 > inner * inner ? 0x80 : 0xc8;
      uint8_t* pixel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = grey;
      pixel[3] = 0xff;
    }
  }
  return rgba;
}

// `image` drawn `size` pixels square: each pixel takes the average of the
// part of the image it covers, weighted by opacity so that transparent
// pixels lend no colour.
std::vector<uint8_t> ResizedPixels(const gfx::Image& image, int size) {
  const int width = image.Width();
  const int height = image.Height();
  const std::vector<uint8_t>& source = image.rgba();
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  // Each axis has its own scale, so an icon that is not square is stretched to fill: 4 by 3 drawn
  // at 16 gives 0.25 and 0.1875.
  const double scale_x = static_cast<double>(width) / size;
  const double scale_y = static_cast<double>(height) / size;
  for (int y = 0; y < size; ++y) {
    const double top = y * scale_y;
    const double bottom = (y + 1) * scale_y;
    for (int x = 0; x < size; ++x) {
      const double left = x * scale_x;
      const double right = (x + 1) * scale_x;
      double sum[4] = {0, 0, 0, 0};
      double area = 0;
      // Visits the source rows this pixel touches, partly covered ones included. With height 3
      // drawn at size 2, row 0 spans 0 to 1.5 and takes source row 0 whole and half of row 1. The
      // test against height keeps rounding in `bottom` from reading past the image.
      for (int sy = static_cast<int>(top); sy < height && sy < bottom; ++sy) {
        const double cover_y =
            std::min<double>(sy + 1, bottom) - std::max<double>(sy, top);
        for (int sx = static_cast<int>(left); sx < width && sx < right; ++sx) {
          const double cover = cover_y * (std::min<double>(sx + 1, right) -
                                          std::max<double>(sx, left));
          const uint8_t* pixel =
              &source[(static_cast<size_t>(sy) * width + sx) * 4];
          const double alpha = pixel[3] * cover;
          for (int c = 0; c < 3; ++c) {
            sum[c] += pixel[c] * alpha;
          }
          sum[3] += alpha;
          area += cover;
        }
      }
      uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      // Nothing opaque was covered: the pixel stays zero, and the division by sum[3] below is
      // avoided.
      if (area <= 0 || sum[3] <= 0) {
        continue;
      }
      // Colour is divided by the summed opacity, but opacity by the area. One opaque blue and one
      // clear pixel, equally covered, give blue 255 and opacity 127.5, rounded to 128.
      for (int c = 0; c < 3; ++c) {
        out[c] =
            static_cast<uint8_t>(std::clamp(sum[c] / sum[3] + 0.5, 0.0, 255.0));
      }
      out[3] =
          static_cast<uint8_t>(std::clamp(sum[3] / area + 0.5, 0.0, 255.0));
    }
  }
  return rgba;
}

void Serve(Profile* profile,
           const std::string& path,
           content::WebUIDataSource::GotDataCallback callback) {
  std::move(callback).Run(FaviconSource::GetIconPng(profile, path));
}

}  // namespace

// static
void FaviconSource::Register(Profile* profile) {
  content::WebUIDataSource* source =
      content::WebUIDataSource::CreateAndAdd(profile, kHost);
  // Both parameters travel in the query, so the filter must be given it.
  source->set_request_filter_sees_query(true);
  source->set_request_filter_mime_type("image/png");
  source->SetRequestFilter(
      base::BindRepeating([](const std::string&) { return true; }),
      base::BindRepeating(&Serve, profile));
}

// static
std::optional<std::string> FaviconSource::GetIconPng(Profile* profile,
                                                     std::string_view path) {
  std::string_view query;
  if (size_t mark = path.find('?'); mark != std::string_view::npos) {
    query = path.substr(mark + 1);
  }
  GURL page_url;
  int size = kDefaultSize;
  // Splitting comes before unescaping, so an escaped "&" inside pageUrl does not end the value.
  // When a key repeats, the later usable value wins.
  for (std::string_view pair : base::SplitStringPiece(
           query, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t equals = pair.find('=');
    const std::string_view key = pair.substr(0, equals);
    const std::string value =
        equals == std::string_view::npos
            ? std::string()
            : base::UnescapeBinaryURLComponent(
                  pair.substr(equals + 1),
                  base::UnescapeRule::REPLACE_PLUS_WITH_SPACE);
    if (key == "pageUrl") {
      page_url = GURL(value);
    } else if (key == "size") {
      int asked = 0;
      if (base::StringToInt(value, &asked)) {
        // Zero and negative numbers parse and become 1. Text such as "1e3" fails both tests and
        // leaves the size as it was.
        size = std::clamp(asked, 1, kMaxSize);
      } else if (!value.empty() &&
                 std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
        // Too many digits for an int: as large as allowed.
        size = kMaxSize;
      }
    }
  }

  // An invalid URL never reaches the service; the null pointer leads to the default icon.
  favicon::FaviconService* service =
      page_url.is_valid() ? FaviconServiceFactory::GetForProfile(
                                profile, ServiceAccessType::EXPLICIT_ACCESS)
                          : nullptr;
  if (service) {
    const gfx::Image stored = service->GetStoredFavicon(page_url).image;
    if (!stored.IsEmpty()) {
      // An exact match is encoded untouched, without a pass through the averaging.
      if (stored.Width() == size && stored.Height() == size) {
        return gfx::PNGCodec::EncodeRGBA(size, size, stored.rgba());
      }
      return gfx::PNGCodec::EncodeRGBA(size, size, ResizedPixels(stored, size));
    }
  }
  return gfx::PNGCodec::EncodeRGBA(size, size, DefaultIconPixels(size));
}
