// The printouts of the zener, amplifier and 555 timer windows: the windows
// opened from the main menu and used as a user would, Print pressed, the
// preview's pages written to PDF and read back with pdftotext. Only the
// dialogs and the clock are scripted.
#include "app/MainMenu.h"
#include "forms/FormWindow.h"
#include "platform/Clock.h"
#include "reports/Report.h"
#include "support/ReportSupport.h"
#include "support/TestSupport.h"
#include "windows/Printouts.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

using namespace kv;
using namespace kv::test;

namespace {

// The date the scripted clock gives. The printed line is expected to show it month first, as
// 03/07/2026; since day and month differ, a swapped order would be caught.
const QDate PrintDay(2026, 3, 7);

// The pages a preview shows, written to a PDF file through its own printer.
QString previewPdf(QPrintPreviewDialog *preview, const QString &file)
{
    // The printer belongs to the preview, so it is borrowed here and not deleted. Format and file
    // name are set before paintRequested is emitted, because that signal makes the connected code
    // draw the pages again, this time into the file. The text is read back straight after the
    // emit, which relies on the drawing being finished when it returns.
    QPrinter *printer = preview->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    emit preview->paintRequested(printer);
    // With the variable set, a copy stays in the temporary folder under the data row's tag, so
    // "zener, before calculating" gives kv-zener,_before_calculating.pdf. QFile::copy does not
    // overwrite, so a copy from an earlier run has to be removed first to get a new one.
    if (qEnvironmentVariableIsSet("KV_KEEP_REPORTS"))
        QFile::copy(file, QDir::temp().filePath(QStringLiteral("kv-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')))));
    return pdfText(file);
}

// The schematic drawn in the detail of a run printout, with its values.
QByteArray schematicOf(Report &report)
{
    // The pages are read after the run that fills them, and front() needs at least one page. The
    // result of run() is not checked here; a caller that cares checks it itself.
    report.run();
    for (const PlacedControl &placed : report.pages().front().controls)
        if (placed.control.name == QLatin1String("Image1"))
            return placed.svg;
    // An empty result means no control named Image1 was placed, and the contains() checks of the
    // callers then fail.
    return {};
}

// "txtVcc=12": the entry typed; "cboTolerance=5%": the list entry chosen;
// "cmdCalculate": the button pressed.
void use(FormWindow *w, const QStringList &steps)
{
    // The step is cut at its first equals sign and a step without one has an empty value. The kind
    // of control is not written in the step: the name is looked up as a line edit, then as a list,
    // then as a button.
    for (const QString &step : steps) {
        const QString name = step.section(QLatin1Char('='), 0, 0);
        const QString value = step.section(QLatin1Char('='), 1);
        if (auto *edit = w->findChild<QLineEdit *>(name)) {
            // Real key presses are sent so that the field reacts as it does to typing. The old
            // text is cleared first, or the new keys would be added to it.
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, value);
        } else if (auto *list = w->findChild<QComboBox *>(name)) {
            const int index = list->findText(value);
            // A failed check in this helper leaves the helper but not the test that called it, so
            // later checks may fail as a consequence; the first failure is the one to read.
            QVERIFY2(index >= 0, qPrintable(step));
            // Setting the index from code does not raise activated, which a combo box sends when a
            // user chooses, so it is emitted by hand for the code that listens to it.
            list->setCurrentIndex(index);
            emit list->activated(index);
        } else if (auto *button = w->findChild<QPushButton *>(name)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QFAIL(qPrintable(step));
        }
    }
}

// A program started to its main menu with the clock on PrintDay.
struct Program
{
    // The folder is destroyed after the destructor's body has run, so the previews are closed
    // while the folder still exists.
    ProgramFolder folder;
    MainMenu *menu = nullptr;

    Program()
    {
        menu = folder.startToMainMenu();
        // The clock is fixed after the start, so the start itself runs on the clock as it was and
        // what follows sees 9:30 on PrintDay.
        setClock([] { return QDateTime(PrintDay, QTime(9, 30)); });
    }
    ~Program()
    {
        // A preview outlives the calculator that made it, and the clock is shared by the whole
        // process. Both are cleared here, or the next test would count an old preview and print
        // under the old date.
        closePreviews();
        setClock({});
    }

    // Opens calculator `number` from the main menu, active.
    FormWindow *open(int number)
    {
        // The new window is taken from the end of the loaded list, which relies on the click
        // having opened it before returning. A calculator number without a button on the menu must
        // not be passed, as the lookup is not checked.
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_%1").arg(number)), Qt::LeftButton);
        FormWindow *w = FormWindow::loadedWindows().last();
        w->activateWindow();
        // Shortcuts such as Ctrl+P reach only an active window. When it does not become active in
        // time the result is null, which the tests check before they use it.
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }
};

// Each title is compared letter for letter with the window's caption, the preview's caption and
// the printed heading, so a change of caption has to be made here too.
const QString ZenerTitle = QStringLiteral("Kelvane Circuit Desk - Calculate Zener Diode Regulator Values");
const QString AmplifierTitle = QStringLiteral("Kelvane Circuit Desk - Calculate Common Emitter Amplifier Values");
const QString TimerTitle = QStringLiteral("Kelvane Circuit Desk - Astable 555 Timer Calculations");

}  // namespace

// Each test builds its own Program, so windows, entries and previews do not pass from one to the
// next. The slots with _data in their name supply the rows of the test they are named after.
class tst_Printouts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printsTheCalculation_data();
    void printsTheCalculation();
    void zenerWattageIsReadFromTheOpenWindow();
    void amplifierSchematicShowsItsVoltages();
    void timerValuesAreWrittenOnTheSchematic();
    void refusedModelessPreviewIsShownModal();
    void companyLogoIsLoadedAtTheStart_data();
    void companyLogoIsLoadedAtTheStart();
};

void tst_Printouts::init()
{
    // This runs before each test and each data row, so without the tool the whole class is
    // skipped, including the tests that read just the schematic.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void tst_Printouts::printsTheCalculation_data()
{
    // The number is the one in the menu button's name: 4 opens the amplifier, 5 the timer and 6
    // the zener window.
    QTest::addColumn<int>("calculator");
    QTest::addColumn<QString>("press");   // "ctrl+p", "menu" or "toolbar"
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");  // patterns the printout's text must hold

    const QStringList zenerEntries = {"txtVcc=12", "txtVz=9.1", "txtWz=1000", "txtImin=50", "txtImax=100", "cboTolerance=0%"};
    QTest::newRow("zener") << 6 << "ctrl+p" << (zenerEntries + QStringList{"cmdCalculate"}) << ZenerTitle
                           << QStringList{R"(Capacitor C1 Value:\s+133\s+MFD\s+@\s+11\s+WVDC)", R"(Supply Voltage:\s+12\s+Volts)",
                                          R"(Resistor R1 Value:\s+18\.1\s+Ohms\s+@\s+0\.6\s+Watts)",
                                          R"(Output Voltage:\s+9\.1\s+Volts\s+@\s+100\s+Milliamps \(ma\))"};
    // Without a calculation the label is followed by nothing but blanks up to its unit, while
    // typed entries such as the 12 volts are printed all the same.
    QTest::newRow("zener, before calculating") << 6 << "menu" << zenerEntries << ZenerTitle
                                               << QStringList{R"(Capacitor C1 Value:\s+MFD\s+@\s+WVDC)", R"(Supply Voltage:\s+12\s+Volts)",
                                                              R"(Resistor R1 Value:\s+Ohms\s+@\s+Watts)",
                                                              R"(Output Voltage:\s+9\.1\s+Volts\s+@\s+100\s+Milliamps)"};

    const QStringList amplifierEntries = {"cboTransistorType=Silicon", "txtVcc=12", "txtImpedanceIn=1000", "txtImpedanceOut=10000",
                                          "txtBeta=100", "txtHzLow=100", "txtGain=50"};
    // The collector figures are left open as \S+ here; the exact voltages are checked in the
    // schematic test below.
    QTest::newRow("amplifier") << 4 << "toolbar" << (amplifierEntries + QStringList{"cmdCalculate"}) << AmplifierTitle
                               << QStringList{R"(Input Impedance:\s+1\.0 K Ohms)", R"(Output Impedance:\s+10 K Ohms)",
                                              R"(Transistor Beta:\s+100\b)", R"(Low Frequency Limit:\s+100\b)",
                                              R"(Minimum Desired Gain:\s+50\b)", R"(Transistor Type:\s+Silicon)",
                                              R"(Collector Voltage Drop \(Vc\):\s+\S+ Volts)",
                                              R"(Collector Current \(Ic\):\s+\S+ ma)"};
    // The impedances are not printed as typed: 1080 must come out as 1.1 K and 9500 as 9.1 K, not
    // 9.5 K. Two captions directly after one another show that the value between them is empty.
    QTest::newRow("amplifier, before calculating")
        << 4 << "ctrl+p" << QStringList{"cboTransistorType=Germanium", "txtImpedanceIn=1080", "txtImpedanceOut=9500"}
        << AmplifierTitle
        << QStringList{R"(Input Impedance:\s+1\.1 K Ohms)", R"(Output Impedance:\s+9\.1 K Ohms)", R"(Transistor Type:\s+Germanium)",
                       R"(Collector Voltage Drop \(Vc\):\s+Emitter Voltage Drop \(Ve\):)",
                       R"(Collector Current \(Ic\):\s+Minimum Base Voltage \(Vb\):)"};

    // The list entry is looked up by its exact text, so it has to be spelled here just as the list
    // spells it.
    const QStringList timerEntries = {"cboCalculationType=" + QStringLiteral("Caluclate circuit data from the component values"),
                                      "txtC1=0.0576", "txtR1=5000", "txtR2=10000"};
    // The expected figures follow from 1 / (0.693 × (R1 + 2 × R2) × C1): 25000 ohms times 0.0576
    // microfarads is 0.00144 s, times 0.693 is 0.00099792 s, which gives 1,002.0843 Hz. The duty
    // cycle is 15000 / 25000, or 60 %.
    QTest::newRow("timer") << 5 << "ctrl+p" << (timerEntries + QStringList{"cmdCalculate"}) << TimerTitle
                           << QStringList{R"(Output Frequency:\s+1,002\.0843\s+Hz)", R"(Duty Cycle:\s+60\.00%)",
                                          R"(High Time:\s+\S+\s+seconds)", R"(Low Time:\s+\S+\s+seconds)",
                                          R"(Time Period:\s+\S+\s+seconds)", R"(Capacitor C1 Value:\s+0\.0576\s+MFD)",
                                          R"(Supply Voltage:\s+\+5V to \+15V)", R"(Resistor R1 Value:\s+5000\s+Ohms)",
                                          R"(Resistor R2 Value:\s+10000\s+Ohms)"};
    QTest::newRow("timer, before calculating") << 5 << "menu" << timerEntries << TimerTitle
                                               << QStringList{R"(Output Frequency:\s+Hz)", R"(High Time:\s+seconds)",
                                                              R"(Supply Voltage:\s+\+5V to \+15V)",
                                                              R"(Resistor R1 Value:\s+5000\s+Ohms)"};
}

void tst_Printouts::printsTheCalculation()
{
    QFETCH(int, calculator);
    QFETCH(QString, press);
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    Program program;
    FormWindow *w = program.open(calculator);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    use(w, steps);
    // A dialog at this point means an entry or the calculation was refused. value(0) gives an
    // empty request when the list is empty, where first() must not be called.
    QVERIFY2(program.folder.dialogs().shown.isEmpty(), qPrintable(program.folder.dialogs().shown.value(0).text));

    if (press == QLatin1String("ctrl+p"))
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    else if (press == QLatin1String("toolbar"))
        w->findChild<QAction *>(QStringLiteral("Toolbar1_print"))->trigger();
    else
        w->findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
    // The preview is counted directly after the trigger, so printing has to open it without
    // waiting for the event loop.
    QCOMPARE(openPreviews().size(), 1);
    QPrintPreviewDialog *preview = openPreviews().first();
    QVERIFY(preview->windowState() & Qt::WindowMaximized);
    QVERIFY(!preview->isModal());
    QCOMPARE(preview->windowTitle(), title);
    QVERIFY(program.folder.dialogs().shown.isEmpty());

    // The preview stays open after the window has closed.
    w->close();
    QTRY_VERIFY(program.menu->isVisible());
    QCOMPARE(openPreviews().size(), 1);

    // The pages are drawn to the file with the calculator already closed, so a printout that still
    // needed the window for its figures would fail here.
    const QString text = previewPdf(preview, program.folder.file(QStringLiteral("printout.pdf")));
    // pdftotext ends each page with a form feed; dropping empty parts keeps the one after the last
    // page from counting as a second page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("Page 1 of 1\\b")).match(text).hasMatch(), qPrintable(text));
    // A title too long for one line goes on over the next.
    const QString flat = QString(text).remove(QStringLiteral("Page 1 of 1")).simplified();
    QVERIFY2(flat.startsWith(title), qPrintable(text));
    QVERIFY2(flat.contains(QStringLiteral("Report - ") + title + QStringLiteral(" Report Printed on 03/07/2026")), qPrintable(text));
    // The patterns are tried on the text with its line breaks; \s+ spans them as well as the
    // column gaps.
    for (const QString &line : lines)
        QVERIFY2(QRegularExpression(line).match(text).hasMatch(), qPrintable(line + QLatin1Char('\n') + text));
    // No design-time text is left: every field shows the window's text or nothing.
    QVERIFY2(!QRegularExpression(QStringLiteral("\\b(txt|lbl)[A-Z]")).match(text).hasMatch(), qPrintable(text));
}

void tst_Printouts::zenerWattageIsReadFromTheOpenWindow()
{
    Program program;
    FormWindow *w = program.open(6);
    QVERIFY(w);
    use(w, {"txtVcc=12", "txtVz=9.1", "txtWz=1000", "txtImin=50", "txtImax=100", "cmdCalculate"});

    // The wattage is read when the detail is formatted, not when the printout is made.
    auto printout = ZenerPrintout(*w);
    // The entry changes without a new calculation, so the wattage must read 1300 while R1 and C1
    // keep the figures worked out for 1000.
    use(w, {"txtWz=1300"});
    const QByteArray schematic = schematicOf(*printout);
    QVERIFY2(schematic.contains("9.1 Volts @ 1300 Milliwatts"), schematic.constData());
    QVERIFY(schematic.contains("18.1 Ohms @ 0.6 Watts"));
    QVERIFY(schematic.contains("133 MFD @ 11 WVDC"));
    QVERIFY(schematic.contains("12 Volts"));
    QVERIFY(schematic.contains("9.1 Volts @ 100 Milliamps"));

    // Once the window is gone the wattage is empty.
    auto later = ZenerPrintout(*w);
    // This second printout was made while the window was open but is run after it has gone, which
    // is the case the empty wattage is for.
    w->close();
    QTRY_VERIFY(program.menu->isVisible());
    // A window waiting for deferred deletion still exists and could still be read, so the deletion
    // is forced. From here on w must not be used; the one loaded window left is the main menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(FormWindow::loadedWindows().size() == 1);
    QVERIFY(schematicOf(*later).contains("9.1 Volts @  Milliwatts"));
}

void tst_Printouts::timerValuesAreWrittenOnTheSchematic()
{
    Program program;
    FormWindow *w = program.open(5);
    QVERIFY(w);
    use(w, {"cboCalculationType=Caluclate circuit data from the component values", "txtC1=0.0576", "txtR1=5000", "txtR2=10000",
            "cmdCalculate"});
    auto printout = TimerPrintout(*w);
    const QByteArray schematic = schematicOf(*printout);
    for (const char *field : {"txtR1", "txtR2", "txtC1", "txtTimeHigh", "txtTimeLow", "txtPeriod"}) {
        const QString text = w->findChild<QLineEdit *>(QLatin1String(field))->text();
        // The text must not be empty, because an empty one would be found in any element without
        // content and the next check would prove nothing.
        QVERIFY2(!text.isEmpty(), field);
        // The value has to be the whole text of an element or its last word, so 5000 is found in
        // ">5000<" or " 5000<" but not inside 15000.
        QVERIFY2(schematic.contains(">" + text.toUtf8() + "<") || schematic.contains(" " + text.toUtf8() + "<"), field);
    }
}

void tst_Printouts::refusedModelessPreviewIsShownModal()
{
    Program program;
    FormWindow *w = program.open(6);
    QVERIFY(w);
    // While an application-modal window is open a modeless preview could not be used, so this
    // dialog sets up the case in which the preview has to be modal.
    QDialog modalWindow;
    modalWindow.setWindowModality(Qt::ApplicationModal);
    modalWindow.show();
    QVERIFY(QApplication::activeModalWidget());
    QString modalPreview;
    // The timer is started before Print because a modal preview keeps trigger() from returning
    // until it is closed. The timer fires inside the preview's own event loop, notes which window
    // is modal and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modalPreview = modal->objectName();
            modal->close();
        }
    });
    w->findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
    // Had the preview not become the modal window, the name noted would be that of the test's
    // dialog, which is empty.
    QCOMPARE(modalPreview, QStringLiteral("ReportPreview"));
    QVERIFY(program.folder.dialogs().shown.isEmpty());
    QVERIFY(program.folder.endings.isEmpty());
}

