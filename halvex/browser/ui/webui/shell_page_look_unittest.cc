/*
 * Tests Halvex's look in platform pages, with the one-window feature off and on. Some tests call
 * the look functions directly; others go through the platform code that uses them, such as the PDF
 * strings, the loader throttle and the page controllers, and then read what a page would be
 * served. Expected values are mostly written in terms of enabled(), so one body covers both
 * states.
 */
#include "halvex/browser/ui/webui/shell_page_look.h"

#include <memory>
#include <string>

#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/pdf/pdf_extension_util.h"
#include "chrome/browser/plugins/plugin_response_interceptor_url_loader_throttle.h"
#include "chrome/browser/ui/webui/accessibility/accessibility_ui.h"
#include "chrome/browser/ui/webui/print_preview/print_preview_ui.h"
#include "chrome/grit/chrome_resources.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/grit/halvex_resources.h"
#include "mac/appkit/ns_appearance.h"
#include "services/network/public/cpp/resource_request.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {
namespace {

// The parameter is the state of the feature. Data sources are registered on context_ by the page
// controllers, and Serve reads from that same context, so a page must be constructed before its
// address is asked for.
class ShellPageLookTest : public testing::TestWithParam<bool> {
 protected:
  ShellPageLookTest() : state_(GetParam()) {
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }

  bool enabled() const { return GetParam(); }

  std::optional<content::WebUIDataResponse> Serve(const std::string& url) {
    return content::WebUIDataSource::ServeRequest(&context_, GURL(url));
  }

