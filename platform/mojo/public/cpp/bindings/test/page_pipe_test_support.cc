/*
 * Supplies the pipe tests with sample data, recording implementations and malformed messages. The
 * recording classes note the name of each call and, where the method has a reply, answer from the
 * arguments or with minimal valid records. Malformed messages mostly start as a valid request,
 * which is then damaged in one of two ways: a field is changed before encoding, or bytes are
 * overwritten afterwards at fixed offsets. Those offsets depend on the wire layout, so a change to
 * the message header or to the Echo, Bytes or Attach parameters must be matched here.
 */
#include "mojo/public/cpp/bindings/test/page_pipe_test_support.h"

#include <cstring>
#include <utility>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"

namespace mojo {

namespace {

using test_mojom::internal::PageHandler_Attach_Params;
using test_mojom::internal::PageHandler_Bytes_Params;
using test_mojom::internal::PageHandler_Echo_Params;
using test_mojom::internal::PageHandler_Ping_Params;

// memcpy allows any offset, aligned or not. Nothing checks the range, so `offset` plus the size of
// T must lie within the message. T is spelled out at the calls because it decides how many bytes
// are overwritten.
template <typename T>
void Poke(Message& message, size_t offset, T value) {
  std::memcpy(message.bytes().data() + offset, &value, sizeof(T));
}

// The body struct starts after the header; its first pointer field right
// after the body's own header.
constexpr size_t kBody = kMessageHeaderSize;
// The body's own header is 8 bytes: its size at kBody and its version at kBody + 4.
constexpr size_t kFirstField = kBody + 8;
// Bytes(): the array follows the 16-byte body.
constexpr size_t kBytesArray = kBody + 16;
// Attach(): the receiver's index, then the page remote's index.
constexpr size_t kAttachReceiver = kBody + 8;
// Pipe ends are encoded as 4-byte indexes, so the second one starts 4 bytes after the first.
constexpr size_t kAttachPage = kBody + 12;

// Starts from a valid value so that `change` is the only source of trouble. A plain function
// pointer suffices, as the lambdas passed in capture nothing.
Message EchoWith(void (*change)(test_mojom::Everything&)) {
  PageHandler_Echo_Params params;
  params.value = MakeEverything();
  change(*params.value);
  return internal::EncodeBody(0, kMessageExpectsResponse, 1, params);
}

// An array is an 8-byte header, size and then count, followed by its elements. For `size` 4 the
// header says 12 bytes and 4 elements.
Message BytesRequest(size_t size) {
  PageHandler_Bytes_Params params;
  params.data.assign(size, 7);
  return internal::EncodeBody(5, kMessageExpectsResponse, 1, params);
}

// The message carries two pipe ends, the receiver at index 0 and the page at index 1. Their peers
// are locals and close on return, which is fine for a message that is meant to be refused.
Message AttachRequest() {
  PageHandler_Attach_Params params;
  MessagePipe other;
  MessagePipe page;
  params.other =
      PendingReceiver<test_mojom::PageHandler>(std::move(other.handle0));
  params.page = PendingRemote<test_mojom::Page>(std::move(page.handle0), 0);
  return internal::EncodeBody(7, 0, 0, params);
}

// Ping has no reply, so flags 0 with id 0 is the valid form. Callers pass other pairs to break the
// header rules.
Message PingRequest(uint32_t flags, uint64_t request_id) {
  PageHandler_Ping_Params params;
  return internal::EncodeBody(3, flags, request_id, params);
}

}  // namespace

// Returns equal contents on every call, which lets tests compare an echoed value with a new one.
// The unsigned numbers exceed the signed range of their width, such as 200 for 8 bits and 60000
// for 16, so a mix-up of signs would show. Both floating-point values are exact in binary and can
// be compared with plain equality.
test_mojom::EverythingPtr MakeEverything() {
  auto value = test_mojom::Everything::New();
  value->flag = true;
  value->i8 = -8;
  value->u8 = 200;
  value->i16 = -1600;
  value->u16 = 60000;
  value->i32 = -320000;
  value->u32 = 4000000000u;
  value->i64 = -6400000000000LL;
  value->u64 = 18000000000000000000ULL;
  value->f32 = 1.5f;
  value->f64 = -2.25;
  value->other_flag = false;
  value->text = "héllo 世界";
  value->maybe_text = std::nullopt;
  value->address = GURL("https://a.test/path?q=1");
  // Nine flags, one more than fit in a single byte.
  value->bits = {true, false, true, true, false, false, false, false, true};
  value->numbers = {1, -2, 3};
  // The empty word checks that an empty string is kept as an element.
  value->words = {"", "one", "два"};
  auto choice = test_mojom::Choice::New();
  choice->value = "v";
  choice->label = "Label";
  value->choices.push_back(std::move(choice));
  value->maybe_choice = nullptr;
  value->shade = test_mojom::Shade::kAuto;
  value->shades = {test_mojom::Shade::kLight, test_mojom::Shade::kDark};
  return value;
}

void ExpectSameEverything(const test_mojom::Everything& expected,
                          const test_mojom::Everything& actual) {
  EXPECT_EQ(expected.flag, actual.flag);
  EXPECT_EQ(expected.i8, actual.i8);
  EXPECT_EQ(expected.u8, actual.u8);
  EXPECT_EQ(expected.i16, actual.i16);
  EXPECT_EQ(expected.u16, actual.u16);
  EXPECT_EQ(expected.i32, actual.i32);
  EXPECT_EQ(expected.u32, actual.u32);
  EXPECT_EQ(expected.i64, actual.i64);
  EXPECT_EQ(expected.u64, actual.u64);
  EXPECT_EQ(expected.f32, actual.f32);
  EXPECT_EQ(expected.f64, actual.f64);
  EXPECT_EQ(expected.other_flag, actual.other_flag);
  EXPECT_EQ(expected.text, actual.text);
  EXPECT_EQ(expected.maybe_text, actual.maybe_text);
  EXPECT_EQ(expected.address, actual.address);
  EXPECT_EQ(expected.bits, actual.bits);
  EXPECT_EQ(expected.numbers, actual.numbers);
  EXPECT_EQ(expected.words, actual.words);
  // Fatal, so that the loop below cannot index past the shorter list. It leaves only this
  // function; the calling test goes on.
  ASSERT_EQ(expected.choices.size(), actual.choices.size());
  for (size_t i = 0; i < expected.choices.size(); ++i) {
    EXPECT_EQ(expected.choices[i]->value, actual.choices[i]->value);
    EXPECT_EQ(expected.choices[i]->label, actual.choices[i]->label);
  }
  // Compares presence only; MakeEverything leaves this record null.
  EXPECT_EQ(!!expected.maybe_choice, !!actual.maybe_choice);
  EXPECT_EQ(expected.shade, actual.shade);
  EXPECT_EQ(expected.shades, actual.shades);
}

// Builds the chain from its tail, so each new node takes over the chain made so far. For 3 it
// creates n3, n2 and n1 and returns n1 -> n2 -> n3. A count of 0 or less returns null.
test_mojom::NodePtr MakeNodes(int count) {
  test_mojom::NodePtr head;
  for (int i = count; i > 0; --i) {
    auto node = test_mojom::Node::New();
    node->name = "n";
    node->name += std::to_string(i);
    node->next = std::move(head);
    head = std::move(node);
  }
  return head;
}

RecordingPageHandler::RecordingPageHandler() = default;
RecordingPageHandler::~RecordingPageHandler() = default;

// The list is moved out first, so a reply that causes another to be held cannot disturb the loop,
// and a second call does not run the same replies again.
void RecordingPageHandler::RunHeldReplies() {
  std::vector<base::OnceClosure> replies = std::move(held_replies_);
  for (base::OnceClosure& reply : replies) {
    std::move(reply).Run();
  }
}

void RecordingPageHandler::Echo(test_mojom::EverythingPtr value,
                                EchoCallback callback) {
  calls_.push_back("Echo");
  std::move(callback).Run(std::move(value));
}

// The three records are not nullable, so they must be created even though their contents stay at
// the defaults.
void RecordingPageHandler::GetGeneral(GetGeneralCallback callback) {
  calls_.push_back("GetGeneral");
  auto general = test_mojom::General::New();
  general->sync = test_mojom::SyncFolder::New();
  general->window_frame = test_mojom::WindowFrame::New();
  general->app_icons = test_mojom::AppIcons::New();
  std::move(callback).Run(std::move(general));
}

void RecordingPageHandler::GetAdvanced(GetAdvancedCallback callback) {
  calls_.push_back("GetAdvanced");
  auto advanced = test_mojom::Advanced::New();
  advanced->privacy = test_mojom::PrivacyToggles::New();
  std::move(callback).Run(std::move(advanced));
}

void RecordingPageHandler::Ping() {
  calls_.push_back("Ping");
}

// Counts by walking the chain in a loop. This is the one method that honours hold_replies_; the
// call is recorded at once even when its reply is held.
void RecordingPageHandler::Depth(test_mojom::NodePtr node,
                                 DepthCallback callback) {
  calls_.push_back("Depth");
  int32_t depth = 0;
  for (const test_mojom::Node* n = node.get(); n; n = n->next.get()) {
    ++depth;
  }
  if (hold_replies_) {
    // Binding the depth now turns the reply into a closure without arguments, which RunHeldReplies
    // can run later.
    held_replies_.push_back(base::BindOnce(std::move(callback), depth));
    return;
  }
  std::move(callback).Run(depth);
}

void RecordingPageHandler::Bytes(std::vector<uint8_t> data,
                                 BytesCallback callback) {
  calls_.push_back("Bytes");
  std::move(callback).Run(std::move(data));
}

void RecordingPageHandler::SetShade(test_mojom::Shade shade) {
  calls_.push_back("SetShade");
}

// Both pipe ends are dropped when the call returns; only the fact of the call is kept.
void RecordingPageHandler::Attach(
    PendingReceiver<test_mojom::PageHandler> other,
    PendingRemote<test_mojom::Page> page) {
  calls_.push_back("Attach");
}

void RecordingPageHandler::CountVisits(std::vector<test_mojom::VisitPtr> visits,
                                       CountVisitsCallback callback) {
  calls_.push_back("CountVisits");
  std::move(callback).Run(static_cast<uint32_t>(visits.size()));
}

void RecordingPageHandler::Collide(const std::string& params,
                                   const std::string& message,
                                   const std::string& callback,
                                   CollideCallback reply) {
  calls_.push_back("Collide");
  // The fixed 42 and the changed order let a test tell each reply argument from the others.
  std::move(reply).Run(params, message, 42, callback);
}

RecordingPage::RecordingPage() = default;
RecordingPage::~RecordingPage() = default;

void RecordingPage::OnChanged(test_mojom::EverythingPtr value) {
  calls_.push_back("OnChanged");
}

void RecordingPage::OnGeneralChanged(test_mojom::GeneralPtr general) {
  calls_.push_back("OnGeneralChanged");
}

// The receiver starts out unbound. `handler` is not owned and must outlive this factory's
// connection to it.
RecordingPageHandlerFactory::RecordingPageHandlerFactory(
    test_mojom::PageHandler* handler)
    : handler_receiver_(handler) {}

RecordingPageHandlerFactory::~RecordingPageHandlerFactory() = default;

// Binding again replaces the earlier pipes, so the factory serves one page and one handler pipe at
// a time.
void RecordingPageHandlerFactory::CreatePageHandler(
    PendingRemote<test_mojom::Page> page,
    PendingReceiver<test_mojom::PageHandler> handler) {
  page_.Bind(std::move(page));
  handler_receiver_.Bind(std::move(handler));
}

Message MakeEchoRequest() {
  return EchoWith([](test_mojom::Everything&) {});
}

// The body is a bare 8-byte struct header without fields, enough for tests in which the reply is
// refused for answering no request.
Message MakeReply(uint32_t ordinal, uint64_t request_id) {
  internal::Encoder encoder(ordinal, kMessageIsResponse, request_id);
  encoder.AllocateStruct(8);
  return encoder.TakeMessage();
}

// Pairs each way of breaking a request with text that the bad-message report must contain. In the
// message header, the header's size is at byte 0, the ordinal at 8, the flags at 12 and the 8-byte
// request id at 16.
std::vector<HostileCase> HostileRequests() {
  return {
      {"unknown ordinal",
       [] {
         Message m = PingRequest(0, 0);
         Poke<uint32_t>(m, 8, 99);
         return m;
       },
       "unknown method ordinal"},
      {"short header",
       [] {
         Message m = PingRequest(0, 0);
         Poke<uint32_t>(m, 0, 16);
         return m;
       },
       "bad message header"},
      {"unknown flag", [] { return PingRequest(4, 0); }, "bad message header"},
      {"request id without a reply flag", [] { return PingRequest(0, 9); },
       "bad message header"},
      {"reply asked of a method without one",
       [] { return PingRequest(kMessageExpectsResponse, 1); },
       "reply asked of a method without one"},
      {"reply flag missing",
       [] {
         // The id is cleared along with the flag, because an id without the flag would already be
         // refused as a bad header.
         Message m = MakeEchoRequest();
         Poke<uint32_t>(m, 12, 0);
         Poke<uint64_t>(m, 16, 0);
         return m;
       },
       "request without a reply id"},
      {"body shorter than its fields",
       [] {
         // Echo's body is 16 bytes, a header and one pointer. A size of 8 leaves no room for the
         // pointer, and the 24 in the next case claims a field too many.
         Message m = MakeEchoRequest();
         Poke<uint32_t>(m, kBody, 8);
         return m;
       },
       "struct shorter than its fields"},
      {"body longer than its fields",
       [] {
         Message m = MakeEchoRequest();
         Poke<uint32_t>(m, kBody, 24);
         return m;
       },
       "struct longer than its fields"},
      {"unknown struct version",
       [] {
         Message m = MakeEchoRequest();
         Poke<uint32_t>(m, kBody + 4, 1);
         return m;
       },
       "unknown struct version"},
      {"bytes after the last field",
       [] {
         Message m = MakeEchoRequest();
         // Adding 8 bytes keeps the length aligned, so only the surplus is wrong.
         m.bytes().resize(m.bytes().size() + 8, 0);
         return m;
       },
       "message longer than its fields"},
      {"pointer past the end",
       [] {
         Message m = BytesRequest(4);
         Poke<uint64_t>(m, kFirstField, 0xffffffff00000000ull);
         return m;
       },
       "length past the end"},
      {"misaligned pointer",
       [] {
         Message m = BytesRequest(4);
         // Objects start on 8-byte boundaries, which an offset of 3 cannot reach.
         Poke<uint64_t>(m, kFirstField, 3);
         return m;
       },
       "misaligned object"},
      {"array length past the end",
       [] {
         Message m = BytesRequest(4);
         // Size and count are raised together and agree with each other, so the end of the message
         // is the only limit they break.
         Poke<uint32_t>(m, kBytesArray, 8 + 1000);
         Poke<uint32_t>(m, kBytesArray + 4, 1000);
         return m;
       },
       "length past the end"},
      {"4 GiB array",
       [] {
         Message m = BytesRequest(4);
         // This count needs 8 + 4294967295 = 4294967303 bytes, more than the size field can state.
         // Added in 32 bits the sum would wrap to 7 and seem to fit.
         Poke<uint32_t>(m, kBytesArray, 0xffffffffu);
         Poke<uint32_t>(m, kBytesArray + 4, 0xffffffffu);
         return m;
       },
       "array shorter than its elements"},
      {"array count beyond its bytes",
       [] {
         Message m = BytesRequest(4);
         // Five elements need 13 bytes, but the array's header still says 12.
         Poke<uint32_t>(m, kBytesArray + 4, 5);
         return m;
       },
       "array shorter than its elements"},
      {"closed enum out of range",
       [] {
         return EchoWith([](test_mojom::Everything& v) {
           v.shade = static_cast<test_mojom::Shade>(3);
         });
       },
       "enum value out of range"},
      {"enum in an array out of range",
       [] {
         return EchoWith([](test_mojom::Everything& v) {
           // A negative value, to test the lower bound as the case above tests the upper one.
           v.shades.push_back(static_cast<test_mojom::Shade>(-1));
         });
       },
       "enum value out of range"},
      {"missing record",
       [] {
         // The record pointer is left null and encoded that way.
         PageHandler_Echo_Params params;
         return internal::EncodeBody(0, kMessageExpectsResponse, 1, params);
       },
       "missing non-nullable field"},
      {"missing record in an array",
       [] {
         return EchoWith(
             [](test_mojom::Everything& v) { v.choices.push_back(nullptr); });
       },
       "missing non-nullable field"},
      {"string not UTF-8",
       [] {
         // The bytes ff and fe do not occur anywhere in valid UTF-8.
         return EchoWith(
             [](test_mojom::Everything& v) { v.text = "ok \xff\xfe"; });
       },
       "string is not UTF-8"},
      {"surrogate in a string",
       [] {
         // These three bytes would decode to U+D800, a surrogate, which UTF-8 does not allow.
         return EchoWith(
             [](test_mojom::Everything& v) { v.words = {"\xed\xa0\x80"}; });
       },
       "string is not UTF-8"},
      {"overlong form in a string",
       [] {
         // A two-byte spelling of "/", which has to be written as one byte.
         return EchoWith(
             [](test_mojom::Everything& v) { v.text = "\xc0\xaf"; });
       },
       "string is not UTF-8"},
      {"missing pipe end",
       [] {
         Message m = AttachRequest();
         Poke<uint32_t>(m, kAttachReceiver, kInvalidHandleIndex);
         return m;
       },
       "missing non-nullable pipe end"},
      {"pipe end index out of range",
       [] {
         Message m = AttachRequest();
         // Only indexes 0 and 1 exist in this message.
         Poke<uint32_t>(m, kAttachPage, 5);
         return m;
       },
       "bad pipe end"},
      {"pipe end used twice",
       [] {
         Message m = AttachRequest();
         // Index 0 is already claimed by the receiver, and a pipe end can have only one owner.
         Poke<uint32_t>(m, kAttachPage, 0);
         return m;
       },
       "pipe end used twice"},
      {"over the size cap",
       [] {
         Message m = BytesRequest(4);
         // The padding also breaks the rule on surplus bytes, so the expected reason requires the
         // size cap to be checked first.
         m.bytes().resize(kMaxMessageBytes + 8, 0);
         return m;
       },
       "message over the size cap"},
      {"reply on the receiving end", [] { return MakeReply(0, 1); },
       "reply to no request"},
  };
}

}  // namespace mojo
