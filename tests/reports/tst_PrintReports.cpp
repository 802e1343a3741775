// The component lists and the amplifier sheet from a real control database,
// sent to PDF, to a PDF printer, to the preview and to text, read back with
// pdftotext. Only the dialogs and the clock are scripted.
#include "calc/StandardValues.h"
#include "core/DataAccess.h"
#include "forms/ReportPreview.h"
#include "reports/CreatePDFFile.h"
#include "reports/PrintReports.h"
#include "reports/Report.h"
#include "platform/Clock.h"
#include "platform/Termination.h"
#include "support/ReportSupport.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace kv;
using namespace kv::test;

namespace {

// The reports print this day month first, as 03/07/2026.
const QDate PrintDay(2026, 3, 7);

// The first and last Value of a catalogue seed file, in ascending order.
std::pair<double, double> seedRange(const QString &table)
{
    // An unreadable file gives {0, 0}. A readable one must hold its heading line and at least one
    // row, because first() and last() need a non-empty list.
    QFile file(QStringLiteral(KV_DATA_DIR "/%1.tsv").arg(table));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {0, 0};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The column is found by its heading, so its position in the file is free. Without such a
    // heading the index is -1, value(-1) is an empty string, and every row counts as 0.
    const int valueColumn = lines.first().split(QLatin1Char('\t')).indexOf(QStringLiteral("Value"));
    QList<double> values;
    for (qsizetype i = 1; i < lines.size(); ++i)
        values << lines[i].split(QLatin1Char('\t')).value(valueColumn).toDouble();
    // The order of the rows in the file is not relied on.
    std::sort(values.begin(), values.end());
    return {values.first(), values.last()};
}

// A program folder with its working connection open, the report presenter
// installed and the clock on PrintDay.
struct Setup
{
    // Besides the files and the database, it carries the scripted dialogs with their records and
    // the list of program endings that the tests check.
    test::ProgramFolder folder;
    // Not owned: it points at the object InstallReportPresenter returns by reference.
    WidgetReportPresenter *presenter = nullptr;

    Setup()
    {
        app().db.CurrentConnect = folder.connectString();
        app().db.DbConnection = folder.open();
        presenter = &InstallReportPresenter();
        // A test's hook captures locals of that test by reference, so none may be carried over
        // into the next one.
        presenter->preparePrinter = {};
        setClock([] { return QDateTime(PrintDay, QTime(9, 30)); });
    }
    ~Setup()
    {
        // With KV_KEEP_REPORTS set, the PDFs are copied out before the folder goes, report1.pdf as
        // kv-report1.pdf in the system's temporary folder. QFile::copy does not overwrite, so a
        // copy from an earlier test or run stays as it was.
        if (qEnvironmentVariableIsSet("KV_KEEP_REPORTS"))
            for (const QString &pdf : QDir(folder.path()).entryList({QStringLiteral("*.pdf")}))
                QFile::copy(folder.file(pdf), QDir::temp().filePath(QStringLiteral("kv-") + pdf));
        // Previews outlive the PrintReports call that opened them. They are closed here, while the
        // folder still exists; members are destroyed after this body.
        closePreviews();
    }

    // Sends report `number` to a PDF in the program folder, report 1 to report1.pdf, by queuing
    // that path as the answer of the file dialog. The path is returned whether or not a file was
    // written, so the caller has to check.
    QString toPdf(short number, const QString &name)
    {
        const QString file = folder.file(QStringLiteral("report%1.pdf").arg(number));
        folder.dialogs().fileNames = {file};
        app().reports.ReportOutputMode = 4;
        PrintReports(number, name);
        return file;
    }
};

}  // namespace

// Most of these tests build a Setup, script the dialogs' answers, choose ReportOutputMode and call
// PrintReports. They then look at the files, the open previews, the messages shown and the file
// names asked for. Mode 1 prints after a printer dialog, 2 opens a preview, 3 prints at once, 4
// writes a PDF and 5 writes text. The mode is program-wide state that Setup does not reset, so a
// test going through PrintReports has to set it first.
class tst_PrintReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listsAsPdf_data();
    void listsAsPdf();
    void amplifierSheetHasItsLabelsAndNoValues();
    void pdfDialogAsksForTheOutputFile();
    void cancelledPdfWritesNothing();
    void emptyTableHasNothingToReport_data();
    void emptyTableHasNothingToReport();
    void unknownNumbersProduceNothing_data();
    void unknownNumbersProduceNothing();
    void printsWithoutDialogOnThePrinter();
    void printerDialogCancelPrintsNothing();
    void refusedModelessPreviewIsShownModal();
    void previewsStayOpenSideBySide();
    void textExportListsTheRows();
    void silentPdfGoesBesideTheProgram();
    void printWithoutPrinterIsAMessage_data();
    void printWithoutPrinterIsAMessage();
    void unwritableOutputIsAMessage_data();
    void unwritableOutputIsAMessage();
};

