// The standard resistor and capacitor windows: the band rule, the rows shown for
// a specified value, the capacitor window's notice, and the windows as used.
#include "windows/frmLED.h"
#include "windows/frmRegulator.h"
#include "calc/ResistorBands.h"
#include "windows/StandardWindows.h"
#include "windows/frmCapacitors.h"
#include "windows/frmResistors.h"
#include "core/ControlDatabase.h"
#include "core/ErrorHandler.h"
#include "core/WorkingConnection.h"
#include "forms/FieldState.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// The texts of the rows a window shows, and the band names of each drawing shown.
QStringList rowTexts(QWidget *window, const QString &textName)
{
    // isHidden() is asked rather than isVisible(), because several tests never show the window
    // itself: its children are then all invisible, but just the unused rows are hidden. Texts keep
    // their trailing blank, as in "910.0 Ohms ".
    QStringList texts;
    for (int i = 0; i < StandardRowCount; ++i) {
        auto *text = window->findChild<QLineEdit *>(textName + QStringLiteral("_%1").arg(i));
        if (text && !text->isHidden())
            texts << text->text();
    }
    return texts;
}

QStringList rowBands(QWidget *window, const QString &drawingName)
{
    // The rows are visited in the same order as in rowTexts, so the n-th entry here belongs to the
    // n-th text there.
    QStringList bands;
    for (int i = 0; i < StandardRowCount; ++i) {
        auto *drawing = window->findChild<BandDrawing *>(drawingName + QStringLiteral("_%1").arg(i));
        if (drawing && !drawing->isHidden())
            bands << BandNames(drawing->bands()).join(QLatin1Char(' '));
    }
    return bands;
}

QStringList split(const QString &rows)
{
    // Splitting an empty string would give a list with one empty entry, which never equals the
    // empty list of a window without rows.
    return rows.isEmpty() ? QStringList() : rows.split(QLatin1Char('|'));
}

}  // namespace

// A new program folder and connection are made for each test and data row, so messages counted in
// a test are its own.
class tst_StandardWindows : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

