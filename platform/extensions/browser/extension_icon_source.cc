/*
 * Answers icon requests by turning a path into the PNG bytes of an installed extension's icon
 * file. Register hooks Serve up as the data source's filter, and Serve passes each request's path
 * to GetIconPng, which parses it, finds the extension and reads the file. A grey request goes on
 * through ToGrayscalePng, which decodes, recolours and encodes again. GetIconURL builds addresses
 * in the form GetIconPng parses, so the two must change together.
 */
#include "extensions/browser/extension_icon_source.h"

#include <cstdint>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "content/public/browser/web_ui_data_source.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "ui/gfx/codec/png_codec.h"

namespace extensions {

namespace {

// Icons larger than this are refused rather than decoded.
constexpr int kMaxIconSide = 2048;

// Runs the callback before returning; std::nullopt is passed through as the answer when there is
// no icon.
void Serve(content::BrowserContext* context,
           const std::string& path,
           content::WebUIDataSource::GotDataCallback callback) {
  std::move(callback).Run(ExtensionIconSource::GetIconPng(context, path));
}

}  // namespace

// static
void ExtensionIconSource::Register(content::BrowserContext* context) {
  content::WebUIDataSource* source =
      content::WebUIDataSource::CreateAndAdd(context, kHost);
  // GetIconPng looks for the grayscale flag in the path it is given, so the query has to arrive
  // with it.
  source->set_request_filter_sees_query(true);
  source->SetRequestFilter(
      base::BindRepeating([](const std::string&) { return true; }),
      base::BindRepeating(&Serve, context));
}

// static
std::optional<std::string> ExtensionIconSource::GetIconPng(
    content::BrowserContext* context,
    std::string_view path) {
  // The query is cut off first, since in "abc/48/1?grayscale=true" the last part would otherwise
  // be "1?grayscale=true" and fail to parse as a number.
  std::string_view query;
  if (size_t mark = path.find('?'); mark != std::string_view::npos) {
    query = path.substr(mark + 1);
    path = path.substr(0, mark);
  }
  // Empty pieces are kept, so a doubled or trailing slash gives more than three parts and is
  // refused.
  const std::vector<std::string_view> parts = base::SplitStringPiece(
      path, "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  int size = 0;
  int match = 0;
  // The range check on match has to come before the cast to ExtensionIconSet::Match below, which
  // accepts any int.
  if (parts.size() != 3 || !base::StringToInt(parts[1], &size) ||
      !base::StringToInt(parts[2], &match) || size < 1 || size > kMaxIconSide ||
      match < 0 || match > 2) {
    return std::nullopt;
  }
  const Extension* extension =
      ExtensionRegistry::Get(context)->GetInstalledExtension(
          std::string(parts[0]));
  if (!extension) {
    return std::nullopt;
  }
  // The size only selects a file; the picture is not scaled to it.
  const std::string& relative =
      extension->icons().Get(size, static_cast<ExtensionIconSet::Match>(match));
  const base::FilePath file = relative.empty()
                                  ? base::FilePath()
                                  : extension->GetResourcePath(relative);
  std::string png;
  if (file.empty() || !base::ReadFileToString(file, &png)) {
    return std::nullopt;
  }
  bool grayscale = false;
  // One exact "grayscale=true" among the pairs is enough; other parameters are ignored.
  for (std::string_view pair : base::SplitStringPiece(
           query, "&", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    grayscale = grayscale || pair == "grayscale=true";
  }
  if (grayscale) {
    return ToGrayscalePng(png);
  }
  return png;
}

// static
std::optional<std::string> ExtensionIconSource::ToGrayscalePng(
    const std::string& png) {
  std::optional<gfx::PNGCodec::DecodedImage> image =
      gfx::PNGCodec::Decode(png, kMaxIconSide);
  if (!image) {
    return std::nullopt;
  }
  std::vector<uint8_t>& pixels = image->rgba;
  // The weights add up to 1000, so white stays 255 and pure red becomes 255 * 299 / 1000 = 76.
  // Byte i + 3, the alpha, is left alone.
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    // Rec. 601 luma, in integers.
    const uint8_t grey = static_cast<uint8_t>(
        (pixels[i] * 299 + pixels[i + 1] * 587 + pixels[i + 2] * 114) / 1000);
    pixels[i] = pixels[i + 1] = pixels[i + 2] = grey;
  }
  return gfx::PNGCodec::EncodeRGBA(image->width, image->height, pixels);
}

// static
GURL ExtensionIconSource::GetIconURL(const std::string& extension_id,
                                     int size,
                                     bool grayscale) {
  // The fixed "/1" is the match mode for the next bigger icon.
  return GURL(std::string("chrome://") + kHost + "/" + extension_id + "/" +
              base::NumberToString(size) + "/1" +
              (grayscale ? "?grayscale=true" : ""));
}

}  // namespace extensions
