// Hostile pages: every message a receiver must refuse, sent as raw bytes by
// a page of a frame. Each closes the pipe and is recorded as one bad message
// of that frame, with one log line; the handler never sees it.
#include "content/public/test/test_page_driver.h"

#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/test/task_environment.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/test/page_pipe_test_support.h"

namespace content {
namespace {

// The frame's binders: the test interface, bound to one handler.
class PipeTestBrowserClient : public ContentBrowserClient {
 public:
  // Only the address of `handler` is taken here, so it has to outlive this client.
  explicit PipeTestBrowserClient(mojo::RecordingPageHandler* handler)
      : receiver_(handler) {}

  void RegisterBrowserInterfaceBindersForFrame(
      RenderFrameHost* frame,
      mojo::BinderMapWithContext<RenderFrameHost*>* map) override {
    map->Add(mojo::test_mojom::PageHandler::Name_,
             base::BindRepeating(
                 [](mojo::Receiver<mojo::test_mojom::PageHandler>* receiver,
                    RenderFrameHost*, mojo::GenericPendingReceiver pending) {
                   // One receiver serves every frame in turn, and Bind expects an unbound one.
                   // Without the reset, the second round of the hostile loop would bind a receiver
                   // still in use.
                   receiver->reset();
                   receiver->Bind(pending.As<mojo::test_mojom::PageHandler>());
                 },
                 &receiver_));
  }

 private:
  // The binder callback holds a raw pointer to this receiver, so the client must outlive the
  // binder maps it filled.
  mojo::Receiver<mojo::test_mojom::PageHandler> receiver_;
};

class PipeTestConfig : public WebUIConfig {
 public:
  PipeTestConfig() : WebUIConfig("chrome", "pipe-test") {}
  std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) override {
    // A plain controller is enough, because the interface is bound by the browser client and not
    // by the page's controller.
    return std::make_unique<WebUIController>(web_ui);
  }
};

class TestPageDriverTest : public testing::Test {
 protected:
  TestPageDriverTest() : browser_client_(&handler_) {
    previous_browser_ = GetContentClient()->browser();
    GetContentClient()->set_browser(&browser_client_);
    // Both the client and the config map are global, so configs left from elsewhere are dropped
    // before the test's own is added.
    WebUIConfigMap::GetInstance().ClearForTesting();
    WebUIConfigMap::GetInstance().AddWebUIConfig(
        std::make_unique<PipeTestConfig>());
  }
  ~TestPageDriverTest() override {
    WebUIConfigMap::GetInstance().ClearForTesting();
    // The global pointer still names browser_client_, a member about to be destroyed, so the
    // earlier client goes back first.
    GetContentClient()->set_browser(previous_browser_);
  }

  base::test::TaskEnvironment task_environment_;
  // Declared before browser_client_, whose receiver points to it: it is built first and destroyed
  // last.
  mojo::RecordingPageHandler handler_;
  PipeTestBrowserClient browser_client_;
  ContentBrowserClient* previous_browser_ = nullptr;
};

TEST_F(TestPageDriverTest, BindsLikeThePageAndCalls) {
  RenderFrameHostImpl frame(nullptr, GURL("chrome://pipe-test/"), true);
  TestPageDriver driver(&frame);
  auto remote = driver.BindInterface<mojo::test_mojom::PageHandler>();
  EXPECT_TRUE(driver.bound());
  remote->Ping();
  // The call crosses the pipe as a message, so the handler has it only once the loop has run.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"Ping"}, handler_.calls());
  EXPECT_TRUE(remote.is_connected());
  // A frame without an internal page binds nothing.
  RenderFrameHostImpl web(nullptr, GURL("https://a.test/"), true);
  TestPageDriver web_driver(&web);
  auto none = web_driver.BindInterface<mojo::test_mojom::PageHandler>();
  // Nobody took the other end of the pipe; the remote learns of that closing only when tasks run.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(web_driver.bound());
  EXPECT_FALSE(none.is_connected());
}

TEST_F(TestPageDriverTest, HostileMessagesAreBadMessagesOfTheFrame) {
  for (const mojo::HostileCase& c : mojo::HostileRequests()) {
    SCOPED_TRACE(c.name);
    // A new frame for each case starts with no bad messages, which is what lets the check below
    // expect exactly one.
    RenderFrameHostImpl frame(nullptr, GURL("chrome://pipe-test/"), true);
    TestPageDriver driver(&frame);
    mojo::ScopedMessagePipeHandle end =
        driver.BindRawInterface(mojo::test_mojom::PageHandler::Name_);
    ASSERT_TRUE(driver.bound());
    std::vector<std::string> lines;
    // Installed after the bind, so `lines` collects only what is logged from the sending of the
    // message onwards.
    auto previous = logging::SetLogMessageHandler(
        [&lines](logging::LogSeverity severity, const std::string& message) {
          lines.push_back(message);
        });
    mojo::Message message = c.make();
    ASSERT_TRUE(TestPageDriver::SendRaw(end, std::move(message.bytes()),
                                        std::move(message.handles())));
    task_environment_.RunUntilIdle();
    logging::SetLogMessageHandler(previous);
    EXPECT_TRUE(end.peer_closed());
    ASSERT_EQ(1u, frame.bad_messages().size());
    // The case's reason need only occur somewhere in the recorded text; find gives npos when it is
    // missing.
    EXPECT_NE(std::string::npos, frame.bad_messages()[0].find(c.reason))
        << frame.bad_messages()[0];
    EXPECT_EQ(1u, lines.size());
    // The handler is shared by all rounds and not emptied, so this also holds for every case
    // before this one.
    EXPECT_TRUE(handler_.calls().empty());
  }
}

}  // namespace
}  // namespace content
