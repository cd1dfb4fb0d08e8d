// What the page pipe tests share: recording implementations of the test
// interfaces, a record holding one value of every kind, and the table of
// messages a receiver must refuse.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_TEST_PAGE_PIPE_TEST_SUPPORT_H_
#define MOJO_PUBLIC_CPP_BINDINGS_TEST_PAGE_PIPE_TEST_SUPPORT_H_

#include <functional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/test/pipe_test.mojom.h"

namespace mojo {

namespace test_mojom = ::halvex_test::pipe_test::mojom;

// The same value each time: every field set, strings with non-ASCII text.
test_mojom::EverythingPtr MakeEverything();
void ExpectSameEverything(const test_mojom::Everything& expected,
                          const test_mojom::Everything& actual);
// A chain of `count` nodes.
test_mojom::NodePtr MakeNodes(int count);

class RecordingPageHandler : public test_mojom::PageHandler {
 public:
  RecordingPageHandler();
  ~RecordingPageHandler() override;

  const std::vector<std::string>& calls() const { return calls_; }
  // Keeps the reply callbacks of Depth until RunHeldReplies.
  void set_hold_replies(bool hold) { hold_replies_ = hold; }
  void RunHeldReplies();

  void Echo(test_mojom::EverythingPtr value, EchoCallback callback) override;
  void GetGeneral(GetGeneralCallback callback) override;
  void GetAdvanced(GetAdvancedCallback callback) override;
  void Ping() override;
  void Depth(test_mojom::NodePtr node, DepthCallback callback) override;
  void Bytes(std::vector<uint8_t> data, BytesCallback callback) override;
  void SetShade(test_mojom::Shade shade) override;
  void Attach(PendingReceiver<test_mojom::PageHandler> other,
              PendingRemote<test_mojom::Page> page) override;
  void CountVisits(std::vector<test_mojom::VisitPtr> visits,
                   CountVisitsCallback callback) override;
  void Collide(const std::string& params,
               const std::string& message,
               const std::string& callback,
               CollideCallback reply) override;

 private:
  std::vector<std::string> calls_;
  bool hold_replies_ = false;
  std::vector<base::OnceClosure> held_replies_;
};

class RecordingPage : public test_mojom::Page {
 public:
  RecordingPage();
  ~RecordingPage() override;
  const std::vector<std::string>& calls() const { return calls_; }

  void OnChanged(test_mojom::EverythingPtr value) override;
  void OnGeneralChanged(test_mojom::GeneralPtr general) override;

 private:
  std::vector<std::string> calls_;
};

// Binds each new handler pipe to `handler` and keeps the page's remote.
class RecordingPageHandlerFactory : public test_mojom::PageHandlerFactory {
 public:
  explicit RecordingPageHandlerFactory(test_mojom::PageHandler* handler);
  ~RecordingPageHandlerFactory() override;

  test_mojom::Page* page() { return page_.get(); }

  void CreatePageHandler(
      PendingRemote<test_mojom::Page> page,
      PendingReceiver<test_mojom::PageHandler> handler) override;

 private:
  Receiver<test_mojom::PageHandler> handler_receiver_;
  Remote<test_mojom::Page> page_;
};

// A good Echo request (request id 1).
Message MakeEchoRequest();
// A reply with no body fields of `ordinal` to `request_id`.
Message MakeReply(uint32_t ordinal, uint64_t request_id);

// One message that a PageHandler receiver refuses, and the words of the
// reason it reports.
struct HostileCase {
  const char* name;
  std::function<Message()> make;
  const char* reason;
};
std::vector<HostileCase> HostileRequests();

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_TEST_PAGE_PIPE_TEST_SUPPORT_H_
