// Writes the view-source document of a file as HTML, for looking at it in
// a browser: view_source_page FILE [ADDRESS] > page.html
// ADDRESS (default file://FILE) is the page address the bar shows; its
// fragment (#L5-L9) highlights lines. --no-halvex builds the platform's
// table; --wrap opens it wrapped.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/app/chrome_locale_strings.h"
#include "third_party/blink/public/common/features.h"
#include "third_party/blink/renderer/core/html/html_view_source_document.h"
#include "third_party/blink/renderer/core/html/parser/html_view_source_parser.h"
#include "ui/base/resource/resource_bundle.h"
#include "url/gurl.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  bool halvex = true;
  blink::RendererPreferences prefs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-halvex") {
      halvex = false;
    } else if (arg == "--wrap") {
      prefs.view_source_line_wrap_enabled = true;
    } else {
      args.push_back(arg);
    }
  }
  if (args.empty() || args.size() > 2) {
    std::cerr << "usage: view_source_page [--no-halvex] [--wrap] FILE "
                 "[ADDRESS]\n";
    return 2;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << args[0] << "\n";
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  base::FeatureList::InitInstance(
      "", halvex ? "" : blink::features::kHalvexOneWindow.name);
  ui::ResourceBundle::InitSharedInstance(nullptr);
  ui::ResourceBundle::GetSharedInstance().SetLocaleResources(
      GetChromeLocaleStrings("en-US"));
  const GURL address(args.size() > 1 ? args[1] : "file://" + args[0]);

  blink::HTMLViewSourceDocument document(address, prefs, nullptr);
  blink::HTMLViewSourceParser parser(&document);
  parser.Append(base::UTF8ToUTF16(bytes));
  parser.Finish();
  std::cout << document.Serialize() << "\n";
  return 0;
}
