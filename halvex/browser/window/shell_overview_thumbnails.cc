/*
 * Makes the card pictures, one capture at a time, either by copying the live surface of a shown
 * page or by decoding the stored JPEG of a tab on the thread pool. PumpThumbnails picks the next
 * card in the viewport and StartCapture gives the capture a serial; the reply or the time limit
 * then frees the slot and pumps again. A reply is shown only if its serial, URL and frame still
 * match the state kept for that tab. The crop is the same for both sources.
 */
#include "halvex/browser/window/shell_overview_thumbnails.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/thumbnails/thumbnail_image.h"
#include "chrome/browser/ui/thumbnails/thumbnail_tab_helper.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/window/shell_overview.h"
#include "skia/ext/image_operations.h"
#include "ui/gfx/codec/jpeg_codec.h"

namespace halvex {

// Limits one side at a time. For 1280 by 720 the width becomes 720 * 1.6066 = 1156 and the height
// stays 720, giving x = (1280 - 1156) / 2 = 62. The inner max keeps a thin page at one pixel or
// more, and the outer min keeps the crop inside the page, so an empty page gives an empty rect.
gfx::Rect ThumbnailCropRect(int width, int height) {
  const int crop_width = std::min(
      width, std::max(1, static_cast<int>(height * kOverviewThumbnailRatio)));
  const int crop_height = std::min(
      height, std::max(1, static_cast<int>(width / kOverviewThumbnailRatio)));
  return gfx::Rect((width - crop_width) / 2, 0, crop_width, crop_height);
}

SkBitmap CropAndScaleThumbnail(scoped_refptr<ThumbnailImage> stored) {
  if (!stored) {
    return SkBitmap();
  }
  gfx::JPEGDecodeLimits limits;
  // The two limits work together: no side over 7680 and no more than 7680 * 4320 = 33177600
  // pixels. That lets 4320 by 7680 pass as well, but not 7680 by 7680.
  limits.max_dimension = kMaxStoredPictureSize.width();
  limits.max_pixels = static_cast<int64_t>(kMaxStoredPictureSize.width()) *
                      kMaxStoredPictureSize.height();
  std::string error;
  const SkBitmap decoded = gfx::JPEGCodec::Decode(
      stored->data().data(), stored->data().size(), &error, limits);
  if (decoded.drawsNothing()) {
    LOG(WARNING) << "halvex: stored page picture skipped (" << error << ", "
                 << stored->data().size() << " bytes)";
    return SkBitmap();
  }
  const gfx::Rect crop = ThumbnailCropRect(decoded.width(), decoded.height());
  SkBitmap subset;
  if (!decoded.extractSubset(
          &subset,
          SkIRect::MakeXYWH(crop.x(), crop.y(), crop.width(), crop.height()))) {
    LOG(WARNING) << "halvex: stored page picture skipped (no card part)";
    return SkBitmap();
  }
  return skia::ImageOperations::Resize(
      subset, skia::ImageOperations::RESIZE_GOOD,
      kOverviewThumbnailSize.width(), kOverviewThumbnailSize.height());
}

// Reads each pixel as 32 bits with alpha on top, then red, green and blue, and writes the bytes in
// RGBA order.
gfx::Image ImageFromThumbnailBitmap(const SkBitmap& bitmap) {
  if (bitmap.drawsNothing()) {
    return gfx::Image();
  }
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(bitmap.width()) * bitmap.height() * 4);
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint32_t* row = bitmap.getAddr32(0, y);
    for (int x = 0; x < bitmap.width(); ++x) {
      const uint32_t pixel = row[x];
      const uint32_t alpha = pixel >> 24;
      // A red of 64 under alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 is left out to
      // avoid dividing by zero, and the min catches a channel larger than its alpha.
      auto channel = [&](int shift) {
        const uint32_t value = (pixel >> shift) & 0xFF;
        // Premultiplied to straight colour.
        return static_cast<uint8_t>(
            alpha == 0 || alpha == 255
                ? value
                : std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
      };
      rgba.push_back(channel(16));
      rgba.push_back(channel(8));
      rgba.push_back(channel(0));
      rgba.push_back(static_cast<uint8_t>(alpha));
    }
  }
  return gfx::Image::CreateFromRGBA(bitmap.width(), bitmap.height(),
                                    std::move(rgba));
}

