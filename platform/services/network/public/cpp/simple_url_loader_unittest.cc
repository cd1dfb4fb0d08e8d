/*
 * Exercises SimpleURLLoader over real sockets to a loopback HTTP server, while timeouts run on a
 * mock clock. A test registers resources on server_, starts a load, and checks the Outcome that
 * the completion callback filled in, often together with the requests the server recorded. Load()
 * does a whole POST and blocks until the callback ends its run loop; tests that need the loader in
 * mid-transfer use MakeLoader() and Start() and pump the loop themselves. Changes to
 * redirect_mode_ or factory_ have to come before the load starts.
 */
#include "services/network/public/cpp/simple_url_loader.h"

#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/loopback_http_server.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {
namespace {

using net::test::LoopbackHttpServer;

constexpr net::NetworkTrafficAnnotationTag kAnnotation =
    net::DefineNetworkTrafficAnnotation("test", "loader tests");

// The defaults mark a load that has not reported: net errors are zero or negative, so 1 cannot be
// mistaken for a result.
struct Outcome {
  bool ran = false;
  std::unique_ptr<std::string> body;
  int net_error = 1;
  int status = -1;  // -1: no response head
};

class SimpleURLLoaderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  std::unique_ptr<SimpleURLLoader> MakeLoader(const std::string& path,
                                              const std::string& method) {
    auto request = std::make_unique<ResourceRequest>();
    request->url = server_.GetURL(path);
    request->method = method;
    request->credentials_mode = mojom::CredentialsMode::kOmit;
    request->redirect_mode = redirect_mode_;
    // Set by hand, so it is sent even though credentials_mode is kOmit; the first test checks that
    // it arrives and that no cookie does.
    request->headers.SetHeader("Authorization", "Bearer secret");
    return SimpleURLLoader::Create(std::move(request), kAnnotation);
  }

  // Both pointers are bound raw: the outcome has to stay alive until the callback has run or the
  // loader is destroyed, and the loader has to be alive when the callback asks it for the error
  // and the head. quit_ is bound by address, so its value is looked up when the load ends, not
  // here.
  void Start(SimpleURLLoader* loader, Outcome* outcome, size_t limit = 1024) {
    loader->DownloadToString(
        factory_.get(),
        base::BindOnce(
            [](SimpleURLLoader* loader, Outcome* outcome,
               base::RepeatingClosure quit, std::unique_ptr<std::string> body) {
              outcome->ran = true;
              outcome->body = std::move(body);
              outcome->net_error = loader->NetError();
              outcome->status =
                  loader->ResponseInfo() ? loader->ResponseInfo()->status : -1;
              quit.Run();
            },
            loader, outcome,
            base::BindRepeating(
                [](base::RepeatingClosure* quit) {
                  // Tests that pump the loop by hand leave quit_ unset, and running a null closure
                  // would crash.
                  if (*quit)
                    quit->Run();
                },
                &quit_)),
        limit);
  }

  Outcome Load(const std::string& path,
               bool allow_errors = false,
               size_t limit = 1024) {
    std::unique_ptr<SimpleURLLoader> loader = MakeLoader(path, "POST");
    loader->AttachStringForUpload("{\"a\":1}", "application/json");
    loader->SetAllowHttpErrorResults(allow_errors);
    loader->SetTimeoutDuration(base::Seconds(90));
    Outcome outcome;
    base::RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    Start(loader.get(), &outcome, limit);
    run_loop.Run();
    return outcome;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  LoopbackHttpServer server_;
  scoped_refptr<SharedURLLoaderFactory> factory_ =
      base::MakeRefCounted<SharedURLLoaderFactory>();
  mojom::RedirectMode redirect_mode_ = mojom::RedirectMode::kFollow;
  base::RepeatingClosure quit_;
};

TEST_F(SimpleURLLoaderTest, PostsTheBodyAndHeadersAndDeliversTheReply) {
  LoopbackHttpServer::Resource resource;
  resource.body = "reply";
  resource.content_type = "text/plain; charset=utf-8";
  server_.Serve("/x", resource);
  const base::TimeTicks start = task_environment_.NowTicks();
  Outcome outcome = Load("/x");
  ASSERT_TRUE(outcome.body);
  EXPECT_EQ(*outcome.body, "reply");
  EXPECT_EQ(outcome.net_error, net::OK);
  EXPECT_EQ(outcome.status, 200);
  // The mock clock stood still while the transfer ran.
  EXPECT_EQ(task_environment_.NowTicks(), start);
  ASSERT_EQ(server_.requests().size(), 1u);
  const LoopbackHttpServer::Request request = server_.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "{\"a\":1}");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_EQ(request.headers.at("authorization"), "Bearer secret");
  EXPECT_EQ(request.headers.count("cookie"), 0u);
}

