// Thumbnails of the overview of pages.
//
// Decode and scale of one stored page picture (a 1280 x 800 JPEG) to a
// card's 392 x 244, through the product's conversion and directly with
// libjpeg-turbo and pixman, for comparison.
//
// Filling 20 visible cards from stored pictures: the overview is shown, the
// view reports the 20 cards on screen, and the pictures are converted one
// at a time until every card has one (counter "cards", which must be 20).
// The thread pool of the test environment runs on the benchmark's thread,
// so "ui_us_per_image" is the fill's time per card less the conversion's
// own, measured beside it: what the UI sequence spends per picture.
//
// Re-capture on scroll-back: the 20 cards scroll out of view and back, and
// are filled again.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <turbojpeg.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/thumbnails/thumbnail_image.h"
#include "chrome/browser/ui/thumbnails/thumbnail_tab_helper.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_overview_thumbnails.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "ui/gfx/codec/jpeg_codec.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr int kCards = 20;

// A page-like picture: bands of colour with a gradient, so the JPEG has
// real detail to decode.
std::vector<uint8_t> PagePicture(int width, int height, int seed) {
  SkBitmap bitmap;
  bitmap.tryAllocN32Pixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t r = (x * 255 / width + seed * 37) & 0xFF;
      const uint32_t g = ((y / 24) % 2 ? 0xF0 : 0x30) ^ (seed & 0x0F);
      const uint32_t b = ((x ^ y) & 0x3F) + 0x80;
      *bitmap.getAddr32(x, y) = 0xFF000000 | (r << 16) | (g << 8) | b;
    }
  }
  return gfx::JPEGCodec::Encode(bitmap, 85).value_or(std::vector<uint8_t>());
}

void BM_ThumbnailDecodeAndScale(benchmark::State& state) {
  const scoped_refptr<ThumbnailImage> stored =
      base::MakeRefCounted<ThumbnailImage>(PagePicture(1280, 800, 1));
  for (auto _ : state) {
    SkBitmap result = CropAndScaleThumbnail(stored);
    benchmark::DoNotOptimize(result.getPixels());
  }
  state.counters["jpeg_bytes"] = static_cast<double>(stored->data().size());
}
BENCHMARK(BM_ThumbnailDecodeAndScale)->Unit(benchmark::kMicrosecond);

// The same work written straight against the two libraries.
void BM_ThumbnailDirectTurboJpegPixman(benchmark::State& state) {
  const std::vector<uint8_t> jpeg = PagePicture(1280, 800, 1);
  tjhandle decoder = tjInitDecompress();
  std::vector<uint32_t> pixels(1280 * 800);
  std::vector<uint32_t> out(392 * 244);
  const gfx::Rect crop = ThumbnailCropRect(1280, 800);
  for (auto _ : state) {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height,
                        &subsampling, &colorspace);
    tjDecompress2(decoder, jpeg.data(), jpeg.size(),
                  reinterpret_cast<unsigned char*>(pixels.data()), width,
                  width * 4, height, TJPF_BGRA, 0);
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, crop.width(), crop.height(),
        pixels.data() + crop.y() * width + crop.x(), width * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, 392, 244,
                                                   out.data(), 392 * 4);
    const double sx = static_cast<double>(crop.width()) / 392;
    const double sy = static_cast<double>(crop.height()) / 244;
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx),
                                pixman_double_to_fixed(sy));
    pixman_image_set_transform(src, &transform);
    int count = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy),
        PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, 2, 2);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params,
                            count);
    free(params);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0,
                             392, 244);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    benchmark::DoNotOptimize(out.data());
  }
  tjDestroy(decoder);
}
BENCHMARK(BM_ThumbnailDirectTurboJpegPixman)->Unit(benchmark::kMicrosecond);

class CountingBridge : public ShellOverviewBridge {
 public:
  gfx::NativeView GetNativeView() override { return gfx::NativeView(); }
  void Layout(gfx::NativeWindow) override {}
  void SetCards(const std::vector<ShellOverviewCard>&,
                const std::vector<ShellOverviewGroup>&,
                const std::map<std::string, gfx::Image>&) override {}
  void Show() override { shown_ = true; }
  void ShowWithoutKeys() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShown() override { return shown_; }
  void SetThumbnail(int, const gfx::Image& image) override {
    pictures += image.IsEmpty() ? 0 : 1;
  }
  int pictures = 0;

