/*
 * Exercises the bindings with live pipes: record sizes, round trips, pipe ends sent inside
 * messages, disconnects, and the refusal of malformed messages. The fixture owns the task
 * environment, and effects on the far side are checked after its queue has run until idle. Tests
 * of good traffic pair a Remote with a Receiver around a recording handler. Tests of bad traffic
 * keep one raw pipe end and write encoded messages into it, which lets them send bytes that break
 * the format. Results come back through pointers to locals bound into callbacks, so those locals
 * must outlive the queued tasks.
 */
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/lib/serialization.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/test/page_pipe_test_support.h"
#include "mojo/public/cpp/bindings/test/pipe_test.mojom.h"

namespace mojo {
namespace {

namespace test = ::halvex_test::pipe_test::mojom;

// The encoded sizes of records, header included, as the pages' records
// give them.
TEST(PagePipeRecordTest, EncodedSizes) {
  // A record is an 8-byte header followed by its fields. Choice holds two strings, each an 8-byte
  // pointer to data stored elsewhere, so 8 + 2 * 8 = 24.
  const struct {
    const char* name;
    uint32_t size;
    uint32_t expected;
  } kCases[] = {
      {"Choice", test::Choice::kEncodedSize, 24},
      {"OtherDevice", test::OtherDevice::kEncodedSize, 32},
      {"SyncFolder", test::SyncFolder::kEncodedSize, 56},
      {"WindowFrame", test::WindowFrame::kEncodedSize, 24},
      {"AppIconChoice", test::AppIconChoice::kEncodedSize, 40},
      {"AppIcons", test::AppIcons::kEncodedSize, 48},
      {"General", test::General::kEncodedSize, 144},
      {"PrivacyToggles", test::PrivacyToggles::kEncodedSize, 16},
      {"UpdateStatus", test::UpdateStatus::kEncodedSize, 48},
      {"Advanced", test::Advanced::kEncodedSize, 48},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, c.size) << c.name;
  }
}

// The pipes in each test are locals of the test body, so they are destroyed before the fixture's
// task environment is.
class PagePipeTest : public testing::Test {
 protected:
  // Sends `value` to a new receiver of a recording handler and back.
  test::EverythingPtr EchoThroughAPipe(test::EverythingPtr value,
                                       RecordingPageHandler* handler) {
    Remote<test::PageHandler> remote;
    Receiver<test::PageHandler> receiver(handler,
                                         remote.BindNewPipeAndPassReceiver());
    // Stays null if no reply arrives, which is why callers assert on the result before they read
    // through it.
    test::EverythingPtr echoed;
    remote->Echo(std::move(value),
                 base::BindOnce(
                     [](test::EverythingPtr* out, test::EverythingPtr value) {
                       *out = std::move(value);
                     },
                     &echoed));
    // A call on the remote may only queue work, never run the handler in the caller's stack. The
    // check also means that `handler` must come in with no recorded calls.
    EXPECT_TRUE(handler->calls().empty()) << "delivered inside the call";
    // One run is enough for both directions, because the reply is queued while the loop is still
    // draining.
    task_environment_.RunUntilIdle();
    return echoed;
  }