// Without allow_errors a 503 turns into a net error and its body is withheld, yet the response
// head stays readable, so the status is still 503.
TEST_F(SimpleURLLoaderTest, HttpErrorsFailUnlessAllowed) {
  LoopbackHttpServer::Resource resource;
  resource.status = 503;
  resource.body = "busy";
  server_.Serve("/x", resource);
  Outcome refused = Load("/x");
  EXPECT_FALSE(refused.body);
  EXPECT_EQ(refused.net_error, net::ERR_HTTP_RESPONSE_CODE_FAILURE);
  EXPECT_EQ(refused.status, 503);
}

TEST_F(SimpleURLLoaderTest, AllowedHttpErrorsDeliverTheirBody) {
  LoopbackHttpServer::Resource resource;
  resource.status = 401;
  resource.body = "who?";
  server_.Serve("/x", resource);
  Outcome outcome = Load("/x", /*allow_errors=*/true);
  ASSERT_TRUE(outcome.body);
  EXPECT_EQ(*outcome.body, "who?");
  EXPECT_EQ(outcome.status, 401);
  EXPECT_EQ(outcome.net_error, net::OK);
}

// The limit is inclusive: with Load()'s default of 1024, a body of 1025 bytes fails and one of
// exactly 1024 is delivered.
TEST_F(SimpleURLLoaderTest, ABodyOverTheLimitIsNotDelivered) {
  LoopbackHttpServer::Resource resource;
  resource.body = std::string(1025, 'x');
  server_.Serve("/big", resource);
  resource.body = std::string(1024, 'x');
  server_.Serve("/fits", resource);
  Outcome big = Load("/big");
  EXPECT_FALSE(big.body);
  EXPECT_EQ(big.net_error, net::ERR_INSUFFICIENT_RESOURCES);
  Outcome fits = Load("/fits");
  ASSERT_TRUE(fits.body);
  EXPECT_EQ(fits.body->size(), 1024u);
}

TEST_F(SimpleURLLoaderTest, ManualRedirectsAreHandedBack) {
  LoopbackHttpServer::Resource resource;
  resource.redirect_to = "/elsewhere";
  server_.Serve("/x", resource);
  redirect_mode_ = mojom::RedirectMode::kManual;
  Outcome outcome = Load("/x", /*allow_errors=*/true);
  EXPECT_EQ(outcome.status, 302);
  // A followed redirect would show up as a request for /elsewhere; the 302 above already proves
  // that the server was asked.
  for (const auto& request : server_.requests()) {
    EXPECT_EQ(request.path, "/x");
  }
}

TEST_F(SimpleURLLoaderTest, BrokenTransfersGiveNetworkErrors) {
  LoopbackHttpServer::Resource cut;
  cut.body = "0123456789";
  cut.drop_after = 0;  // the connection closes after the headers
  server_.Serve("/cut", cut);
  Outcome outcome = Load("/cut", /*allow_errors=*/true);
  // The head had arrived, hence status 200, but 0 of the 10 announced bytes followed; allow_errors
  // excuses HTTP statuses, not a short body.
  EXPECT_FALSE(outcome.body);
  EXPECT_EQ(outcome.net_error, net::ERR_CONTENT_LENGTH_MISMATCH);
  EXPECT_EQ(outcome.status, 200);
}

TEST_F(SimpleURLLoaderTest, TheTimeoutRunsOnTheMockClock) {
  LoopbackHttpServer::Resource held;
  held.hold_headers = true;
  server_.Serve("/held", held);
  std::unique_ptr<SimpleURLLoader> loader = MakeLoader("/held", "GET");
  loader->SetTimeoutDuration(base::Seconds(90));
  Outcome outcome;
  Start(loader.get(), &outcome);
  // RunUntilIdle() returns when no task is ready, which can be before the request has crossed the
  // socket, so it is repeated. The clock is moved once the server is holding the reply.
  while (!server_.IsHolding()) {
    base::RunLoop().RunUntilIdle();
  }
  // 89 seconds are still inside the limit of 90; the one second added below reaches it exactly,
  // with no head received, so the status stays -1.
  task_environment_.FastForwardBy(base::Seconds(89));
  EXPECT_FALSE(outcome.ran);
  task_environment_.FastForwardBy(base::Seconds(1));
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.net_error, net::ERR_TIMED_OUT);
  EXPECT_EQ(outcome.status, -1);
  // The loader goes first, so the released reply has nobody to answer.
  loader.reset();
  server_.ReleaseHeld();
}

