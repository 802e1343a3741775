// Voltage regulators: the calculation, the model lines and the result texts,
// and the window driven as a user would with a fixed and an adjustable model.
#include "calc/Regulator.h"
#include "windows/frmRegulator.h"
#include "calc/StandardValues.h"
#include "app/MainMenu.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// "fixed V=5 Vin=35 Drop=1.3 C2=22" or "adjustable Lo=1.25 Hi=37 Vin=40 R1=240 Iadj=100"; a
// figure written "null" is a Null column. "none": no model chosen; "no row":
// a model chosen whose row cannot be read.
RegulatorInput input(const QString &model, const QString &supply, const QString &output)
{
    // The entries are stored before the model is looked at, so that "none" and "no row" still
    // carry their supply and output texts. A refusal in those rows therefore comes from the model
    // and not from a missing voltage.
    RegulatorInput in;
    in.supplyText = supply;
    in.outputText = output;
    const QStringList words = model.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "no row" counts as selected but leaves in.row unset. The two cases must stay apart: without
    // a model the user gets a message, while an unreadable row ends quietly.
    in.modelSelected = model != QLatin1String("none");
    if (!in.modelSelected || model == QLatin1String("no row"))
        return in;
    RegulatorRow row;
    row.IsVariableVoltage = words.value(0) == QLatin1String("adjustable");
    // The flag stays false even for the row with "V=-12". The sign is carried by the figures
    // alone, and that row checks that the calculation works with magnitudes.
    row.IsNegativeRegulator = false;
    for (const QString &word : words.mid(1)) {
        // The text is split at the first "=", so "Iadj=100" gives the name "Iadj" and the figure
        // "100". A name that none of the tests below knows is dropped without notice, so a
        // misspelt one leaves its column as it was.
        const QString name = word.section(QLatin1Char('='), 0, 0);
        const QString text = word.section(QLatin1Char('='), 1);
        // An invalid QVariant is a Null column, unlike 0, which would be a real figure. The "Null
        // R1Value" row depends on the difference.
        const QVariant value = text == QLatin1String("null") ? QVariant() : QVariant(text.toDouble());
        if (name == QLatin1String("V")) row.Volts = value;
        if (name == QLatin1String("Lo")) row.MinVout = value;
        if (name == QLatin1String("Hi")) row.MaxVout = value;
        if (name == QLatin1String("Vin")) row.MaxVin = value;
        if (name == QLatin1String("R1")) row.R1Value = value;
        if (name == QLatin1String("Iadj")) row.IadjR2 = value;
        if (name == QLatin1String("Drop")) row.Dropout = value;
        if (name == QLatin1String("C2")) row.C2Value = value;
    }
    in.row = row;
    return in;
}

// Writes each field as "name=text", so one comparison covers the field names, their texts and the
// order in which they are written. An empty list gives an empty string.
QString joined(const FieldValues &fields)
{
    QStringList out;
    for (const FieldValue &f : fields)
        out << f.field + QLatin1Char('=') + f.text;
    return out.join(QLatin1String("; "));
}

// Names neither Drop nor C2, so the rows using it show what applies to a model without figures of
// its own: a least difference of 2.5 V between input and output, and 1.0 MFD at the output.
const char *const Fixed5 = "fixed V=5 Vin=35";
// R1 is the resistor the model prescribes; the calculation finds R2 from it and the wanted output.
const char *const Lm317 = "adjustable Lo=1.25 Hi=37 Vin=40 R1=240 Iadj=100";
// The end of the expected fields for a fixed model without an output capacitor of its own.
// Low-dropout models cannot use it, since their C2 differs.
const QString NotUsedCaps = QStringLiteral("txtR1=Not Used; txtR2=Not Used; txtC1=0.1 MFD; txtC2=1.0 MFD");

}  // namespace

