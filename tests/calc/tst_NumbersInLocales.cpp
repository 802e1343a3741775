// Every number text the program writes into a field reads back, by the rule of
// that field, as the same value in any locale: entries and result fields by
// ReadNumber, resistances by the standard resistor window, capacitances by the
// standard capacitor window.
#include "calc/LedResistor.h"
#include "calc/OhmsLaw.h"
#include "calc/PowerSupply.h"
#include "calc/Regulator.h"
#include "calc/ResistorBands.h"
#include "calc/StandardValues.h"
#include "core/NumberFormat.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

const QStringList Locales = {QStringLiteral("C"), QStringLiteral("en_US"), QStringLiteral("de_DE"), QStringLiteral("fr_FR")};

enum class Rule { Entry, ResistorWindow, CapacitorWindow };

// Reads a text as the field that shows it does, in the default locale; NaN when
// the text cannot be read there.
// An entry is read in `unit`.
double readBack(const QString &text, Rule rule, Unit unit = PlainNumber)
{
    if (rule == Rule::Entry)
        return ReadQuantity(text, unit).value_or(std::numeric_limits<double>::quiet_NaN());
    try {
        return SpecifiedValue(text, rule == Rule::ResistorWindow ? StandardPart::Resistor : StandardPart::Capacitor);
    } catch (...) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The rule of a calculator's result field: where the value goes when it is read again.
Rule ruleOf(const QString &field)
{
    if (field == QLatin1String("txtLoadResistor") || field == QLatin1String("txtR1") || field == QLatin1String("txtR2"))
        return Rule::ResistorWindow;
    if (field == QLatin1String("txtCapMFD") || field == QLatin1String("txtC1") || field == QLatin1String("txtC2"))
        return Rule::CapacitorWindow;
    return Rule::Entry;
}

// The unit of a result field that writes one after its number.
Unit unitOf(const QString &field)
{
    return field == QLatin1String("txtWatts") ? Watts : PlainNumber;
}

// The result fields of every calculator for a few inputs, as written in the
// default locale.
FieldValues calculatorFields()
{
    FieldValues fields;

    OhmsLawInput ohms;
    ohms.voltage = NumberText(5.5);
    ohms.resistance = QStringLiteral("470");
    fields += SolveOhmsLaw(ohms, DbCatalogue()).written;
    OhmsLawInput watts;
    watts.power = NumberText(1234.5);
    watts.current = NumberText(0.012);
    fields += SolveOhmsLaw(watts, DbCatalogue()).written;

    fields += LedResultFields((20 - 1.35) / 0.1, 0.1 * 18.65 * 1.3, false, DbCatalogue());
    fields += LedResultFields(1543.21, 0.0265, false, DbCatalogue());
    fields += LedResultFields(4250, 0.26, true, DbCatalogue());
    fields += LedResultFields(2150000, 0.26, true, DbCatalogue());

    PowerSupplyInput power;
    power.arrangementSelected = true;
    power.vac = NumberText(24.5);
    power.iload = NumberText(1.25);
    power.rmsMultiplier = 1.414;
    power.voltageDivisor = 1;
    power.diodeMultiplier = 2;
    power.currentDivisor = 2;
    fields += SolvePowerSupply(power, DbCatalogue()).written;
    fields.push_back({QStringLiteral("txtSupplyCurrent_1"), LoadMilliampsText(NumberText(1.2345))});

    QMap<QString, double> regulator = {{"R1", 240}, {"R2", 6845.5}, {"C1", 0.1}, {"C2", 1}};
    fields += RegulatorValueFields(regulator, false, DbCatalogue());
    regulator[QStringLiteral("R2")] = 4250;
    regulator[QStringLiteral("C1")] = 0.45;
    regulator[QStringLiteral("C2")] = 1520;
    fields += RegulatorValueFields(regulator, true, DbCatalogue());
    fields.push_back({QStringLiteral("txtSupplyVoltage"), NormalizedVoltageEntry(NumberText(-12.75))});
    return fields;
}

}  // namespace

class tst_NumbersInLocales : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;

