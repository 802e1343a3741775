// The LED load resistor: the calculation on the catalogue's standard parts, the
// data sheet lines, and the window driven as a user would.
//
// Worked examples (R = (Vcc - Volts) / Amps, W = Amps × (Vcc - Volts) × 1.3):
//   12 V, 2.0 V at 0.02 A: R = 10 / 0.02 = 500 ohms, W = 0.02 × 10 × 1.3 = 0.26 W;
//     standard: 470 and 510 lie within 10 % of 500, 510 is nearer (2 % against 6 %);
//     the next rating at or above 0.26 W is 1/2 Watt.
//   5 V, 2.1 V at 0.015 A: R = 2.9 / 0.015 = 193.3 ohms, W = 0.015 × 2.9 × 1.3 = 0.05655 W;
//     standard: 180 and 200 lie within 10 %, 200 is nearer; the rating is 1/16 Watt.
#include "calc/LedResistor.h"
#include "windows/frmLED.h"
#include "app/MainMenu.h"
#include "core/NumberFormat.h"
#include "core/WorkingConnection.h"
#include "SeedCatalogue.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Joins the fields in the order they were written, as name=text pairs separated by a bar, so one
// string comparison checks names, texts and order together. An empty list gives an empty string,
// which the data rows use to mean that nothing was written.
QString written(const FieldValues &fields)
{
    QStringList out;
    for (const FieldValue &f : fields)
        out << f.field + QLatin1Char('=') + f.text;
    return out.join(QLatin1Char('|'));
}

QVariant optionalNumber(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
}

}  // namespace

// Tests that take seedCatalogue() need no connection. Those that use DbCatalogue() or a window
// need a ProgramFolder, held either in m_folder and deleted by cleanup(), or as a local in the
// test itself.
class tst_LedResistor : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

    // The pure unit's look-ups go to the catalogue over the working connection.
    void openCatalogue()
    {
        // The folder has to exist before its connect string can be taken, and the string has to be
        // set before the connection is opened. Keeping the folder in m_folder leaves its deletion
        // to cleanup(), which also runs when a check fails.
        m_folder = new ProgramFolder;
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
    }

