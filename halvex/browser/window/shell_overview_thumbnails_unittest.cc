/*
 * Tests the crop, the decoding and the pixel conversion on generated pictures, then the capture
 * loop of ShellOverview in a test window. The capture tests take the pending surface copies from
 * the shown page and answer them by hand, so each test decides when a reply arrives, or that it
 * never does. A recording bridge stands in for the native overview and keeps the pictures it was
 * sent in order. Stored pictures go through the thread pool and need RunUntilIdle before their
 * result can be checked.
 */
#include "halvex/browser/window/shell_overview_thumbnails.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/thumbnails/thumbnail_image.h"
#include "chrome/browser/ui/thumbnails/thumbnail_tab_helper.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/gfx/codec/jpeg_codec.h"

namespace halvex {
namespace {

// Opaque ARGB values, so premultiplied and straight colour are the same. Any two of them differ by
// far more than the tolerance of Near() in at least two channels.
constexpr uint32_t kGreen = 0xFF00C000;
constexpr uint32_t kRed = 0xFFE00000;
constexpr uint32_t kBlue = 0xFF0000E0;

// A `width` by `height` picture: `inside` within `rect`, `outside` around.
SkBitmap Picture(int width,
                 int height,
                 const gfx::Rect& rect,
                 uint32_t inside,
                 uint32_t outside) {
  // The allocation leaves the pixels unset, so the loops write every one of them.
  SkBitmap bitmap;
  EXPECT_TRUE(bitmap.tryAllocN32Pixels(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      *bitmap.getAddr32(x, y) =
          rect.Contains(gfx::Point(x, y)) ? inside : outside;
    }
  }
  return bitmap;
}

std::vector<uint8_t> Jpeg(const SkBitmap& bitmap) {
  std::optional<std::vector<uint8_t>> jpeg = gfx::JPEGCodec::Encode(bitmap, 95);
  EXPECT_TRUE(jpeg);
  return jpeg.value_or(std::vector<uint8_t>());
}

scoped_refptr<ThumbnailImage> Stored(std::vector<uint8_t> jpeg) {
  return base::MakeRefCounted<ThumbnailImage>(std::move(jpeg));
}

// The JPEG with its frame header claiming `width` by `height`.
std::vector<uint8_t> WithSize(std::vector<uint8_t> jpeg,
                              int width,
                              int height) {
  // Looks for a baseline (C0) or progressive (C2) frame marker. Height is at offset 5 and width at
  // offset 7, both high byte first, so 20000 is written as 4E 20. The bound keeps i + 8 inside the
  // data. The coded data is left alone, so a larger claim has too little data behind it.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// Whether `pixel` is close to `colour` (JPEG is lossy).
bool Near(uint32_t pixel, uint32_t colour) {
  // Compares the three colour channels only; alpha is ignored. A difference of 40 still passes and
  // 41 does not.
  for (int shift : {0, 8, 16}) {
    const int a = (pixel >> shift) & 0xFF;
    const int b = (colour >> shift) & 0xFF;
    if (std::abs(a - b) > 40) {
      return false;
    }
  }
  return true;
}

// Collects what the code logs while it lives.
class ScopedLogLines {
 public:
  ScopedLogLines() {
    // The handler captures `this`, so the object must stay where it is until the destructor puts
    // the previous handler back.
    previous_ = logging::SetLogMessageHandler(
        [this](logging::LogSeverity, const std::string& message) {
          lines_.push_back(message);
        });
  }
  ~ScopedLogLines() { logging::SetLogMessageHandler(previous_); }
  bool Has(const std::string& part) const {
    for (const std::string& line : lines_) {
      if (line.find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

 private:
  logging::LogMessageHandler previous_;
  std::vector<std::string> lines_;
};

TEST(ShellOverviewThumbnailsTest, CropIsTheCardShapeCentredAtTheTop) {
  // Covers each way the crop is limited. At 1600 by 400 the height decides: 400 * 1.6066 = 642
  // wide, starting at (1600 - 642) / 2 = 479. At 100 by 2000 the width decides: 100 / 1.6066 = 62
  // high. The 1 by 1 page would round down to a height of 0 without the lower bound, and the empty
  // page must stay empty.
  const struct {
    int width;
    int height;
    gfx::Rect crop;
  } cases[] = {
      {1000, 800, {0, 0, 1000, 622}},
      {392, 244, {0, 0, 392, 244}},
      {1280, 720, {62, 0, 1156, 720}},
      {2000, 100, {920, 0, 160, 100}},
      {100, 2000, {0, 0, 100, 62}},
      {1600, 400, {479, 0, 642, 400}},
      {1, 1, {0, 0, 1, 1}},
      {3, 2, {0, 0, 3, 1}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbnailCropRect(c.width, c.height), c.crop)
        << c.width << "x" << c.height;
  }
}

TEST(ShellOverviewThumbnailsTest, StoredPictureIsCroppedAndScaled) {
  // The card part of a tall page is its top: green above row 497, red
  // below, which the card must not show.
  SkBitmap result = CropAndScaleThumbnail(
      Stored(Jpeg(Picture(800, 600, {0, 0, 800, 497}, kGreen, kRed))));
  ASSERT_FALSE(result.drawsNothing());
  EXPECT_EQ(result.width(), 392);
  EXPECT_EQ(result.height(), 244);
  // The 497 cropped rows become 244, so output row 236 comes from about source row 481. That stays
  // clear of the colour edge, where JPEG compression and scaling can mix red into green.
  for (int y : {0, 122, 236}) {
    for (int x : {0, 196, 391}) {
      EXPECT_TRUE(Near(result.getColor(x, y), kGreen)) << x << "," << y;
    }
  }
  // A wide page: its centre, blue between red margins.
  result = CropAndScaleThumbnail(
      Stored(Jpeg(Picture(1600, 400, {479, 0, 642, 400}, kBlue, kRed))));
  ASSERT_FALSE(result.drawsNothing());
  // Columns 8 and 383 lie about 13 source pixels inside the blue part, for the same reason as the
  // rows above.
  for (int x : {8, 196, 383}) {
    EXPECT_TRUE(Near(result.getColor(x, 122), kBlue)) << x;
  }
}

TEST(ShellOverviewThumbnailsTest,
     DamagedOrHostilePicturesAreSkippedWithAReason) {
  const std::vector<uint8_t> good =
      Jpeg(Picture(400, 300, {0, 0, 170, 300}, kGreen, kRed));
  const std::string text = "<html>not a picture</html>";
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    const char* reason;
  } cases[] = {
      {"empty", {}, "no data"},
      {"not an image", std::vector<uint8_t>(text.begin(), text.end()),
       "not a JPEG image"},
      {"truncated",
       std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 3 / 4),
       "damaged JPEG image"},
      {"zero size", WithSize(good, 0, 0), "not a JPEG image"},
      {"20000 square", WithSize(good, 20000, 20000),
       "image too large: 20000x20000"},
      {"too many pixels", WithSize(good, 16000, 16000),
       "image too large: 16000x16000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Decoded first without explicit limits to pin the codec's own reason, then through
    // CropAndScaleThumbnail, which must log that same reason.
    EXPECT_TRUE(gfx::JPEGCodec::Decode(c.data.data(), c.data.size(), &error)
                    .drawsNothing());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Made anew in each round, so a line logged for an earlier case cannot satisfy this one.
    ScopedLogLines log;
    EXPECT_TRUE(CropAndScaleThumbnail(Stored(c.data)).drawsNothing());
    EXPECT_TRUE(
        log.Has("stored page picture skipped (" + std::string(c.reason)));
  }
  // A missing picture is refused before the codec is reached.
  EXPECT_TRUE(CropAndScaleThumbnail(nullptr).drawsNothing());
  // The good one decodes.
  EXPECT_FALSE(CropAndScaleThumbnail(Stored(good)).drawsNothing());
}

TEST(ShellOverviewThumbnailsTest, PicturesLargerThanAWindowAreRefusedEarly) {
  // Sizes a JPEG may have but no window surface has: refused from the
  // header, before anything is decoded. The largest surface is an 8K
  // display's, either way round; it is let through to decoding (where this
  // short file then fails).
  const std::vector<uint8_t> good =
      Jpeg(Picture(400, 300, {0, 0, 170, 300}, kGreen, kRed));
  // The cases separate the two limits. 7681 by 300 has few pixels and fails on its side alone,
  // while 7680 by 4321 has allowed sides but 33185280 pixels, over the limit of 33177600. The last
  // two sit exactly on the limit, so their reason must be the damaged data and not the size.
  const struct {
    int width;
    int height;
    std::string reason;
  } cases[] = {
      {8192, 8192, "image too large: 8192x8192"},
      {7681, 300, "image too large: 7681x300"},
      {300, 7681, "image too large: 300x7681"},
      {7680, 4321, "image too large: 7680x4321"},
      {7680, 4320, "damaged JPEG image"},
      {4320, 7680, "damaged JPEG image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ScopedLogLines log;
    EXPECT_TRUE(CropAndScaleThumbnail(Stored(WithSize(good, c.width, c.height)))
                    .drawsNothing());
    EXPECT_TRUE(log.Has("stored page picture skipped (" + c.reason));
  }
}

TEST(ShellOverviewThumbnailsTest, ImagesAreStraightRgba) {
  SkBitmap bitmap;
  ASSERT_TRUE(bitmap.tryAllocN32Pixels(2, 1));
  *bitmap.getAddr32(0, 0) = 0xFF102030;
  // Half-transparent red, premultiplied.
  *bitmap.getAddr32(1, 0) = 0x80800000;
  // The second pixel has red 128 under alpha 128: (128 * 255 + 64) / 128 = 255 in whole numbers,
  // so full red is expected with its alpha kept at 0x80.
  const gfx::Image image = ImageFromThumbnailBitmap(bitmap);
  ASSERT_EQ(image.Width(), 2);
  EXPECT_EQ(image.rgba(), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF, 0xFF,
                                                0x00, 0x00, 0x80}));
  EXPECT_TRUE(ImageFromThumbnailBitmap(SkBitmap()).IsEmpty());
}

// What the native overview was sent.
class RecordingOverviewBridge : public ShellOverviewBridge {
 public:
  gfx::NativeView GetNativeView() override { return gfx::NativeView(); }
  void Layout(gfx::NativeWindow) override {}
  // Cards are not recorded, since the tests read them from the overview itself.
  void SetCards(const std::vector<ShellOverviewCard>&,
                const std::vector<ShellOverviewGroup>&,
                const std::map<std::string, gfx::Image>&) override {}
  // Both ways of showing set the same flag, which the overview reads back through IsShown() before
  // it captures or refreshes.
  void Show() override { shown_ = true; }
  void ShowWithoutKeys() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShown() override { return shown_; }
  void SetThumbnail(int tab_id, const gfx::Image& image) override {
    thumbnails.push_back({tab_id, image});
  }

  // One SetThumbnail call. An empty image means that the card was told to drop its picture.
  struct Sent {
    int tab_id;
    gfx::Image image;
  };
  std::vector<Sent> thumbnails;

 private:
  bool shown_ = false;
};

class ShellOverviewCaptureTest : public ShellWindowTestBase {
 protected:
  // The tests count on the last tab added being the one shown in the strip; the other two stay
  // hidden behind it. Its bounds of 1000 by 800 give the live copies a source of 1000 by 622.
  // Showing the overview captures nothing yet, so each test starts its captures with its own
  // viewport report.
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"Pages", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    hidden_ = Page(AddTab(adapter_, GURL("https://hidden.test/"), space_));
    other_ = Page(AddTab(adapter_, GURL("https://other.test/"), space_));
    shown_ = Page(AddTab(adapter_, GURL("https://shown.test/"), space_));
    shown_->SetContainerBounds(gfx::Rect(0, 0, 1000, 800));
    overview_.emplace(
        &library(), base::DoNothing(),
        base::BindRepeating([](int* count) { ++*count; }, &dismissals_));
    overview_->SetView(&bridge_);
    overview_->Show(
        adapter_->space_id(), adapter_->browser()->tab_strip_model(),
        base::BindRepeating([](const GURL&) { return gfx::Image(); }), true);
    ASSERT_TRUE(overview_->IsShown());
  }

  void TearDown() override {
    // The overview keeps a raw pointer to library(), so it is destroyed before the base fixture is
    // torn down.
    overview_.reset();
    ShellWindowTestBase::TearDown();
  }

  static content::WebContentsImpl* Page(content::WebContents* page) {
    return static_cast<content::WebContentsImpl*>(page);
  }
  static int Id(content::WebContents* page) {
    return ShellWindow::TabIdOf(page);
  }

  // Each call makes a new ThumbnailImage. The overview compares stored pictures by pointer, so
  // storing again counts as a change even if the bytes are the same.
  static void Store(content::WebContents* page, std::vector<uint8_t> jpeg) {
    ThumbnailTabHelper::CreateForWebContents(page);
    ThumbnailTabHelper::FromWebContents(page)->SetThumbnail(
        Stored(std::move(jpeg)));
  }

  // Already has the output size, as the reply to a real copy request would.
  static SkBitmap Copy() {
    return Picture(392, 244, {0, 0, 392, 244}, kBlue, kBlue);
  }

  // Puts pictures and clearings in one list: the id for a picture, the negated id for an empty
  // image.
  std::vector<int> SentIds() {
    std::vector<int> ids;
    for (const auto& sent : bridge_.thumbnails) {
      ids.push_back(sent.image.IsEmpty() ? -sent.tab_id : sent.tab_id);
    }
    return ids;
  }

  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  content::WebContentsImpl* hidden_ = nullptr;
  content::WebContentsImpl* other_ = nullptr;
  content::WebContentsImpl* shown_ = nullptr;
  RecordingOverviewBridge bridge_;
  int dismissals_ = 0;
  std::optional<ShellOverview> overview_;
};

TEST_F(ShellOverviewCaptureTest, OneAtATimeLiveCopyThenStoredPicture) {
  Store(hidden_, Jpeg(Picture(1280, 720, {0, 0, 1280, 720}, kGreen, kGreen)));
  overview_->ReportViewport({Id(shown_), Id(hidden_)});
  // The shown page is copied live at its final size; nothing else starts.
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> copies =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].src_rect, gfx::Rect(0, 0, 1000, 622));
  EXPECT_EQ(copies[0].output_size, gfx::Size(392, 244));
  // The idle run below shows that the hidden page really waits: its decode would have finished by
  // then if it had been posted.
  EXPECT_TRUE(overview_->capturing());
  RunUntilIdle();
  EXPECT_TRUE(bridge_.thumbnails.empty());