// solve() feeds the calculation with rows built by input(), catalogueRows() reads the real
// catalogue, and the last two tests drive the window. Some figures, such as 701 and 680 ohms for
// R2, turn up in several of them, so a change in the calculation or its rounding shows at more
// than one level.
class tst_Regulator : public QObject
{
    Q_OBJECT

private slots:
    // Leaving a voltage entry writes its magnitude in volts; text that is no
    // voltage is left for the calculation to refuse.
    void leavingAVoltageEntry()
    {
        // The window does this each time a voltage entry loses the focus, and the window tests
        // rely on it: "-15" becomes "15", "12.0" becomes "12" and an empty entry becomes "0".
        QCOMPARE(NormalizedVoltageEntry(QStringLiteral("12 V")), QStringLiteral("12"));
        QCOMPARE(NormalizedVoltageEntry(QStringLiteral("-5")), QStringLiteral("5"));
        // The unit letter may stand in place of the decimal point, so 3V3 is 3.3.
        QCOMPARE(NormalizedVoltageEntry(QStringLiteral("3V3")), QStringLiteral("3.3"));
        QCOMPARE(NormalizedVoltageEntry(QString()), QStringLiteral("0"));
        // A resistance is no voltage, so the text comes back unchanged, without even being tidied
        // up.
        QCOMPARE(NormalizedVoltageEntry(QStringLiteral("4k7 Ohms")), QStringLiteral("4k7 Ohms"));
    }