private slots:
    void init()
    {
        // The folder comes first because it supplies the connect string, and the connection has to
        // be open before a window is made and looks up its standard values.
        m_folder = new ProgramFolder;
        OpenControlDatabase();  // the windows read their field rules from it
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
    }

    void cleanup()
    {
        // Some tests change the default locale, which belongs to the whole process; without this a
        // later test would write and expect numbers in German.
        QLocale::setDefault(QLocale::system());
        delete m_folder;
        m_folder = nullptr;
    }

    void bands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("names");
        // The first two colours are the figures and the third the power of ten: 4700 is 47 × 10²,
        // so yellow 4, violet 7, red 2.
        QTest::newRow("4 700") << 4700.0 << "Yellow Violet Red";
        QTest::newRow("150") << 150.0 << "Brown Green Brown";
        QTest::newRow("47") << 47.0 << "Yellow Violet Black";
        QTest::newRow("910") << 910.0 << "White Brown Brown";
        QTest::newRow("10 M") << 10000000.0 << "Brown Black Blue";
        // Two figures are needed even for a single ohm, so 1 is taken as 10 × 10⁻¹, and gold
        // stands for the -1.
        QTest::newRow("1 ohm") << 1.0 << "Brown Black Gold";
        QTest::newRow("4.7 keeps both figures") << 4.7 << "Yellow Violet Gold";
        QTest::newRow("0.47") << 0.47 << "Yellow Violet Silver";
        // 0.047 is 47 × 10⁻³, and the colours end at silver for -2, so the third name is None
        // while the two figures are still given.
        QTest::newRow("0.047 has no multiplier colour") << 0.047 << "Yellow Violet None";
        // Rounding to two figures carries over: 9.96 becomes 10, which has to be written as 10 ×
        // 10⁰ and not with a figure above nine.
        QTest::newRow("9.96 rounds to 10") << 9.96 << "Brown Black Black";
    }

    void bands()
    {
        QFETCH(double, value);
        QFETCH(QString, names);
        QCOMPARE(BandNames(BandDigits(value)).join(QLatin1Char(' ')), names);
    }

    void legend()
    {
        QStringList texts;
        for (const BandColor &entry : BandColors())
            texts << BandLegendText(entry);
        // The order is part of what is checked: the digits rise from 0 to 9, then the two negative
        // powers follow.
        QCOMPARE(texts.join(QLatin1Char('|')), QStringLiteral("0 - Black|1 - Brown|2 - Red|3 - Orange|4 - Yellow|5 - Green|6 - Blue"
                                                              "|7 - Violet|8 - Gray|9 - White|-1 - Gold|-2 - Silver"));
        // The &H form holds blue, green and red in that order, so 336699 has red 99, green 66 and
        // blue 33.
        QCOMPARE(BandColorOf(1).color, QColor(0x99, 0x66, 0x33));   // &H336699
        QCOMPARE(BandColorOf(-1).color, QColor(0xCC, 0x99, 0x33));  // gold, &H3399CC
        // A power without a colour is answered with an invalid colour, which matches the None of
        // the 0.047 row above.
        QVERIFY(!BandColorOf(-3).color.isValid());
    }

    void specifiedValue_data()
    {
        QTest::addColumn<QString>("text");
        // No valid text reads as a negative value, so -1 is free to stand for a refusal.
        QTest::addColumn<double>("value");  // -1: not a number
        QTest::newRow("plain") << "680" << 680.0;
        QTest::newRow("kilohms as the calculators write them") << " 4.7 K Ohms " << 4700.0;
        QTest::newRow("megohms") << "2.2 M Ohms" << 2200000.0;
        // Capacitors are read in microfarads: 470 pF divided by a million is 0.00047.
        QTest::newRow("picofarads") << "470 pF" << 0.00047;
        QTest::newRow("microfarads stay") << "4.7 MFD" << 4.7;
        QTest::newRow("grouping dropped") << "1,200 Ohms" << 1200.0;
        // An empty text reads as zero and is not refused, unlike a text without digits.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("two points") << "1.2.3" << -1.0;
        QTest::newRow("no digits") << "Ohms" << -1.0;
        // Four hundred nines are well formed but exceed the largest double, about 1.8 × 10³⁰⁸, so
        // the overflow has to be refused rather than read as infinity.
        QTest::newRow("too long for a number") << QString(400, QLatin1Char('9')) << -1.0;
        // The usual ways of writing a resistance.
        QTest::newRow("4k7") << "4k7" << 4700.0;
        QTest::newRow("4.7k") << "4.7k" << 4700.0;
        QTest::newRow("4K7") << "4K7" << 4700.0;
        QTest::newRow("10M") << "10M" << 10000000.0;
        QTest::newRow("1M5") << "1M5" << 1500000.0;
        // The letter takes the place of the decimal point, and R multiplies by one: 2R2 is 2.2,
        // and R47 with nothing before the letter is 0.47.
        QTest::newRow("2R2") << "2R2" << 2.2;
        QTest::newRow("R47") << "R47" << 0.47;
        QTest::newRow("470R") << "470R" << 470.0;
        QTest::newRow("2.2 K Ohms") << "2.2 K Ohms" << 2200.0;
        QTest::newRow("kilohm sign") << QString::fromUtf8("4.7 k\u03A9") << 4700.0;
        QTest::newRow("10 meg") << "10 meg" << 10000000.0;
        QTest::newRow("one ohm word") << "100 ohm" << 100.0;
        QTest::newRow("nanofarads") << "47 nF" << 0.047;
        QTest::newRow("letters") << "abc" << -1.0;
        // A number at the start is not enough; the rest of the text has to be a unit that fits the
        // part.
        QTest::newRow("unknown unit") << "12 Watts" << -1.0;
        QTest::newRow("two multipliers") << "4k7k" << -1.0;
        // The overflow is tried once more with a letter in the place of the point, so both ways of
        // writing a value must meet the limit.
        QTest::newRow("code beyond range") << QString(400, QLatin1Char('9')) + QStringLiteral("K1") << -1.0;
    }

    void specifiedValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The value stays -1 when SpecifiedValue fails, because the boundary then ends the call
        // before the assignment. A failure is thus compared like any other result.
        double read = -1;
        // A text with farads is for the capacitor window, any other for the resistor window.
        const StandardPart part = text.contains(QLatin1Char('F')) ? StandardPart::Capacitor : StandardPart::Resistor;
        ErrorBoundary(IgnoreError, [&] { read = SpecifiedValue(text, part, QLocale::c()); });
        // QCOMPARE allows doubles a tiny relative difference, so a converted value such as 0.00047
        // need not match to the last bit.
        QCOMPARE(read, value);
    }

    // The texts the calculators write, in the locale they write them.
    void specifiedValueInLocales_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::newRow("de kilohms") << "4,3 K Ohms" << "de_DE" << 4300.0;
        QTest::newRow("de megohms") << "2,2 M Ohms" << "de_DE" << 2200000.0;
        QTest::newRow("de microfarads") << "0,47 MFD" << "de_DE" << 0.47;
        QTest::newRow("de whole ohms") << "1500 Ohms" << "de_DE" << 1500.0;
        QTest::newRow("de marking") << "4k7" << "de_DE" << 4700.0;
        // In German the point groups thousands; simply dropping it would make 47 K of this text,
        // so it has to be read as a decimal point here.
        QTest::newRow("de typed with a point") << "4.7 K Ohms" << "de_DE" << 4700.0;
        // U+202F is the narrow no-break space that French puts between thousands.
        QTest::newRow("fr grouped by a blank") << QString::fromUtf8("1\u202F200 Ohms") << "fr_FR" << 1200.0;
        QTest::newRow("fr microfarads") << "0,47 MFD" << "fr_FR" << 0.47;
        // This is the form in which the resistor window writes its own rows, trailing blank
        // included, so such a text can be read back.
        QTest::newRow("en grouped row") << "4,300.0 Ohms " << "en_US" << 4300.0;
        // The comma groups thousands in English: 1500 pF is 0.0015 microfarads, not 1.5 pF.
        QTest::newRow("en picofarads") << "1,500 pF" << "en_US" << 0.0015;
    }

    void specifiedValueInLocales()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(double, value);
        double read = -1;
        const StandardPart part = text.contains(QLatin1Char('F')) ? StandardPart::Capacitor : StandardPart::Resistor;
        ErrorBoundary(IgnoreError, [&] { read = SpecifiedValue(text, part, QLocale(locale)); });
        QCOMPARE(read, value);
    }

    // A German desktop: the texts the calculators write are searched as the values they mean.
    void windowsInGerman()
    {
        // The default locale is set before the windows are made, so that both reading and writing
        // follow it; cleanup() puts it back.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        frmResistors resistors;
        resistors.setSpecifiedValue(QStringLiteral("4,3 K Ohms"));
        resistors.ShowStandardResistors();
        // In German the rows have a decimal comma and no grouping, so 4300,0 and not 4.300,0.
        QCOMPARE(rowTexts(&resistors, QStringLiteral("txtResistor")), QStringList({"3900,0 Ohms ", "4300,0 Ohms ", "4700,0 Ohms "}));

        frmCapacitors capacitors;
        capacitors.setSpecifiedValue(QStringLiteral("0,47 MFD"));
        QVERIFY(capacitors.ShowStandardCapacitors());
        // The text is rounded to one decimal, so 0.47 reads 0,5; the bands are taken from the
        // value itself and still say 47 × 10⁻².
        QCOMPARE(rowTexts(&capacitors, QStringLiteral("txtCapacitor")), QStringList({"0,5 MFD "}));
        QCOMPARE(rowBands(&capacitors, QStringLiteral("fraCapacitor")), QStringList({"Yellow Violet Silver"}));
    }

    void nearestNine()
    {
        const QList<double> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // At most nine values are kept, nearest first, and handed back in rising order. Around 10
        // the values 11 and 12 are all there is above, so the other places go downwards as far as
        // 4.
        QCOMPARE(NearestStandardValues(twelve, 10), QList<double>({4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(NearestStandardValues(twelve, 1), QList<double>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // With nine values or fewer nothing is dropped.
        QCOMPARE(NearestStandardValues({910, 1000, 1100}, 1000), QList<double>({910, 1000, 1100}));
        // The range is an eighth of the value to either side: 0.000001 × 0.875 and × 1.125. The
        // limits must be written as plain decimals, without an exponent, even for a value this
        // small.
        QCOMPARE(StandardRangeQuery(StandardPart::Capacitor, 0.000001),
                 QStringLiteral("SELECT Value FROM Capacitors WHERE Value >= 0.000000875 AND Value <= 0.000001125 ORDER BY Value;"));
    }

    void resistorRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("bands");
        QTest::newRow("1000") << "1000" << "910.0 Ohms |1,000.0 Ohms |1,100.0 Ohms "
                              << "White Brown Brown|Brown Black Red|Brown Brown Red";
        // These rows fit the same range of an eighth: 680 reaches from 595 to 765, which takes in
        // 620 and 750.
        QTest::newRow("a caller's text") << "680 Ohms" << "620.0 Ohms |680.0 Ohms |750.0 Ohms "
                                         << "Blue Red Brown|Blue Gray Brown|Violet Green Brown";
        QTest::newRow("kilohms as a calculator writes them") << "4.7 K Ohms" << "4,300.0 Ohms |4,700.0 Ohms |5,100.0 Ohms "
                                                             << "Yellow Orange Red|Yellow Violet Red|Green Brown Red";
        // Nothing is found above the highest value, so there are two rows here instead of three.
        QTest::newRow("top of the series") << "10000000" << "9,100,000.0 Ohms |10,000,000.0 Ohms "
                                           << "White Brown Green|Brown Black Blue";
        // Values below one ohm get a second decimal where they need it: 0.91 would otherwise read
        // 0.9.
        QTest::newRow("one ohm") << "1" << "0.91 Ohms |1.0 Ohms |1.1 Ohms " << "White Brown Silver|Brown Black Gold|Brown Brown Gold";
        QTest::newRow("below one ohm") << "0.47 Ohms" << "0.43 Ohms |0.47 Ohms |0.51 Ohms "
                                       << "Yellow Orange Silver|Yellow Violet Silver|Green Brown Silver";
        QTest::newRow("bottom of the series") << "0.1" << "0.1 Ohms |0.11 Ohms " << "Brown Black Silver|Brown Brown Silver";
        QTest::newRow("empty") << "" << "" << "";
        // Zero gives no rows, like an empty text, so a caller without a result gets an empty
        // window.
        QTest::newRow("zero") << "0" << "" << "";
        QTest::newRow("not a number") << "1.2.3" << "" << "";
    }

    void resistorRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, rows);
        QFETCH(QString, bands);
        // The window is never shown on screen; the search is called directly and fills the rows
        // all the same.
        frmResistors window;
        window.setSpecifiedValue(text);
        window.ShowStandardResistors();
        QCOMPARE(rowTexts(&window, QStringLiteral("txtResistor")), split(rows));
        QCOMPARE(rowBands(&window, QStringLiteral("fraResistor")), split(bands));
    }

    void capacitorRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("bands");
        QTest::newRow("100") << "100" << true << "100.0 MFD " << "Brown Black Brown";
        // With one decimal 0.001 reads 0.0, and as 10 × 10⁻⁴ it has no third colour. The row is
        // still a match, so the result is true.
        QTest::newRow("1 nF reads 0.0") << "0.001" << true << "0.0 MFD " << "Brown Black None";
        QTest::newRow("4.7") << "4.7 MFD" << true << "4.7 MFD " << "Yellow Violet Gold";
        // 700 reaches from 612.5 to 787.5, and 680 is the one value found there.
        QTest::newRow("electrolytic near 700") << "700" << true << "680.0 MFD " << "Blue Gray Brown";
        // The range would be 1050 to 1350. Finding nothing is told by the result, on which the
        // notice in the next test depends.
        QTest::newRow("nothing near 1200") << "1200" << false << "" << "";
        QTest::newRow("not a number") << "1.2.3" << false << "" << "";
    }

    void capacitorRows()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, rows);
        QFETCH(QString, bands);
        frmCapacitors window;
        window.setSpecifiedValue(text);
        QCOMPARE(window.ShowStandardCapacitors(), found);
        QCOMPARE(rowTexts(&window, QStringLiteral("txtCapacitor")), split(rows));
        QCOMPARE(rowBands(&window, QStringLiteral("fraCapacitor")), split(bands));
    }

    // Nothing in range: the notice, then the window closes and the call returns.
    void capacitorNothingInRange()
    {
        // This free function is the way a calculator opens the window. It must return by itself
        // here, since nobody presses a button to close it.
        ShowStandardCapacitors(nullptr, QStringLiteral("1200"));
        QCOMPARE(m_folder->dialogs().shown.size(), 1);
        const MessageRequest shown = m_folder->dialogs().shown.last();
        QCOMPARE(shown.text, QStringLiteral("Unable to locate a Standard Capacitor for the specified value"));
        QCOMPARE(shown.title, QStringLiteral("Display Standard Capacitor Values"));
        QCOMPARE(shown.icon(), Msg::Information);
        QTRY_VERIFY(FormWindow::loadedWindows().isEmpty());
    }

    // From a calculator: modal, the value shown but not editable, no Show button.
    void resistorsFromCaller()
    {
        // The call below does not return while its modal window is open, so what is seen of the
        // window is stored in these variables by a timer and compared afterwards, when the window
        // has closed.
        QStringList rows;
        bool modal = false, locked = false, showHidden = false;
        QString caption;
        // The user looks once the window is on screen (its load lets events run).
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            // value(0) gives null while no window is loaded, so an early tick does nothing and the
            // next one tries again.
            auto *window = qobject_cast<frmResistors *>(FormWindow::loadedWindows().value(0));
            if (!window || !window->isVisible())
                return;
            // The timer is stopped before the wait, because the wait runs events and another tick
            // would enter this code a second time.
            look.stop();
            // A failed QVERIFY would leave just the lambda, with the window still open and the
            // call blocked. So a warning is written, the window is closed as usual, and the
            // comparison of the rows reports the failure.
            if (!QTest::qWaitFor([&] { return !rowTexts(window, QStringLiteral("txtResistor")).isEmpty(); }))
                qWarning("no rows shown");
            rows = rowTexts(window, QStringLiteral("txtResistor"));
            modal = window->isModal();
            auto *field = window->findChild<QLineEdit *>(QStringLiteral("txtCalculatedResistor"));
            locked = field->isReadOnly() && BackColor(field) == QColor(0xC0, 0xFF, 0xFF);
            showHidden = window->findChild<QPushButton *>(QStringLiteral("cmdShow"))->isHidden();
            caption = window->windowTitle();
            // Choosing Return ends the modal window and lets ShowStandardResistors come back.
            window->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        });
        look.start();
        ShowStandardResistors(nullptr, QStringLiteral("680 Ohms"));
        QCOMPARE(rows, QStringList({"620.0 Ohms ", "680.0 Ohms ", "750.0 Ohms "}));
        QVERIFY(modal);
        QVERIFY(locked);
        QVERIFY(showHidden);
        QCOMPARE(caption, QStringLiteral("Kelvane Circuit Desk - Display Standard Resistor Values"));
        QTRY_VERIFY(FormWindow::loadedWindows().isEmpty());
    }

    // From the Tools menu: type a value, press Show Standard Resistors, read the rows.
    void resistorsForEntry()
    {
        // Opened this way the window is modeless, so the call returns and the test can work with
        // it directly.
        OpenStandardResistorsForEntry();
        auto *window = qobject_cast<frmResistors *>(FormWindow::loadedWindows().value(0));
        QVERIFY(window);
        QVERIFY(!window->isModal());
        // Focus and key presses need an active window; without this wait the focus check below
        // could fail for reasons outside the program.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("txtCalculatedResistor"));
        auto *show = window->findChild<QPushButton *>(QStringLiteral("cmdShow"));
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(show->isVisible());
        QVERIFY(!field->isReadOnly());
        QCOMPARE(BackColor(field), app().program.NormalBackColor);
        QTRY_COMPARE(statusText(window), QStringLiteral("Entered desired resistor value in Ohms"));
        QVERIFY(rowTexts(window, QStringLiteral("txtResistor")).isEmpty());

        QTest::keyClicks(field, QStringLiteral("4700"));
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(rowTexts(window, QStringLiteral("txtResistor")), QStringList({"4,300.0 Ohms ", "4,700.0 Ohms ", "5,100.0 Ohms "}));
        QCOMPARE(rowBands(window, QStringLiteral("fraResistor")).value(1), QStringLiteral("Yellow Violet Red"));
        // The click moved the focus from the field to the button, and the field's hint must have
        // gone with it.
        QCOMPARE(statusText(window), QString());

        // Enter moves on to the button, and Enter there shows the rows.
        field->setFocus();
        QTRY_COMPARE(field->selectedText(), QStringLiteral("4700"));  // selected on focus
        // The old text is selected, so the first key replaces it; otherwise the field would read
        // 4700150.
        QTest::keyClicks(field, QStringLiteral("150"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(show->hasFocus());
        QTest::keyClick(show, Qt::Key_Return);
        // 150 reaches from 131.25 to 168.75, so 160 is in and 130 just falls out.
        QCOMPARE(rowTexts(window, QStringLiteral("txtResistor")), QStringList({"150.0 Ohms ", "160.0 Ohms "}));

        // A new search hides the rows of the last one first.
        field->setText(QStringLiteral("0"));
        QTest::mouseClick(show, Qt::LeftButton);
        QVERIFY(rowTexts(window, QStringLiteral("txtResistor")).isEmpty());

        window->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(FormWindow::loadedWindows().isEmpty());
    }

    // Typed from the Tools menu: the usual ways of writing a resistance, and an
    // entry that cannot be read, each after a search that showed rows.
    void resistorsTyped_data()
    {
        // An empty rows column has a second meaning in this test: the entry must also be refused
        // with a message.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rows");
        const QString kilo47 = QStringLiteral("4,300.0 Ohms |4,700.0 Ohms |5,100.0 Ohms ");
        QTest::newRow("4k7") << "4k7" << kilo47;
        QTest::newRow("4.7k") << "4.7k" << kilo47;
        QTest::newRow("4K7") << "4K7" << kilo47;
        QTest::newRow("2.2 K Ohms") << "2.2 K Ohms" << "2,000.0 Ohms |2,200.0 Ohms |2,400.0 Ohms ";
        QTest::newRow("10M") << "10M" << "9,100,000.0 Ohms |10,000,000.0 Ohms ";
        QTest::newRow("470R") << "470R" << "430.0 Ohms |470.0 Ohms |510.0 Ohms ";
        QTest::newRow("2R2") << "2R2" << "2.0 Ohms |2.2 Ohms |2.4 Ohms ";
        QTest::newRow("letters clear the rows") << "abc" << "";
        QTest::newRow("two points clear the rows") << "1.2.3" << "";
        // The number and its K are good by themselves; the unknown word after them must still
        // spoil the whole entry.
        QTest::newRow("an unknown unit clears the rows") << "4.7 K xyz" << "";
        QTest::newRow("volts clear the rows") << "5 V" << "";
    }

    void resistorsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, rows);
        // The C locale makes the point the decimal sign, in the entries as in the expected rows,
        // whatever the desktop uses.
        QLocale::setDefault(QLocale::c());
        OpenStandardResistorsForEntry();
        auto *window = qobject_cast<frmResistors *>(FormWindow::loadedWindows().value(0));
        QVERIFY(window);
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("txtCalculatedResistor"));
        auto *show = window->findChild<QPushButton *>(QStringLiteral("cmdShow"));
        QTest::keyClicks(field, QStringLiteral("1000"));
        QTest::mouseClick(show, Qt::LeftButton);
        // Three rows are on screen before the entry under test, so a refusal that left the old
        // rows standing would be noticed.
        QCOMPARE(rowTexts(window, QStringLiteral("txtResistor")).size(), 3);

        field->clear();
        QTest::keyClicks(field, text);
        // The count is taken after typing and before the press, so the difference is what pressing
        // Show adds.
        const qsizetype messages = m_folder->dialogs().shown.size();
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(rowTexts(window, QStringLiteral("txtResistor")), split(rows));
        QCOMPARE(rowBands(window, QStringLiteral("fraResistor")).size(), split(rows).size());
        // Text that is no resistance is refused with a message naming the quantity.
        QCOMPARE(m_folder->dialogs().shown.size(), messages + (rows.isEmpty() ? 1 : 0));
        if (rows.isEmpty()) {
            QCOMPARE(m_folder->dialogs().shown.last().text,
                     QStringLiteral("Please enter the Resistance as a number of ohms, such as 470, 4k7 or 1.5 MOhm"));
            // After the refusal the focus goes back to the field so the user can correct the
            // entry; it is waited for, as it may arrive with a later event.
            QTRY_VERIFY(field->hasFocus());
        }

        window->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(FormWindow::loadedWindows().isEmpty());
    }

    // A standard value window opened and closed beside a calculator leaves the
    // calculator's messages, its own and the shared ones, under its own title.
    void callersKeepTheirMessageTitle_data()
    {
        // The warning is the calculator's own first complaint in the state the test leaves it in:
        // no LED type chosen, or a supply voltage of zero.
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("warning");
        QTest::newRow("LED") << "frmLED" << "Calculate LED Resistor Values" << "Please select a LED type";
        QTest::newRow("regulator") << "frmRegulator" << "Calculate Regulator Resistor Values"
                                   << "Invalid or Missing Supply voltage specified";
    }

    void callersKeepTheirMessageTitle()
    {
        QFETCH(QString, calculator);
        QFETCH(QString, title);
        QFETCH(QString, warning);
        // The cast gives both branches one common type. The window is made on the heap and closed
        // by unload() at the end, not deleted here.
        FormWindow *window = calculator == QLatin1String("frmLED") ? static_cast<FormWindow *>(new frmLED) : new frmRegulator;
        window->show();
        if (calculator == QLatin1String("frmRegulator")) {
            auto *model = window->findChild<QComboBox *>(QStringLiteral("cboRegulator"));
            // A model is chosen so that the missing supply voltage is what Calculate complains of.
            // The search goes by the start of the entry, as the list has more text after the
            // number.
            model->setCurrentIndex(model->findText(QStringLiteral("7805 - "), Qt::MatchStartsWith));
            window->findChild<QLineEdit *>(QStringLiteral("txtSupplyVoltage"))->setText(QStringLiteral("0"));
        }

        OpenStandardResistorsForEntry();
        // The calculator was loaded first and holds place 0, so the new window is at place 1.
        auto *resistors = qobject_cast<frmResistors *>(FormWindow::loadedWindows().value(1));
        QVERIFY(resistors);
        QVERIFY(QTest::qWaitForWindowActive(resistors));
        resistors->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
        // The calculator is made active again before it is used, as it would be when the user
        // returns to it; its messages must then carry its title and not that of the closed window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdCalculate")), Qt::LeftButton);
        // Calculate gives a message of the calculator's own and Print Setup one that the windows
        // share, so both kinds are tested in this order.
        window->findChild<QAction *>(QStringLiteral("mnuPrintSetup"))->trigger();
        const QList<MessageRequest> shown = m_folder->dialogs().shown;
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, warning);
        QCOMPARE(shown[0].title, title);
        QCOMPARE(shown[1].text, QStringLiteral("This menu selection is not currently available"));
        QCOMPARE(shown[1].title, title);
        window->unload();
        QTRY_VERIFY(FormWindow::loadedWindows().isEmpty());
    }
};

// QTEST_MAIN supplies the application object the windows need, and the moc file is included
// because the class is declared in this source file.
QTEST_MAIN(tst_StandardWindows)
#include "tst_StandardWindows.moc"