private slots:
    // Qt Test calls this after every test function and every data row. Most of them never open a
    // folder, and deleting a null pointer does nothing; the reset to null keeps the next call from
    // deleting the same folder twice.
    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    // Each row describes one of three endings: fields without a message is a result, a message
    // without fields is a refusal, and both empty is a calculation that ends quietly.
    void calculate_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("supply");  // the field's text, read as the window reads it
        QTest::addColumn<QString>("volts");   // empty: Null in the row
        QTest::addColumn<QString>("amps");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("message");

        // The two spaces before the bar belong to the field's text; the bar is the separator added
        // by written().
        const QString red12 = "txtPowerConsumption=2.00 volts at 20 MA.  |";
        QTest::newRow("12 V, exact") << true << "12" << "2.0" << "0.02" << false
                                     << red12 + "txtLoadResistor=500 Ohms|txtWatts=0.26 Watts" << "";
        QTest::newRow("12 V, standard") << true << "12" << "2.0" << "0.02" << true
                                        << red12 + "txtLoadResistor=510 Ohms|txtWatts=1/2 Watt" << "";
        QTest::newRow("5 V, exact") << true << "5" << "2.1" << "0.015" << false
                                    << "txtPowerConsumption=2.10 volts at 15 MA.  |txtLoadResistor=193 Ohms|txtWatts=0.06 Watts" << "";
        // 193.3 ohms lies 3.4 % from 200 and 6.9 % from 180, so 200 is taken. The 0.05655 W needed
        // fits under 1/16 W, which is 0.0625 W.
        QTest::newRow("5 V, standard") << true << "5" << "2.1" << "0.015" << true
                                       << "txtPowerConsumption=2.10 volts at 15 MA.  |txtLoadResistor=200 Ohms|txtWatts=1/16 Watt" << "";
        // The space inside the number and the unit's name after it are both accepted, so this
        // reads as 12 and must give the same fields as the plain entry.
        QTest::newRow("spaces and the unit's name") << true << "1 2 volts" << "2.0" << "0.02" << false
                                                     << red12 + "txtLoadResistor=500 Ohms|txtWatts=0.26 Watts" << "";
        const QString belowRed = QStringLiteral("Invalid Supply voltage specified\nIt must be above the LED voltage of 2.00 volts");
        // A negative supply is a readable number, so it gets the message about the LED's voltage.
        // A supply of 0, in the last row, is treated as missing instead.
        QTest::newRow("negative supply: below the LED") << true << "-5" << "2.0" << "0.02" << false << "" << belowRed;
        // Equal voltages would leave 0 V across the resistor, so the supply must be strictly above
        // the LED's voltage.
        QTest::newRow("supply equal to the LED") << true << "2" << "2.0" << "0.02" << false << "" << belowRed;
        QTest::newRow("supply just below the LED") << true << "1.99" << "2.0" << "0.02" << true << "" << belowRed;
        QTest::newRow("supply below an infra-red LED") << true << "1.2" << "1.35" << "0.1" << false << ""
                                                      << "Invalid Supply voltage specified\nIt must be above the LED voltage of 1.35 volts";
        // The smallest margin tried: R = 0.1 / 0.02 = 5 ohms and W = 0.02 × 0.1 × 1.3 = 0.0026,
        // which two decimals show as 0.00.
        QTest::newRow("supply just above the LED") << true << "2.1" << "2.0" << "0.02" << false
                                                   << red12 + "txtLoadResistor=5 Ohms|txtWatts=0.00 Watts" << "";
        QTest::newRow("supply in millivolts") << true << "2100 mV" << "2.0" << "0.02" << false
                                              << red12 + "txtLoadResistor=5 Ohms|txtWatts=0.00 Watts" << "";
        // A unit of another quantity makes the entry unreadable; the 12 is not taken as volts.
        QTest::newRow("supply in amperes") << true << "12 A" << "2.0" << "0.02" << false << ""
                                           << "Invalid or Missing Supply voltage specified";
        // R = 199998 / 0.02 = 9,999,900 ohms, for which 10 M is the standard value. W = 0.02 ×
        // 199998 × 1.3 is about 5200 W, above every rating, so the watts field is written empty
        // while the resistor is still shown.
        QTest::newRow("no rating that large") << true << "200000" << "2.0" << "0.02" << true
                                              << red12 + "txtLoadResistor=10 M Ohms|txtWatts=" << "";
        // Here Amps is the divisor, so zero gives no resistance. Nothing is reported and nothing
        // written, and calculate() then expects the outcome to be marked as stopped.
        QTest::newRow("LED current 0 ends quietly") << true << "12" << "2.0" << "0" << false << "" << "";
        QTest::newRow("LED without values ends quietly") << true << "12" << "" << "" << false << "" << "";
        // 1e308 - (-1e308) = 2e308 is beyond the largest double, about 1.8e308, so the difference
        // cannot be held as a finite number.
        QTest::newRow("overflow ends quietly") << true << "1e308" << "-1e308" << "0.02" << false << "" << "";
        QTest::newRow("no LED") << false << "12" << "" << "" << false << "" << "Please select a LED type";
        // Both entries are missing here, which fixes the order of the checks: the LED is asked for
        // before the supply is looked at.
        QTest::newRow("no LED comes first") << false << "" << "" << "" << false << "" << "Please select a LED type";
        QTest::newRow("empty supply") << true << "" << "2.0" << "0.02" << false << ""
                                      << "Invalid or Missing Supply voltage specified";
        QTest::newRow("supply not a number") << true << "abc" << "2.0" << "0.02" << false << ""
                                             << "Invalid or Missing Supply voltage specified";
        QTest::newRow("supply 0") << true << "0.0" << "2.0" << "0.02" << true << ""
                                  << "Invalid or Missing Supply voltage specified";
    }

    void calculate()
    {
        QFETCH(bool, selected);
        QFETCH(QString, supply);
        QFETCH(QString, volts);
        QFETCH(QString, amps);
        QFETCH(bool, standard);
        QFETCH(QString, fields);
        QFETCH(QString, message);
        LedInput in;
        in.ledSelected = selected;
        in.supply = supply;
        in.volts = optionalNumber(volts);
        in.amps = optionalNumber(amps);
        in.showStandard = standard;
        // The catalogue is passed in as an argument, so these rows run without a folder or an open
        // connection.
        const Outcome result = SolveLedResistor(in, seedCatalogue());
        QCOMPARE(result.message(), message);
        QCOMPARE(written(result.written), fields);
        // The focus is checked only for refusals. Without an LED it must go to the list; once an
        // LED is chosen, every refusal in the rows concerns the supply.
        if (!message.isEmpty())
            QCOMPARE(result.focusField(), QString(selected ? "txtSupplyVoltage" : "cboLED"));
        // Numbers are present exactly when fields were written, so a refused or stopped
        // calculation leaves no values behind for the schematic.
        QCOMPARE(!result.numbers.isEmpty(), !fields.isEmpty());
        // A stop is the ending with neither message nor fields. For the row with current 0 both
        // are empty, so stopped must be true; for a refusal the message makes it false.
        QCOMPARE(result.stopped, message.isEmpty() && fields.isEmpty());
    }

    // The schematic names the supply, the LED's voltage and current, and the
    // resistor as the window shows it, exact or standard; nothing before a result.
    void schematicValues()
    {
        LedInput in;
        in.ledSelected = true;
        in.supply = QStringLiteral("12 V");
        in.volts = 2.0;
        in.amps = 0.02;
        const Outcome result = SolveLedResistor(in, seedCatalogue());
        // The input is solved once, and the fields are then built from the exact resistance and
        // wattage for either setting. Only the shown fields differ between the two calls.
        const auto values = [&](bool standard) {
            const FieldValues shown = LedResultFields(result.number(QStringLiteral("resistance")), result.number(QStringLiteral("wattage")),
                                                      standard, seedCatalogue());
            return pairsText(LedSchematicValues(result.numbers, shown), QLatin1Char('|'));
        };
        // R1 and R1W follow the shown fields, while the current and both voltages come from the
        // solved numbers. With standard values R1 becomes 510 and R1W 1/2, and the other three
        // stay as they are.
        QCOMPARE(values(false), QStringLiteral("I=20 mA|R1=500 \u03a9|R1W=0.26 W|VCC=12 V|VF=2 V"));
        QCOMPARE(values(true), QStringLiteral("I=20 mA|R1=510 \u03a9|R1W=1/2 W|VCC=12 V|VF=2 V"));
        // An empty resistor field counts as no result, even though the numbers passed along are
        // complete.
        QVERIFY(LedSchematicValues(result.numbers, {{QStringLiteral("txtLoadResistor"), QString()}}).isEmpty());
    }

    // Ticking the box before any calculation shows the values for R = 0 and W = 0.
    void resultsBeforeAnyCalculation()
    {
        openCatalogue();
        // The two settings write zero differently: the exact one as "0 Ohms", the standard one as
        // "0.0 Ohms". The rating for 0 W is 1/16 Watt, the same as for 0.05655 W.
        QCOMPARE(written(LedResultFields(0, 0, false, DbCatalogue())), QStringLiteral("txtLoadResistor=0 Ohms|txtWatts=0.00 Watts"));
        QCOMPARE(written(LedResultFields(0, 0, true, DbCatalogue())), QStringLiteral("txtLoadResistor=0.0 Ohms|txtWatts=1/16 Watt"));
    }

    // The rows give the values as stored and the lines as shown: amperes become milliamperes (0.02
    // gives 20 ma), volts get two decimals and the brightness a thousands separator.
    void specLines_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("volts");
        QTest::addColumn<QString>("amps");
        QTest::addColumn<QString>("mcd");
        QTest::addColumn<QString>("mfg");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("lines");
        QTest::newRow("everything") << "White" << "3.2" << "0.02" << "15000" << "Generic" << "GL-5WC-HB"
            << "Color = White|Voltage = 3.20|Current = 20 ma|Brightness = 15,000 MCD|Manufacturer = Generic|Model/Part # = GL-5WC-HB";
        QTest::newRow("colour, voltage and current only") << "Infra-red (940 nm)" << "1.35" << "0.1" << "" << "" << ""
            << "Color = Infra-red (940 nm)|Voltage = 1.35|Current = 100 ma";
        QTest::newRow("missing values leave their lines out") << "" << "" << "" << "5" << "" << "X1"
            << "Brightness = 5 MCD|Model/Part # = X1";
    }

    void specLines()
    {
        QFETCH(QString, color);
        QFETCH(QString, volts);
        QFETCH(QString, amps);
        QFETCH(QString, mcd);
        QFETCH(QString, mfg);
        QFETCH(QString, model);
        QFETCH(QString, lines);
        // An empty column must reach the record as Null, not as an empty string, because the rows
        // test that a missing value drops its whole line, label included.
        const auto text = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        LedRecord led;
        led.color = text(color);
        led.volts = optionalNumber(volts);
        led.amps = optionalNumber(amps);
        led.mcd = optionalNumber(mcd);
        led.mfg = text(mfg);
        led.modelNo = text(model);
        QCOMPARE(LedSpecLines(led).join(QLatin1Char('|')), lines);
    }

    // The window as a user works it: from the main menu, pick an LED, type the
    // supply, calculate, switch to standard values, return.
    void window()
    {
        ProgramFolder folder;
        // This test keeps its folder as a local object, so cleanup() must find m_folder null and
        // delete nothing.
        m_folder = nullptr;
        folder.copyPictures();
        MainMenu *menu = folder.startToMainMenu();
        // The factory has to be registered before the click on the menu's first button, which is
        // expected to open the window it creates.
        MainMenu::registerCalculator(0, [] { return new frmLED; });
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_0")), Qt::LeftButton);
        // The newest window is taken from the end of the list. The cast gives null if another kind
        // of window was opened, and the check after it stops the test before the pointer is used.
        auto *led = qobject_cast<frmLED *>(FormWindow::loadedWindows().last());
        QVERIFY(led);
        QVERIFY(led->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(led->objectName(), QStringLiteral("frmLED"));
        QCOMPARE(led->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Calculate LED Resistor Values"));
        const auto field = [&](const char *name) { return led->findChild<QLineEdit *>(QLatin1String(name)); };
        const auto button = [&](const char *name) { return led->findChild<QPushButton *>(QLatin1String(name)); };
        auto *list = led->findChild<QComboBox *>(QStringLiteral("cboLED"));
        QCOMPARE(list->count(), 21);
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(!button("cmdShowResistors")->isEnabled());
        QVERIFY(button("cmdDatasheet")->isHidden());

        // Calculate before choosing: the list is asked for.
        QTest::mouseClick(button("cmdCalculate"), Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Please select a LED type"));
        QCOMPARE(folder.dialogs().shown.last().title, QStringLiteral("Calculate LED Resistor Values"));
        // Focus can arrive only after events have been processed, so the check is repeated until
        // it holds or times out.
        QTRY_VERIFY(list->hasFocus());

        // Pick the 5 mm red LED from the opened list.
        list->showPopup();
        QAbstractItemView *entries = list->view();
        const QModelIndex red = entries->model()->index(list->findText(QStringLiteral("5 mm Red, generic (2.0 V, 20 mA)")), 0);
        // The entry must be scrolled into view first: visualRect() gives its place in the
        // viewport, and a click outside the visible part would miss it.
        entries->scrollTo(red);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualRect(red).center());
        QCOMPARE(list->currentText(), QStringLiteral("5 mm Red, generic (2.0 V, 20 mA)"));
        auto *specs = led->findChild<QListWidget *>(QStringLiteral("lstSpecs"));
        QStringList lines;
        for (int i = 0; i < specs->count(); ++i)
            lines << specs->item(i)->text();
        // Only three lines are expected, as this LED has no brightness, manufacturer or model;
        // specLines() covers the full set.
        QCOMPARE(lines, QStringList({"Color = Red", "Voltage = 2.00", "Current = 20 ma"}));
        QCOMPARE(led->findChild<QLabel *>(QStringLiteral("lblPinouts"))->text(),
                 QStringLiteral("Pin 1 - Anode (+) long lead\nPin 2 - Cathode (-) flat side"));
        for (const char *image : {"imgCase", "imgSchematic"}) {
            auto *picture = led->findChild<QLabel *>(QLatin1String(image));
            QVERIFY2(picture->isVisible() && !picture->pixmap().isNull(), image);
        }
        QVERIFY(button("cmdDatasheet")->isHidden());

        // Type the supply, press Calculate: the schematic takes the values.
        const QImage bare = led->findChild<QLabel *>(QStringLiteral("imgSchematic"))->pixmap().toImage();
        field("txtSupplyVoltage")->setFocus();
        QTest::keyClicks(field("txtSupplyVoltage"), QStringLiteral("12"));
        QTest::mouseClick(button("cmdCalculate"), Qt::LeftButton);
        // This shows only that the picture changed from the one saved before the calculation;
        // schematicValues() checks the values themselves.
        QVERIFY(led->findChild<QLabel *>(QStringLiteral("imgSchematic"))->pixmap().toImage() != bare);
        QCOMPARE(field("txtPowerConsumption")->text(), QStringLiteral("2.00 volts at 20 MA.  "));
        QCOMPARE(field("txtLoadResistor")->text(), QStringLiteral("500 Ohms"));
        QCOMPARE(field("txtWatts")->text(), QStringLiteral("0.26 Watts"));
        QVERIFY(field("txtLoadResistor")->isReadOnly());
        QVERIFY(button("cmdShowResistors")->isEnabled());

        // Standard values only, and back.
        auto *standard = led->findChild<QCheckBox *>(QStringLiteral("chkShowStandard"));
        // Ticking the box changes the results at once, without another press of Calculate.
        // Unticking it must bring back 500, so the exact value has to survive while 510 is shown.
        QTest::mouseClick(standard, Qt::LeftButton);
        QCOMPARE(field("txtLoadResistor")->text(), QStringLiteral("510 Ohms"));
        QCOMPARE(field("txtWatts")->text(), QStringLiteral("1/2 Watt"));
        QTest::mouseClick(standard, Qt::LeftButton);
        QCOMPARE(field("txtLoadResistor")->text(), QStringLiteral("500 Ohms"));

        // Another LED empties the supply and the results; this one has a data sheet.
        list->setCurrentIndex(list->findText(QStringLiteral("5 mm Infra-red 940 nm TSAL6200 (1.35 V, 100 mA)")));
        // The old results belong to the former LED and must not remain beside the new one. The
        // emptied supply also matters to the typing further on, since keys typed after a leftover
        // "12" would not give "1.2".
        for (const char *name : {"txtSupplyVoltage", "txtPowerConsumption", "txtLoadResistor", "txtWatts"})
            QVERIFY2(field(name)->text().isEmpty(), name);
        QVERIFY(!button("cmdShowResistors")->isEnabled());
        QVERIFY(button("cmdDatasheet")->isVisible());
        QTest::mouseClick(button("cmdDatasheet"), Qt::LeftButton);
        // The shell of the test folder records what was opened, so the address can be compared
        // here.
        QCOMPARE(folder.shell().documents.last(), QStringLiteral("https://www.vishay.com/docs/81010/tsal6200.pdf"));

        // A supply below the LED's voltage: refused, the supply focused, no results.
        field("txtSupplyVoltage")->setFocus();
        QTest::keyClicks(field("txtSupplyVoltage"), QStringLiteral("1.2"));
        QTest::mouseClick(button("cmdCalculate"), Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text,
                 QStringLiteral("Invalid Supply voltage specified\nIt must be above the LED voltage of 1.35 volts"));
        QTRY_VERIFY(field("txtSupplyVoltage")->hasFocus());
        QVERIFY(field("txtLoadResistor")->text().isEmpty());
        QVERIFY(!button("cmdShowResistors")->isEnabled());
        field("txtSupplyVoltage")->clear();

        // Calculate without a supply: the supply is asked for.
        QTest::mouseClick(button("cmdCalculate"), Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Invalid or Missing Supply voltage specified"));
        QTRY_VERIFY(field("txtSupplyVoltage")->hasFocus());
        QVERIFY(folder.endings.isEmpty());

        // Return: the main menu again.
        led->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(menu->isVisible());
        // Only the main menu may remain in the list, so returning must unload the calculator's
        // window and not merely hide it.
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
    }
};

// Supplies main() with a QApplication, which the window test needs for its widgets. The moc
// include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_LedResistor)
#include "tst_LedResistor.moc"