  base::test::TaskEnvironment task_environment_;
};

TEST_F(PagePipeTest, CallsAndRepliesArriveAsTasksWithEveryValue) {
  RecordingPageHandler handler;
  test::EverythingPtr echoed = EchoThroughAPipe(MakeEverything(), &handler);
  ASSERT_TRUE(echoed);
  // The first value was moved into the pipe, so a second one, built with the same contents, serves
  // as the expectation.
  ExpectSameEverything(*MakeEverything(), *echoed);
  EXPECT_EQ(std::vector<std::string>{"Echo"}, handler.calls());
}

TEST_F(PagePipeTest, UrlsThatCannotTravelArriveEmpty) {
  const std::string long_path(kMaxUrlChars, 'a');
  const struct {
    const char* name;
    GURL url;
    GURL expected;
  } kCases[] = {
      {"valid", GURL("https://a.test/x?y"), GURL("https://a.test/x?y")},
      {"invalid", GURL("not a url"), GURL()},
      {"over 2 MiB", GURL("https://a.test/" + long_path), GURL()},
  };
  for (const auto& c : kCases) {
    // A fresh handler for each case, since EchoThroughAPipe expects one without recorded calls.
    RecordingPageHandler handler;
    test::EverythingPtr value = MakeEverything();
    value->address = c.url;
    test::EverythingPtr echoed = EchoThroughAPipe(std::move(value), &handler);
    // The message as a whole is still accepted; an address that cannot travel costs only that
    // field, not the pipe.
    ASSERT_TRUE(echoed) << c.name;
    EXPECT_EQ(c.expected, echoed->address) << c.name;
  }
}

// The footprints page's largest list fits under the size cap: 100 000
// visits with long addresses and titles.
TEST_F(PagePipeTest, HundredThousandVisitsFitUnderTheCap) {
  constexpr size_t kVisits = 100000;
  // This address has 51 + 120 + 14 = 185 characters. With a title of 100, a referrer of 28 and
  // three ids of 10 digits, a visit carries 343 characters of text, or 34.3 million for the whole
  // list before headers, pointers and padding.
  const GURL url("https://www.example-news-site.test/section/2026/12/" +
                 std::string(120, 'a') + "?id=1000000000");
  const GURL referrer("https://search.test/?q=query");
  test::internal::PageHandler_CountVisits_Params params;
  for (size_t i = 0; i < kVisits; ++i) {
    auto visit = test::Visit::New();
    visit->id = std::to_string(1000000000 + i);
    visit->time = 1.7e12 + static_cast<double>(i);
    visit->url = url;
    visit->title = std::string(100, 't');
    visit->referrer_id = visit->id;
    visit->opener_id = visit->id;
    visit->external_referrer_url = referrer;
    params.visits.push_back(std::move(visit));
  }
  // Only the encoded size matters here, so the request is built directly, under CountVisits'
  // ordinal 8, and never sent.
  Message message = internal::EncodeBody(8, kMessageExpectsResponse, 1, params);
  // Comparing with half the cap leaves room for longer lists or new fields before real requests
  // start to be refused.
  EXPECT_LT(message.bytes().size(), kMaxMessageBytes / 2);
}

// Fields may be named like the bindings' own variables.
TEST_F(PagePipeTest, FieldNamesNeverMeetTheBindingsNames) {
  RecordingPageHandler handler;
  Remote<test::PageHandler> remote;
  Receiver<test::PageHandler> receiver(&handler,
                                       remote.BindNewPipeAndPassReceiver());
  std::vector<std::string> got;
  remote->Collide(
      "p", "m", "c",
      base::BindOnce(
          [](std::vector<std::string>* out, std::string reply,
             std::string connection, uint64_t request_id, std::string error) {
            *out = {reply, connection, std::to_string(request_id), error};
          },
          &got));
  task_environment_.RunUntilIdle();
  // The handler answers with its first two arguments, the number 42 and then its third argument,
  // so "p", "m", "c" must come back as "p", "m", "42", "c". A mixed-up variable would change the
  // order or the values.
  EXPECT_EQ((std::vector<std::string>{"p", "m", "42", "c"}), got);
}

// Two pipe ends go through the factory's pipe: the remote end for `page` and the receiving end for
// `handler`. Each is then used from its far side to show that it still works after the transfer.
TEST_F(PagePipeTest, PipeEndsTravelInMessages) {
  RecordingPageHandler handler;
  RecordingPageHandlerFactory factory(&handler);
  Remote<test::PageHandlerFactory> factory_remote;
  Receiver<test::PageHandlerFactory> factory_receiver(
      &factory, factory_remote.BindNewPipeAndPassReceiver());
  RecordingPage page;
  Receiver<test::Page> page_receiver(&page);
  Remote<test::PageHandler> handler_remote;
  factory_remote->CreatePageHandler(
      page_receiver.BindNewPipeAndPassRemote(),
      handler_remote.BindNewPipeAndPassReceiver());
  // The factory binds both ends when CreatePageHandler is delivered, so this run has to come
  // before the call through factory.page().
  task_environment_.RunUntilIdle();
  handler_remote->Ping();
  factory.page()->OnChanged(MakeEverything());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"Ping"}, handler.calls());
  EXPECT_EQ(std::vector<std::string>{"OnChanged"}, page.calls());
}