void tst_PrintReports::init()
{
    // QTest calls init before each test function and data row, so without the tool the tests that
    // read no PDF are skipped as well.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void tst_PrintReports::listsAsPdf_data()
{
    QTest::addColumn<short>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("also");
    // The expected first and last values come from the seed files, so a longer or shorter
    // catalogue needs no change here.
    const auto resistors = seedRange(QStringLiteral("Resistors"));
    const auto capacitors = seedRange(QStringLiteral("Capacitors"));
    QTest::newRow("resistors") << short(1) << QStringLiteral("Standard Resistor Values") << ResistorText(resistors.first)
                               << ResistorText(resistors.second) << QStringList{QStringLiteral("Standard Resistor Value")};
    // The last column lists texts that may stand on any page: the column headings and the legend
    // that explains the three kinds.
    QTest::newRow("capacitors") << short(2) << QStringLiteral("Standard Capacitor Values")
                                << CapacitorText(capacitors.first) << CapacitorText(capacitors.second)
                                << QStringList{QStringLiteral("Standard Capacitor Value"), QStringLiteral("(E)"),
                                               QStringLiteral("CODES:"), QStringLiteral("(E) = Electrolytic Capacitor"),
                                               QStringLiteral("(C) = Ceramic Disc Capacitor"),
                                               QStringLiteral("(P) = Polypropylene Capacitor")};
}

void tst_PrintReports::listsAsPdf()
{
    QFETCH(short, number);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, also);
    Setup setup;
    const QString file = setup.toPdf(number, title);
    QVERIFY(QFile::exists(file));
    // No preview first: the file is written, and the message says where.
    QVERIFY(openPreviews().isEmpty());
    QCOMPARE(setup.folder.dialogs().shown.size(), 1);
    QCOMPARE(setup.folder.dialogs().shown.first().text, QStringLiteral("The report was saved as ") + QDir::toNativeSeparators(file));
    QCOMPARE(setup.folder.dialogs().shown.first().icon(), Msg::Information);

    // pdftotext ends each page with a form feed. Skipping empty parts drops the piece after the
    // last one, so the size of the list is the number of pages.
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(!pages.isEmpty());
    const QString all = pages.join(QString());
    QVERIFY2(pages.first().contains(title), qPrintable(pages.first()));
    QVERIFY(all.contains(QStringLiteral("Report - ") + title));
    QVERIFY(all.contains(QStringLiteral("Report Printed on 03/07/2026")));
    // The layout's header label has its own control name as caption until the title replaces it,
    // so this text would show a label that was never filled in.
    QVERIFY(!all.contains(QLatin1String("lblReport")));
    for (int n = 1; n <= pages.size(); ++n) {
        // The closing word boundary keeps a total of 1 from matching "Page 1 of 12".
        const QRegularExpression footer(QStringLiteral("Page %1 of %2\\b").arg(n).arg(pages.size()));
        QVERIFY2(footer.match(pages[n - 1]).hasMatch(), qPrintable(pages[n - 1]));
    }
    // The first value has to stand between white space, because a short number could also be found
    // inside a longer one, as 10 in 110. It is escaped since a decimal point would otherwise match
    // any character.
    const QRegularExpression firstValue(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(first)));
    QVERIFY2(firstValue.match(pages.first()).hasMatch(), qPrintable(first));
    // The rows ascend and run on from page to page, so the largest value belongs on the last page.
    QVERIFY2(pages.last().contains(last), qPrintable(last));
    for (const QString &text : also)
        QVERIFY2(all.contains(text), qPrintable(text));
}