// ShellOverview's thumbnails.

ShellOverviewThumbnail::ShellOverviewThumbnail() = default;
ShellOverviewThumbnail::ShellOverviewThumbnail(const ShellOverviewThumbnail&) =
    default;
ShellOverviewThumbnail& ShellOverviewThumbnail::operator=(
    const ShellOverviewThumbnail&) = default;
ShellOverviewThumbnail::~ShellOverviewThumbnail() = default;

namespace {

scoped_refptr<ThumbnailImage> StoredThumbnail(content::WebContents* contents) {
  const ThumbnailTabHelper* helper =
      ThumbnailTabHelper::FromWebContents(contents);
  return helper ? helper->thumbnail() : nullptr;
}

// Looks the strip up from the tab itself, because the viewport holds only ids and the cards of a
// cycle can come from several strips.
bool IsTabShown(const tabs::TabInterface* tab) {
  Browser* browser = tab->GetBrowser();
  TabStripModel* tab_strip = browser ? browser->tab_strip_model() : nullptr;
  if (!tab_strip) {
    return false;
  }
  const int index = tab_strip->GetIndexOfWebContents(tab->GetContents());
  return index != TabStripModel::kNoTab && IsTabShownInStrip(tab_strip, index);
}

// The frame is held weakly: once it is gone the state no longer counts as current, even if the URL
// is the same.
bool IsCurrentFrame(const ShellOverviewThumbnail& state,
                    content::WebContents* contents) {
  return state.frame && state.frame.get() == contents->GetPrimaryMainFrame();
}

// A live copy needs a view that can copy a surface of some size.
content::RenderWidgetHostView* CopyableView(content::WebContents* contents) {
  content::RenderWidgetHostView* view = contents->GetRenderWidgetHostView();
  if (!view || !view->IsSurfaceAvailableForCopy()) {
    return nullptr;
  }
  const gfx::Rect bounds = view->GetViewBounds();
  return bounds.width() > 0 && bounds.height() > 0 ? view : nullptr;
}

}  // namespace

// Leaves capturing_ and the timer alone. A capture under way keeps the slot until its reply or its
// limit, and a new show waits for that.
void ShellOverview::ResetThumbnails() {
  viewport_.clear();
  thumbnails_.clear();
  ++capture_serial_;
}

