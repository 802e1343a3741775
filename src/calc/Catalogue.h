// What the calculators read from the catalogue: the standard parts nearest to a
// computed value and the typed rows of the parts a window lists. One
// implementation reads the working connection (DbCatalogue), one holds its rows
// in memory (MemoryCatalogue, for tests).
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <limits>
#include <memory>
#include <optional>

namespace kv {

// One row of the LEDs table as the window reads it; Null stays a null value.
struct LedRecord
{
    QVariant description;
    QVariant color;
    QVariant volts;  // forward voltage (V)
    QVariant amps;   // operating current (A)
    QVariant mcd;
    QVariant mfg;
    QVariant modelNo;
    QVariant schematic;
    QVariant caseName;
    QVariant caseStyle;
    QVariant webDataSheet;
};

// One row of the PowerSupplies table: a rectifier arrangement and its factors.
struct ArrangementRow
{
    QVariant description;
    QVariant schematic;
    QVariant diodeCount;
    QVariant capacitorCount;
    QVariant rmsMultiplier;    // single: RMS to peak voltage
    QVariant voltageDivisor;   // 16-bit integer: divides the rectified voltage
    QVariant diodeMultiplier;  // 16-bit integer: output voltage to diode PIV
    QVariant currentDivisor;   // single: load current to the current of one diode
};

// One row of the Regulators table. Null columns stay null values, because
// several rules depend on them (a Null Model or Case adds no line, a Null MA
// is an unknown current, a Null IsVariableVoltage is a fixed regulator).
struct RegulatorRow
{
    QVariant ID;
    QVariant Model;
    QVariant Description;
    QVariant IsVariableVoltage;
    QVariant IsNegativeRegulator;
    QVariant Volts;    // fixed output, volts (sign ignored)
    QVariant MinVout;  // adjustable range, volts (signs ignored)
    QVariant MaxVout;
    QVariant MaxVin;   // highest input, volts (sign ignored)
    QVariant MA;       // output current rating, milliamperes
    QVariant Case;
    QVariant CaseStyle;
    QVariant Schematic;
    QVariant WebDataSheet;
    QVariant R1Value;  // ohms
    QVariant IadjR2;   // the "Iadj(R2)" column, microamperes; used divided by 1000
    QVariant Dropout;  // least input-output difference, volts; Null: 2.5
    QVariant C2Value;  // output capacitor, microfarads; Null: 1.0

    bool adjustable() const;  // a Null IsVariableVoltage is not adjustable
    bool negative() const;
};

// The limits of the timer calculator (the Timers table's one row).
struct TimerLimits
{
    QVariant RMin, RMax;                  // ohms
    QVariant DutyMin, DutyMax;            // fractions of the period
    QVariant ToleranceMin, ToleranceMax;  // fractions
};

class Catalogue
{
public:
    virtual ~Catalogue() = default;

    // The nearest standard resistor within 10 % (0 when there is none): a
    // number, or its text ("5.1 K Ohms") with asText.
    virtual QVariant standardResistor(double ohms, bool asText) const = 0;
    // The nearest standard capacitor within 20 % (the value itself when there is
    // none). Kind: 1 electrolytic, 2 ceramic, 3 polypropylene, else any.
    virtual QVariant standardCapacitor(double microfarads, int kind, bool asText) const = 0;
    // The smallest standard resistor rating at or above the value: its number,
    // or its name with asText; empty when there is none.
    virtual QVariant standardWattage(double watts, bool asText) const = 0;

    // The rows by ID; none when there is no such row. A failing read throws AppError.
    virtual std::optional<LedRecord> led(int id) const = 0;
    virtual std::optional<ArrangementRow> arrangement(int id) const = 0;
    virtual std::optional<RegulatorRow> regulator(int id) const = 0;
    virtual std::optional<TimerLimits> timerLimits() const = 0;

    // The catalogue resistors (ohms) and capacitors (microfarads) from low to
    // high, both ends included, ascending: the lowest `limit` of them, so that
    // a caller that wants few never reads many. A failing read throws AppError.
    static constexpr int AllValues = std::numeric_limits<int>::max();
    virtual QVector<double> resistorValues(double low, double high, int limit = AllValues) const = 0;
    virtual QVector<double> capacitorValues(double low, double high, int limit = AllValues) const = 0;
};

// The catalogue of the working connection (app().db.DbConnection). On a
// local database file its tables are read into memory once and kept while the
// file does not change (a change by any connection or process reads them
// anew at the next DbCatalogue); the look-ups then give what the database's
// queries give. A shared database is asked each time.
class DbCatalogue : public Catalogue
{
public:
    DbCatalogue();
    QVariant standardResistor(double ohms, bool asText) const override;
    QVariant standardCapacitor(double microfarads, int kind, bool asText) const override;
    QVariant standardWattage(double watts, bool asText) const override;
    std::optional<LedRecord> led(int id) const override;
    std::optional<ArrangementRow> arrangement(int id) const override;
    std::optional<RegulatorRow> regulator(int id) const override;
    std::optional<TimerLimits> timerLimits() const override;
    QVector<double> resistorValues(double low, double high, int limit = AllValues) const override;
    QVector<double> capacitorValues(double low, double high, int limit = AllValues) const override;

    // The tables as this object reads them: in memory, or none (the database is asked).
    struct Tables;

private:
    std::shared_ptr<const Tables> m_tables;
};

// A catalogue held in memory, filled by the caller. The look-ups follow the
// rules of the database's: the nearest part within the window, the first on a tie.
class MemoryCatalogue : public Catalogue
{
public:
    struct Capacitor
    {
        double value = 0;
        bool electrolytic = false, ceramic = false, polypropylene = false;
    };
    struct Wattage
    {
        double value = 0;
        QString description;  // "1/2 Watt"
    };

    QVector<double> resistors;
    QVector<Capacitor> capacitors;
    QVector<Wattage> wattages;
    QMap<int, LedRecord> leds;
    QMap<int, ArrangementRow> arrangements;
    QMap<int, RegulatorRow> regulators;
    std::optional<TimerLimits> timers;

    QVariant standardResistor(double ohms, bool asText) const override;
    QVariant standardCapacitor(double microfarads, int kind, bool asText) const override;
    QVariant standardWattage(double watts, bool asText) const override;
    std::optional<LedRecord> led(int id) const override;
    std::optional<ArrangementRow> arrangement(int id) const override;
    std::optional<RegulatorRow> regulator(int id) const override;
    std::optional<TimerLimits> timerLimits() const override;
    QVector<double> resistorValues(double low, double high, int limit = AllValues) const override;
    QVector<double> capacitorValues(double low, double high, int limit = AllValues) const override;
};

}  // namespace kv