// The amplifier's schematic carries the three voltages beside R3, R1 and R4,
// and still lists them under the drawing.
void tst_Printouts::amplifierSchematicShowsItsVoltages()
{
    Program program;
    FormWindow *w = program.open(4);
    QVERIFY(w);
    use(w, {"cboTransistorType=Silicon", "txtVcc=12", "txtImpedanceIn=1000", "txtImpedanceOut=10000", "txtBeta=100", "txtHzLow=100",
            "txtGain=50", "cmdCalculate"});
    auto printout = AmplifierPrintout(*w);
    QVERIFY(printout->run());
    const QByteArray schematic = schematicOf(*printout);
    // The base stands 0.60 V above the emitter, 1.56 less 0.96, the usual drop of a silicon
    // transistor. A voltage below one volt is written in millivolts, hence 960 mv.
    for (const char *value : {"Vc = 6.00 Volts", "Vb = 1.56 Volts", "Ve = 960 mv"})
        QVERIFY2(schematic.contains(value), value);
    // In the list under the drawing the value stands alone in its own control, without the "Vc ="
    // it has in the schematic.
    bool listed = false;
    for (const PlacedControl &placed : printout->pages().front().controls)
        listed = listed || (placed.control.name == QLatin1String("txtVc") && placed.control.text == QLatin1String("6.00 Volts"));
    QVERIFY(listed);
}

