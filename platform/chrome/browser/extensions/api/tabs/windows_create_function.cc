/*
 * Answers one windows.create call: it checks the arguments, opens a browser window and fills it
 * with tabs. Every check comes before the window is created, so a rejected call returns only an
 * error text and leaves no window behind. The helpers fill out-parameters and return false with
 * `error` set at the first problem, which the run method turns into a failed response.
 */
#include "chrome/browser/extensions/api/tabs/windows_create_function.h"

#include <utility>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
// Halvex: the shell window makes the only browser windows.
#include "halvex/browser/core/halvex_features.h"
#include "url/gurl.h"

namespace extensions {

namespace {

constexpr char kNewTabUrl[] = "chrome://newtab/";
constexpr char kNoBrowserWindowsError[] =
    "Halvex does not support creating browser windows.";

WindowsCreateFunction::Response Error(std::string error) {
  WindowsCreateFunction::Response response;
  response.error = std::move(error);
  return response;
}

// Builds the schema-style message: `where` names the path to the bad value, so a number given as
// the type ends in "Invalid type: expected string, found integer."
std::string InvalidTypeError(const std::string& where,
                             const char* expected,
                             const base::Value& found) {
  return where + "Invalid type: expected " + expected + ", found " +
         base::Value::GetTypeName(found.type()) + ".";
}

// The window type the creation data asks for, as the API's schema reads
// it: an absent type is "normal".
bool ParseType(const base::Value::Dict& create_data,
               Browser::Type* type,
               std::string* error) {
  const base::Value* value = create_data.Find("type");
  *type = Browser::TYPE_NORMAL;
  if (!value) {
    return true;
  }
  const std::string where =
      "Error at parameter 'createData': Error at property 'type': ";
  const std::string* name = value->GetIfString();
  if (!name) {
    *error = InvalidTypeError(where, "string", *value);
    return false;
  }
  if (*name == "normal") {
    return true;
  }
  // There is no separate panel window: both names give a popup.
  if (*name == "popup" || *name == "panel") {
    *type = Browser::TYPE_POPUP;
    return true;
  }
  *error = where + "Value must be one of normal, popup, panel.";
  return false;
}

// Accepts one string or a list of strings. An absent value or an empty list succeeds with `urls`
// left empty, which the caller turns into a new tab page. On failure `urls` may already hold the
// addresses before the bad one, so it must not be used then.
bool ParseUrls(const base::Value::Dict& create_data,
               std::vector<GURL>* urls,
               std::string* error) {
  const base::Value* value = create_data.Find("url");
  if (!value) {
    return true;
  }
  // The texts are collected first, so a wrongly typed item anywhere in the list is reported ahead
  // of an invalid address: ["bad", 5] fails on the type of 5.
  std::vector<std::string> texts;
  if (const std::string* text = value->GetIfString()) {
    texts.push_back(*text);
  } else if (const base::Value::List* list = value->GetIfList()) {
    for (const base::Value& item : *list) {
      const std::string* item_text = item.GetIfString();
      if (!item_text) {
        *error = InvalidTypeError(
            "Error at parameter 'createData': Error at property 'url': ",
            "string", item);
        return false;
      }
      texts.push_back(*item_text);
    }
  } else {
    *error = InvalidTypeError(
        "Error at parameter 'createData': Error at property 'url': ",
        "string or array", *value);
    return false;
  }
  for (const std::string& text : texts) {
    GURL url(text);
    if (!url.is_valid()) {
      *error = "Invalid url: \"" + text + "\".";
      return false;
    }
    urls->push_back(std::move(url));
  }
  return true;
}

}  // namespace

WindowsCreateFunction::WindowsCreateFunction(Profile* profile,
                                             base::Value::List args)
    : profile_(profile), args_(std::move(args)) {}

WindowsCreateFunction::~WindowsCreateFunction() = default;

WindowsCreateFunction::Response WindowsCreateFunction::Run() {
  const base::Value::Dict* create_data = nullptr;
  // A null first argument counts as left out, while any other non-object is an error.
  if (!args_.empty() && !args_[0].is_none()) {
    create_data = args_[0].GetIfDict();
    if (!create_data) {
      return Error(InvalidTypeError(
          "Error at parameter 'createData': ", "object", args_[0]));
    }
  }
  // Halvex: only popup and panel windows are made; the shell window holds
  // every other browser.
  if (halvex::IsOneWindowEnabledForTabs()) {
    const std::string* type =
        create_data ? create_data->FindString("type") : nullptr;
    // This runs before the type is parsed, so an absent, "normal", unknown or non-string type gets
    // this same error here rather than a schema message.
    if (!type || (*type != "popup" && *type != "panel")) {
      return Error(kNoBrowserWindowsError);
    }
  }
  const base::Value::Dict no_create_data;
  const base::Value::Dict& data = create_data ? *create_data : no_create_data;
  Browser::Type type;
  std::string error;
  std::vector<GURL> urls;
  if (!ParseType(data, &type, &error) || !ParseUrls(data, &urls, &error)) {
    return Error(std::move(error));
  }
  if (urls.empty()) {
    urls.emplace_back(kNewTabUrl);
  }

  Browser* browser =
      Browser::Create(Browser::CreateParams(type, profile_, true));
  for (size_t i = 0; i < urls.size(); ++i) {
    // Only the first address opens in the foreground, so with three addresses the second and third
    // load behind it.
    chrome::AddTabAt(browser, urls[i], -1, /*foreground=*/i == 0);
  }
  browser->window()->Show();
  Response response;
  response.success = true;
  response.window_id = browser->session_id().id();
  response.browser = browser;
  return response;
}

}  // namespace extensions