void tst_PrintReports::amplifierSheetHasItsLabelsAndNoValues()
{
    Setup setup;
    const QString file = setup.toPdf(3, QStringLiteral("Common Emitter Amplifier Values"));
    const QString text = pdfText(file);
    QVERIFY2(text.contains(QLatin1String("Common Emitter Amplifier Values")), qPrintable(text));
    for (const char *label : {"Input Impedance:", "Output Impedance:", "Transistor Beta:", "Low Frequency Limit:",
                              "Minimum Desired Gain:", "Transistor Type:", "Collector Voltage Drop (Vc):",
                              "Collector Current (Ic):", "Emitter Voltage Drop (Ve):", "Minimum Base Voltage (Vb):"})
        QVERIFY2(text.contains(QLatin1String(label)), label);
    // A sheet to fill in by hand: the fields are blank, no control names.
    QVERIFY2(!text.contains(QLatin1String("txt")), qPrintable(text));
    QVERIFY(QRegularExpression(QStringLiteral("Page 1 of 1\\b")).match(text).hasMatch());

    // The schematic's values are blank too (its text is drawn as shapes, so
    // it is read from the page, not from the PDF).
    Report sheet(QStringLiteral("rptTransistor01"));
    // Running the report lays out its pages without writing any output, which gives access to the
    // placed controls and their SVG.
    QVERIFY(sheet.run());
    QByteArray schematic;
    for (const PlacedControl &placed : sheet.pages().front().controls)
        if (placed.control.name == QLatin1String("Image1"))
            schematic = placed.svg;
    QVERIFY(!schematic.isEmpty());
    QVERIFY(!schematic.contains("txt"));
    // In the SVG source the "<" right after the equals sign opens the next tag, so a match proves
    // that no value follows the name.
    for (const char *label : {"R1 = <", "R4 = <", "C3 = <", "Vb = <"})
        QVERIFY2(schematic.contains(label), label);
}

void tst_PrintReports::pdfDialogAsksForTheOutputFile()
{
    Setup setup;
    // The returned path is not needed: what counts here is the request the dialog received, with
    // the suggested name, the filter and the starting folder.
    setup.toPdf(1, QStringLiteral("Standard Resistor Values"));
    QCOMPARE(setup.folder.dialogs().fileRequests.size(), 1);
    const FileDialogRequest request = setup.folder.dialogs().fileRequests.first();
    QCOMPARE(request.title, QStringLiteral("Select Output File Name"));
    QCOMPARE(request.filter, QStringLiteral("Adobe Acrobat Files (*.pdf)|*.PDF|All Files (*.*)|*.*"));
    QCOMPARE(request.fileName, QStringLiteral("Kelvane.pdf"));
    QCOMPARE(request.folder, setup.folder.path());
}

void tst_PrintReports::cancelledPdfWritesNothing()
{
    Setup setup;
    // An empty file name is the scripted answer for a cancelled dialog.
    setup.folder.dialogs().fileNames = {QString()};
    app().reports.ReportOutputMode = 4;
    PrintReports(1, QStringLiteral("Standard Resistor Values"));
    QCOMPARE(setup.folder.dialogs().fileRequests.size(), 1);
    QVERIFY(QDir(setup.folder.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}).isEmpty());
    QVERIFY(openPreviews().isEmpty());
    // Cancelling is the user's own choice, so it brings no message and does not end the program.
    QVERIFY(setup.folder.dialogs().shown.isEmpty());
    QVERIFY(setup.folder.endings.isEmpty());
}

void tst_PrintReports::emptyTableHasNothingToReport_data()
{
    QTest::addColumn<short>("mode");
    QTest::newRow("view") << short(2);
    QTest::newRow("print") << short(3);
    QTest::newRow("pdf") << short(4);
    QTest::newRow("text") << short(5);
}

void tst_PrintReports::emptyTableHasNothingToReport()
{
    QFETCH(short, mode);
    Setup setup;
    // The table stays and only its rows go, so the query still works and the report starts at the
    // end of its data.
    app().db.DbConnection->execute(QStringLiteral("DELETE FROM Resistors"));
    const QString printed = setup.folder.file(QStringLiteral("printed.pdf"));
    // Printer and file dialog both get a target whichever mode runs, so output that slipped
    // through would land where the checks below look for it.
    setup.presenter->preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    };
    setup.folder.dialogs().fileNames = {setup.folder.file(QStringLiteral("out.pdf"))};
    app().reports.ReportOutputMode = mode;
    PrintReports(1, QStringLiteral("Standard Resistor Values"));

    QCOMPARE(setup.folder.dialogs().shown.size(), 1);
    const MessageRequest message = setup.folder.dialogs().shown.first();
    QCOMPARE(message.text, QStringLiteral("Nothing to report"));
    QCOMPARE(message.icon(), Msg::Exclamation);
    QCOMPARE(message.buttons(), Msg::OkOnly);
    QCOMPARE(message.title, QString());
    // A file name was queued, yet nobody asked for it: the missing rows are noticed before the
    // user has to choose a file.
    QVERIFY(setup.folder.dialogs().fileRequests.isEmpty());
    QVERIFY(openPreviews().isEmpty());
    QVERIFY(!QFile::exists(printed));
    QVERIFY(!QFile::exists(setup.folder.file(QStringLiteral("out.pdf"))));
}

