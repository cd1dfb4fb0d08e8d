// The main function of the unit-test executables: the process starts as the
// browser's does, with the content client and its schemes registered.
#include "base/command_line.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/common/chrome_content_client.h"
#include "chrome/grit/chrome_resources.h"
#include "chrome/grit/credits_resources.h"
#include "content/common/url_schemes.h"
#include "gtest/gtest.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  base::CommandLine::Init(argc, argv);
  static ChromeContentClient content_client;
  static ChromeContentBrowserClient browser_client;
  content_client.set_browser(&browser_client);
  content::SetContentClient(&content_client);
  content::RegisterContentSchemes();
  ui::ResourceBundle::AddDataResources(GetChromeDataResources());
  ui::ResourceBundle::AddDataResources(GetChromeCreditsDataResources());
  return RUN_ALL_TESTS();
}