  // Its reply starts the hidden page's stored picture, decoded on the
  // thread pool.
  std::move(copies[0].reply).Run(Copy());
  // The live picture is sent inside the reply itself, while the stored one needs the idle run that
  // follows.
  EXPECT_EQ(SentIds(), std::vector<int>{Id(shown_)});
  RunUntilIdle();
  EXPECT_EQ(SentIds(), (std::vector<int>{Id(shown_), Id(hidden_)}));
  EXPECT_EQ(bridge_.thumbnails[1].image.Width(), 392);
  EXPECT_EQ(bridge_.thumbnails[1].image.Height(), 244);
  EXPECT_FALSE(overview_->capturing());

  // Each page state gets one picture: a new report asks for nothing.
  overview_->ReportViewport({Id(shown_), Id(hidden_)});
  RunUntilIdle();
  EXPECT_TRUE(shown_->TakeSurfaceCopiesForTesting().empty());
  EXPECT_EQ(bridge_.thumbnails.size(), 2u);
  // A hidden page without a stored picture gets none and stops nothing.
  overview_->ReportViewport({Id(other_), Id(shown_), Id(hidden_)});
  RunUntilIdle();
  // The page without a picture comes first in the report, so this also shows that it does not hold
  // the slot.
  EXPECT_FALSE(overview_->capturing());
  EXPECT_EQ(bridge_.thumbnails.size(), 2u);
  // The state exists although nothing was asked for it. Because it stays unrequested, a picture
  // stored later can still be used.
  EXPECT_FALSE(overview_->thumbnails().at(Id(other_)).requested);
}

TEST_F(ShellOverviewCaptureTest, ALostReplyStopsNothingAfterItsLimit) {
  Store(hidden_, Jpeg(Picture(64, 40, {0, 0, 64, 40}, kGreen, kGreen)));
  overview_->ReportViewport({Id(shown_), Id(hidden_)});
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> copies =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(copies.size(), 1u);
  // One millisecond short of the 300 ms limit, the slot must still be held and the hidden page
  // must still wait.
  task_environment().FastForwardBy(base::Milliseconds(299));
  EXPECT_TRUE(overview_->capturing());
  EXPECT_TRUE(bridge_.thumbnails.empty());
  // The copy never answers: the stored picture goes ahead.
  task_environment().FastForwardBy(base::Milliseconds(1));
  RunUntilIdle();
  EXPECT_EQ(SentIds(), std::vector<int>{Id(hidden_)});
  // The late reply still shows its page's picture and starts nothing twice.
  std::move(copies[0].reply).Run(Copy());
  // The order shows that the stored picture did not wait for the live one. The late reply is
  // accepted because the limit left the serial of its state unchanged.
  EXPECT_EQ(SentIds(), (std::vector<int>{Id(hidden_), Id(shown_)}));
  EXPECT_FALSE(overview_->capturing());
}

TEST_F(ShellOverviewCaptureTest, RepliesForAnOlderStateAreDropped) {
  overview_->ReportViewport({Id(shown_)});
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> first =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(first.size(), 1u);
  // Scrolled out and back: the state is made anew and asked again.
  overview_->ReportViewport({});
  // Starts nothing yet, as the first capture still holds the slot. Its reply is dropped because
  // the state it belonged to was erased, but it frees the slot, and the pump at its end makes the
  // second request.
  overview_->ReportViewport({Id(shown_)});
  std::move(first[0].reply).Run(Copy());
  EXPECT_TRUE(bridge_.thumbnails.empty());
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> second =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(second.size(), 1u);
  std::move(second[0].reply).Run(Copy());
  EXPECT_EQ(SentIds(), std::vector<int>{Id(shown_)});

  // Reopened: every reply of the last show is stale.
  overview_->ReportViewport({});
  overview_->ReportViewport({Id(shown_)});
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> third =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(third.size(), 1u);
  // Hiding clears the states, so the third reply finds none, and the hidden view keeps the pump
  // from asking again.
  overview_->Hide();
  std::move(third[0].reply).Run(Copy());
  EXPECT_EQ(bridge_.thumbnails.size(), 1u);
}

TEST_F(ShellOverviewCaptureTest, LoadingOrNavigatedPagesGetNoOldPicture) {
  overview_->ReportViewport({Id(shown_)});
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> copies =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(copies.size(), 1u);
  // It starts loading while the copy is on its way: no picture.
  shown_->SetIsLoading(true);
  std::move(copies[0].reply).Run(Copy());
  EXPECT_TRUE(bridge_.thumbnails.empty());
  // While loading nothing is asked.
  overview_->ReportViewport({Id(shown_)});
  // The request made before loading began also still counts, since the page state has not changed.
  EXPECT_TRUE(shown_->TakeSurfaceCopiesForTesting().empty());
  shown_->SetIsLoading(false);

  // A page that navigates loses its picture at once and is copied anew.
  overview_->ReportViewport({});
  // The empty report dropped the state whose only request was used up, so this report makes a new
  // one and asks again.
  overview_->ReportViewport({Id(shown_)});
  copies = shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(copies.size(), 1u);
  std::move(copies[0].reply).Run(Copy());
  ASSERT_EQ(SentIds(), std::vector<int>{Id(shown_)});
  shown_->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://next.test/")));
  overview_->ReportViewport({Id(shown_)});
  // The negated id is the clearing. It is sent during the report, before the reply for the new
  // page.
  EXPECT_EQ(SentIds(), (std::vector<int>{Id(shown_), -Id(shown_)}));
  copies = shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(copies.size(), 1u);
  // A failed copy leaves the placeholder and is not retried.
  std::move(copies[0].reply).Run(SkBitmap());
  overview_->ReportViewport({Id(shown_)});
  // The failed request still counts as made, so only a new page state would ask again.
  EXPECT_TRUE(shown_->TakeSurfaceCopiesForTesting().empty());
  EXPECT_EQ(bridge_.thumbnails.size(), 2u);
}

TEST_F(ShellOverviewCaptureTest,
       DamagedStoredPicturesAreSkippedAndTheNextGoesOn) {
  // Too short to decode, so the conversion gives an empty bitmap. Its reply still has to free the
  // slot for the next card.
  Store(hidden_, {0xFF, 0xD8, 0xFF, 0x00, 0x01});
  Store(other_, Jpeg(Picture(100, 60, {0, 0, 100, 60}, kRed, kRed)));
  // The shown page now falls through to its stored picture, and it has none.
  shown_->SetSurfaceAvailableForCopyForTesting(false);
  ScopedLogLines log;
  overview_->ReportViewport({Id(hidden_), Id(other_), Id(shown_)});
  RunUntilIdle();
  // The shown page cannot be copied and has no stored picture: none.
  EXPECT_EQ(SentIds(), std::vector<int>{Id(other_)});
  EXPECT_TRUE(log.Has("stored page picture skipped"));
  EXPECT_FALSE(overview_->capturing());

  // A replaced stored picture of a hidden page is converted again.
  Store(hidden_, Jpeg(Picture(100, 60, {0, 0, 100, 60}, kGreen, kGreen)));
  overview_->ReportViewport({Id(hidden_), Id(other_), Id(shown_)});
  // Only the hidden page is converted again. No negated id appears in the list, because its page
  // is the same and the old state is replaced without clearing the card.
  RunUntilIdle();
  EXPECT_EQ(SentIds(), (std::vector<int>{Id(other_), Id(hidden_)}));
}

// Tab ids in card order, so a comparison checks the order as well as the content.
std::vector<int> CardIds(const ShellOverview& overview) {
  std::vector<int> ids;
  for (const ShellOverviewCard& card : overview.cards()) {
    ids.push_back(card.tab_id);
  }
  return ids;
}

TEST_F(ShellOverviewCaptureTest, RefreshKeepsThePicturesOfCardsThatStay) {
  const ShellFaviconLookup no_icons =
      base::BindRepeating([](const GURL&) { return gfx::Image(); });
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  overview_->ReportViewport({Id(shown_)});
  std::vector<content::WebContentsImpl::SurfaceCopyRequest> copies =
      shown_->TakeSurfaceCopiesForTesting();
  ASSERT_EQ(copies.size(), 1u);
  std::move(copies[0].reply).Run(Copy());

  // The closed tab's card goes.
  tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(other_),
                           TabStripModel::CLOSE_NONE);
  // The viewport still names the shown page. The refresh pumps again, finds its state unchanged
  // and asks for nothing.
  overview_->RefreshCards(space_, tabs, no_icons);
  EXPECT_EQ(CardIds(*overview_), (std::vector<int>{Id(hidden_), Id(shown_)}));
  // The shown page keeps its picture: nothing is copied again.
  EXPECT_TRUE(shown_->TakeSurfaceCopiesForTesting().empty());
  EXPECT_EQ(bridge_.thumbnails.size(), 1u);
  EXPECT_EQ(dismissals_, 0);

