// The common-emitter amplifier: the calculation over the catalogue's standard
// parts, its stops and warnings, and the window driven from the main menu.
#include "calc/Amplifier.h"
#include "windows/frmTransistor.h"
#include "app/MainMenu.h"
#include "calc/SeedCatalogue.h"
#include "forms/FieldState.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// "type vcc zin zout beta hz [gain]": the entries as typed, "-" an empty one.
AmplifierInput input(const QString &entries)
{
    // Values are separated by single spaces, so a unit has to be joined to its number, as in
    // 10kOhm. Only a word that is exactly "-" is emptied; -5 keeps its sign.
    QStringList words = entries.split(QLatin1Char(' '));
    for (QString &word : words)
        if (word == QLatin1String("-"))
            word.clear();
    AmplifierInput in;
    // value() gives an empty string past the end of the list, so a row may leave out the gain.
    // Words are taken strictly by position: an empty entry in the middle needs its "-", or the
    // later ones shift into the wrong fields.
    in.transistorType = words.value(0).toInt();
    in.vcc = words.value(1);
    in.impedanceIn = words.value(2);
    in.impedanceOut = words.value(3);
    in.beta = words.value(4);
    in.hzLow = words.value(5);
    in.gain = words.value(6);
    return in;
}

// Flattens the written fields into one line, in the order they were written, so a single
// comparison checks names, texts and order. The first three letters of a field name are cut off:
// txtR4 with 160 Ohms becomes "R4=160 Ohms".
QString joined(const FieldValues &fields)
{
    QStringList out;
    for (const FieldValue &f : fields)
        out << f.field.mid(3) + QLatin1Char('=') + f.text;
    return out.join(QLatin1String("; "));
}

// Puts the field to focus after " @" behind the message text. A notice without such a field still
// ends in " @", and an outcome without messages gives an empty string.
QString messages(const Outcome &outcome)
{
    QStringList out;
    for (const Notice &notice : outcome.messages)
        out << notice.text + QStringLiteral(" @") + notice.focusField;
    return out.join(QLatin1String(" | "));
}

// The seed tables are read on the first call and shared by the tests after that. It is handed out
// const, so a test that needs other parts changes a copy.
const MemoryCatalogue &seed()
{
    static const MemoryCatalogue catalogue = seedCatalogue();
    return catalogue;
}

// The voltages of the 12 V stage with R3 = 1 K and R4 = 160 ohms.
const QString Voltages = QStringLiteral("Vc=6.00 Volts; Ic=6.0 ma; Ve=960 mv; ");
// Kept apart from Voltages because Vb is written between the two and is the voltage that changes
// with the transistor type. Both end in "; " so that the rows can be joined up directly.
const QString Parts = QStringLiteral("R3=1.0 K Ohms; R4=160 Ohms; ");

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to supply the
// rows of its namesake. All of them run in one process, so a global setting changed in one test
// has to be put back there.
class tst_Amplifier : public QObject
{
    Q_OBJECT

private slots:
    void transistorTypes()
    {
        const QVector<TransistorType> types = TransistorTypes();
        QCOMPARE(types.size(), 2);
        QCOMPARE(types[0].text, QStringLiteral("Germanium"));
        QCOMPARE(types[0].code, 1);
        QCOMPARE(types[1].text, QStringLiteral("Silicon"));
        QCOMPARE(types[1].code, 2);
        // The drops are looked up by code, not by position in the list; code 0 stands for no
        // choice and adds nothing to Ve.
        QCOMPARE(BaseEmitterDrop(1), 0.2f);
        QCOMPARE(BaseEmitterDrop(2), 0.6f);
        QCOMPARE(BaseEmitterDrop(0), 0.0f);
    }