void tst_Printouts::companyLogoIsLoadedAtTheStart_data()
{
    QTest::addColumn<int>("calculator");
    QTest::newRow("zener") << 6;
    QTest::newRow("amplifier") << 4;
    QTest::newRow("timer") << 5;
}

void tst_Printouts::companyLogoIsLoadedAtTheStart()
{
    QFETCH(int, calculator);
    Program program;
    FormWindow *w = program.open(calculator);
    QVERIFY(w);
    // A new printout is made for each case, since one made before the file existed would not show
    // whether the logo is picked up.
    const auto printout = [&] {
        return calculator == 6 ? ZenerPrintout(*w) : calculator == 4 ? AmplifierPrintout(*w) : TimerPrintout(*w);
    };

    // No logo beside the program: the picture stays empty and the printout runs.
    auto without = printout();
    QVERIFY(without->run());
    QVERIFY(without->control(QStringLiteral("imgCompanyLogo")).picture.isEmpty());

    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QVERIFY(logo.save(program.folder.file(QStringLiteral("CompanyLogo.PNG"))));
    auto with = printout();
    QVERIFY(with->run());
    // The control holds the path of the picture file, not the image itself.
    QCOMPARE(with->control(QStringLiteral("imgCompanyLogo")).picture, program.folder.file(QStringLiteral("CompanyLogo.PNG")));
}

// QTEST_MAIN supplies the application object the windows need; the moc file is included because
// the test class is declared in a source file.
QTEST_MAIN(tst_Printouts)
#include "tst_Printouts.moc"
