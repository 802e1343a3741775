// Ohm's law: the calculation, and the window driven as a user would.
#include "calc/OhmsLaw.h"
#include "windows/frmOhms.h"
#include "app/MainMenu.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

using namespace kv;
using namespace kv::test;

// Feeds typed quantities to the Ohm's law calculation and to its form, and compares what comes
// back. In the table tests a compact string becomes an OhmsLawInput, SolveOhmsLaw turns that into
// an Outcome, and the Outcome is flattened into one string for comparison. The window tests start
// the program in a ProgramFolder, open the form from the main menu and read its line edits after
// simulated keys and clicks. The default locale is shared by the whole process, so it is put back
// after each test.
Q_DECLARE_METATYPE(kv::OhmsLawInput)

namespace {

// Splits at spaces, then at the first "=", so a value may hold a unit but no space: "I=10mA V=5"
// sets the current to "10mA" and the voltage to "5". Units are left for the calculation to read.
// An unknown name is ignored without an error, and a name given twice keeps its last value.
OhmsLawInput given(const QString &fields)
{
    // "R=1000 V=12": the given fields and their values.
    OhmsLawInput in;
    for (const QString &pair : fields.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (name == QLatin1String("I")) in.current = value;
        if (name == QLatin1String("P")) in.power = value;
        if (name == QLatin1String("R")) in.resistance = value;
        if (name == QLatin1String("V")) in.voltage = value;
    }
    return in;
}

// Keeps the order in which the calculation wrote its fields, so a comparison checks the sequence
// as well as the values.
QString written(const Outcome &result)
{
    QStringList out;
    for (const FieldValue &f : result.written)
        out << f.field + QLatin1Char('=') + f.text;
    return out.join(QLatin1Char(' '));
}

}  // namespace

