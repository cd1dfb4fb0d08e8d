// The page's generated script against the C++ bindings: it reads what C++
// wrote, writes the same values to the same bytes, and refuses what a C++
// receiver refuses (bindings_test.mjs under Node).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/test/page_pipe_test_support.h"

namespace mojo {
namespace {

using test_mojom::internal::PageHandler_Attach_Params;
using test_mojom::internal::PageHandler_Echo_Params;
using test_mojom::internal::PageHandler_GetAdvanced_ResponseParams;
using test_mojom::internal::PageHandler_GetGeneral_ResponseParams;

// The values bindings_test.mjs expects, field for field.
test_mojom::GeneralPtr MakeGeneral() {
  auto general = test_mojom::General::New();
  general->is_default_browser = false;
  general->can_set_default_browser = true;
  general->zoom = "110%";
  auto zoom = test_mojom::Choice::New();
  zoom->value = "110%";
  zoom->label = "110%";
  general->zoom_choices.push_back(std::move(zoom));
  general->ui_language = "zh-CN";
  general->ui_language_restart = true;
  general->search_engine = "google";
  // The second name takes three bytes per character in UTF-8, so array sizes here count bytes, not
  // characters.
  general->site_search_names = {"Wiki", "维基"};
  general->site_search_count = 4;
  general->sync = test_mojom::SyncFolder::New();
  general->sync->folder = "iCloud Drive/Halvex";
  general->sync->enabled = true;
  // The fraction is exact in a double, so a reader that rounds to whole milliseconds would show
  // up.
  general->sync->last_sync = 1700000000000.5;
  auto device = test_mojom::OtherDevice::New();
  device->name = "Mini";
  device->tab_count = 12;
  device->updated_at = 1699999999999.0;
  device->recording = true;
  general->sync->devices.push_back(std::move(device));
  general->download_folder = "~/Downloads";
  general->space_count = 5;
  general->profile_count = 2;
  general->dock_spaces = true;
  general->translate_backend = test_mojom::TranslateBackend::kOff;
  general->translate_target = "English";
  general->window_frame = test_mojom::WindowFrame::New();
  general->window_frame->available = true;
  general->window_frame->style = test_mojom::WindowFrameStyle::kTelemetry;
  general->window_frame->width = 16;
  general->app_icons = test_mojom::AppIcons::New();
  auto icon = test_mojom::AppIconChoice::New();
  icon->id = "classic";
  icon->name_zh = "经典";
  icon->name_en = "Classic";
  general->app_icons->icons.push_back(std::move(icon));
  general->app_icons->follow_system = true;
  general->tips_shown = 3;
  general->help_available = true;
  general->import_summary = "Imported 3 bookmarks";
  return general;
}

// Without an update the field stays null and is encoded as a zero pointer, so the two variants
// cover both the absent and the present record.
test_mojom::AdvancedPtr MakeAdvanced(bool with_update) {
  auto advanced = test_mojom::Advanced::New();
  advanced->privacy = test_mojom::PrivacyToggles::New();
  advanced->privacy->https_only = true;
  advanced->privacy->do_not_track = true;
  advanced->memory_saver = true;
  advanced->version = "Halvex 0.1.0";
  advanced->chromium_version = "156.0.8078.114";
  if (with_update) {
    advanced->update = test_mojom::UpdateStatus::New();
    advanced->update->state = test_mojom::UpdateState::kDownloading;
    advanced->update->version = "0.2.0";
    // Above 4294967295, so a reader that handles only 32 bits of the field gets a different
    // number.
    advanced->update->expected = 5000000000LL;
    advanced->update->received = 1234;
    advanced->update->last_check = 1.25;
  }
  return advanced;
}

// Message can be moved but not copied, and so can this struct; hence the push_back of temporaries
// and the loop by reference in the test.
struct WrittenCase {
  std::string name;
  Message message;
};

// Each case is a whole message, header included, built with the same EncodeBody the bindings use.
// The blocks keep the parameter records apart, as encoding may move pipe ends out of them.
std::vector<WrittenCase> GoodMessages() {
  std::vector<WrittenCase> cases;
  cases.push_back({"echo", MakeEchoRequest()});
  {
    PageHandler_Echo_Params params;
    params.value = MakeEverything();
    // The explicit length 6 takes in the zero byte; built from the literal alone, the string would
    // stop after five characters. It checks that text is carried by length and not by terminator.
    params.value->maybe_text = std::string("maybe\0", 6);
    params.value->maybe_choice = test_mojom::Choice::New();
    // This has no scheme, so the GURL is invalid and the serializer sends the empty text in its
    // place.
    params.value->address = GURL("not valid");
    cases.push_back(
        {"echo_optionals",
         internal::EncodeBody(0, kMessageExpectsResponse, 2, params)});
  }
  {
    PageHandler_GetGeneral_ResponseParams reply;
    reply.general = MakeGeneral();
    cases.push_back(
        {"general", internal::EncodeBody(1, kMessageIsResponse, 7, reply)});
  }
  // Both variants answer ordinal 2 with request id 8, so their messages differ only through the
  // update record.
  for (bool with_update : {false, true}) {
    PageHandler_GetAdvanced_ResponseParams reply;
    reply.advanced = MakeAdvanced(with_update);
    cases.push_back({with_update ? "advanced_update" : "advanced",
                     internal::EncodeBody(2, kMessageIsResponse, 8, reply)});
  }
  {
    PageHandler_Attach_Params params;
    // Only the first end of each pipe goes into the message; the other closes when the block ends.
    // That does no harm here, as just the bytes and the number of ends are used later.
    MessagePipe other;
    MessagePipe page;
    params.other =
        PendingReceiver<test_mojom::PageHandler>(std::move(other.handle0));
    params.page = PendingRemote<test_mojom::Page>(std::move(page.handle0), 0);
    // Flags and request id are both 0: a request that expects no reply must not carry an id, or
    // HasValidHeader refuses it.
    cases.push_back({"attach", internal::EncodeBody(7, 0, 0, params)});
  }
  {
    PageHandler_Attach_Params params;
    MessagePipe other;
    params.other =
        PendingReceiver<test_mojom::PageHandler>(std::move(other.handle0));
    // `page` was left unset, so this message carries one pipe end where the case before carries
    // two.
    cases.push_back({"attach_no_page", internal::EncodeBody(7, 0, 0, params)});
  }
  return cases;
}

// Turns a message into a JSON entry, with two lowercase hex digits per byte. Pipe ends cannot be
// put in a file, so only their number is recorded.
base::Value::Dict Describe(const std::string& name, Message& message) {
  base::Value::Dict entry;
  entry.Set("name", name);
  entry.Set("hex", base::HexEncodeLower(message.bytes()));
  entry.Set("handles", static_cast<int>(message.handles().size()));
  return entry;
}

TEST(PagePipeScriptTest, GeneratedScriptMatchesTheCppBindings) {
  // The directory is deleted when this goes out of scope, on an early ASSERT return too, so the
  // script has to finish before the test body ends.
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  base::Value::List good;
  for (WrittenCase& c : GoodMessages()) {
    good.Append(Describe(c.name, c.message));
  }
  base::Value::List bad;
  for (const HostileCase& c : HostileRequests()) {
    Message message = c.make();
    // The size cap is checked before any byte is read; the script's copy
    // of the check is not worth a 128 MiB file.
    if (message.bytes().size() > 1024 * 1024) {
      continue;
    }
    base::Value::Dict entry = Describe(c.name, message);
    // The refusal text the case expects, written beside the bytes so that the script can compare
    // the reason and not just the refusal.
    entry.Set("reason", c.reason);
    bad.Append(std::move(entry));
  }
  // Replies the page must refuse, each to its first request.
  base::Value::List bad_replies;
  {
    PageHandler_GetGeneral_ResponseParams reply;
    reply.general = MakeGeneral();
    // The encoder writes an enum's number without checking it, so the ordinary path can produce
    // this bad reply; the check comes only in decoding.
    reply.general->translate_backend =
        static_cast<test_mojom::TranslateBackend>(3);
    Message message = internal::EncodeBody(1, kMessageIsResponse, 1, reply);
    base::Value::Dict entry = Describe("backend out of range", message);
    entry.Set("reason", "enum value out of range");
    bad_replies.Append(std::move(entry));
  }
  {
    PageHandler_GetGeneral_ResponseParams reply;
    reply.general = MakeGeneral();
    // Encoding a null record writes nothing and leaves a zero pointer, which a decoder refuses in
    // a field that is not nullable.
    reply.general->sync = nullptr;
    Message message = internal::EncodeBody(1, kMessageIsResponse, 1, reply);
    base::Value::Dict entry = Describe("missing sync record", message);
    entry.Set("reason", "missing non-nullable field");
    bad_replies.Append(std::move(entry));
  }
  {
    Message message = MakeReply(1, 2);
    base::Value::Dict entry = Describe("reply to no request", message);
    // This reason is not one of the Decoder's: it concerns the pairing of a reply with a waiting
    // request, not the layout of the bytes.
    entry.Set("reason", "reply to no request");
    bad_replies.Append(std::move(entry));
  }
  base::Value::Dict all;
  all.Set("good", std::move(good));
  all.Set("bad", std::move(bad));
  all.Set("bad_replies", std::move(bad_replies));
  const base::FilePath cases = dir.GetPath().AppendASCII("cases.json");
  // Stops the test here if the file cannot be written, so the script never runs on missing cases.
  ASSERT_TRUE(base::WriteFile(cases, *base::WriteJson(all)));

  // The single quotes keep paths with spaces in one piece, and 2>&1 sends the script's error
  // output into the text shown on failure.
  const std::string command =
      std::string("node '") + HALVEX_MOJO_JS_TEST_SCRIPT + "' '" +
      HALVEX_MOJO_TEST_JS_DIR + "' '" + cases.value() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe) << "could not start node";
  std::string output;
  char buffer[4096];
  // Reads until fread returns 0, so the script cannot block on a full pipe and all its output is
  // collected before pclose waits for it.
  while (size_t read = fread(buffer, 1, sizeof(buffer), pipe)) {
    output.append(buffer, read);
  }
  const int status = pclose(pipe);
  // popen starts a shell, so it succeeds even where node is not installed; that case shows up here
  // as a nonzero status, with the shell's message in `output`.
  EXPECT_EQ(0, status) << output;
}

}  // namespace
}  // namespace mojo