void tst_PrintReports::unknownNumbersProduceNothing_data()
{
    QTest::addColumn<short>("number");
    // The reports are numbered 1 to 3, so 4 is the first number past the end and 0 the first one
    // below.
    QTest::newRow("4") << short(4);
    QTest::newRow("99") << short(99);
    QTest::newRow("0") << short(0);
    QTest::newRow("-1") << short(-1);
}

void tst_PrintReports::unknownNumbersProduceNothing()
{
    QFETCH(short, number);
    Setup setup;
    setup.toPdf(number, QStringLiteral("Nothing"));
    QVERIFY(setup.folder.dialogs().shown.isEmpty());
    // toPdf has queued a file name in PDF mode, so an empty list shows that the number was turned
    // down before the dialog came up.
    QVERIFY(setup.folder.dialogs().fileRequests.isEmpty());
    QVERIFY(openPreviews().isEmpty());
    QVERIFY(setup.folder.endings.isEmpty());
}

void tst_PrintReports::printsWithoutDialogOnThePrinter()
{
    Setup setup;
    const QString printed = setup.folder.file(QStringLiteral("printed.pdf"));
    // The hook receives the QPrinter before the job starts and turns it into a PDF writer, so
    // printing can be tested without a device and the result read back.
    setup.presenter->preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    };
    app().reports.ReportOutputMode = 3;
    PrintReports(2, QStringLiteral("Standard Capacitor Values"));
    QVERIFY(openPreviews().isEmpty());
    const QString text = pdfText(printed);
    QVERIFY2(text.contains(QLatin1String("Standard Capacitor Values")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Report Printed on 03/07/2026")));
    QVERIFY(QRegularExpression(QStringLiteral("Page 1 of \\d")).match(text).hasMatch());
}

void tst_PrintReports::printerDialogCancelPrintsNothing()
{
    Setup setup;
    const QString printed = setup.folder.file(QStringLiteral("printed.pdf"));
    setup.presenter->preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    };
    bool askedForPrinter = false;
    // The timer has to be armed before PrintReports, which blocks while its modal dialog is open.
    // It fires inside that dialog's own event loop and rejects it; otherwise the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            askedForPrinter = dialog->inherits("QPrintDialog");
            dialog->reject();
        }
    });
    app().reports.ReportOutputMode = 1;
    PrintReports(1, QStringLiteral("Standard Resistor Values"));
    // Without this check the test would also pass if no dialog had appeared and nothing had been
    // printed for another reason.
    QVERIFY(askedForPrinter);
    QVERIFY(!QFile::exists(printed));
    QVERIFY(openPreviews().isEmpty());
}

void tst_PrintReports::refusedModelessPreviewIsShownModal()
{
    Setup setup;
    // While an application-modal window is open, a modeless preview could not be used. This window
    // sets up that case.
    QDialog modalWindow;
    modalWindow.setWindowModality(Qt::ApplicationModal);
    modalWindow.show();
    QVERIFY(QApplication::activeModalWidget());
    QString modalPreview;
    // A modal preview keeps PrintReports from returning until it is closed, so the closing is
    // scheduled beforehand. The name is noted first; had the preview not become modal, the active
    // modal widget would be modalWindow and the comparison below would fail.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modalPreview = modal->objectName();
            modal->close();
        }
    });
    app().reports.ReportOutputMode = 2;
    PrintReports(1, QStringLiteral("Standard Resistor Values"));
    QCOMPARE(modalPreview, QStringLiteral("ReportPreview"));
    QVERIFY(setup.folder.endings.isEmpty());
    QVERIFY(setup.folder.dialogs().shown.isEmpty());
}