// Safe to call at any time: it returns while a capture runs, and otherwise starts at most one, for
// the first card that needs it.
void ShellOverview::PumpThumbnails() {
  if (capturing_ || !view_ || !view_->IsShown() || viewport_.empty()) {
    return;
  }
  for (int tab_id : viewport_) {
    const tabs::TabInterface* tab = tabs::TabHandle(tab_id).Get();
    content::WebContents* contents = tab ? tab->GetContents() : nullptr;
    if (!contents || !contents->GetPrimaryMainFrame()) {
      continue;
    }
    const scoped_refptr<ThumbnailImage> stored = StoredThumbnail(contents);
    const bool visible = IsTabShown(tab);
    auto [it, created] = thumbnails_.try_emplace(tab_id);
    ShellOverviewThumbnail& state = it->second;
    const bool same_page = state.url == contents->GetVisibleURL() &&
                           IsCurrentFrame(state, contents);
    // The stored picture is compared by pointer, and only for a page that is not shown, since a
    // shown page is normally copied live.
    const bool unchanged = !created && same_page && state.visible == visible &&
                           (visible || state.stored == stored);
    if (!unchanged) {
      if (!created && !same_page) {
        // The card loses the picture of the page that was.
        view_->SetThumbnail(tab_id, gfx::Image());
      }
      // Clears `requested` and sets the serial to 0. Capture serials start at 1, so no earlier
      // reply can match the new state.
      state = ShellOverviewThumbnail();
      state.url = contents->GetVisibleURL();
      state.frame = contents->GetPrimaryMainFrame()->GetWeakDocumentPtr();
      state.stored = stored;
      state.visible = visible;
    }
    // A failed capture also leaves `requested` set, so it is not retried for the same state. A
    // loading page stays unrequested and gets its turn in a later pump.
    if (state.requested || contents->IsLoading()) {
      continue;
    }
    if (visible && CopyableView(contents)) {
      // Has to come before the copy, because the reply is bound to the serial that is set here.
      StartCapture(tab_id, state);
      content::RenderWidgetHostView* view = CopyableView(contents);
      const gfx::Rect bounds = view->GetViewBounds();
      view->CopyFromSurface(
          ThumbnailCropRect(bounds.width(), bounds.height()),
          kOverviewThumbnailSize,
          base::BindOnce(&ShellOverview::OnThumbnailCaptured,
                         weak_factory_.GetWeakPtr(), tab_id, state.serial));
      return;
    }
    // Also serves a shown page whose surface cannot be copied. With no stored picture either, the
    // loop moves on to the next card.
    if (stored) {
      StartCapture(tab_id, state);
      base::ThreadPool::PostTaskAndReplyWithResult(
          FROM_HERE, {base::MayBlock()},
          base::BindOnce(&CropAndScaleThumbnail, stored),
          base::BindOnce(&ShellOverview::OnThumbnailCaptured,
                         weak_factory_.GetWeakPtr(), tab_id, state.serial));
      return;
    }
  }
}

void ShellOverview::StartCapture(int tab_id, ShellOverviewThumbnail& state) {
  state.requested = true;
  state.serial = ++capture_serial_;
  capturing_ = true;
  in_flight_serial_ = state.serial;
  // A reply that never comes must not stop the later thumbnails.
  capture_limit_timer_.Start(
      FROM_HERE, kOverviewCaptureLimit,
      base::BindOnce(&ShellOverview::OnCaptureLimit, weak_factory_.GetWeakPtr(),
                     state.serial));
}

// Only frees the slot. The state keeps its serial and stays requested, so a late reply can still
// be shown and the page is not asked twice.
void ShellOverview::OnCaptureLimit(int64_t serial) {
  if (!capturing_ || serial != in_flight_serial_) {
    return;
  }
  LOG(WARNING) << "halvex: no page picture within "
               << kOverviewCaptureLimit.InMilliseconds() << " ms; going on";
  capturing_ = false;
  in_flight_serial_ = 0;
  PumpThumbnails();
}

void ShellOverview::OnThumbnailCaptured(int tab_id,
                                        int64_t serial,
                                        const SkBitmap& bitmap) {
  // Only the reply of the capture in flight ends it; a reply that comes
  // after its time limit may still show its picture.
  const bool in_flight = capturing_ && serial == in_flight_serial_;
  // Done before the state is looked up, so that a reply whose card is gone still frees the slot.
  if (in_flight) {
    capturing_ = false;
    in_flight_serial_ = 0;
    capture_limit_timer_.Stop();
  }
  auto it = thumbnails_.find(tab_id);
  const tabs::TabInterface* tab =
      it != thumbnails_.end() ? tabs::TabHandle(tab_id).Get() : nullptr;
  content::WebContents* contents = tab ? tab->GetContents() : nullptr;
  // `contents` is non-null only when the state was found, so it must be tested before `it` is
  // used.
  if (view_ && contents && serial == it->second.serial &&
      !contents->IsLoading() && contents->GetVisibleURL() == it->second.url &&
      IsCurrentFrame(it->second, contents) && !bitmap.drawsNothing()) {
    view_->SetThumbnail(tab_id, ImageFromThumbnailBitmap(bitmap));
  }
  PumpThumbnails();
}

}  // namespace halvex