TEST_F(PagePipeTest, ClosingAnEndRunsThePeersDisconnectHandlerAndDropsReplies) {
  RecordingPageHandler handler;
  handler.set_hold_replies(true);
  auto remote = std::make_unique<Remote<test::PageHandler>>();
  auto receiver = std::make_unique<Receiver<test::PageHandler>>(
      &handler, remote->BindNewPipeAndPassReceiver());
  bool remote_disconnected = false;
  remote->set_disconnect_handler(
      base::BindOnce([](bool* flag) { *flag = true; }, &remote_disconnected));
  bool replied = false;
  (*remote)->Depth(
      MakeNodes(1),
      base::BindOnce([](bool* flag, int32_t) { *flag = true; }, &replied));
  // The request must reach the handler first; otherwise there would be no held reply to run after
  // the close.
  task_environment_.RunUntilIdle();
  receiver.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(remote_disconnected);
  EXPECT_FALSE(remote->is_connected());
  // A reply into the closed pipe goes nowhere.
  handler.RunHeldReplies();
  // Gives a stray reply the chance to be delivered, without which the check below would prove
  // nothing.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(replied);
}

TEST_F(PagePipeTest, RepliesAfterTheCallerWentAreDropped) {
  RecordingPageHandler handler;
  handler.set_hold_replies(true);
  auto remote = std::make_unique<Remote<test::PageHandler>>();
  Receiver<test::PageHandler> receiver(&handler,
                                       remote->BindNewPipeAndPassReceiver());
  bool receiver_disconnected = false;
  receiver.set_disconnect_handler(
      base::BindOnce([](bool* flag) { *flag = true; }, &receiver_disconnected));
  (*remote)->Depth(MakeNodes(3), base::BindOnce([](int32_t) {}));
  task_environment_.RunUntilIdle();
  remote.reset();
  // Runs straight after the remote is gone, with no run of the loop in between, so the reply is
  // made before the receiving side has had a turn to process the close.
  handler.RunHeldReplies();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(receiver_disconnected);
}

TEST_F(PagePipeTest, StringsKeepTheirNuls) {
  RecordingPageHandler handler;
  test::EverythingPtr value = MakeEverything();
  // The explicit length of 4 keeps both NULs; without it the string would end after "a".
  value->text = std::string("a\0b\0", 4);
  test::EverythingPtr echoed = EchoThroughAPipe(std::move(value), &handler);
  ASSERT_TRUE(echoed);
  EXPECT_EQ(std::string("a\0b\0", 4), echoed->text);
}