TEST_F(SimpleURLLoaderTest, ALoaderGoneMidTransferNeverAnswers) {
  LoopbackHttpServer::Resource held;
  held.hold_headers = true;
  server_.Serve("/held", held);
  std::unique_ptr<SimpleURLLoader> loader = MakeLoader("/held", "GET");
  Outcome outcome;
  Start(loader.get(), &outcome);
  while (!server_.IsHolding()) {
    base::RunLoop().RunUntilIdle();
  }
  // Destroying the loader has to drop the callback, which holds a raw pointer to it; the idle run
  // gives a stray reply its chance to show.
  loader.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(outcome.ran);
}

// The callback still has to run, or Load() would wait forever; the failure comes before anything
// reaches the server.
TEST_F(SimpleURLLoaderTest, ADisconnectedFactoryFails) {
  factory_->Disconnect();
  Outcome outcome = Load("/x");
  EXPECT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.net_error, net::ERR_FAILED);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(SimpleURLLoaderTest, ARefusedConnectionIsReported) {
  // Taken while the server still runs, because the URL carries its port. The request is built here
  // because MakeLoader() would ask the stopped server for the URL.
  const GURL url = server_.GetURL("/x");
  server_.Stop();
  auto request = std::make_unique<ResourceRequest>();
  request->url = url;
  std::unique_ptr<SimpleURLLoader> loader =
      SimpleURLLoader::Create(std::move(request), kAnnotation);
  Outcome outcome;
  base::RunLoop run_loop;
  quit_ = run_loop.QuitClosure();
  Start(loader.get(), &outcome);
  run_loop.Run();
  EXPECT_EQ(outcome.net_error, net::ERR_CONNECTION_REFUSED);
  EXPECT_EQ(outcome.status, -1);
}

}  // namespace
}  // namespace network

namespace network {
namespace {

// The factory hears of each response with the Strict-Transport-Security
// values of the last response of a redirect chain, on its own sequence.
TEST_F(SimpleURLLoaderTest, TheFactoryHearsOfEachResponsesSecurityHeaders) {
  struct Heard {
    GURL url;
    std::vector<std::string> values;
  };
  std::vector<Heard> heard;
  // Reports arrive as tasks on this sequence, which is why the loop is drained before heard is
  // read.
  factory_->SetResponseObserver(
      base::SequencedTaskRunner::GetCurrentDefault(),
      base::BindRepeating(
          [](std::vector<Heard>* heard, const GURL& url,
             const std::vector<std::string>& values) {
            heard->push_back(Heard{url, values});
          },
          &heard));
  LoopbackHttpServer::Resource target;
  target.body = "ok";
  // Two header lines that differ in case and padding: both are expected, in order, with the spaces
  // trimmed.
  target.extra_headers = {"Strict-Transport-Security: max-age=600",
                          "strict-transport-security:  max-age=1 "};
  server_.Serve("/target", target);
  LoopbackHttpServer::Resource hop;
  hop.redirect_to = "/target";
  hop.extra_headers = {"Strict-Transport-Security: max-age=999"};
  server_.Serve("/hop", hop);
  LoopbackHttpServer::Resource plain;
  plain.body = "plain";
  server_.Serve("/plain", plain);

  ASSERT_TRUE(Load("/hop").body);
  ASSERT_TRUE(Load("/plain").body);
  base::RunLoop().RunUntilIdle();
  // Two loads made three responses, /hop, /target and /plain, but the redirect is not reported, so
  // its max-age=999 must not turn up.
  ASSERT_EQ(2u, heard.size());
  EXPECT_EQ(server_.GetURL("/target"), heard[0].url);
  EXPECT_EQ((std::vector<std::string>{"max-age=600", "max-age=1"}),
            heard[0].values);
  EXPECT_EQ(server_.GetURL("/plain"), heard[1].url);
  EXPECT_TRUE(heard[1].values.empty());

  // A factory whose partition went tells nobody.
  factory_->Disconnect();
  Load("/plain");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(2u, heard.size());
}

}  // namespace
}  // namespace network
