// One refresh of a shown screen-share dialog: a 30-source screen pane with
// 320 by 200 thumbnails, as the platform's list reports a new thumbnail
// every second. Reports the time per refresh and the bytes the refreshed
// record copies (thumbnail pixels are shared, so only texts are copied).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "chrome/browser/media/webrtc/test/fake_desktop_media_list.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "halvex/browser/window/shell_desktop_media_picker.h"
#include "halvex/browser/window/test/fake_shell_page_dialog_window.h"

namespace halvex {
namespace {

constexpr int kSources = 30;

gfx::Image Thumbnail(uint8_t shade) {
  return gfx::Image::CreateFromRGBA(
      320, 200, std::vector<uint8_t>(320u * 200u * 4u, shade));
}

// Bytes of the record's own texts and of pictures not shared with `from`.
size_t CopiedBytes(const ShellPageDialog& dialog) {
  size_t bytes = (dialog.title.size() + dialog.body.size()) * 2;
  for (const ShellPageDialogItem& item : dialog.items) {
    bytes += (item.title.size() + item.detail.size() + item.note.size() +
              item.icon_letter.size()) *
             2;
  }
  return bytes;
}

void BM_ScreenSharePickerUpdateDialog(benchmark::State& state) {
  base::test::TaskEnvironment env;
  TestingProfile profile;
  FakeShellPageDialogWindows windows;
  auto window = std::make_unique<FakeShellPageDialogWindow>();
  auto page = std::make_unique<content::WebContentsImpl>(&profile);
  page->SetContainerBounds(gfx::Rect(0, 0, 1280, 800));
  page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("https://meet.example/")));
  windows.AddTab(page.get(), window.get());
  window->ShowPanes(page.get());

  auto list =
      std::make_unique<FakeDesktopMediaList>(DesktopMediaList::Type::kScreen);
  FakeDesktopMediaList* screens = list.get();
  std::vector<gfx::Image> thumbnails = {Thumbnail(0x10), Thumbnail(0x20)};
  for (int i = 0; i < kSources; ++i) {
    DesktopMediaList::Source source;
    source.id =
        content::DesktopMediaID(content::DesktopMediaID::TYPE_SCREEN, i);
    source.name = u"Display " + std::u16string(1, u'A' + i % 26);
    source.thumbnail = thumbnails[0];
    screens->AddSource(source);
  }
  auto picker = ShellDesktopMediaPicker::Create(nullptr);
  DesktopMediaPicker::Params params;
  params.web_contents = page.get();
  params.app_name = u"https://meet.example";
  params.request_source = DesktopMediaPicker::RequestSource::kGetDisplayMedia;
  std::vector<std::unique_ptr<DesktopMediaList>> lists;
  lists.push_back(std::move(list));
  picker->Show(params, std::move(lists), base::DoNothing());

  size_t copied = 0;
  int next = 0;
  for (auto _ : state) {
    // One source's new thumbnail: the shown dialog is refreshed in place.
    screens->SetThumbnail(next % kSources, thumbnails[next % 2]);
    ++next;
  }
  copied = CopiedBytes(
      static_cast<ShellDesktopMediaPicker*>(picker.get())->BuildDialog());
  state.counters["bytes_copied"] = static_cast<double>(copied);
  state.counters["pixel_bytes_shared"] =
      static_cast<double>(kSources) * 320 * 200 * 4;
  state.SetItemsProcessed(state.iterations());
  picker.reset();
  env.RunUntilIdle();
  window.reset();
}
BENCHMARK(BM_ScreenSharePickerUpdateDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
