// Power supply: the calculation, the labels of an arrangement, and the window
// driven as a user would.
#include "calc/PowerSupply.h"
#include "windows/frmPower.h"
#include "app/MainMenu.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// "1.414/1/2/2": RMSMultiplier, VoltageDivisor, DiodeMultiplier, CurrentDivisor;
// "-" stands for a Null factor.
PowerSupplyInput input(double vac, double iload, const QString &factors)
{
    // The calculation takes its entries as text, so the numbers are turned into what a user could
    // have typed: 12.6 becomes "12.6" and 1e39 becomes "1e+39".
    PowerSupplyInput in;
    // An empty factor string means that nothing is chosen in the list. The factors then read as 0,
    // not Null, because splitting an empty string gives one empty piece.
    in.arrangementSelected = !factors.isEmpty();
    in.vac = QString::number(vac);
    in.iload = QString::number(iload);
    const QStringList f = factors.split(QLatin1Char('/'));
    // value(i) returns an empty text for a missing piece instead of failing, so a list that is too
    // short yields 0 for the rest. Only "-" gives the invalid QVariant, which keeps a Null factor
    // distinct from a zero one.
    const auto factor = [&](int i) { return f.value(i) == QLatin1String("-") ? QVariant() : QVariant(f.value(i).toDouble()); };
    in.rmsMultiplier = factor(0);
    in.voltageDivisor = factor(1);
    in.diodeMultiplier = factor(2);
    in.currentDivisor = factor(3);
    return in;
}

// Joins the texts alone, in the order they were written, so one string comparison checks values,
// count and order together. No values give an empty string, which is how the refused rows state
// their results. The label test uses it as well.
QString texts(const FieldValues &values)
{
    QStringList out;
    for (const FieldValue &v : values)
        out << v.text;
    return out.join(QLatin1Char('|'));
}

}  // namespace

// QtTest runs the private slots in the order they are declared and repeats a slot for each row of
// the slot with the same name plus "_data". The calculation tests work on factors given in the row
// with an in-memory catalogue, while window() starts the program in a folder of its own.
class tst_PowerSupply : public QObject
{
    Q_OBJECT

private slots:
    // Results in the window's order: AC in, DC out, PIV, diode mA, capacitance, WVDC.
    void calculate_data()
    {
        // The column names and types must match the QFETCH lines of calculate() exactly; a
        // mismatch shows only when the test runs, not when it compiles.
        QTest::addColumn<double>("vac");
        QTest::addColumn<double>("iload");
        QTest::addColumn<QString>("factors");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("message");
        // 12.6 x 0.95 x 1.414 + 0.04 = 16.97, cut to 16 before the division.
        QTest::newRow("worked example") << 12.6 << 1.0 << "1.414/1/2/2" << "12.6|16.0|32.0|500.0|750.0|20.0" << "";
        // 24 x 0.95 x 1.414 + 0.04 = 32.28, cut to 32, then halved.
        QTest::newRow("voltage divisor 2") << 24.0 << 1.0 << "1.414/2/2/2" << "24.0|16.0|32.0|500.0|750.0|20.0" << "";
        // -16.89 rounds down to -17; the capacitor voltage -22.1 to -23.
        QTest::newRow("negative supply") << -12.6 << 1.0 << "1.414/1/2/2" << "-12.6|-17.0|-34.0|500.0|750.0|-23.0" << "";
        // This and the next three rows expect neither results nor a message: the calculation stops
        // quietly. That differs from the last three rows, where the user is told which entry is
        // missing.
        QTest::newRow("zero voltage divisor") << 12.6 << 1.0 << "1.414/0/2/2" << "" << "";
        QTest::newRow("zero current divisor") << 12.6 << 1.0 << "1.414/1/2/0" << "" << "";
        QTest::newRow("Null factor") << 12.6 << 1.0 << "1.414/1/-/2" << "" << "";
        // 1e39 fits a double but exceeds the largest single-precision number, about 3.4e38.
        QTest::newRow("beyond single precision") << 1e39 << 1.0 << "1.414/1/2/2" << "" << "";
        QTest::newRow("no arrangement") << 12.6 << 1.0 << "" << "" << "Please select a Power Supply type";
        QTest::newRow("no voltage") << 0.0 << 1.0 << "1.414/1/2/2" << "" << "Invalid or Missing Transformer voltage specified";
        QTest::newRow("no current") << 12.6 << 0.0 << "1.414/1/2/2" << "" << "Invalid or Missing Supply Current specified";
    }