private slots:
    void initTestCase()
    {
        m_folder = new ProgramFolder;
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
    }

    void cleanupTestCase() { delete m_folder; }

    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Each writer with a value, and the value its text means (the value as the
    // writer rounds it); read back in each of the four locales.
    void writers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");

        auto row = [](const char *writer, double value, double expected) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(writer)).arg(value, 0, 'g', 17)))
                << QString::fromLatin1(writer) << value << expected;
        };
        row("NumberText", 0.012, 0.012);
        row("NumberText", 5.5, 5.5);
        row("NumberText", -1234.5, -1234.5);
        row("NumberText", 0.00001, 0.00001);
        row("NumberText", 1.5e16, 1.5e16);
        row("NumberText", -2.5e-7, -2.5e-7);
        row("NumberText", (20 - 1.35) / 0.1, 186.5);
        row("NumberText", 1.0 / 3, 0.333333333333333);
        row("NumberText float", 16.97, 16.97);
        row("#,##0", 1234567, 1234567);
        row("#,##0", (20 - 1.35) / 0.1, 187);
        row("#,##0.#", 1000, 1000);
        row("#0.0;-#0.0", -12.34, -12.3);
        row("#0.00", 0.26, 0.26);
        row("#,##0.00", 1234.5, 1234.5);
        row("#,##0.0####", 0.0047, 0.0047);
        row("#,###,##0.0;-#,##0.0", -1234567.25, -1234567.3);
        row("##,###,##0.0", 4700, 4700);
        row("#.######", 0.376, 0.376);
        row("standard", 1234567.891, 1234567.89);
        row("scientific", 1500, 1500);
        row("scientific", 0.000001, 0.000001);
        row("ResistorText", 0.47, 0.47);
        row("ResistorText", 4.7, 4.7);
        row("ResistorText", 470, 470);
        row("ResistorText", 4300, 4300);
        row("ResistorText", 47000, 47000);
        row("ResistorText", 2200000, 2200000);
        row("ResistorText", 10000000, 10000000);
        row("CapacitorText", 0.00047, 0.00047);
        row("CapacitorText", 0.0015, 0.0015);
        row("CapacitorText", 0.47, 0.47);
        row("CapacitorText", 4.7, 4.7);
        row("CapacitorText", 4700, 4700);
        row("FormatAmps", 0.0255, 0.0255);
        row("FormatAmps", 1.5, 1.5);
        row("FormatAmps", 1234.5, 1234.5);
        row("FormatVolts", 0.5, 0.5);
        row("FormatVolts", 12, 12);
        row("FormatVolts", 1200, 1200);
    }

    void writers()
    {
        QFETCH(QString, writer);
        QFETCH(double, value);
        QFETCH(double, expected);
        for (const QString &name : Locales) {
            QLocale::setDefault(QLocale(name));
            QString text;
            Rule rule = Rule::Entry;
            Unit unit = PlainNumber;
            if (writer == QLatin1String("NumberText")) {
                text = NumberText(value);
            } else if (writer == QLatin1String("NumberText float")) {
                text = NumberText(float(value));
            } else if (writer == QLatin1String("ResistorText")) {
                text = ResistorText(value);
                rule = Rule::ResistorWindow;
            } else if (writer == QLatin1String("CapacitorText")) {
                text = CapacitorText(value);
                rule = Rule::CapacitorWindow;
            } else if (writer == QLatin1String("FormatAmps")) {
                text = FormatAmps(float(value));
                unit = Amperes;
            } else if (writer == QLatin1String("FormatVolts")) {
                text = FormatVolts(float(value));
                unit = Volts;
            } else {
                text = FormatNumber(value, writer);
            }
            const double read = readBack(text, rule, unit);
            if (writer == QLatin1String("NumberText float") || writer.startsWith(QLatin1String("Format")))
                QVERIFY2(qFuzzyCompare(float(read), float(expected)), qPrintable(name + QStringLiteral(": ") + text));
            else
                QVERIFY2(read == expected, qPrintable(name + QStringLiteral(": ") + text + QStringLiteral(" reads ") + QString::number(read, 'g', 17)));
        }
    }

    // The result fields of the calculators read back, in each locale, as the same
    // values as the C locale's texts do; texts with a fraction use the locale's
    // decimal separator.
    void calculatorResults()
    {
        QLocale::setDefault(QLocale::c());
        const FieldValues plain = calculatorFields();
        QVERIFY(plain.size() > 20);
        for (const QString &name : Locales) {
            QLocale::setDefault(QLocale(name));
            const FieldValues fields = calculatorFields();
            QCOMPARE(fields.size(), plain.size());
            for (qsizetype i = 0; i < fields.size(); ++i) {
                QCOMPARE(fields[i].field, plain[i].field);
                const Rule rule = ruleOf(fields[i].field);
                const QString where = name + QStringLiteral(" ") + fields[i].field + QStringLiteral(": ") + fields[i].text;
                const Unit unit = unitOf(fields[i].field);
                const double read = readBack(fields[i].text, rule, unit);
                QLocale::setDefault(QLocale::c());
                const double expected = readBack(plain[i].text, rule, unit);
                QLocale::setDefault(QLocale(name));
                // A catalogue's own text ("1/2 Watt") is no number, and the same in every locale.
                if (std::isnan(expected) && fields[i].text == plain[i].text)
                    continue;
                QVERIFY2(std::isfinite(read) && read == expected,
                         qPrintable(where + QStringLiteral(" reads ") + QString::number(read, 'g', 17) + QStringLiteral(", not ")
                                    + QString::number(expected, 'g', 17)));
                if (name == QLatin1String("de_DE") && plain[i].text.contains(QLatin1Char('.')))
                    QVERIFY2(fields[i].text.contains(QLatin1Char(',')), qPrintable(where));
            }
        }
    }

    // A few of the C locale's readings, so that the comparison above has a base.
    void calculatorResultsInC()
    {
        QLocale::setDefault(QLocale::c());
        QHash<QString, QString> first;
        for (const FieldValue &f : calculatorFields())
            if (!first.contains(f.field))
                first.insert(f.field, f.text);
        QVERIFY(qFuzzyCompare(readBack(first.value(QStringLiteral("txtCurrent_0")), Rule::Entry), 5.5 / 470));
        QCOMPARE(readBack(first.value(QStringLiteral("txtLoadResistor")), Rule::ResistorWindow), 187.0);
        QCOMPARE(readBack(first.value(QStringLiteral("txtSupplyCurrent_1")), Rule::Entry), 1234.5);
        QCOMPARE(readBack(first.value(QStringLiteral("txtR2")), Rule::ResistorWindow), 6846.0);
        QCOMPARE(readBack(first.value(QStringLiteral("txtSupplyVoltage")), Rule::Entry), 12.75);
    }
};

QTEST_MAIN(tst_NumbersInLocales)
#include "tst_NumbersInLocales.moc"