void tst_PrintReports::previewsStayOpenSideBySide()
{
    Setup setup;
    app().reports.ReportOutputMode = 2;
    PrintReports(1, QStringLiteral("Standard Resistor Values"));
    PrintReports(2, QStringLiteral("Standard Capacitor Values"));
    const QList<QPrintPreviewDialog *> previews = openPreviews();
    QCOMPARE(previews.size(), 2);
    QStringList titles;
    for (QPrintPreviewDialog *preview : previews) {
        titles << preview->windowTitle();
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        QVERIFY(!preview->isModal());
    }
    // Sorted because the order in which openPreviews lists the windows does not matter here.
    titles.sort();
    QCOMPARE(titles, (QStringList{QStringLiteral("Standard Capacitor Values"), QStringLiteral("Standard Resistor Values")}));
}

void tst_PrintReports::textExportListsTheRows()
{
    Setup setup;
    const QString file = setup.folder.file(QStringLiteral("capacitors.txt"));
    setup.folder.dialogs().fileNames = {file};
    app().reports.ReportOutputMode = 5;
    PrintReports(2, QStringLiteral("Standard Capacitor Values"));
    QVERIFY(openPreviews().isEmpty());
    QCOMPARE(setup.folder.dialogs().fileRequests.size(), 1);
    const FileDialogRequest request = setup.folder.dialogs().fileRequests.first();
    QCOMPARE(request.title, QStringLiteral("Select Output File Name"));
    QCOMPARE(request.filter, QStringLiteral("Text Files (*.txt)|*.TXT|All Files (*.*)|*.*"));
    QCOMPARE(request.fileName, QStringLiteral("Kelvane.txt"));

    const QStringList lines = test::readText(file).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("Standard Capacitor Values"));
    // One heading over the columns, whatever the columns of the printed page.
    const QString heading = QStringLiteral("Standard Capacitor Value  (E)  (C)  (P)");
    // The count is compared instead of mere presence, since a heading repeated for a second column
    // of the page would be wrong in a text file.
    QCOMPARE(lines.count(heading), 1);
    // One line per catalogue row, in ascending order, its kinds under the headings.
    auto db = setup.folder.open();
    Recordset rows = db->openRecordset(QStringLiteral("SELECT * FROM Capacitors ORDER BY Value"));
    // Starts on the heading; the ++at below moves to the next line before each comparison, so the
    // rows must follow without a gap.
    qsizetype at = lines.indexOf(heading);
    for (; !rows.eof(); rows.moveNext()) {
        const auto box = [&](const char *column) {
            return rows.field(QLatin1String(column)).toBool() ? QStringLiteral("[X]") : QStringLiteral("[ ]");
        };
        // The value is padded to 24 characters, the length of "Standard Capacitor Value". With two
        // spaces after it the first box starts at position 26, exactly under "(E)", and a box is
        // as wide as its heading.
        const QString line = CapacitorText(rows.field(QStringLiteral("Value")).toDouble()).leftJustified(24) + QStringLiteral("  ")
                             + box("Electrolytic") + QStringLiteral("  ") + box("Ceramic") + QStringLiteral("  ") + box("Polypropylene");
        // value() gives an empty string past the end of the list, so a missing row fails the
        // comparison instead of reading out of range.
        QCOMPARE(lines.value(++at), line);
    }
    // Guards against an empty table, with which the loop above would compare nothing and still
    // pass.
    QVERIFY(at > 50);
    // One footer: the legend whole under its caption, no page numbers.
    QVERIFY(lines.contains(QStringLiteral("CODES:  (E) = Electrolytic Capacitor")));
    QVERIFY(lines.contains(QStringLiteral("        (C) = Ceramic Disc Capacitor")));
    QVERIFY(lines.contains(QStringLiteral("        (P) = Polypropylene Capacitor")));
    QVERIFY(lines.contains(QStringLiteral("Report Printed on 03/07/2026")));
    QVERIFY(!test::readText(file).contains(QLatin1String("Page ")));
}

void tst_PrintReports::silentPdfGoesBesideTheProgram()
{
    Setup setup;
    Report report(QStringLiteral("rptTransistor01"));
    // Called directly, without PrintReports and its output mode. With the silent flag and an empty
    // name, the file gets its default name in the program folder and the path comes back as the
    // result.
    QCOMPARE(CreatePDFFile(report, true, QString()), setup.folder.file(QStringLiteral("Kelvane.pdf")));
    QVERIFY(pdfText(setup.folder.file(QStringLiteral("Kelvane.pdf"))).contains(QLatin1String("Input Impedance:")));
    QVERIFY(setup.folder.dialogs().fileRequests.isEmpty());
}

