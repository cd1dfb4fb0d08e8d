// The load-time strings of the PDF viewer.
#ifndef CHROME_BROWSER_PDF_PDF_EXTENSION_UTIL_H_
#define CHROME_BROWSER_PDF_PDF_EXTENSION_UTIL_H_

#include <string>

#include "base/values.h"

namespace pdf_extension_util {

// Where the viewer runs: the viewer itself, inside print preview, or both.
enum class PdfViewerContext {
  kPdfViewer,
  kPrintPreview,
  kAll,
};

// Adds the strings of `context` to `dict`: the ones every context shares,
// then the viewer's own (not for print preview alone).
void AddStrings(PdfViewerContext context, base::Value::Dict* dict);

// The page that embeds the out-of-process viewer for a PDF response:
// the embedder template filled with the stream address, the original
// address, the MIME type, the title and `background_style`.
std::string GetPdfEmbedderHtml(const std::string& stream_url,
                               const std::string& original_url,
                               const std::string& title,
                               const std::string& background_style);

}  // namespace pdf_extension_util

#endif  // CHROME_BROWSER_PDF_PDF_EXTENSION_UTIL_H_