// Every message the receiver must refuse: the pipe closes, the disconnect
// handler runs, one bad message is reported and the handler sees nothing.
TEST_F(PagePipeTest, RefusesHostileMessages) {
  for (const HostileCase& c : HostileRequests()) {
    RecordingPageHandler handler;
    MessagePipe pipe;
    std::vector<std::string> reports;
    // Set before the handle is moved into the receiver, since the test no longer holds that end
    // afterwards.
    pipe.handle1.set_bad_message_reporter(base::BindRepeating(
        [](std::vector<std::string>* out, const std::string& text) {
          out->push_back(text);
        },
        &reports));
    Receiver<test::PageHandler> receiver(
        &handler, PendingReceiver<test::PageHandler>(std::move(pipe.handle1)));
    bool disconnected = false;
    receiver.set_disconnect_handler(
        base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
    // Written straight to the raw end, so no proxy stands between the malformed bytes and the
    // receiver.
    Message message = c.make();
    pipe.handle0.WriteMessage(std::move(message));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(disconnected) << c.name;
    // A fatal assertion, because the next check reads reports[0].
    ASSERT_EQ(1u, reports.size()) << c.name;
    // Matching the reason shows that the intended rule refused the message, not some earlier one.
    EXPECT_NE(std::string::npos, reports[0].find(c.reason))
        << c.name << ": " << reports[0];
    EXPECT_TRUE(handler.calls().empty()) << c.name;
    EXPECT_TRUE(pipe.handle0.peer_closed()) << c.name;
  }
}

// Cutting a good message anywhere makes it bad.
TEST_F(PagePipeTest, RefusesEveryTruncation) {
  const size_t full = MakeEchoRequest().bytes().size();
  // Runs from an empty message to one byte short of the full one, and includes lengths that are
  // not multiples of 8. The full length is left out because that message is valid.
  for (size_t length = 0; length < full; ++length) {
    RecordingPageHandler handler;
    MessagePipe pipe;
    int reports = 0;
    pipe.handle1.set_bad_message_reporter(base::BindRepeating(
        [](int* count, const std::string&) { ++*count; }, &reports));
    Receiver<test::PageHandler> receiver(
        &handler, PendingReceiver<test::PageHandler>(std::move(pipe.handle1)));
    // Built again for each length, since writing it to the pipe gives the message away.
    Message message = MakeEchoRequest();
    message.bytes().resize(length);
    pipe.handle0.WriteMessage(std::move(message));
    task_environment_.RunUntilIdle();
    EXPECT_EQ(1, reports) << "cut at " << length;
    EXPECT_TRUE(handler.calls().empty()) << "cut at " << length;
  }
}

TEST_F(PagePipeTest, RefusesAReplyToNoRequest) {
  Remote<test::PageHandler> remote;
  PendingReceiver<test::PageHandler> pending =
      remote.BindNewPipeAndPassReceiver();
  // Holding the bare handle lets the test play the peer without a Receiver answering for it.
  ScopedMessagePipeHandle peer = pending.PassPipe();
  bool disconnected = false;
  remote.set_disconnect_handler(
      base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
  // No call was made on `remote`, so id 77 cannot match an awaited reply.
  peer.WriteMessage(MakeReply(/*ordinal=*/2, /*request_id=*/77));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(disconnected);
  EXPECT_TRUE(peer.peer_closed());
}

// A reply the caller must refuse: its callback never runs, the pipe
// closes and the caller's disconnect handler runs.
TEST_F(PagePipeTest, RefusesBadReplies) {
  using test::internal::PageHandler_GetAdvanced_ResponseParams;
  using test::internal::PageHandler_GetGeneral_ResponseParams;
  const struct {
    const char* name;
    std::function<Message()> make;
  } kCases[] = {
      {"enum out of range",
       [] {
         // The required records are all filled in, which leaves the enum as the only thing wrong
         // with this reply.
         PageHandler_GetGeneral_ResponseParams reply;
         reply.general = test::General::New();
         reply.general->sync = test::SyncFolder::New();
         reply.general->window_frame = test::WindowFrame::New();
         reply.general->app_icons = test::AppIcons::New();
         reply.general->translate_backend =
             static_cast<test::TranslateBackend>(3);
         return internal::EncodeBody(1, kMessageIsResponse, 1, reply);
       }},
      {"missing record",
       [] {
         // General's own records stay null here, although the reply does carry a General.
         PageHandler_GetGeneral_ResponseParams reply;
         reply.general = test::General::New();
         return internal::EncodeBody(1, kMessageIsResponse, 1, reply);
       }},
      {"reply of another method",
       [] {
         // This reply is well formed for GetAdvanced, ordinal 2, but the call it claims to answer
         // is GetGeneral, ordinal 1.
         PageHandler_GetAdvanced_ResponseParams reply;
         reply.advanced = test::Advanced::New();
         reply.advanced->privacy = test::PrivacyToggles::New();
         return internal::EncodeBody(2, kMessageIsResponse, 1, reply);
       }},
  };
  for (const auto& c : kCases) {
    Remote<test::PageHandler> remote;
    ScopedMessagePipeHandle peer =
        remote.BindNewPipeAndPassReceiver().PassPipe();
    bool disconnected = false;
    remote.set_disconnect_handler(
        base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
    bool answered = false;
    remote->GetGeneral(base::BindOnce(
        [](bool* flag, test::GeneralPtr) { *flag = true; }, &answered));
    // The request is never read from this end. Each reply carries id 1, aimed at the single call
    // made on a fresh remote.
    peer.WriteMessage(c.make());
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(answered) << c.name;
    EXPECT_TRUE(disconnected) << c.name;
    EXPECT_TRUE(peer.peer_closed()) << c.name;
  }
}

TEST_F(PagePipeTest, NestingIsCappedAt200Levels) {
  // The cases sit on both sides of the limit: a chain of 199 nodes is the longest accepted and one
  // of 200 is refused. The chain of 400 checks a message well beyond it.
  const struct {
    int nodes;
    bool accepted;
  } kCases[] = {{1, true}, {199, true}, {200, false}, {400, false}};
  for (const auto& c : kCases) {
    RecordingPageHandler handler;
    Remote<test::PageHandler> remote;
    Receiver<test::PageHandler> receiver(&handler,
                                         remote.BindNewPipeAndPassReceiver());
    bool disconnected = false;
    receiver.set_disconnect_handler(
        base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
    int32_t depth = 0;
    remote->Depth(
        MakeNodes(c.nodes),
        base::BindOnce([](int32_t* out, int32_t d) { *out = d; }, &depth));
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.accepted, !disconnected) << c.nodes;
    // A refused request gets no reply, so `depth` keeps its initial 0.
    EXPECT_EQ(c.accepted ? c.nodes : 0, depth) << c.nodes;
  }
}

}  // namespace
}  // namespace mojo