    void solve_data()
    {
        // Names and types must agree with the QFETCH lines in solve(). An empty messages column
        // together with empty fields means a quiet stop.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("supply");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("messages");  // a stop message and its field, or the warnings shown
        QTest::addColumn<QString>("fields");    // the range and the exact values, as written

        // The lower end is the output plus the least difference, 5 + 2.5 = 7.5, and the upper end
        // is the model's MaxVin.
        QTest::newRow("fixed: input range from Volts + 2.5 to MaxVin") << Fixed5 << "15" << ""
            << "" << "txtVinRange=7.5 to 35.0 Volts DC; " + NotUsedCaps;
        // The range comes from magnitudes: 12 + 2.5 = 14.5. The output entry of -99 causes no
        // message, because a fixed model does not use it.
        QTest::newRow("fixed negative: magnitudes only") << "fixed V=-12 Vin=-35" << "-20" << "-99"
            << "" << "txtVinRange=14.5 to 35.0 Volts DC; " + NotUsedCaps;
        // The range now starts from the wanted output, again 5 + 2.5 = 7.5. The exact R2 of 700.8
        // is written as whole ohms, 701.
        QTest::newRow("adjustable 240 ohms, 100, 5 V: R2 700.8") << Lm317 << "15" << "5"
            << "" << "txtVinRange=7.5 to 40.0 Volts DC; txtR1=240 Ohms; txtR2=701 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD";
        // 5000mV is read as 5 V, so every text must equal that of the row before.
        QTest::newRow("the same with units") << Lm317 << "15 V" << "5000mV"
            << "" << "txtVinRange=7.5 to 40.0 Volts DC; txtR1=240 Ohms; txtR2=701 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD";
        // The lowest supply is 1.25 + 2.5 = 3.75, shown as 3.8. A supply of 3.75 passes, so the
        // comparison uses the exact limit and not the rounded text; with 3.8 as the limit this row
        // would warn.
        QTest::newRow("lowest output and lowest supply accepted") << Lm317 << "3.75" << "1.25"
            << "" << "txtVinRange=3.8 to 40.0 Volts DC; txtR1=240 Ohms; txtR2=19 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD";
        // Both upper limits belong to the range: 37 V out and 40 V in pass without a warning. The
        // row also fixes the comma in numbers from a thousand up.
        QTest::newRow("highest output and highest supply accepted") << Lm317 << "40" << "37"
            << "" << "txtVinRange=39.5 to 40.0 Volts DC; txtR1=240 Ohms; txtR2=6,845 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD";
        QTest::newRow("fixed: supply at both ends") << Fixed5 << "35" << "" << "" << "txtVinRange=7.5 to 35.0 Volts DC; " + NotUsedCaps;
        // 7.4 lies just under the limit of 7.5. A supply outside the range only warns, because the
        // range and the parts do not depend on it.
        QTest::newRow("supply below the range warns, results still given") << Fixed5 << "7.4" << ""
            << "The Power Supply Input Voltage must be in the range of 7.5 to 35.0 VDC\nPlease specify a valid Power Supply Voltage"
            << "txtVinRange=7.5 to 35.0 Volts DC; " + NotUsedCaps;
        // 37.5 + 2.5 = 40 leaves a range of a single value, which still counts as reachable, so
        // only the output warning appears. Its text shows the lower limit 1.25 as 1.3. Against the
        // 37 V row R2 grows by 96 ohms for half a volt, that is 240 / 1.25 = 192 ohms per volt.
        QTest::newRow("output above the range warns, results still given") << Lm317 << "40" << "37.5"
            << "This Adjustable Regulator can regulate voltage in the range of 1.3 to 37.0 VDC\nPlease specify a valid Maximum Output Voltage"
            << "txtVinRange=40.0 to 40.0 Volts DC; txtR1=240 Ohms; txtR2=6,941 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD";
        // Each entry is checked on its own: 0.5 lies below 1.25, and 50 lies above 40. The supply
        // range still starts from the refused output, 0.5 + 2.5 = 3.0. The order counts, since the
        // messages are compared as one string.
        QTest::newRow("both warnings, output first") << Lm317 << "50" << "0.5"
            << "This Adjustable Regulator can regulate voltage in the range of 1.3 to 37.0 VDC\nPlease specify a valid Maximum Output Voltage | "
               "The Power Supply Input Voltage must be in the range of 3.0 to 40.0 VDC\nPlease specify a valid Power Supply Voltage"
            << "txtVinRange=3.0 to 40.0 Volts DC; txtR1=240 Ohms; txtR2=163 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD";
        // The model's own Drop replaces the usual 2.5 V: 3.3 + 1.3 = 4.6. With 2.5 the range would
        // start at 5.8, and a supply of 5 V would draw a warning.
        QTest::newRow("low dropout: its own least difference and output capacitor") << "fixed V=3.3 Vin=15 Drop=1.3 C2=22" << "5" << ""
            << "" << "txtVinRange=4.6 to 15.0 Volts DC; txtR1=Not Used; txtR2=Not Used; txtC1=0.1 MFD; txtC2=22.0 MFD";
        // 5 + 0.5 = 5.5 is exactly the supply given, so the lower limit itself is accepted here
        // too.
        QTest::newRow("low dropout: supply at its lowest") << "fixed V=5 Vin=26 Drop=0.5 C2=22" << "5.5" << ""
            << "" << "txtVinRange=5.5 to 26.0 Volts DC; txtR1=Not Used; txtR2=Not Used; txtC1=0.1 MFD; txtC2=22.0 MFD";
        QTest::newRow("low dropout: supply below its range") << "fixed V=3.3 Vin=15 Drop=1.3 C2=22" << "4.5" << ""
            << "The Power Supply Input Voltage must be in the range of 4.6 to 15.0 VDC\nPlease specify a valid Power Supply Voltage"
            << "txtVinRange=4.6 to 15.0 Volts DC; txtR1=Not Used; txtR2=Not Used; txtC1=0.1 MFD; txtC2=22.0 MFD";
        // 40 + 2.5 = 42.5 exceeds the 40 V the model takes, so no supply can do it. This is a
        // refusal with one message and no results, even though the output is above 37 and the
        // supply above 40, each of which would draw a warning elsewhere.
        QTest::newRow("output beyond the highest input: cannot be reached") << Lm317 << "45" << "40"
            << "An output of 40.0 VDC cannot be reached with this model:\nit needs at least 42.5 VDC in and takes at most 40.0 VDC\n"
               "Please specify a valid Maximum Output Voltage @txtMaxVOut" << "";
        // The output is within Hi=33, yet 33 + 2.5 = 35.5 is more than the 35 V allowed. Being in
        // the output range is therefore not enough.
        QTest::newRow("output in range but no input left: cannot be reached") << "adjustable Lo=1.2 Hi=33 Vin=35 R1=240 Iadj=100" << "35" << "33"
            << "An output of 33.0 VDC cannot be reached with this model:\nit needs at least 35.5 VDC in and takes at most 35.0 VDC\n"
               "Please specify a valid Maximum Output Voltage @txtMaxVOut" << "";
        // 24 + 2.5 = 26.5 against 26. A fixed model has no output to correct, so the message asks
        // for another regulator and the focus goes to the list.
        QTest::newRow("fixed model with no input left: cannot be reached") << "fixed V=24 Vin=26" << "30" << ""
            << "An output of 24.0 VDC cannot be reached with this model:\nit needs at least 26.5 VDC in and takes at most 26.0 VDC\n"
               "Please select another Regulator type @cboRegulator" << "";
        QTest::newRow("no model") << "none" << "15" << "5" << "Please select a Regulator type @cboRegulator" << "";
        QTest::newRow("no supply") << Fixed5 << "" << "" << "Invalid or Missing Supply voltage specified @txtSupplyVoltage" << "";
        QTest::newRow("supply not a number") << Lm317 << "abc" << "5" << "Invalid or Missing Supply voltage specified @txtSupplyVoltage" << "";
        // The number is fine but the unit is not a voltage, so the entry counts as invalid instead
        // of being read as 5 V.
        QTest::newRow("output in amperes") << Lm317 << "15" << "5 A" << "Invalid or Missing Maximum Voltage Out specified @txtMaxVOut" << "";
        QTest::newRow("no output on an adjustable") << Lm317 << "15" << "0"
            << "Invalid or Missing Maximum Voltage Out specified @txtMaxVOut" << "";
        QTest::newRow("row that cannot be read: quiet") << "no row" << "15" << "5" << "" << "";
        QTest::newRow("Null R1Value: quiet") << "adjustable Lo=1.25 Hi=37 Vin=40 R1=null Iadj=100" << "15" << "5" << "" << "";
        // 1e39 is a valid number, yet it is beyond the single-precision limit of about 3.4e38. It
        // ends quietly, before the check that would call the output unreachable.
        QTest::newRow("output beyond single precision: quiet") << Lm317 << "15" << "1e39" << "" << "";
    }

