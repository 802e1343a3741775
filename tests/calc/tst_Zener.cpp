// The zener shunt regulator: the calculation with its single-precision
// boundaries and refusals, and the window driven from the main menu as a user
// would.
#include "calc/Zener.h"
#include "windows/frmZener.h"
#include "app/MainMenu.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// "12 9.1 1000 50 100 5": Vcc, Vz, Wz, Imin, Imax and the tolerance; "-" is an
// empty entry.
ZenerInput input(const QString &entries)
{
    // Words count by position, and value() gives an empty string past the end, so a short string
    // leaves the remaining entries empty. Only a lone "-" is cleared below; "-12" keeps its sign.
    QStringList words = entries.split(QLatin1Char(' '));
    for (QString &word : words)
        if (word == QLatin1String("-"))
            word.clear();
    ZenerInput in;
    in.vccText = words.value(0);
    in.vzText = words.value(1);
    in.wzText = words.value(2);
    in.iminText = words.value(3);
    in.imaxText = words.value(4);
    in.tolerance = words.value(5).toInt();
    return in;
}

// Puts names, texts and order into one line, such as "txtIzm=109.9; txtR1=18.1", so one comparison
// checks all three. An empty list gives an empty string.
QString joined(const FieldValues &fields)
{
    QStringList out;
    for (const FieldValue &f : fields)
        out << f.field + QLatin1Char('=') + f.text;
    return out.join(QLatin1String("; "));
}

// Follows the form solve() compares: message, blank, "@" and the field to focus. The figure checks
// the rounding as well: 9.1 V at 100 mA with 10 % added needs 1001.
QString tooLow(const char *milliwatts)
{
    return QStringLiteral("The Zener Diode rating for this circuit is too low.  A Zener Diode of at least %1 MW is required. @txtWz")
        .arg(QLatin1String(milliwatts));
}

}  // namespace