  // Comes first so that the feature has its state before the context and the contents exist, and
  // keeps it until they are destroyed.
  ScopedOneWindowState state_;
  content::TestBrowserContext context_;
  std::unique_ptr<content::WebContents> contents_;
};

TEST_P(ShellPageLookTest, PageBackground) {
  if (!enabled()) {
    EXPECT_EQ("", GetPageBackgroundStyleSheet());
    return;
  }
  EXPECT_EQ(
      "body{background-color:#dcdce0!important}@media "
      "(prefers-color-scheme:dark){body{background-color:#1e1e20!important}}",
      GetPageBackgroundStyleSheet());
}

// The three keys must be there in both states, and only their values change. That is why each is
// first looked up and then compared for emptiness.
TEST_P(ShellPageLookTest, PdfViewerKeysInEveryContext) {
  using pdf_extension_util::PdfViewerContext;
  for (PdfViewerContext context :
       {PdfViewerContext::kPdfViewer, PdfViewerContext::kPrintPreview,
        PdfViewerContext::kAll}) {
    SCOPED_TRACE(static_cast<int>(context));
    base::Value::Dict strings;
    pdf_extension_util::AddStrings(context, &strings);
    for (const char* key : {"halvexClass", "halvexStyle", "halvexPdfLook"}) {
      const std::string* value = strings.FindString(key);
      ASSERT_TRUE(value) << key;
      EXPECT_EQ(enabled(), !value->empty()) << key;
    }
    if (enabled()) {
      EXPECT_EQ("halvex mac", *strings.FindString("halvexClass"));
      EXPECT_EQ("--system-accent: #007aff", *strings.FindString("halvexStyle"));
      EXPECT_EQ(ui::ResourceBundle::GetRawDataResource(
                    IDR_HALVEX_PDF_VIEWER_PDF_LOOK_CSS),
                *strings.FindString("halvexPdfLook"));
    }
    // The zoom factors show that the platform's own strings are still added. The download tooltip
    // is missing in the print preview context alone.
    EXPECT_TRUE(strings.Find("presetZoomFactors"));
    EXPECT_EQ(context != PdfViewerContext::kPrintPreview,
              strings.Find("tooltipDownload") != nullptr);
  }
}

// Follows the background from the style sheet function through the throttle into the page that
// hosts the PDF. With the feature off the style is empty, so the text looked for is
// "<style></style>".
TEST_P(ShellPageLookTest, PdfEmbedderPageCarriesTheBackground) {
  ChromeContentBrowserClient client;
  network::ResourceRequest request;
  request.destination = network::mojom::RequestDestination::kDocument;
  // Only a navigation's requests get the PDF throttle.
  EXPECT_TRUE(
      client.CreateURLLoaderThrottles(request, &context_, 1, std::nullopt)
          .empty());
  // The same request as above, now with navigation ID 77, is what brings in the throttle.
  auto throttles = client.CreateURLLoaderThrottles(request, &context_, 1, 77);
  ASSERT_EQ(1u, throttles.size());
  auto* pdf = static_cast<PluginResponseInterceptorURLLoaderThrottle*>(
      throttles[0].get());
  EXPECT_EQ(77, pdf->navigation_id());
  EXPECT_EQ(GetPageBackgroundStyleSheet(), pdf->background_style());

  network::URLResponseHead html;
  html.mime_type = "text/html";
  // The address ends in ".pdf" but the response is HTML, so nothing is replaced: the MIME type
  // decides, not the name.
  EXPECT_FALSE(pdf->WillProcessResponse(GURL("https://a.com/x.pdf"), html));
  network::URLResponseHead head;
  head.mime_type = "application/pdf";
  // The query holds a quote and a tag to test the escaping. The title checked below has only the
  // file name, without the query.
  auto body =
      pdf->WillProcessResponse(GURL("https://a.com/doc.pdf?a=\"<b>"), head);
  ASSERT_TRUE(body);
  EXPECT_EQ("text/html", body->mime_type);
  EXPECT_NE(
      std::string::npos,
      body->body.find("<style>" + GetPageBackgroundStyleSheet() + "</style>"));
  // The address is escaped where it goes into the page.
  EXPECT_EQ(std::string::npos, body->body.find("\"<b>"));
  EXPECT_NE(std::string::npos, body->body.find("<title>doc.pdf</title>"));
}

// The controller's constructor registers the data source, so the requests work without loading a
// page.
TEST_P(ShellPageLookTest, PrintPreviewFrontEnd) {
  content::WebUI web_ui(contents_.get());
  PrintPreviewUI page(&web_ui);
  auto index = Serve("chrome://print/");
  ASSERT_TRUE(index);
  auto strings = Serve("chrome://print/strings.m.js");
  ASSERT_TRUE(strings);
  // The platform's own strings stay either way.
  EXPECT_NE(std::string::npos, strings->data.find("\"printButton\""));
  // Present in both states, because AddPdfViewerLook sets it to an empty string when the feature
  // is off.
  EXPECT_NE(std::string::npos, strings->data.find("\"halvexStyle\""));
  // A string key that Halvex's HTML mentions serves as the mark of its front end.
  const bool halvex_page =
      index->data.find("halvexPreviousPage") != std::string::npos;
  EXPECT_EQ(enabled(), halvex_page);
  for (const char* key : {"halvexPageOf", "halvexPreviousPage",
                          "halvexNextPage", "halvexOn", "halvexOff"}) {
    EXPECT_EQ(enabled(), strings->data.find(key) != std::string::npos) << key;
  }
  // The platform's own files are set up only when Halvex's are not.
  content::WebUIDataSource* source =
      content::WebUIDataSource::Get(&context_, "print");
  ASSERT_TRUE(source);
  EXPECT_EQ(enabled() ? IDR_HALVEX_PRINT_PREVIEW_PRINT_PREVIEW_JS
                      : IDR_PRINT_PREVIEW_PRINT_PREVIEW_JS,
            source->GetResourceId("print_preview.js"));
  EXPECT_EQ(enabled() ? IDR_HALVEX_PRINT_PREVIEW_PRINT_PREVIEW_HTML
                      : IDR_PRINT_PREVIEW_PRINT_PREVIEW_HTML,
            source->default_resource());
  EXPECT_FALSE(source->GetResourceId("index.js").has_value());
  EXPECT_NE(std::string::npos,
            index->content_security_policy.find("child-src 'self';"));
}

// The feature makes no difference here: SetupAccessibilityDataSource does not check it, so both
// runs expect the same answers.
TEST_P(ShellPageLookTest, AccessibilityPageGetsHalvexFrontEndAlways) {
  content::WebUI web_ui(contents_.get());
  AccessibilityUI page(&web_ui);
  // The empty path asks for the default file.
  for (const char* path : {"index.html", "index.css", "index.js", ""}) {
    EXPECT_TRUE(Serve(std::string("chrome://accessibility/") + path)) << path;
  }
  auto strings = Serve("chrome://accessibility/strings.js");
  ASSERT_TRUE(strings);
  for (const char* key : {"\"language\"", "\"platform\"", "\"accent\""}) {
    EXPECT_NE(std::string::npos, strings->data.find(key)) << key;
  }
  // The platform's back end: its request filter, policy and handler.
  auto targets = Serve("chrome://accessibility/targets-data.json");
  ASSERT_TRUE(targets);
  EXPECT_NE(std::string::npos, targets->data.find("\"pages\""));
  EXPECT_NE(std::string::npos,
            targets->content_security_policy.find("trusted-types"));
  // Exactly one message handler: Halvex's front end replaces the files and adds no handler of its
  // own.
  EXPECT_EQ(1u, web_ui.GetHandlersForTesting().size());
}

// With the feature on, the accent falls back to "unset" inside the declaration. With it off, the
// whole value is empty, whatever the color is.
TEST_P(ShellPageLookTest, AccentThatHasNoSRGBFormIsUnset) {
  NSColor::SetControlAccentColorForTesting(NSColor());
  base::Value::Dict strings;
  AddPdfViewerLook(&strings);
  // Cleared before the check, because the override is static and would carry over into later
  // tests.
  NSColor::SetControlAccentColorForTesting(std::nullopt);
  EXPECT_EQ(enabled() ? "--system-accent: unset" : "",
            *strings.FindString("halvexStyle"));
}

// Each language gets its own data source, so strings from one round can't satisfy the next.
TEST_P(ShellPageLookTest, PrintPreviewStringsInBothLanguages) {
  struct Case {
    const char* locale;
    const char* page_of;
    const char* previous;
    const char* next;
    const char* on;
    const char* off;
  } cases[] = {
      {"en-US", "Page $1 of $2", "Previous page", "Next page", "On", "Off"},
      {"zh-CN", "第 $1 页，共 $2 页", "上一页", "下一页", "开", "关"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    test::ScopedUiLocale locale(c.locale);
    content::WebUIDataSource source("print");
    ASSERT_EQ(enabled(), AddPrintPreviewStrings(&source));
    const base::Value::Dict& strings = source.GetLocalizedStrings();
    if (!enabled()) {
      // On false the source must be untouched, since the caller goes on to fill it with the
      // platform's own front end.
      EXPECT_TRUE(strings.empty());
      continue;
    }
    EXPECT_EQ(c.page_of, *strings.FindString("halvexPageOf"));
    EXPECT_EQ(c.previous, *strings.FindString("halvexPreviousPage"));
    EXPECT_EQ(c.next, *strings.FindString("halvexNextPage"));
    EXPECT_EQ(c.on, *strings.FindString("halvexOn"));
    EXPECT_EQ(c.off, *strings.FindString("halvexOff"));
  }
}

// testing::Bool() yields false and true, so the seven tests above make fourteen runs.
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff, ShellPageLookTest, testing::Bool());

}  // namespace
}  // namespace halvex