    void solve()
    {
        QFETCH(QString, model);
        QFETCH(QString, supply);
        QFETCH(QString, output);
        QFETCH(QString, messages);
        QFETCH(QString, fields);
        // Takes both the answer and the notices from one call. Unlike the power supply outcome,
        // the numbers found are kept beside the written texts, so that the parts can be written
        // again as exact or as standard values.
        const Outcome result = SolveRegulator(input(model, supply, output), DbCatalogue());
        // Solved: the warnings, each emptying the entry it focuses. Refused: the message and its field.
        const bool solved = !result.numbers.isEmpty();
        QStringList shown;
        for (const Notice &notice : result.messages) {
            // The flag separates the two kinds of notice: a warning empties the entry concerned,
            // while a refusal leaves the text there to be corrected.
            QCOMPARE(notice.clearField, solved);
            shown << (solved ? notice.text : notice.text + QLatin1String(" @") + notice.focusField);
        }
        QCOMPARE(shown.join(QLatin1String(" | ")), messages);
        // Only the input range is in result.written; the resistor and capacitor texts are made
        // from the numbers. The false asks for exact values instead of the nearest catalogue
        // parts.
        const QString written = solved ? joined(result.written + RegulatorValueFields(result.numbers, false, DbCatalogue())) : QString();
        QCOMPARE(written, fields);
    }

    // The schematic names the supply and output and the parts as the window
    // shows them; a fixed model has no resistors to name.
    void schematicValues()
    {
        const auto values = [](const char *model) {
            const Outcome result = SolveRegulator(input(QLatin1String(model), QStringLiteral("15"), QStringLiteral("5")), DbCatalogue());
            // The schematic gets the texts already made for the window, so it follows whichever
            // rounding they were made with. pairsText puts the map into one string in key order,
            // which is why C1 comes first.
            return pairsText(RegulatorSchematicValues(result.numbers, RegulatorValueFields(result.numbers, false, DbCatalogue())),
                             QLatin1Char('|'));
        };
        QCOMPARE(values(Lm317), QStringLiteral("C1=0.1 \u00b5F|C2=1.0 \u00b5F|R1=240 \u03a9|R2=701 \u03a9|VIN=15 V|VOUT=5.0 V"));
        // The fields say "Not Used" for R1 and R2 of a fixed model; the schematic leaves those
        // names out altogether.
        QCOMPARE(values(Fixed5), QStringLiteral("C1=0.1 \u00b5F|C2=1.0 \u00b5F|VIN=15 V|VOUT=5.0 V"));
        // Without a model there are no numbers, and the map stays empty even though a supply was
        // entered.
        QCOMPARE(values("none"), QString());
    }