    // Each part rounded to the catalogue's E24 resistors and its capacitors.
    void workedExamples_data()
    {
        // Column names and types must match the QFETCH lines of the test, which look them up by
        // name at run time.
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("fields");
        // The figures can be checked by hand: Vb is 0.96 + 0.6 = 1.56 V. R2 carries 1.56 / 1100 =
        // 1.42 mA and the base 6 mA / 100 = 0.06 mA, so R1 drops 10.44 V at 1.48 mA, about 7.06 K,
        // and 6.8 K is the nearest E24 value.
        const QString silicon = Voltages + QStringLiteral("Vb=1.56 Volts; ") + Parts
                                + QStringLiteral("R1=6.8 K Ohms; R2=1.1 K Ohms; C1=3.3 MFD; C2=1.5 MFD; C3=330 MFD; Beta=100; GainC3=200");
        QTest::newRow("silicon, the sample data") << "2 12 1000 10000 100 100 50" << silicon;
        // Four rows share one expected text, so units, a beta of 0 or none, and a missing gain
        // must not alter the result. Here 1k is 1000 and 0.1kHz is 100.
        QTest::newRow("the sample data with units") << "2 12V 1k 10kOhm 100 0.1kHz 50" << silicon;
        QTest::newRow("silicon, beta 0 is 100") << "2 12 1000 10000 0 100 50" << silicon;
        QTest::newRow("silicon, beta empty is 100") << "2 12 1000 10000 - 100 -" << silicon;
        QTest::newRow("germanium, beta 0 is 100")
            << "1 12 1000 10000 0 100 -"
            << Voltages + QStringLiteral("Vb=1.16 Volts; ") + Parts
                   + QStringLiteral("R1=10 K Ohms; R2=1.1 K Ohms; C1=3.3 MFD; C2=1.5 MFD; C3=330 MFD; Beta=100; GainC3=200");
        // No type chosen: no base-emitter drop, Vb is Ve.
        QTest::newRow("no type")
            << "0 12 1000 10000 50 100 -"
            << Voltages + QStringLiteral("Vb=960 mv; ") + Parts
                   + QStringLiteral("R1=11 K Ohms; R2=1.1 K Ohms; C1=3.3 MFD; C2=1.5 MFD; C3=330 MFD; Beta=50; GainC3=200");
        // With a beta this small the base current, 6 mA / 0.1 = 60 mA, outweighs the 1.4 mA
        // through R2, which pulls R1 down to about 170 ohms and so to 160. At 20 Hz C3 works out
        // near 1592 MFD, hence 1,500 with its thousands separator.
        QTest::newRow("a decimal beta comes back as typed")
            << "2 12 1000 10000 0.1 20 -"
            << Voltages + QStringLiteral("Vb=1.56 Volts; ") + Parts
                   + QStringLiteral("R1=160 Ohms; R2=1.1 K Ohms; C1=15 MFD; C2=1.5 MFD; C3=1,500 MFD; Beta=0.1; GainC3=200");
    }
    void workedExamples()
    {
        QFETCH(QString, entries);
        QFETCH(QString, fields);
        const Outcome outcome = SolveAmplifier(input(entries), seed());
        // Checked ahead of the fields, so that a failing row shows the unexpected message itself
        // and not just a shortened list of results.
        QCOMPARE(messages(outcome), QString());
        QVERIFY(!outcome.stopped);
        QCOMPARE(joined(outcome.written), fields);
    }

