#include "support/ReportSupport.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QProcess>

namespace kv::test {

QString pdfText(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    // Where the font draws "fi" as one ligature glyph, pdftotext writes that
    // glyph; compatibility normalisation spells it out again.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

QList<QPrintPreviewDialog *> openPreviews()
{
    QList<QPrintPreviewDialog *> previews;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(widget); preview && preview->isVisible())
            previews << preview;
    return previews;
}

void closePreviews()
{
    for (QPrintPreviewDialog *preview : openPreviews())
        preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kv::test