    // The model lines, and the result texts rounded to catalogue parts, from the real catalogue.
    void catalogueRows()
    {
        ProgramFolder folder;
        app().db.DbConnection = folder.open();
        // Two rows with gaps that the spec lines must cope with. "Case" and "Iadj(R2)" need their
        // double quotes, one being an SQL keyword and the other containing parentheses.
        app().db.DbConnection->executeNative(QStringLiteral(
            "INSERT INTO Regulators (ID, Model, Description, IsVariableVoltage, IsNegativeRegulator, Volts, MinVout, MaxVout, MaxVin, MA, "
            "\"Case\", CaseStyle, R1Value, \"Iadj(R2)\") VALUES "
            "(901, NULL, 'Unnamed adjustable', 1, 1, NULL, -1.2, -37, -40, NULL, NULL, NULL, 120, 65), "
            "(902, '79X05', 'Fixed negative', 0, 1, -5, NULL, NULL, -35, 500, 'TO220', 2, NULL, NULL)"));

        // A Null Model or Case leaves its line out, but a Null MA is reported as unknown. The
        // voltages keep their minus signs here, unlike in the calculation.
        QCOMPARE(BuildRegulatorSpecs(DbCatalogue().regulator(901).value()),
                 QStringList({"Type = Negative, Adjustable Voltage", "Voltage Range = -1.2 to -37.0 VDC", "Current = unknown"}));
        QCOMPARE(BuildRegulatorSpecs(DbCatalogue().regulator(902).value()),
                 QStringList({"Model/Part # = 79X05", "Type = Negative, Fixed Voltage", "Voltage = -5.0 VDC", "Case Style = TO220",
                              "Current = 500.0 ma"}));
        // An ID that is not in the table gives an empty result, the case solve() calls "no row".
        QVERIFY(!DbCatalogue().regulator(999));

        // A low-dropout model of the catalogue takes 5 V for its 3.3 V output,
        // with the output capacitor its maker asks for.
        RegulatorInput ldo;
        ldo.modelSelected = true;
        ldo.row = DbCatalogue().regulator(17).value();
        // Makes sure that row 17 is the expected part before any figure is taken from it; if the
        // catalogue is renumbered, the test fails here and not on a puzzling range.
        QCOMPARE(ldo.row->Model.toString(), QStringLiteral("AMS1117-3.3"));
        ldo.supplyText = QStringLiteral("5");
        // No output text is set, since a fixed model takes its output from its own row: 3.3 + 1.3
        // = 4.6, which 5 V satisfies.
        const Outcome fromFive = SolveRegulator(ldo, DbCatalogue());
        QVERIFY(!fromFive.numbers.isEmpty());
        QVERIFY(!fromFive.hasMessage());
        // With true the capacitor is shown as a catalogue part, "22 MFD", where the exact value
        // would read "22.0 MFD".
        QCOMPARE(joined(fromFive.written + RegulatorValueFields(fromFive.numbers, true, DbCatalogue())),
                 QStringLiteral("txtVinRange=4.6 to 15.0 Volts DC; txtR1=Not Used; txtR2=Not Used; txtC1=0.1 MFD; txtC2=22 MFD"));

        // 700.8 ohms goes to the nearest resistor in the catalogue, 680, while the other three
        // values are catalogue parts already and keep their figures.
        const QMap<QString, double> adjusted = {{"R1", 240}, {"R2", 700.8}, {"C1", 0.1}, {"C2", 1.0}};
        QCOMPARE(joined(RegulatorValueFields(adjusted, true, DbCatalogue())), QStringLiteral("txtR1=240 Ohms; txtR2=680 Ohms; txtC1=0.1 MFD; txtC2=1.0 MFD"));
        // Before any calculation: nothing near 0 in the catalogue, so the value itself.
        QCOMPARE(joined(RegulatorValueFields({}, true, DbCatalogue())), QStringLiteral("txtR1=Not Used; txtR2=Not Used; txtC1=0 pF; txtC2=0 pF"));
        // The missing numbers count as 0. Resistors then read "Not Used" either way, but the zero
        // capacitors differ: "0 pF" in the catalogue's wording and "0.0 MFD" as an exact value.
        QCOMPARE(joined(RegulatorValueFields({}, false, DbCatalogue())), QStringLiteral("txtR1=Not Used; txtR2=Not Used; txtC1=0.0 MFD; txtC2=0.0 MFD"));
    }