    void calculate()
    {
        QFETCH(double, vac);
        QFETCH(double, iload);
        QFETCH(QString, factors);
        QFETCH(QString, results);
        QFETCH(QString, message);
        const Outcome result = SolvePowerSupply(input(vac, iload, factors), MemoryCatalogue());
        QCOMPARE(result.message(), message);
        QCOMPARE(texts(result.written), results);
        // An outcome is one of three: results, a message, or a quiet stop with neither. The
        // stopped flag belongs to the third alone, so a row with a message expects it to be false.
        QCOMPARE(result.stopped, message.isEmpty() && results.isEmpty());
        // The field names are checked only where something was written. Their order matters, since
        // the expected results are matched by position.
        if (!results.isEmpty()) {
            QStringList fields;
            for (const FieldValue &v : result.written)
                fields << v.field;
            QCOMPARE(fields.join(QLatin1Char(' ')), QStringLiteral("txtACVin txtVDCout txtDiodePIV txtDiodeMA txtCapMFD txtCapWVDC"));
        }
    }

    // The schematic names what the window shows, beside the parts it belongs to.
    void schematicValues()
    {
        const Outcome result = SolvePowerSupply(input(12.6, 1.0, QStringLiteral("1.414/1/2/2")), MemoryCatalogue());
        // The schematic takes its texts from the finished outcome, so its figures are the rounded
        // ones of the result fields with units added. Peak inverse voltage and current share the
        // one DIODE entry.
        const QMap<QString, QString> values = PowerSupplySchematicValues(result);
        QCOMPARE(values.value(QStringLiteral("VAC")), QStringLiteral("12.6 V AC"));
        QCOMPARE(values.value(QStringLiteral("VDC")), QStringLiteral("16.0 V DC"));
        QCOMPARE(values.value(QStringLiteral("DIODE")), QStringLiteral("PIV 32.0 V, 500.0 mA"));
        QCOMPARE(values.value(QStringLiteral("CV")), QStringLiteral("20.0 WVDC"));
        // A voltage divisor of 0 stops the calculation, and the map must then be empty, so that no
        // unit stands on the drawing without a figure.
        QVERIFY(PowerSupplySchematicValues(SolvePowerSupply(input(12.6, 1.0, QStringLiteral("1.414/0/2/2")), MemoryCatalogue())).isEmpty());
    }

    void labels_data()
    {
        QTest::addColumn<QVariant>("diodes");
        QTest::addColumn<QVariant>("capacitors");
        QTest::addColumn<QString>("labels");
        // A count of 1 names a single part, "D1" or "C1"; larger counts name a range from the
        // first part to the last. Diodes and capacitors are counted separately.
        QTest::newRow("half wave") << QVariant(1) << QVariant(1)
            << "D1: Diode Peak Inverse Voltage:|D1: DC Current:|C1: Capacitance:|C1: Capacitor Voltage:";
        QTest::newRow("doubler") << QVariant(2) << QVariant(2)
            << "D1-D2: Diode Peak Inverse Voltage:|D1-D2: DC Current:|C1-C2: Capacitance:|C1-C2: Capacitor Voltage:";
        // Three diodes have no range of their own here: the text "<Diodes>" stands in front of the
        // labels instead, while the capacitor labels are formed as usual.
        QTest::newRow("three diodes") << QVariant(3) << QVariant(1)
            << "<Diodes>: Diode Peak Inverse Voltage:|<Diodes>: DC Current:|C1: Capacitance:|C1: Capacitor Voltage:";
    }

    void labels()
    {
        QFETCH(QVariant, diodes);
        QFETCH(QVariant, capacitors);
        QFETCH(QString, labels);
        QCOMPARE(texts(PowerSupplyLabels(diodes, capacitors)), labels);
    }

    void loadMilliamps()
    {
        // A bare number is read as amperes, so 0.25 becomes 250. Spaces around it do not matter.
        QCOMPARE(LoadMilliampsText(QStringLiteral("0.25")), QStringLiteral("250"));
        QCOMPARE(LoadMilliampsText(QStringLiteral(" 2 ")), QStringLiteral("2000"));
        QCOMPARE(LoadMilliampsText(QStringLiteral("1 A")), QStringLiteral("1000"));
        // A unit with a prefix is honoured: 20mA is 0.02 A and comes back as 20, not 20000.
        QCOMPARE(LoadMilliampsText(QStringLiteral("20mA")), QStringLiteral("20"));
        // No current: the milliamps stay empty.
        QCOMPARE(LoadMilliampsText(QStringLiteral("5 V")), QString());
        QCOMPARE(LoadMilliampsText(QString()), QString());
    }

