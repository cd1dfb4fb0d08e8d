// Halvex's look in the platform pages it keeps: the page background of the
// PDF host page, the PDF viewer's strings and print preview.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_LOOK_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_LOOK_H_

#include <string>

#include "base/values.h"

namespace content {
class WebUIDataSource;
}

namespace halvex {

// Light and dark page backgrounds, as CSS; empty with the feature off.
std::string GetPageBackgroundStyleSheet();

// Sets "halvexClass", "halvexStyle" and "halvexPdfLook" (all empty with
// the feature off).
void AddPdfViewerLook(base::Value::Dict* dict);

// With the feature on, gives print preview Halvex's front end and strings
// and returns true; false and nothing done with it off.
bool AddPrintPreviewStrings(content::WebUIDataSource* source);

// Makes Halvex's compiled-in page files servable (once per process).
void EnsureShellResources();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_LOOK_H_