    void window()
    {
        ProgramFolder folder;
        // The schematic and case pictures must be in the folder before the program starts, or the
        // checks that they are visible cannot hold.
        folder.copyPictures();
        MainMenu *menu = folder.startToMainMenu();
        MainMenu::registerCalculator(3, [] { return new frmRegulator; });
        // The user works from the main menu once it is up and has greeted them.
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTRY_COMPARE(statusText(menu), QStringLiteral("Select a Function"));
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("cmdExecute_3")), Qt::LeftButton);
        auto *w = qobject_cast<frmRegulator *>(FormWindow::loadedWindows().last());
        QVERIFY(w);
        QVERIFY(!menu->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Kelvane Circuit Desk - Calculate Regulator Resistor Values"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        const auto child = [w](const char *name) { return w->findChild<QWidget *>(QLatin1String(name)); };
        // Looks the field up on each call, so it always reads the current text. The name must
        // exist, as the result of the search is not tested for null.
        const auto text = [w](const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name))->text(); };
        auto *model = w->findChild<QComboBox *>(QStringLiteral("cboRegulator"));
        auto *supply = w->findChild<QLineEdit *>(QStringLiteral("txtSupplyVoltage"));
        auto *output = w->findChild<QLineEdit *>(QStringLiteral("txtMaxVOut"));
        auto *calculate = w->findChild<QPushButton *>(QStringLiteral("cmdCalculate"));
        auto *standard = w->findChild<QCheckBox *>(QStringLiteral("chkShowStandard"));
        // The focus arrives, and the field selects its text, before the user types.
        const auto settle = [](QWidget *field) {
            // The wait must come first and the pending events after it: the field selects its text
            // in response to the focus, and typing before that would add to the old entry instead
            // of replacing it.
            const bool focused = QTest::qWaitFor([field] { return field->hasFocus(); });
            QCoreApplication::processEvents();
            return focused;
        };
        QVERIFY(model->count() > 10);
        // The list is as wide as its longest model, none cut.
        for (int i = 0; i < model->count(); ++i)
            QVERIFY2(model->fontMetrics().horizontalAdvance(model->itemText(i)) < model->width(), qPrintable(model->itemText(i)));
        // Nothing has been chosen or typed yet. The button comes on once every entry the model
        // needs is filled, which is one for a fixed regulator and two for an adjustable one.
        QVERIFY(!calculate->isEnabled());
        QVERIFY(!child("cmdDatasheet")->isVisible());

        // A fixed regulator, chosen by typing its number into the list.
        model->setFocus();
        QVERIFY(settle(model));
        // The list gathers keys typed in quick succession into one search text, so the four digits
        // together find the model.
        QTest::keyClicks(model, QStringLiteral("7805"));
        QVERIFY(model->currentText().startsWith(QLatin1String("7805 - ")));
        // The lambda is called on the spot to take a copy of the lines, which lets modelLines be
        // const.
        const QStringList modelLines = [&] {
            QStringList lines;
            auto *list = w->findChild<QListWidget *>(QStringLiteral("lstSpecs"));
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            return lines;
        }();
        QCOMPARE(modelLines.mid(0, 3), QStringList({"Model/Part # = 7805", "Type = Positive, Fixed Voltage", "Voltage = 5.0 VDC"}));
        QVERIFY(child("imgSchematic")->isVisible());
        QVERIFY(child("imgCase")->isVisible());
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("lblPinouts"))->text().startsWith(QLatin1String("Pin 1 - ")));
        QVERIFY(child("cmdDatasheet")->isVisible());
        // With a fixed model everything about the output entry and the resistors is hidden, so
        // that only usable entries remain.
        for (const char *adjustableOnly : {"txtMaxVOut", "lblMaxVOut", "txtR1", "txtR2", "lblR1", "lblR2", "cmdShowResistors_0"})
            QVERIFY2(!child(adjustableOnly)->isVisible(), adjustableOnly);

        // Enter moves on; leaving the entry keeps its magnitude; Enter on Calculate runs it.
        QTest::keyClick(model, Qt::Key_Return);
        // The focus passing to the supply shows that Enter in the list means "next entry".
        QVERIFY(settle(supply));
        QTest::keyClicks(supply, QStringLiteral("-15"));
        // The button reacts while the user types: "-15" is enough, before leaving the entry has
        // turned it into "15".
        QVERIFY(calculate->isEnabled());
        QTest::keyClick(supply, Qt::Key_Return);
        // The hidden output entry is skipped, so Enter leads from the supply straight to
        // Calculate.
        QVERIFY(settle(calculate));
        QCOMPARE(supply->text(), QStringLiteral("15"));
        QTest::keyClick(calculate, Qt::Key_Return);
        QCOMPARE(text("txtVinRange"), QStringLiteral("7.5 to 35.0 Volts DC"));
        QCOMPARE(text("txtR1"), QStringLiteral("Not Used"));
        QCOMPARE(text("txtR2"), QStringLiteral("Not Used"));
        QCOMPARE(text("txtC1"), QStringLiteral("0.1 MFD"));
        QCOMPARE(text("txtC2"), QStringLiteral("1.0 MFD"));
        QVERIFY(folder.dialogs().shown.isEmpty());

        QTest::mouseClick(child("cmdDatasheet"), Qt::LeftButton);
        // The test's shell records the documents it is asked to open, so the count shows that one
        // click asks for exactly one datasheet.
        QCOMPARE(folder.shell().documents.size(), 1);
        QVERIFY(folder.shell().documents.last().endsWith(QLatin1String("mc7800-d.pdf"), Qt::CaseInsensitive));
        QTest::mouseClick(standard, Qt::LeftButton);
        QVERIFY(standard->isChecked());
        // 1.0 MFD is a catalogue part, so switching to standard values leaves it alone. The box
        // stays checked, and the adjustable model further down depends on that.
        QCOMPARE(text("txtC2"), QStringLiteral("1.0 MFD"));

        // An adjustable regulator: the fields empty, the output entry and resistors appear.
        model->setFocus();
        QVERIFY(settle(model));
        // Keys typed within the interval would extend the last search to "7805LM317T", which
        // matches nothing. The extra 50 ms make sure that it has run out.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search, not more of "7805"
        QTest::keyClicks(model, QStringLiteral("LM317T"));
        QVERIFY(model->currentText().startsWith(QLatin1String("LM317T - ")));
        // Choosing another model empties the entries and results, so no figure of the old model
        // can be taken for one of the new.
        QVERIFY(supply->text().isEmpty());
        QVERIFY(text("txtVinRange").isEmpty());
        QVERIFY(output->isVisible());
        QVERIFY(child("txtR2")->isVisible());
        // The button for the resistors is already visible but stays off until there are calculated
        // values to show.
        QVERIFY(!child("cmdShowResistors_0")->isEnabled());
        supply->setFocus();
        QVERIFY(settle(supply));
        QTest::keyClicks(supply, QStringLiteral("15"));
        QVERIFY(!calculate->isEnabled());  // the output is still missing
        QTest::keyClick(supply, Qt::Key_Return);
        // The output entry is visible now, so Enter stops there instead of going on to Calculate
        // as it did for the fixed model.
        QVERIFY(settle(output));
        QTest::keyClicks(output, QStringLiteral("5"));
        QVERIFY(calculate->isEnabled());
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(text("txtVinRange"), QStringLiteral("7.5 to 40.0 Volts DC"));
        QCOMPARE(text("txtR1"), QStringLiteral("240 Ohms"));
        QCOMPARE(text("txtR2"), QStringLiteral("680 Ohms"));  // standard values shown
        QVERIFY(child("cmdShowResistors_0")->isEnabled());
        QTest::mouseClick(standard, Qt::LeftButton);
        // Unchecking the box writes the fields anew from the numbers already found, 700.8 shown as
        // 701, without another click on Calculate.
        QCOMPARE(text("txtR2"), QStringLiteral("701 Ohms"));

        // A supply above the model's limit: the warning, the entry emptied and
        // focused, Calculate off, and the results still shown.
        supply->setFocus();
        QVERIFY(settle(supply));
        // The earlier "15" is selected once the field has settled, so these keys replace it. 50 V
        // is above the model's 40 V.
        QTest::keyClicks(supply, QStringLiteral("50"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        // The first message of the whole test, which also shows that the calculations before it
        // went through without any.
        QCOMPARE(folder.dialogs().shown.size(), 1);
        const MessageRequest warning = folder.dialogs().shown.last();
        QCOMPARE(warning.text, QStringLiteral("The Power Supply Input Voltage must be in the range of 7.5 to 40.0 VDC\n"
                                              "Please specify a valid Power Supply Voltage"));
        QCOMPARE(warning.icon(), Msg::Exclamation);
        QCOMPARE(warning.title, QStringLiteral("Calculate Regulator Resistor Values"));
        QVERIFY(supply->text().isEmpty());
        QTRY_VERIFY(supply->hasFocus());
        QVERIFY(!calculate->isEnabled());
        QCOMPARE(text("txtVinRange"), QStringLiteral("7.5 to 40.0 Volts DC"));
        // R2 depends on the output and not on the supply, so it is the same as for 15 V in.
        QCOMPARE(text("txtR2"), QStringLiteral("701 Ohms"));

        // Leaving the supply empty makes it 0, which Calculate refuses.
        output->setFocus();
        // No waiting here: moving the focus must rewrite the entry at once. The "0" then counts as
        // missing, so the button can be clicked and the user is told why nothing is calculated.
        QCOMPARE(supply->text(), QStringLiteral("0"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Invalid or Missing Supply voltage specified"));
        QTRY_VERIFY(supply->hasFocus());

        // An output no supply can give: said so, the output focused, nothing else changed.
        QTest::keyClicks(supply, QStringLiteral("45"));
        output->setFocus();
        QVERIFY(settle(output));
        // Emptied explicitly, so what is typed next does not depend on the old text being
        // selected.
        output->clear();
        QTest::keyClicks(output, QStringLiteral("40"));
        QTest::mouseClick(calculate, Qt::LeftButton);
        QCOMPARE(folder.dialogs().shown.last().text,
                 QStringLiteral("An output of 40.0 VDC cannot be reached with this model:\nit needs at least 42.5 VDC in and takes at most 40.0 VDC\n"
                                "Please specify a valid Maximum Output Voltage"));
        QTRY_VERIFY(output->hasFocus());
        // A refusal keeps the entry so that it can be corrected, while the warning above emptied
        // it. The range also stays as it was for 5 V out.
        QCOMPARE(output->text(), QStringLiteral("40"));
        QCOMPARE(text("txtVinRange"), QStringLiteral("7.5 to 40.0 Volts DC"));

        w->findChild<QAction *>(QStringLiteral("mnuReturn"))->trigger();
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(FormWindow::loadedWindows().size(), 1);
    }

    // A click whose release is already waiting when its press arrives (a
    // touchpad tap, a remote desktop) on a button, just as leaving the entry
    // rewrites it ("12.0" becomes "12"): the click counts and the button comes up.
    void quickClickAfterRewrite_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("releaseWaiting");  // false: a plain QTest::mouseClick
        QTest::newRow("Calculate, tap") << "cmdCalculate" << true;
        QTest::newRow("Calculate, click") << "cmdCalculate" << false;
        QTest::newRow("View Datasheet, tap") << "cmdDatasheet" << true;
        QTest::newRow("View Datasheet, click") << "cmdDatasheet" << false;
    }

    void quickClickAfterRewrite()
    {
        QFETCH(QString, button);
        QFETCH(bool, releaseWaiting);
        ProgramFolder folder;
        MainMenu *menu = folder.startToMainMenu();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        // The window is created directly, without the menu's button, so nothing needs to be
        // registered and the test ends it with unload().
        auto *w = new frmRegulator;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *model = w->findChild<QComboBox *>(QStringLiteral("cboRegulator"));
        auto *supply = w->findChild<QLineEdit *>(QStringLiteral("txtSupplyVoltage"));
        auto *target = w->findChild<QPushButton *>(button);
        // The list texts go on after the dash, so only the beginning is matched. A missing model
        // gives index -1, which the next check catches before anything else is tried.
        model->setCurrentIndex(model->findText(QStringLiteral("7805 - "), Qt::MatchStartsWith));
        QVERIFY(model->currentIndex() >= 0);
        supply->setFocus();
        QTRY_VERIFY(supply->hasFocus());
        QCoreApplication::processEvents();  // the field selects its text on focus
        // The trailing ".0" is there so that leaving the entry has something to rewrite; "12"
        // would come out unchanged and the test would prove nothing.
        QTest::keyClicks(supply, QStringLiteral("12.0"));
        QCOMPARE(supply->text(), QStringLiteral("12.0"));
        // A disabled or hidden button would take no click, and the failure would look like the
        // lost click this test is about.
        QVERIFY(target->isEnabled() && target->isVisible());

        if (releaseWaiting) {
            const QPoint centre = target->rect().center();
            // The release is queued before the press is sent, so anything that processes events
            // while the press is being handled meets the release too early. The queue takes
            // ownership of the event, so it is not deleted here.
            QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            QTest::mousePress(target, Qt::LeftButton);
        } else {
            QTest::mouseClick(target, Qt::LeftButton);
        }
        // Delivers the release if it is still waiting, before the state of the button is looked
        // at.
        QCoreApplication::processEvents();

        QCOMPARE(supply->text(), QStringLiteral("12"));
        // A button that missed its release would stay pressed, even if its action had run.
        QVERIFY(!target->isDown());
        // Proves that the click had its effect, for each button in its own way. For the datasheet
        // the count must be exactly one, so a click handled twice would fail as well.
        if (button == QLatin1String("cmdCalculate"))
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtVinRange"))->text(), QStringLiteral("7.5 to 35.0 Volts DC"));
        else
            QCOMPARE(folder.shell().documents.size(), 1);
        QVERIFY(folder.dialogs().shown.isEmpty());
        w->unload();
    }
};

QTEST_MAIN(tst_Regulator)
#include "tst_Regulator.moc"