    // The window from the main menu: pick, type, calculate, read, pick again.
    void window()
    {
        ProgramFolder folder;
        // Only the bridge schematic is copied into the folder. The test needs both cases: a
        // picture for the bridge rectifier here and none for the voltage doubler further down.
        QFile::copy(QStringLiteral(KV_BUILD_DIR "/SchBridge.svg"), folder.file(QStringLiteral("SchBridge.svg")));
        MainMenu *menu = folder.startToMainMenu();
        // The factory must be registered before the click, because button 1 of the menu opens
        // whatever is registered under that number.
        MainMenu::registerCalculator(1, [] { return new frmPower; });
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_1")), Qt::LeftButton);
        // The newest window stands last in the list. The cast gives null if it is of another
        // class, so the next check must come before any use of power.
        auto *power = qobject_cast<frmPower *>(FormWindow::loadedWindows().last());
        QVERIFY(power && power->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(power->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Calculate Power Supply Values"));
        const auto field = [&](const char *name) { return power->findChild<QLineEdit *>(QLatin1String(name)); };
        const auto label = [&](const char *name) { return power->findChild<QLabel *>(QLatin1String(name))->text(); };
        auto *list = power->findChild<QComboBox *>(QStringLiteral("cboPowerSupply"));
        auto *calculate = power->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        QCOMPARE(list->count(), 4);
        // isHidden() looks at the widget's own state, whatever its parents do, so this holds only
        // if the field itself was hidden.
        QVERIFY(field("txtCapMFD")->isHidden());
        QVERIFY(power->findChild<QPushButton *>(QStringLiteral("cmdShowCapacitors"))->isHidden());

        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Please select a Power Supply type"));
        QCOMPARE(folder.dialogs().shown.last().title, QStringLiteral("Calculate Power Supply Values"));
        QCOMPARE(folder.dialogs().shown.last().icon(), Msg::Exclamation);

        // A widget reports focus only while its window is active, which the hasFocus() checks
        // below depend on.
        power->activateWindow();
        list->setCurrentIndex(list->findText(QStringLiteral("Full-Wave Bridge Rectifier")));
        QCOMPARE(label("lblDiodeVolts"), QStringLiteral("D1-D4: Diode Peak Inverse Voltage:"));
        QCOMPARE(label("lblDiodeAmps"), QStringLiteral("D1-D4: DC Current:"));
        QCOMPARE(label("lblCapMFD"), QStringLiteral("C1: Capacitance:"));
        QCOMPARE(label("lblCapWVDC"), QStringLiteral("C1: Capacitor Voltage:"));
        auto *schematic = power->findChild<QLabel *>(QStringLiteral("imgSchematic"));
        QVERIFY(schematic->isVisible() && !schematic->pixmap().isNull());

        field("txtSupplyVoltage")->setFocus();
        QTest::keyClicks(field("txtSupplyVoltage"), QStringLiteral("12.6"));
        QTest::keyClick(field("txtSupplyVoltage"), Qt::Key_Return);
        // The focus may move only after further events, so the check is retried for a while
        // instead of being made once.
        QTRY_VERIFY(field("txtSupplyCurrent_0")->hasFocus());
        QTest::keyClicks(field("txtSupplyCurrent_0"), QStringLiteral("1"));
        QTest::keyClick(field("txtSupplyCurrent_0"), Qt::Key_Return);
        QTRY_VERIFY(calculate->hasFocus());
        QCOMPARE(field("txtSupplyCurrent_1")->text(), QStringLiteral("1000"));
        QTest::keyClick(calculate, Qt::Key_Return);
        QCOMPARE(field("txtACVin")->text(), QStringLiteral("12.6"));
        QCOMPARE(field("txtVDCout")->text(), QStringLiteral("16.0"));
        // The bridge gives the same 16.0 V DC as the worked example, but its peak inverse voltage
        // is 16.0 instead of 32.0, as with a diode factor of 1 instead of 2.
        QCOMPARE(field("txtDiodePIV")->text(), QStringLiteral("16.0"));
        QCOMPARE(field("txtDiodeMA")->text(), QStringLiteral("500.0"));
        QCOMPARE(field("txtCapMFD")->text(), QStringLiteral("750.0"));
        QCOMPARE(field("txtCapWVDC")->text(), QStringLiteral("20.0"));

        // Another arrangement: new labels, no schematic file, the old results stay.
        list->setCurrentIndex(list->findText(QStringLiteral("Full-Wave Voltage Doubler")));
        QCOMPARE(label("lblDiodeVolts"), QStringLiteral("D1-D2: Diode Peak Inverse Voltage:"));
        QCOMPARE(label("lblCapWVDC"), QStringLiteral("C1-C2: Capacitor Voltage:"));
        QVERIFY(schematic->isHidden());
        QCOMPARE(field("txtVDCout")->text(), QStringLiteral("16.0"));

        // A missing voltage: the message, and the focus goes back to the field.
        field("txtSupplyVoltage")->clear();
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Invalid or Missing Transformer voltage specified"));
        QTRY_VERIFY(field("txtSupplyVoltage")->hasFocus());

        power->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(menu->isVisible());
        // The window may be unloaded only after further events, hence the retry until a single
        // loaded window is left.
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
    }
};

// Supplies main() with the application object that the widgets need. The .moc file has to be
// included below, because the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_MAIN(tst_PowerSupply)
#include "tst_PowerSupply.moc"