    // The example worked out with E12 resistors only: R4 180, R2 1 K, R1 5.6 K,
    // re 5 ohms and a gain of 200 from C3.
    void e12Catalogue()
    {
        MemoryCatalogue e12 = seed();
        e12.resistors.clear();
        // Seven decades, from 1 to 1e6, give parts from 10 ohms to 82 M. Only the resistors are
        // replaced; capacitors and wattages stay those of the seed.
        for (double decade = 1; decade <= 1e6; decade *= 10)
            for (double value : {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82})
                e12.resistors << value * decade;
        const Outcome outcome = SolveAmplifier(input(QStringLiteral("2 12 1000 10000 100 100 50")), e12);
        QCOMPARE(outcome.number(QStringLiteral("R3")), 1000.0);
        // The expected value goes through float because 0.006 as a double differs from 0.006f by
        // more than the tolerance QCOMPARE allows for doubles.
        QCOMPARE(outcome.number(QStringLiteral("Ic")), double(0.006f));
        // A sixth of R3 is 166.7 ohms, which lies 16.7 from 150 and 13.3 from 180. The E24 seed
        // has 160 for the same stage.
        QCOMPARE(outcome.number(QStringLiteral("R4")), 180.0);
        // Ve is 6 mA × 180 ohms = 1.08 V and Vb lies 0.6 V above it. Both carry float rounding, so
        // they are compared with a tolerance.
        QVERIFY(qAbs(outcome.number(QStringLiteral("Ve")) - 1.08) < 1e-6);
        QVERIFY(qAbs(outcome.number(QStringLiteral("Vb")) - 1.68) < 1e-6);
        QCOMPARE(outcome.number(QStringLiteral("R2")), 1000.0);
        // R2 passes 1.68 mA and the base 0.06 mA, so R1 takes 10.32 V at 1.74 mA: about 5.93 K,
        // nearer to 5.6 K than to 6.8 K.
        QCOMPARE(outcome.number(QStringLiteral("R1")), 5600.0);
        QVERIFY(qAbs(outcome.number(QStringLiteral("re")) - 5) < 1e-5);
        // The gain is R3 over re, 1000 / 5 = 200.
        QCOMPARE(outcome.number(QStringLiteral("G3")), 200.0);
        QCOMPARE(joined(outcome.written),
                 QStringLiteral("Vc=6.00 Volts; Ic=6.0 ma; Ve=1.08 Volts; Vb=1.68 Volts; R3=1.0 K Ohms; R4=180 Ohms; R1=5.6 K Ohms; "
                                "R2=1.0 K Ohms; C1=3.3 MFD; C2=1.5 MFD; C3=330 MFD; Beta=100; GainC3=200"));
    }

    // R4 outside 39 to 1000 ohms is a warning after all the results; both
    // ends count as inside.
    void emitterRange_data()
    {
        QTest::addColumn<QString>("impedanceOut");
        QTest::addColumn<QString>("R4");
        QTest::addColumn<bool>("warned");
        // R3 is a tenth of the output impedance and R4 follows at about a sixth of R3: 2200 gives
        // 220 and 36.7, so 36 ohms; 2400 gives 240 and 40, so 39 ohms.
        QTest::newRow("36 below") << "2200" << "36 Ohms" << true;
        QTest::newRow("39 at the low end") << "2400" << "39 Ohms" << false;
        QTest::newRow("1000 at the high end") << "62000" << "1.0 K Ohms" << false;
        QTest::newRow("1100 above") << "68000" << "1.1 K Ohms" << true;
    }
    void emitterRange()
    {
        QFETCH(QString, impedanceOut);
        QFETCH(QString, R4);
        QFETCH(bool, warned);
        const Outcome outcome = SolveAmplifier(input(QStringLiteral("2 12 1000 %1 100 100").arg(impedanceOut)), seed());
        // A full calculation writes 13 fields. The count is the same with and without the warning,
        // which shows that the warning cuts nothing off.
        QCOMPARE(outcome.written.size(), 13);
        // The order of writing is fixed: Vc, Ic, Ve, Vb, R3, R4, and then the rest. Index 5
        // depends on it.
        QCOMPARE(outcome.written[5].field, QStringLiteral("txtR4"));
        QCOMPARE(outcome.written[5].text, R4);
        QCOMPARE(messages(outcome), warned ? QStringLiteral("Emitter resistor (R4) is outside of normal range (39-1000 ohms) @") : QString());
    }

    // An input impedance of 100 × R4 or more stops after Vc, Ic, Ve and Vb.
    void impedanceStop_data()
    {
        QTest::addColumn<QString>("impedanceIn");
        QTest::addColumn<bool>("stops");
        QTest::newRow("the command's example") << "10000" << true;
        // An output impedance of 2000 gives R3 = 200 and R4 = 33 ohms, so the limit is 100 × 33 =
        // 3300, and the limit itself already stops.
        QTest::newRow("exactly 100 x R4") << "3300" << true;
        QTest::newRow("just below") << "3299" << false;
    }
    void impedanceStop()
    {
        QFETCH(QString, impedanceIn);
        QFETCH(bool, stops);
        const Outcome outcome = SolveAmplifier(input(QStringLiteral("2 12 %1 2000 100 20 10").arg(impedanceIn)), seed());
        // The flag stays false even in the rows that end early. The early end shows only in the
        // message and in the shorter list of fields.
        QVERIFY(!outcome.stopped);
        const QString voltages = QStringLiteral("Vc=6.00 Volts; Ic=30.0 ma; Ve=990 mv; Vb=1.59 Volts");
        if (stops) {
            QCOMPARE(messages(outcome), QStringLiteral("Input Impedence is too high for the other values specified in this circuit. @txtImpedanceIn"));
            QCOMPARE(joined(outcome.written), voltages);
        } else {
            // R4 of 33 ohms gets its warning once the results are written.
            QCOMPARE(messages(outcome), QStringLiteral("Emitter resistor (R4) is outside of normal range (39-1000 ohms) @"));
            // Only the beginning is compared, since this test is about getting past the impedance
            // check and not about the remaining parts.
            QVERIFY(joined(outcome.written).startsWith(voltages + QStringLiteral("; R3=200 Ohms; R4=33 Ohms; ")));
        }
    }