// Qt Test pairs the private slots by name: solve_data fills the table, then solve runs once for
// each row. Rename such a pair together.
class tst_OhmsLaw : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and data row, even when a failed check returned early, so a
    // failure in germanDecimalComma cannot leave the German locale to later tests.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void solve_data()
    {
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("message");
        // Fields ending in _1 hold thousandths of those ending in _0: 12 / 1000 = 0.012 A is 12
        // mA, and 12 x 0.012 = 0.144 W is 144 mW. The expected capacitor voltages fit 1.25 times
        // the voltage, rounded to a whole number (12 gives 15, 5 gives 6), and the capacitances
        // fit 1500 times the current in amperes (0.012 gives 18). The given quantities are not
        // among the written fields.
        QTest::newRow("resistance and voltage") << "R=1000 V=12"
            << "txtCurrent_0=0.012 txtCurrent_1=12 txtPower_0=0.144 txtPower_1=144 txtCapacitorVoltage=15 txtCapacitance=18" << "";
        QTest::newRow("current and power") << "I=2 P=10"
            << "txtResistance=2.5 txtVoltage=5 txtCapacitorVoltage=6 txtCapacitance=3000" << "";
        QTest::newRow("power and resistance") << "P=0.25 R=100"
            << "txtCurrent_0=0.05 txtCurrent_1=50 txtVoltage=5 txtCapacitorVoltage=6 txtCapacitance=75" << "";
        QTest::newRow("current and resistance") << "I=0.5 R=20"
            << "txtVoltage=10 txtPower_0=5 txtPower_1=5000 txtCapacitorVoltage=13 txtCapacitance=750" << "";
        QTest::newRow("current and voltage") << "I=0.1 V=9"
            << "txtResistance=90 txtPower_0=0.9 txtPower_1=900 txtCapacitorVoltage=11 txtCapacitance=150" << "";
        QTest::newRow("power and voltage") << "P=6 V=12"
            << "txtCurrent_0=0.5 txtCurrent_1=500 txtResistance=24 txtCapacitorVoltage=15 txtCapacitance=750" << "";
        // Quantities as engineers write them.
        QTest::newRow("10mA and 5 volts") << "I=10mA V=5"
            << "txtResistance=500 txtPower_0=0.05 txtPower_1=50 txtCapacitorVoltage=6 txtCapacitance=15" << "";
        QTest::newRow("1k and 12 volts") << "R=1k V=12"
            << "txtCurrent_0=0.012 txtCurrent_1=12 txtPower_0=0.144 txtPower_1=144 txtCapacitorVoltage=15 txtCapacitance=18" << "";
        // The k stands in place of the decimal point, so 4k7 is 4700 ohms and 4.7 / 4700 = 0.001
        // A.
        QTest::newRow("4k7 and 4.7V") << "R=4k7 V=4.7V"
            << "txtCurrent_0=0.001 txtCurrent_1=1 txtPower_0=0.0047 txtPower_1=4.7 txtCapacitorVoltage=6 txtCapacitance=1.5" << "";
        // Two values are supplied, so the count is right and the refusal comes from the unit
        // alone. Nothing is written.
        QTest::newRow("volts in the current field") << "I=5V V=5" << ""
            << "Please enter the Current as a number of amperes, such as 1.5 or 10 mA";
        QTest::newRow("words in the resistance field") << "R=big V=5" << ""
            << "Please enter the Resistance as a number of ohms, such as 470, 4k7 or 1.5 MOhm";
        QTest::newRow("zero resistance stops at the current") << "R=0 V=12" << "" << "";
        QTest::newRow("zero current stops at the resistance") << "I=0 V=12" << "" << "";
        QTest::newRow("negative power stops at the square root") << "P=-4 R=1" << "" << "";
        // A partial result: 0 / 5 = 0 A is written in both units before 5 / 0 ends the work, and
        // those two fields stay in the outcome.
        QTest::newRow("zero power stops after the current") << "P=0 V=5"
            << "txtCurrent_0=0 txtCurrent_1=0" << "";
        QTest::newRow("one value") << "I=0.02" << ""
            << "You have supplied only 1 value\nTwo values must be known to calculate the other values";
        QTest::newRow("none") << "" << "" << "You have supplied only 0 value\nTwo values must be known to calculate the other values";
        QTest::newRow("three values") << "R=1 V=2 I=3" << ""
            << "You have supplied 3 values\nTwo values must be known to calculate the other values";
    }

    void solve()
    {
        QFETCH(QString, inputs);
        QFETCH(QString, fields);
        QFETCH(QString, message);
        const Outcome result = SolveOhmsLaw(given(inputs), MemoryCatalogue());
        QCOMPARE(result.message(), message);
        QCOMPARE(written(result), fields);
        // A calculation that ends early says so (the capacitance is its last field).
        QCOMPARE(result.stopped, message.isEmpty() && !fields.contains(QLatin1String("txtCapacitance")));
    }

    // The schematic names all four, given or worked out, as an engineer writes them.
    void schematicValues_data()
    {
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("values");
        QTest::newRow("R and V") << "R=1000 V=12" << "E=12 V I=12 mA P=144 mW R=1 k\u03a9";
        QTest::newRow("I with its unit and V") << "I=10mA V=5" << "E=5 V I=10 mA P=50 mW R=500 \u03a9";
        QTest::newRow("refused: one value") << "R=1000" << "";
        QTest::newRow("stopped: zero current") << "I=0 V=5" << "";
    }

    void schematicValues()
    {
        QFETCH(QString, inputs);
        QFETCH(QString, values);
        // The input is needed twice: the outcome lists only the worked-out fields, so the given
        // pair has to come from here.
        const OhmsLawInput in = given(inputs);
        QCOMPARE(pairsText(OhmsSchematicValues(in, SolveOhmsLaw(in, MemoryCatalogue())), QLatin1Char(' ')), values);
    }

    // The window as a user works it: from the main menu, type, calculate, return.
    void window()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        auto *button = menu->findChild<QWidget *>(QStringLiteral("cmdExecute_2"));
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        auto *ohms = qobject_cast<frmOhms *>(FormWindow::loadedWindows().last());
        QVERIFY(ohms);
        QVERIFY(ohms->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(ohms->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Calculate Ohm's Law"));
        auto field = [&](const char *name) { return ohms->findChild<QLineEdit *>(QLatin1String(name)); };

        // A widget has focus only while its window is active, so this must come before the focus
        // check below.
        ohms->activateWindow();
        field("txtResistance")->setFocus();
        QTest::keyClicks(field("txtResistance"), QStringLiteral("1000"));
        QTest::keyClick(field("txtResistance"), Qt::Key_Return);
        QTRY_VERIFY(field("txtVoltage")->hasFocus());  // Enter moved on
        QTest::keyClicks(field("txtVoltage"), QStringLiteral("12"));
        QTest::mouseClick(ohms->findChild<QPushButton *>(QStringLiteral("cmdCalculate")), Qt::LeftButton);
        QCOMPARE(field("txtCurrent_0")->text(), QStringLiteral("0.012"));
        QCOMPARE(field("txtCurrent_1")->text(), QStringLiteral("12"));
        QCOMPARE(field("txtPower_0")->text(), QStringLiteral("0.144"));
        QCOMPARE(field("txtPower_1")->text(), QStringLiteral("144"));
        QCOMPARE(field("txtCapacitorVoltage")->text(), QStringLiteral("15"));
        QCOMPARE(field("txtCapacitance")->text(), QStringLiteral("18"));
        QVERIFY(field("txtCapacitance")->isReadOnly());

        // Calculating again with every field filled asks for a reset.
        QTest::mouseClick(ohms->findChild<QPushButton *>(QStringLiteral("cmdCalculate")), Qt::LeftButton);
        // Quantities are counted, not boxes: current and power fill two boxes each but count once,
        // which makes 4. Only the first line of the message is compared.
        QCOMPARE(folder.dialogs().shown.last().text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("You have supplied 4 values"));
        QCOMPARE(folder.dialogs().shown.last().title, QStringLiteral("Kelvane Circuit Desk"));
        QTest::mouseClick(ohms->findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
        QVERIFY(field("txtCurrent_1")->text().isEmpty());

        // Results of 15 figures show whole in their fields.
        QTest::mouseClick(ohms->findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
        field("txtResistance")->setText(QStringLiteral("3"));
        field("txtVoltage")->setText(QStringLiteral("1"));
        QTest::mouseClick(ohms->findChild<QPushButton *>(QStringLiteral("cmdCalculate")), Qt::LeftButton);
        QCOMPARE(field("txtCurrent_0")->text(), QStringLiteral("0.333333333333333"));
        for (const char *name : {"txtCurrent_0", "txtCurrent_1", "txtPower_0", "txtPower_1", "txtCapacitance"}) {
            QLineEdit *shown = field(name);
            // A line edit scrolls text that is too wide and hides part of it, so the text must fit
            // the inner width with more than 8 pixels to spare. The name tells which field failed.
            QVERIFY2(shown->fontMetrics().horizontalAdvance(shown->text()) < shown->contentsRect().width() - 8, name);
        }
        QTest::mouseClick(ohms->findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);

        // A current typed in fills its milliamps when the field is left.
        field("txtCurrent_0")->setFocus();
        QTest::keyClicks(field("txtCurrent_0"), QStringLiteral("0.25"));
        // Moving the focus is the trigger: 0.25 A becomes 250 mA without Calculate being pressed.
        field("txtPower_0")->setFocus();
        QCOMPARE(field("txtCurrent_1")->text(), QStringLiteral("250"));

        // Return: the main menu again, reading "Select a Function".
        ohms->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(statusText(menu), QStringLiteral("Select a Function"));
        // Only one window is left, so the form has been unloaded by now; do not use ohms after the
        // return is triggered.
        QTRY_VERIFY(FormWindow::loadedWindows().size() == 1);
    }

    // A German desktop: results are written with a decimal comma, and what the
    // window wrote reads back as the same value when typed in again.
    void germanDecimalComma()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        menu->findChild<QAction *>(QStringLiteral("mnuExecute_2"))->trigger();
        auto *ohms = qobject_cast<frmOhms *>(FormWindow::loadedWindows().last());
        QVERIFY(ohms);
        auto field = [&](const char *name) { return ohms->findChild<QLineEdit *>(QLatin1String(name)); };
        auto *calculate = ohms->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        auto *reset = ohms->findChild<QPushButton *>(QStringLiteral("cmdReset"));

        QTest::keyClicks(field("txtResistance"), QStringLiteral("1000"));
        QTest::keyClicks(field("txtVoltage"), QStringLiteral("12"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        // Kept exactly as shown, so that typing it back tests the round trip: 5.5 / 0.012 gives
        // 458.333333333333 ohms, 5.5 x 0.012 gives 0.066 W, and 1.25 x 5.5 = 6.875 V rounds to 7.
        const QString current = field("txtCurrent_0")->text();
        QCOMPARE(current, QStringLiteral("0,012"));
        QCOMPARE(field("txtPower_0")->text(), QStringLiteral("0,144"));

        QTest::mouseClick(reset, Qt::LeftButton);
        QTest::keyClicks(field("txtCurrent_0"), current);
        QTest::keyClicks(field("txtVoltage"), QStringLiteral("5,5"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(field("txtResistance")->text(), QStringLiteral("458,333333333333"));
        QCOMPARE(field("txtPower_0")->text(), QStringLiteral("0,066"));
        QCOMPARE(field("txtCapacitorVoltage")->text(), QStringLiteral("7"));

        // "." is a decimal point in any locale.
        QTest::mouseClick(reset, Qt::LeftButton);
        // German groups thousands with ".". If the point were dropped, 0.5 would become 5 A and
        // the voltage 50 V; as a decimal point it gives 0.5 x 10 = 5 V.
        QTest::keyClicks(field("txtCurrent_0"), QStringLiteral("0.5"));
        QTest::keyClicks(field("txtResistance"), QStringLiteral("10"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(field("txtVoltage")->text(), QStringLiteral("5"));

        QLocale::setDefault(QLocale::system());
        ohms->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(menu->isVisible());
    }

    // Differs from window() at both ends: a menu action opens the form, and the window's own
    // close() ends it. The checks after closing poll, as the menu may return only once events are
    // handled.
    void openedFromTheFileMenuToo()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        menu->findChild<QAction *>(QStringLiteral("mnuExecute_2"))->trigger();
        QVERIFY(qobject_cast<frmOhms *>(FormWindow::loadedWindows().last()));
        // Closing it with the close box returns to the main menu.
        FormWindow::loadedWindows().last()->close();
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
    }
};

// Creates a QApplication, which widgets need. The .moc include below is required because a
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_OhmsLaw)
#include "tst_OhmsLaw.moc"
