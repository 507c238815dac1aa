// Output of a composed document: PDF file, image, and RenderPage for any
// painter (the printer's is in printing/). Every page is drawn from the
// recorded operations; text glyphs are placed at the same design advances
// that TextWidth measured. Needs a QGuiApplication.
#pragma once

#include <QImage>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "report/page_document.h"

class QPainter;

namespace kelmu {

// Draws one page on a painter whose device has `dpi` pixels per inch and
// whose origin is the page's top-left corner (the painter's transform is
// saved and restored). Throws ReportFontError when a font is missing.
void RenderPage(QPainter& painter, const Page& page, double dpi);

// A4 PDF without margins, one PDF page per page, in the document's
// orientation, written by the atomic writer (an old file stays whole on any
// failure; a path that is not a regular file is refused). False with a
// message on failure.
bool RenderToPdf(const DocumentContent& doc, const QString& path, QString* error = nullptr,
                 const DiskWriter& disk = SystemDiskWriter());
// The pages of several documents, one after the other, each page in its own
// document's orientation.
bool RenderToPdf(const std::vector<const DocumentContent*>& docs, const QString& path,
                 QString* error = nullptr, const DiskWriter& disk = SystemDiskWriter());
// The same to a path taken byte for byte, as a command line gives it (a name
// need not be UTF-8); the message quotes it so, or as `shownPath` when one is
// given. The `keep` files are never replaced: the target is checked against
// them when the pages are composed and the file is about to be written.
bool RenderToPdf(const std::vector<const DocumentContent*>& docs, const std::string& path,
                 std::string* error = nullptr, const DiskWriter& disk = SystemDiskWriter(),
                 const KeptFiles* keep = nullptr, std::string_view shownPath = {});

// That the PDF could not be written to the path, and why.
std::string PdfNotWrittenText(const std::string& path, std::string_view why);

// One page as a white image at dpi pixels per inch (preview, clipboard).
// A null image when the page does not exist.
QImage RenderPageToImage(const DocumentContent& doc, int page, double dpi);

}  // namespace kelmu