// Most slots call SolveZener() directly and compare texts; window() enters similar figures through
// the form. Those texts depend on the default locale, which is shared by the whole process, so a
// test that changes it has to restore it.
class tst_Zener : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. Without a fixed decimal point the expected texts would
    // depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void solve_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("message");  // the message and its field
        QTest::addColumn<QString>("fields");   // as written, in order

        // With no tolerance Izm is 1000 mW / 9.1 V = 109.9 mA, above the 100 mA maximum. The
        // resistor agrees with 2.9 V dropped at 109.9 + 50 mA: 2.9 / 0.1599 = 18.1.
        QTest::newRow("sample data, 0 %") << "12 9.1 1000 50 100 0" << ""
            << "txtIzm=109.9; txtR1=18.1; txtR1Watts=0.6; txtC1WVDC=11; txtC1=133";
        QTest::newRow("sample data, 5 %: t off the milliwatts") << "12 9.1 1000 50 100 5" << ""
            << "txtIzm=104.7; txtR1=18.8; txtR1Watts=0.58; txtC1WVDC=11; txtC1=129";
        // Izm comes to 1000 / 9.1 / 1.1 = 99.9, just under the 100 mA maximum, so the wattage is
        // refused. No resistor or capacitor field is written after it.
        QTest::newRow("sample data, 10 %: too low, Izm still written") << "12 9.1 1000 50 100 10" << tooLow("1001") << "txtIzm=99.9";
        QTest::newRow("sample data, 20 %: too low") << "12 9.1 1000 50 100 20" << tooLow("1092") << "txtIzm=91.6";
        QTest::newRow("5.1 V supply from 12 V") << "12 5.1 1000 10 50 5" << ""
            << "txtIzm=186.7; txtR1=35.1; txtR1Watts=1.76; txtC1WVDC=6; txtC1=164";
        // The wattage exactly at the limit: Izm equals Imax and passes; a hair below does not.
        QTest::newRow("Izm exactly Imax passes") << "12 5 500 10 100 0" << ""
            << "txtIzm=100.0; txtR1=63.6; txtR1Watts=1.; txtC1WVDC=6; txtC1=92";
        // 499.99 / 5 is 99.998, written as 100.0 but still below 100, so the decision must use the
        // unrounded current. In the row above 500 / 5 is 100, and equality is enough.
        QTest::newRow("just below Imax refused") << "12 5 499.99 10 100 0" << tooLow("500") << "txtIzm=100.0";
        // Decided in single precision, where double precision would decide the other way.
        QTest::newRow("equal in single precision only: passes") << "12 3 1000 10 333.33334 0" << ""
            << "txtIzm=333.3; txtR1=26.2; txtR1Watts=4.02; txtC1WVDC=3; txtC1=286";
        // 1000 / 3 is below 333.33334 in double precision, but both round to the same float, so
        // the row above passes. 333.3334 rounds to a larger float and is refused.
        QTest::newRow("one step of single precision above: refused") << "12 3 1000 10 333.3334 0" << tooLow("1000") << "txtIzm=333.3";
        // On paper 910 / 9.1 is 100, but the float nearest 9.1 is slightly larger, about
        // 9.1000004, and the quotient drops just under 100. The message therefore names the very
        // wattage entered.
        QTest::newRow("below in single precision only: refused") << "12 9.1 910 10 100 0" << tooLow("910") << "txtIzm=100.0";

        QTest::newRow("no supply") << "- 9.1 1000 50 100 0" << "Please enter the Supply Voltage (Vcc) as a number @txtVcc" << "";
        // The units scale to those of the plain entries: 9V1 is 9.1, 1W is 1000 mW and 0.1A is 100
        // mA, hence the results of the first row.
        QTest::newRow("sample data with units") << "12V 9V1 1W 50mA 0.1A 0" << ""
            << "txtIzm=109.9; txtR1=18.1; txtR1Watts=0.6; txtC1WVDC=11; txtC1=133";
        QTest::newRow("volts for a current") << "12 9.1 1000 50V 100 0"
            << "Please enter the Load Current, Minimum (Imin) as a number @txtImin" << "";
        QTest::newRow("no maximum current") << "12 9.1 1000 50 abc 0"
            << "Please enter the Load Current, Maximum (Imax) as a number @txtImax" << "";
        QTest::newRow("beyond single precision") << "12 9.1 1e39 50 100 0" << "The Zener Wattage (Wz) is too large @txtWz" << "";
        QTest::newRow("zener voltage 0") << "12 0 1000 50 100 0" << "The Zener Voltage (Vz) must be greater than 0 @txtVz" << "";
        QTest::newRow("supply at the zener voltage") << "9.1 9.1 1000 50 100 0"
            << "The Supply Voltage (Vcc) must be greater than the Zener Voltage (Vz) @txtVcc" << "";
        QTest::newRow("negative supply") << "-12 5 1000 50 100 0"
            << "The Supply Voltage (Vcc) must be greater than the Zener Voltage (Vz) @txtVcc" << "";
        // A wattage of 0 is not refused as an entry, unlike a zener voltage of 0, which would be a
        // divisor. The figure named is 100 mA * 9.1 V = 910.
        QTest::newRow("wattage 0: too low, naming the wattage needed") << "12 9.1 0 50 100 0" << tooLow("910") << "txtIzm=0.0";
        QTest::newRow("negative minimum current") << "12 9.1 1000 -5 100 0"
            << "The Load Current, Minimum (Imin) must not be negative @txtImin" << "";
        QTest::newRow("maximum current 0 completes") << "12 9.1 1000 0 0 0" << ""
            << "txtIzm=109.9; txtR1=26.4; txtR1Watts=0.41; txtC1WVDC=11; txtC1=92";
        QTest::newRow("negative maximum current") << "12 9.1 1000 0 -1 0"
            << "The Load Current, Maximum (Imax) must not be negative @txtImax" << "";
        // Both entries fit a float, but 1e30 / 1e-30 is 1e60 and does not. Izm itself overflows,
        // so no field is written.
        QTest::newRow("current beyond the range of numbers") << "12 1e-30 1e30 50 100 0"
            << "These values give results beyond the range of numbers @txtVcc" << "";
        QTest::newRow("wattage below the tolerance: too low") << "12 5 0.01 0 1 5" << tooLow("5") << "txtIzm=0.0";
        QTest::newRow("wattage exactly the tolerance: no current, too low") << "12 5 0.05 0 1 5" << tooLow("5") << "txtIzm=0.0";
        // Here Izm is 1000 / 1, in range and already written when the resistor's wattage
        // overflows. The range therefore has to be checked again after the first result.
        QTest::newRow("resistor wattage beyond the range of numbers") << "3e38 1 1000 1e38 1 0"
            << "These values give results beyond the range of numbers @txtVcc" << "txtIzm=1000.0";
    }

    void solve()
    {
        QFETCH(QString, entries);
        QFETCH(QString, message);
        QFETCH(QString, fields);
        const Outcome result = SolveZener(input(entries), MemoryCatalogue());
        // With no message the left side is a null string, which compares equal to the row's empty
        // one. Appending the focus field checks which entry the user is sent back to.
        QCOMPARE(result.hasMessage() ? result.message() + QLatin1String(" @") + result.focusField() : QString(), message);
        QCOMPARE(result.messages.size(), result.hasMessage() ? 1 : 0);
        QCOMPARE(joined(result.written), fields);
        // Numbers exist just when the calculation completes. A wattage that is too low still
        // writes txtIzm, so written fields alone do not mean success.
        QCOMPARE(result.numbers.isEmpty(), result.hasMessage());
        QVERIFY(!result.stopped);
    }

    void numbersAndSchematic()
    {
        const Outcome result = SolveZener(input(QStringLiteral("12 9.1 1000 50 100 0")), MemoryCatalogue());
        // Izm is held in amperes, about 0.1099, although its field shows milliamperes. The
        // expected value repeats the divisions in single precision.
        QCOMPARE(float(result.number(QStringLiteral("Izm"))), 1000.0f / 9.1f / 1000.0f);
        QCOMPARE(result.number(QStringLiteral("V1")), 11.0);
        const QMap<QString, QString> values = ZenerSchematicValues(result);
        // Strings compare by code point: these are the Greek capital omega and the micro sign, not
        // the look-alike ohm sign U+2126 or Greek mu U+03BC.
        QCOMPARE(values.value(QStringLiteral("R1")), QStringLiteral("18.1 \u03a9"));
        QCOMPARE(values.value(QStringLiteral("R1W")), QStringLiteral("0.6 W"));
        QCOMPARE(values.value(QStringLiteral("C1")), QStringLiteral("133 \u00b5F"));
        QCOMPARE(values.value(QStringLiteral("C1V")), QStringLiteral("11 V"));
        QCOMPARE(values.value(QStringLiteral("VZ")), QStringLiteral("9.1 V"));
        QCOMPARE(values.value(QStringLiteral("VCC")), QStringLiteral("12 V"));
        QVERIFY(ZenerSchematicValues(SolveZener(input(QStringLiteral("12 9.1 1000 50 100 10")), MemoryCatalogue())).isEmpty());
    }

    // The locale's decimal comma is read and written.
    void decimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const Outcome result = SolveZener(input(QStringLiteral("12 9,1 1000 50 100 0")), MemoryCatalogue());
        // Restored before the comparison, because a failing QCOMPARE returns from the slot and
        // would leave the German locale on for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(joined(result.written), QStringLiteral("txtIzm=109,9; txtR1=18,1; txtR1Watts=0,6; txtC1WVDC=11; txtC1=133"));
    }

    void tolerances()
    {
        // Texts and percentages are gathered separately but in one order, so a mismatched pair
        // shows. window() relies on 0% being first.
        QStringList texts;
        QList<int> data;
        for (const ZenerTolerance &t : ZenerTolerances()) {
            texts << t.text;
            data << t.percent;
        }
        QCOMPARE(texts, QStringList({"0%", "5%", "10%", "20%"}));
        QCOMPARE(data, QList<int>({0, 5, 10, 20}));
    }

    // One session in which each step starts from the state the last one left, so the order
    // matters. The list of shown dialogs keeps growing; an unchanged size after a step means that
    // no message appeared.
    void window()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        // Has to come before the click: it ties the form to index 6, the number in the button name
        // cmdExecute_6.
        MainMenu::registerCalculator(6, [] { return new frmZener; });
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTRY_COMPARE(statusText(menu), QStringLiteral("Select a Function"));
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_6")), Qt::LeftButton);
        auto *w = qobject_cast<frmZener *>(FormWindow::loadedWindows().last());
        QVERIFY(w);
        QVERIFY(!menu->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Calculate Zener Diode Regulator Values"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        const auto edit = [w](const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); };
        const auto text = [&](const char *name) { return edit(name)->text(); };
        auto *tolerance = w->findChild<QComboBox *>(QStringLiteral("cboTolerance"));
        auto *sample = w->findChild<QCheckBox *>(QStringLiteral("chkSample"));
        auto *calculate = w->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        auto *schematic = w->findChild<QLabel *>(QStringLiteral("imgSchematic"));
        QCOMPARE(tolerance->count(), 4);
        QCOMPARE(tolerance->currentText(), QStringLiteral("0%"));
        QVERIFY(w->findChild<QAction *>(QStringLiteral("mnuPrint"))->isEnabled());
        QVERIFY(w->findChild<QAction *>(QStringLiteral("Toolbar1_print"))->isEnabled());
        for (const char *result : {"txtR1", "txtR1Watts", "txtC1", "txtC1WVDC"})
            QVERIFY2(edit(result)->isReadOnly(), result);
        QVERIFY(!edit("txtIzm")->isReadOnly());
        // Kept from before the first calculation, to show later that values were drawn. A null
        // image here would let that later comparison pass without proving anything.
        const QImage empty = schematic->pixmap().toImage();
        QVERIFY(!empty.isNull());

        // Enter on the sample box moves on without ticking it.
        sample->setFocus();
        // Focus and status text can lag behind the call, so the QTRY forms run the event loop
        // until the value is right or time runs out.
        QTRY_COMPARE(statusText(w), QStringLiteral("Use Sample Data"));
        QTest::keyClick(sample, Qt::Key_Return);
        QTRY_VERIFY(edit("txtVcc")->hasFocus());
        QVERIFY(!sample->isChecked());

        // Nothing typed: the first required entry is named.
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Supply Voltage is a required field"));
        QTRY_VERIFY(edit("txtVcc")->hasFocus());
        QTRY_COMPARE(statusText(w), QStringLiteral("Enter Power Supply Voltage"));

        // Typed by the user, Enter from field to field.
        for (const char *entry : {"12", "5.1", "1000", "10", "50"}) {
            // Keys go to whatever has the focus, starting at txtVcc where the refusal left it. A
            // wrong Enter order would put a figure in the wrong field and change the results
            // checked below.
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(entry));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_VERIFY(tolerance->hasFocus());
        tolerance->setCurrentIndex(tolerance->findText(QStringLiteral("5%")));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(text("txtIzm"), QStringLiteral("186.7"));
        QCOMPARE(text("txtR1"), QStringLiteral("35.1"));
        QCOMPARE(text("txtR1Watts"), QStringLiteral("1.76"));
        QCOMPARE(text("txtC1"), QStringLiteral("164"));
        QCOMPARE(text("txtC1WVDC"), QStringLiteral("6"));
        QVERIFY(schematic->pixmap().toImage() != empty);  // the values written on it

        // The sample data at 10 %: too low; Izm shown, the other results kept, the wattage focused.
        QTest::mouseClick(sample, Qt::LeftButton, {}, QPoint(8, sample->height() / 2));  // on its box
        QCOMPARE(text("txtVz"), QStringLiteral("9.1"));
        QCOMPARE(text("txtImax"), QStringLiteral("100"));
        QVERIFY(text("txtR1").isEmpty());
        tolerance->setCurrentIndex(tolerance->findText(QStringLiteral("10%")));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 2);
        const MessageRequest refusal = folder.dialogs().shown.last();
        QCOMPARE(refusal.text, QStringLiteral("The Zener Diode rating for this circuit is too low.  A Zener Diode of at least 1001 MW is required."));
        QCOMPARE(refusal.icon(), Msg::Exclamation);
        QCOMPARE(refusal.title, QStringLiteral("Calculate Zener Diode Regulator Values"));
        QCOMPARE(text("txtIzm"), QStringLiteral("99.9"));
        QVERIFY(text("txtR1").isEmpty());
        QTRY_VERIFY(edit("txtWz")->hasFocus());

        // At 0 % it passes.
        tolerance->setCurrentIndex(0);
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(text("txtIzm"), QStringLiteral("109.9"));
        QCOMPARE(text("txtR1"), QStringLiteral("18.1"));

        // Clearing the sample empties the entries and results, not Izm or the tolerance.
        QTest::mouseClick(sample, Qt::LeftButton, {}, QPoint(8, sample->height() / 2));  // on its box
        for (const char *field : {"txtVcc", "txtVz", "txtWz", "txtImin", "txtImax", "txtR1", "txtR1Watts", "txtC1", "txtC1WVDC"})
            QVERIFY2(text(field).isEmpty(), field);
        QCOMPARE(text("txtIzm"), QStringLiteral("109.9"));

        // Print shows the printout in a preview of its own.
        const qsizetype messages = folder.dialogs().shown.size();
        w->findChild<QAction *>(QStringLiteral("mnuPrint"))->trigger();
        QWidget *preview = nullptr;
        // The preview is a window of its own and is looked for among the application's top-level
        // widgets. Visibility is tested because a hidden one would be listed too.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ReportPreview") && top->isVisible())
                preview = top;
        QVERIFY(preview);
        preview->close();
        QCOMPARE(folder.dialogs().shown.size(), messages);
        w->findChild<QAction *>(QStringLiteral("Toolbar1_return"))->trigger();
        QTRY_VERIFY(menu->isVisible());
        // The calculator may leave the list only after a turn of the event loop, so the count is
        // retried until a single window remains.
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
    }
};

// Supplies the QApplication that the widgets in window() need.
QTEST_MAIN(tst_Zener)
#include "tst_Zener.moc"
