// Test helpers for printed output: the text of a PDF file and the open report previews.
#pragma once

#include <QList>
#include <QString>

class QPrintPreviewDialog;

namespace kv::test {

// The text of a PDF file as pdftotext lays it out (pages split by form feeds,
// ligatures spelled out); empty when the file cannot be read.
QString pdfText(const QString &file);

// The report previews on screen, and closing them all.
QList<QPrintPreviewDialog *> openPreviews();
void closePreviews();

}  // namespace kv::test