  // No cards left: hidden, as a dismissal; hidden, a refresh does nothing.
  overview_->RefreshCards(space_, nullptr, no_icons);
  // A null tab strip gives no cards, which takes the path that hides the overview and runs the
  // dismissal callback once.
  EXPECT_FALSE(overview_->IsShown());
  EXPECT_EQ(dismissals_, 1);
  overview_->RefreshCards(space_, tabs, no_icons);
  EXPECT_FALSE(overview_->IsShown());
}

TEST_F(ShellOverviewCaptureTest, RefreshedCycleKeepsItsTargetWhileItStays) {
  const ShellFaviconLookup no_icons =
      base::BindRepeating([](const GURL&) { return gfx::Image(); });
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  // SetUp left the plain overview open. Hide() itself does not count as a dismissal, so the count
  // at the end comes from the last refresh alone.
  overview_->Hide();
  ShellCycleSection section;
  section.space_id = space_;
  section.tab_strip = tabs;
  // The section has no heading, as when a single space is cycled, so all cards stay in group 0.
  overview_->ShowCycle({section}, no_icons, Id(other_));
  ASSERT_EQ(overview_->target_tab_id(), Id(other_));
  overview_->RefreshCycle({section}, no_icons);
  // The refresh builds new cards and must find the target among them again by its tab id.
  EXPECT_EQ(overview_->target_tab_id(), Id(other_));

  // The target closes: no card is marked.
  tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(other_),
                           TabStripModel::CLOSE_NONE);
  overview_->RefreshCycle({section}, no_icons);
  EXPECT_EQ(overview_->target_tab_id(), 0);
  for (const ShellOverviewCard& card : overview_->cards()) {
    EXPECT_FALSE(card.target);
  }
  // A rebuild without a tab strip has no cards: hidden as a dismissal.
  section.tab_strip = nullptr;
  overview_->RefreshCycle({section}, no_icons);
  EXPECT_FALSE(overview_->IsShown());
  EXPECT_EQ(dismissals_, 1);
}

}  // namespace
}  // namespace halvex