    // Entries that cannot be used are refused before anything is written.
    void refused_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("message");
        // 12V is accepted among the worked examples, so it is the unknown unit that is refused
        // here, not letters as such. The next row refuses a unit that belongs to another quantity.
        QTest::newRow("letters") << "2 12Vdc 1000 10000 100 100" << "Supply Voltage (Vcc) must be a number @txtVcc";
        QTest::newRow("ohms for a frequency") << "2 12 1k 10k 100 100R" << "Low Frequency Limit must be a number @txtHzLow";
        QTest::newRow("empty supply") << "2 - 1000 10000 100 100" << "Supply Voltage (Vcc) is a required field @txtVcc";
        QTest::newRow("zero supply") << "2 0 1000 10000 100 100" << "Supply Voltage (Vcc) must be greater than 0 @txtVcc";
        // 1e39 does not fit a float, whose largest value is about 3.4e38; the extremes below use
        // 3e38, which still does.
        QTest::newRow("huge supply") << "2 1e39 1000 10000 100 100" << "Supply Voltage (Vcc) is too large @txtVcc";
        QTest::newRow("negative input impedance") << "2 12 -1000 10000 100 100" << "Input Impedance must be greater than 0 @txtImpedanceIn";
        QTest::newRow("empty output impedance") << "2 12 1000 - 100 100" << "Output Impedance is a required field @txtImpedanceOut";
        // Only a negative beta is refused. Zero and an empty entry are valid and mean 100.
        QTest::newRow("negative beta") << "2 12 1000 10000 -5 100" << "Transistor Beta (Hfe) cannot be negative @txtBeta";
        QTest::newRow("zero frequency") << "2 12 1000 10000 100 0" << "Low Frequency Limit must be greater than 0 @txtHzLow";
        // The gain may be left out, but once typed it has to be a number.
        QTest::newRow("letters for the gain") << "2 12 1000 10000 100 100 lots" << "Minimum Desired Gain must be a number @txtGain";
    }
    void refused()
    {
        QFETCH(QString, entries);
        QFETCH(QString, message);
        const Outcome outcome = SolveAmplifier(input(entries), seed());
        QCOMPARE(messages(outcome), message);
        QVERIFY(outcome.written.isEmpty());
    }

    // A resistor the catalogue has no part near, or a supply below the base
    // voltage, stops with a message after the fields worked out before it.
    void noPart_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fields");
        // R3 is a tenth of the output impedance, so 1e-30 asks for 1E-31 ohms. Ic depends on R3,
        // which is why Vc is the only field written by then.
        QTest::newRow("R3 far below the catalogue")
            << "2 12 1 1e-30 100 100"
            << "There is no standard resistor near 1E-31 Ohms for the Collector Resistor (R3).\nPlease change the values of this circuit. @txtImpedanceOut"
            << "Vc=6.00 Volts";
        QTest::newRow("R3 below the catalogue")
            << "2 12 1 0.5 100 100"
            << "There is no standard resistor near 0.05 Ohms for the Collector Resistor (R3).\nPlease change the values of this circuit. @txtImpedanceOut"
            << "Vc=6.00 Volts";
        // Vc is 0.25 V and Ic 0.25 mA, shown as 0.3. Over 160 ohms that makes Ve 40 mV, and 0.6 V
        // more makes Vb 640 mV, above the 0.5 V supply, so no voltage would be left for R1.
        QTest::newRow("supply below the base voltage")
            << "2 0.5 1000 10000 100 100" << "Supply Voltage (Vcc) must be above the Minimum Base Voltage (Vb) of 640 mv @txtVcc"
            << "Vc=250 mv; Ic=0.3 ma; Ve=40 mv; Vb=640 mv";
    }
    void noPart()
    {
        QFETCH(QString, entries);
        QFETCH(QString, message);
        QFETCH(QString, fields);
        const Outcome outcome = SolveAmplifier(input(entries), seed());
        QCOMPARE(messages(outcome), message);
        QCOMPARE(joined(outcome.written), fields);
        QVERIFY(!outcome.stopped);
    }

    // The locale's decimal separator is read and written.
    void decimalComma()
    {
        // A default-constructed QLocale holds the current default, kept here to be restored.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const Outcome outcome = SolveAmplifier(input(QStringLiteral("2 12,5 1000 10000 0,5 100")), seed());
        // Restored before the first check, because a failing QCOMPARE returns from the function at
        // once and would leave the German locale to the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(messages(outcome), QString());
        QCOMPARE(outcome.written.first().text, QStringLiteral("6,25 Volts"));
        QCOMPARE(outcome.written[11].text, QStringLiteral("0,5"));
    }

    // Far-out entries end with a message or the results, never with a text
    // that is no number.
    void extremes_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::newRow("tiny supply") << "2 1e-30 1000 10000 0 100";
        // 3e38 can still be read as a float, but doubling it or multiplying it by a larger part
        // overflows; the tiny entries push divisions the same way.
        QTest::newRow("largest supply") << "2 3e38 1000 10000 0 100";
        QTest::newRow("tiny impedances") << "1 12 1e-30 1e-30 0 100";
        QTest::newRow("largest impedances") << "1 12 3e38 3e38 0 100";
        QTest::newRow("largest beta") << "2 12 1000 10000 3e38 100";
        QTest::newRow("tiny beta") << "2 12 1000 10000 1e-30 100";
        QTest::newRow("tiny frequency") << "2 12 1000 10000 0 1e-30";
        QTest::newRow("largest frequency") << "2 12 1000 10000 0 3e38";
    }
    void extremes()
    {
        QFETCH(QString, entries);
        const Outcome outcome = SolveAmplifier(input(entries), seed());
        // Which of the endings an entry reaches is left open. What is ruled out is a short list of
        // results with nothing to explain it.
        QVERIFY(outcome.hasMessage() || outcome.stopped || outcome.written.size() == 13);
        // Fields written before an early end are checked as well, since they would be shown to the
        // user all the same.
        for (const FieldValue &f : outcome.written) {
            QVERIFY2(!f.text.trimmed().isEmpty(), qPrintable(f.field));
            QVERIFY2(!f.text.contains(QLatin1String("nan"), Qt::CaseInsensitive) && !f.text.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                     qPrintable(f.field + QLatin1Char('=') + f.text));
        }
    }

    void window()
    {
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        // The number ties the window to the button cmdExecute_4, so it has to be registered before
        // that button is clicked.
        MainMenu::registerCalculator(4, [] { return new frmTransistor; });
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTRY_COMPARE(statusText(menu), QStringLiteral("Select a Function"));
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_4")), Qt::LeftButton);
        // The window just opened is the last one loaded. The cast gives null if the button opened
        // some other form.
        auto *w = qobject_cast<frmTransistor *>(FormWindow::loadedWindows().last());
        QVERIFY(w);
        QVERIFY(!menu->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Calculate Common Emitter Amplifier Values"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // Fields are found by object name, and text() reads the current content at each call. A
        // misspelt name gives a null pointer that text() would dereference.
        const auto edit = [w](const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); };
        const auto text = [&edit](const char *name) { return edit(name)->text(); };
        auto *type = w->findChild<QComboBox *>(QStringLiteral("cboTransistorType"));
        auto *calculate = w->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        auto *schematic = w->findChild<QLabel *>(QStringLiteral("imgSchematic"));
        QCOMPARE(type->count(), 2);
        // -1 means that no type is chosen when the window opens.
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(text("txtBeta"), QStringLiteral("0"));
        // F1 in a field opens the field's own topic of the help page.
        QCOMPARE(HelpTopic(edit("txtVcc")), 2402);
        QCOMPARE(HelpTopic(w), 2400);
        QVERIFY(!schematic->pixmap().isNull());
        // Taken before any calculation, to show later that the schematic is redrawn with the
        // results.
        const QImage before = schematic->pixmap().toImage();

        // A required entry left empty is named before anything is worked out.
        QTest::mouseClick(calculate, Qt::LeftButton);
        // The list of dialogs grows through the whole test, so the later counts include this one.
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Supply Voltage (Vcc) is a required field"));
        // Focus may arrive only after events have been processed, so this is retried instead of
        // checked once.
        QTRY_VERIFY(edit("txtVcc")->hasFocus());

        // The sample data with beta typed as 0: the stage for 12 V.
        QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("chkSample")), Qt::LeftButton);
        QCOMPARE(type->currentText(), QStringLiteral("Silicon"));
        QCOMPARE(text("txtImpedanceOut"), QStringLiteral("10000"));
        edit("txtImpedanceOut")->setFocus();
        QTRY_COMPARE(statusText(w), QStringLiteral("Output Inpedance"));
        edit("txtBeta")->setFocus();
        QTRY_VERIFY(edit("txtBeta")->hasFocus());
        // Selecting the text first makes the typed 0 replace the sample's beta instead of being
        // added to it.
        edit("txtBeta")->selectAll();
        QTest::keyClicks(edit("txtBeta"), QStringLiteral("0"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        // Still one dialog: this calculation raised no message. The 0 typed for beta is then
        // replaced on screen by the 100 that was used.
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(text("txtBeta"), QStringLiteral("100"));
        QCOMPARE(text("txtR1"), QStringLiteral("6.8 K Ohms"));
        QCOMPARE(text("txtR2"), QStringLiteral("1.1 K Ohms"));
        QCOMPARE(text("txtR3"), QStringLiteral("1.0 K Ohms"));
        QCOMPARE(text("txtR4"), QStringLiteral("160 Ohms"));
        QCOMPARE(text("txtC3"), QStringLiteral("330 MFD"));
        QCOMPARE(text("txtVb"), QStringLiteral("1.56 Volts"));
        QCOMPARE(text("txtGainC3"), QStringLiteral("200"));
        QVERIFY(schematic->pixmap().toImage() != before);

        // Too high an input impedance: the voltages are new, the parts stay.
        edit("txtImpedanceOut")->setText(QStringLiteral("2000"));
        // With 2000 at the output R4 would be 33 ohms and the limit 3300, so 10000 is refused.
        edit("txtImpedanceIn")->setText(QStringLiteral("10000"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.size(), 2);
        const MessageRequest stop = folder.dialogs().shown.last();
        QCOMPARE(stop.text, QStringLiteral("Input Impedence is too high for the other values specified in this circuit."));
        QCOMPARE(stop.icon(), Msg::Exclamation);
        QCOMPARE(stop.title, QStringLiteral("Calculate Common Emitter Amplifier Values"));
        QTRY_VERIFY(edit("txtImpedanceIn")->hasFocus());
        // Ic is already that of the new entries, 6 V / 200 ohms = 30 mA, while R4 still shows the
        // 160 ohms of the calculation before, because the stop comes ahead of the parts.
        QCOMPARE(text("txtIc"), QStringLiteral("30.0 ma"));
        QCOMPARE(text("txtR4"), QStringLiteral("160 Ohms"));

        // Clearing the sample empties the entries and the type, not the results.
        QTest::mouseClick(w->findChild<QCheckBox *>(QStringLiteral("chkSample")), Qt::LeftButton);
        QCOMPARE(type->currentIndex(), -1);
        QVERIFY(text("txtVcc").isEmpty());
        QCOMPARE(text("txtIc"), QStringLiteral("30.0 ma"));
        // The menu was hidden when the calculator opened, and closing the calculator has to bring
        // it back.
        w->close();
        QTRY_VERIFY(menu->isVisible());
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Amplifier)
#include "tst_Amplifier.moc"