 private:
  bool shown_ = false;
};

// An overview over 20 background pages, each with a stored picture. The
// window shows one more page in front of them, left out of the reported
// cards: a shown page is copied live from its surface, which no test view
// answers, and the fill would wait on it and convert nothing.
class OverviewHarness : public ShellAdapterHarness {
 public:
  OverviewHarness() {
    space_ = neighbours_->library()->CreateSpace(u"Pages", "Default", "", "");
    adapter_ = CreateAdapterInNewWindow();
    adapter_->SetSpaceId(space_);
    SetTabSpaceId(
        chrome::AddTabAt(adapter_->browser(), GURL("https://front.test/"), -1,
                         /*foreground=*/true),
        space_);
    for (int i = 0; i < kCards; ++i) {
      content::WebContents* page = chrome::AddTabAt(
          adapter_->browser(),
          GURL("https://p" + base::NumberToString(i) + ".test/"), -1,
          /*foreground=*/false);
      SetTabSpaceId(page, space_);
      ThumbnailTabHelper::CreateForWebContents(page);
      stored_.push_back(
          base::MakeRefCounted<ThumbnailImage>(PagePicture(1280, 800, i)));
      ThumbnailTabHelper::FromWebContents(page)->SetThumbnail(stored_.back());
      ids_.push_back(ShellWindow::TabIdOf(page));
    }
    env_->task_environment().RunUntilIdle();
    overview_.emplace(neighbours_->library(), base::DoNothing(),
                      base::DoNothing());
    overview_->SetView(&bridge_);
    overview_->Show(
        space_, adapter_->browser()->tab_strip_model(),
        base::BindRepeating([](const GURL&) { return gfx::Image(); }), true);
  }
  ~OverviewHarness() override { overview_.reset(); }

  // Reports the cards on screen and waits until every one has a picture.
  void Fill() {
    overview_->ReportViewport(ids_);
    env_->task_environment().RunUntilIdle();
  }
  void ScrollAway() { overview_->ReportViewport({}); }

  CountingBridge& bridge() { return bridge_; }
  const std::vector<scoped_refptr<ThumbnailImage>>& stored() const {
    return stored_;
  }

 private:
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  std::vector<int> ids_;
  std::vector<scoped_refptr<ThumbnailImage>> stored_;
  CountingBridge bridge_;
  std::optional<ShellOverview> overview_;
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_OverviewFillTwentyStoredCards(benchmark::State& state) {
  double fill = 0;
  double conversions = 0;
  int cards = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<OverviewHarness>();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    harness->Fill();
    fill += Seconds(std::chrono::steady_clock::now() - start);
    state.PauseTiming();
    cards = harness->bridge().pictures;
    if (cards != kCards) {
      // Without its pictures the fill measures nothing, and the benchmark
      // would run ever more iterations of its set-up.
      state.SkipWithError("the fill left cards without their pictures");
      break;
    }
    const auto convert_start = std::chrono::steady_clock::now();
    for (const auto& stored : harness->stored()) {
      benchmark::DoNotOptimize(CropAndScaleThumbnail(stored).getPixels());
    }
    conversions += Seconds(std::chrono::steady_clock::now() - convert_start);
    harness.reset();
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["cards"] = cards;
  state.counters["ui_us_per_image"] =
      std::max(0.0, (fill - conversions) / iterations / kCards * 1e6);
}
BENCHMARK(BM_OverviewFillTwentyStoredCards)->Unit(benchmark::kMillisecond);

void BM_OverviewRecaptureOnScrollBack(benchmark::State& state) {
  auto harness = std::make_unique<OverviewHarness>();
  harness->Fill();
  if (harness->bridge().pictures != kCards) {
    state.SkipWithError("the fill left cards without their pictures");
  }
  for (auto _ : state) {
    harness->ScrollAway();
    harness->Fill();
  }
  state.counters["cards"] = static_cast<double>(harness->bridge().pictures) /
                            static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_OverviewRecaptureOnScrollBack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