// No printer: a message, and the program goes on; a printer that refuses the
// job (here a PDF printer whose folder is missing) is a message too.
void tst_PrintReports::printWithoutPrinterIsAMessage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("printerRefuses");
    QTest::addColumn<QString>("says");
    QTest::newRow("no printer, with dialog") << 1 << false << "No printer is installed, so 'Standard Resistor Values' cannot be printed.";
    QTest::newRow("no printer, without dialog") << 3 << false << "No printer is installed, so 'Standard Resistor Values' cannot be printed.";
    // The text is compared by its beginning, so this row can leave out whatever follows it in the
    // message.
    QTest::newRow("printer refuses the job") << 3 << true << "'Standard Resistor Values' could not be printed";
}

void tst_PrintReports::printWithoutPrinterIsAMessage()
{
    QFETCH(int, mode);
    QFETCH(bool, printerRefuses);
    QFETCH(QString, says);
    Setup setup;
    // Only the rows that need a machine without printers are skipped. The refused job brings its
    // own PDF printer and runs everywhere.
    if (!QPrinterInfo::availablePrinterNames().isEmpty() && !printerRefuses)
        QSKIP("This machine has a printer");
    if (printerRefuses) {
        setup.presenter->preparePrinter = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(setup.folder.file(QStringLiteral("no/such/folder/printed.pdf")));
        };
    }
    app().reports.ReportOutputMode = short(mode);
    // The message has to be the whole consequence: the call may not end the program, and no ending
    // may have been recorded.
    QVERIFY(!endsProgram([] { PrintReports(1, QStringLiteral("Standard Resistor Values")); }));
    QVERIFY(setup.folder.endings.isEmpty());
    QCOMPARE(setup.folder.dialogs().shown.size(), 1);
    const MessageRequest said = setup.folder.dialogs().shown[0];
    QVERIFY2(said.text.startsWith(says), qPrintable(said.text));
    QCOMPARE(said.icon(), Msg::Exclamation);
    QVERIFY(openPreviews().isEmpty());
}

// A file that cannot be written completely (a full disk, here a file size
// limit; a missing folder) is a message: no file is left, cut or whole, and
// the program goes on.
void tst_PrintReports::unwritableOutputIsAMessage_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("PDF, full disk") << true << "resistors.pdf" << true;
    QTest::newRow("PDF, no such folder") << true << "no/such/resistors.pdf" << false;
    QTest::newRow("text, full disk") << false << "resistors.txt" << true;
}

void tst_PrintReports::unwritableOutputIsAMessage()
{
    QFETCH(bool, pdf);
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);
    Setup setup;
    const QString file = setup.folder.file(name);
    // Hidden files are listed too, so a temporary file left behind by a failed write would show up
    // in the comparison at the end.
    const QStringList before = QDir(setup.folder.path()).entryList(QDir::Files | QDir::Hidden);
    setup.folder.dialogs().fileNames = {file};
    app().reports.ReportOutputMode = pdf ? 4 : 5;
    {
        // Past 1 KiB every write fails as on a full disk (the signal that would end
        // the process is ignored meanwhile).
        rlimit saved{};
        // Limit and signal handling belong to the whole process. Both are saved here and put back
        // before the first check, because a failing QVERIFY returns at once and would leave the
        // following tests under the small limit.
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (fullDisk) {
            rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays, which allows an ordinary
            // process to raise the soft one again.
            small.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // The result is kept and checked after the limit has been restored.
        const bool ended = endsProgram([] { PrintReports(1, QStringLiteral("Standard Resistor Values")); });
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
        closePreviews();
        QVERIFY(!ended);
    }
    QVERIFY(setup.folder.endings.isEmpty());
    // On failure this prints the size of the file left behind and the first message shown, if
    // there was one.
    QVERIFY2(!QFileInfo::exists(file), qPrintable(QString::number(QFileInfo(file).size()) + QLatin1Char(' ') + (setup.folder.dialogs().shown.isEmpty() ? QString() : setup.folder.dialogs().shown[0].text)));
    QCOMPARE(QDir(setup.folder.path()).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(setup.folder.dialogs().shown.size(), 1);
    const QString text = setup.folder.dialogs().shown[0].text;
    QVERIFY2(text.startsWith(QLatin1String("The file could not be written:\n")) && text.contains(name), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("No file was saved.")));
}

QTEST_MAIN(tst_PrintReports)
#include "tst_PrintReports.moc"
