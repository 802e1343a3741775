/*
 * Shows a text file read-only in a dialog and prints it on request. The constructor reads the file
 * once through fileText, so later changes to the file do not appear. When the file cannot be read,
 * fileText returns the reason as text, which takes the place of the contents. text and print both
 * work on what the text box holds, not on the file.
 */
#include "forms/TextFileViewer.h"

#include "core/ProgramValues.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// More than any log or licence of the program; a larger file shows its start.
constexpr qint64 MostShown = 8 * 1024 * 1024;

// The file's text; of a larger one its start, or for a log its end (the latest
// lines). Only a regular file is read, never through a link planted in its place.
QString fileText(const QString &path, bool fromEnd)
{
    QFile file;
    QString why;
    // A link is refused before it is opened. The file's own error text serves only when
    // OpenRegularFileForReading fails without giving a reason.
    if (IsSymbolicLink(path))
        why = QStringLiteral("it is a symbolic link");
    else if (!OpenRegularFileForReading(file, path, &why) && why.isEmpty())
        why = file.errorString();
    if (!why.isEmpty())
        return QStringLiteral("The file %1 could not be read:\n%2").arg(QDir::toNativeSeparators(path), why);
    // Of a 10 MiB log, reading starts at 2 MiB. The cut can fall inside a line, so the first line
    // shown may be incomplete.
    if (fromEnd && file.size() > MostShown)
        file.seek(file.size() - MostShown);
    return QString::fromUtf8(file.read(MostShown));
}

}  // namespace

// fixedPitch stands for a log: besides the font it turns line wrapping off and makes fileText keep
// the end of a large file instead of its start.
TextFileViewer::TextFileViewer(const QString &title, const QString &path, bool fixedPitch, QWidget *parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmTextFile"));
    setWindowTitle(app().program.ProgramTitle + QStringLiteral(" - ") + title);
    m_text->setObjectName(QStringLiteral("txtFile"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (fixedPitch) {
        m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    m_text->setPlainText(fileText(path, fixedPitch));
    // A log's latest lines, the reason it is shown, come into view.
    if (fixedPitch)
        m_text->moveCursor(QTextCursor::End);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *printButton = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("cmdPrint"));
    connect(printButton, &QPushButton::clicked, this, &TextFileViewer::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    // The size follows the font: a line height of 16 gives a dialog of 768 x 512.
    const int line = fontMetrics().height();
    resize(line * 48, line * 32);
    m_text->setFocus();
}

QString TextFileViewer::text() const
{
    return m_text->toPlainText();
}

void TextFileViewer::print()
{
    // Checked before the QPrinter is made, so without a printer the print dialog does not open.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        MsgBox(QStringLiteral("No printer is installed, so the text cannot be printed.\n"
                              "Select the text and copy it (Ctrl+C) to keep it elsewhere."),
               Msg::Exclamation, windowTitle());
        return;
    }
    QPrinter printer;
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_text->print(&printer);
    // The text box's print returns nothing, so a failed job can be seen only in the printer's
    // state.
    if (printer.printerState() == QPrinter::Error)
        MsgBox(QStringLiteral("The text could not be printed on '%1'.\nCheck the printer and try again.").arg(printer.printerName()),
               Msg::Exclamation, windowTitle());
}

}  // namespace kv
