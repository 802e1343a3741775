/*
 * Works out the missing two of resistance, voltage, current and power from the two entered, and
 * prepares the texts for a schematic. SolveOhmsLaw counts the filled entries, reads them as
 * numbers, picks the formulas by a bit mask of what was given and passes the results through
 * Writer into the outcome. A step that cannot be computed throws QuietStop, which is caught there
 * and becomes the outcome's stopped flag. OhmsSchematicValues runs afterwards on the same input
 * and that outcome, taking computed values from the numbers and reading the given ones from the
 * entries again.
 */
#include "calc/OhmsLaw.h"

#include "calc/Arithmetic.h"

#include "core/NumberFormat.h"

#include <QHash>

#include <cmath>

namespace kv {

namespace {

// Records a result twice, as text in the ordered field list and as a number under a plain name. It
// keeps a reference, so the outcome must outlive it.
class Writer
{
public:
    explicit Writer(Outcome &outcome) : m_outcome(outcome) {}
    // Writes the value and returns what the field now reads as.
    double write(const char *field, double value)
    {
        // The outcome keeps the number as computed, while the caller gets back the value read from
        // the text. A later step that uses the return value therefore works from what the field
        // shows.
        const QString text = NumberText(value);
        m_outcome.write(QLatin1String(field), text);
        m_outcome.numbers[numberName(QLatin1String(field))] = value;
        return ReadNumber(text);
    }

private:
    // The name of a field's value among the outcome's numbers.
    static QString numberName(const QString &field)
    {
        // A field that is not listed keeps its own name as the key. OhmsSchematicValues looks up
        // "voltage", "current", "resistance" and "power", so these spellings must stay the same in
        // both places.
        static const QHash<QString, QString> names = {
            {QStringLiteral("txtResistance"), QStringLiteral("resistance")},
            {QStringLiteral("txtVoltage"), QStringLiteral("voltage")},
            {QStringLiteral("txtCurrent_0"), QStringLiteral("current")},
            {QStringLiteral("txtCurrent_1"), QStringLiteral("milliamps")},
            {QStringLiteral("txtPower_0"), QStringLiteral("power")},
            {QStringLiteral("txtPower_1"), QStringLiteral("milliwatts")},
            {QStringLiteral("txtCapacitorVoltage"), QStringLiteral("capacitorVoltage")},
            {QStringLiteral("txtCapacitance"), QStringLiteral("capacitance")}};
        return names.value(field, field);
    }
    Outcome &m_outcome;
};

}  // namespace

Outcome SolveOhmsLaw(const OhmsLawInput &in, const Catalogue &)
{
    Outcome outcome;
    // The window's message is shown under the program's title.
    const auto refuse = [&outcome](const QString &text) {
        outcome.messages.push_back({text, QStringLiteral("txtResistance")});
        outcome.messages.back().programTitle = true;
        return outcome;
    };
    // Being empty is the whole test: a text of spaces counts as given here and goes on to
    // ReadQuantity.
    const bool currentGiven = !in.current.isEmpty(), powerGiven = !in.power.isEmpty(), resistanceGiven = !in.resistance.isEmpty(),
               voltageGiven = !in.voltage.isEmpty();
    const int count = int(currentGiven) + int(powerGiven) + int(resistanceGiven) + int(voltageGiven);
    if (count < 2) {
        return refuse(QStringLiteral("You have supplied only") + QLatin1Char(' ') + QString::number(count) + QStringLiteral(" value")
                      + QLatin1Char('\n') + QStringLiteral("Two values must be known to calculate the other values"));
    }
    if (count > 2) {
        return refuse(QStringLiteral("You have supplied") + QLatin1Char(' ') + QString::number(count) + QStringLiteral(" values")
                      + QLatin1Char('\n') + QStringLiteral("Two values must be known to calculate the other values"));
    }
    struct Entry
    {
        const QString &text;
        Unit unit;
        const char *name;
        const char *field;
        double value = 0;
    };
    Entry entries[] = {{in.resistance, OhmsResistanceUnit, "Resistance", "txtResistance"},
                       {in.voltage, OhmsVoltageUnit, "Voltage", "txtVoltage"},
                       {in.current, OhmsCurrentUnit, "Current", "txtCurrent_0"},
                       {in.power, OhmsPowerUnit, "Power", "txtPower_0"}};
    // The array's order decides which bad entry is reported: if resistance and current are both
    // unreadable, the refusal names the resistance. Nothing has been written yet, so a refusal
    // leaves the fields alone.
    for (Entry &entry : entries) {
        if (entry.text.isEmpty())
            continue;
        const std::optional<double> value = ReadQuantity(entry.text, entry.unit);
        if (!value)
            return outcome.refuse(QuantityRefusal(QLatin1String(entry.name), entry.unit), QLatin1String(entry.field));
        entry.value = *value;
    }
    // Exactly two bits are set by now, so the six cases below cover every pair. Voltage and
    // resistance, for example, give 8 + 4 = 12.
    const int mask = (currentGiven ? 1 : 0) | (powerGiven ? 2 : 0) | (resistanceGiven ? 4 : 0) | (voltageGiven ? 8 : 0);
    const double R = entries[0].value, V = entries[1].value, I = entries[2].value, P = entries[3].value;
    // These start as the entries, and a case replaces the one it works out, so the capacitor step
    // finds both whatever pair was given.
    double current = I, voltage = V;
    Writer out(outcome);
    try {
        switch (mask) {
        case 3:
            out.write("txtResistance", divide(P, finite(I * I)));
            voltage = out.write("txtVoltage", divide(P, I));
            break;
        case 5: {
            voltage = out.write("txtVoltage", finite(I * R));
            const double power = finite(I * I * R);
            out.write("txtPower_0", power);
            out.write("txtPower_1", finite(power * 1000));
            break;
        }
        case 6: {
            const double amps = root(divide(P, R));
            current = out.write("txtCurrent_0", amps);
            out.write("txtCurrent_1", finite(amps * 1000));
            // The voltage comes from P and R, not from the current's text, so rounding there does
            // not carry over. With P = 8 and R = 2 the current is root(4) = 2 and the voltage
            // root(16) = 4.
            voltage = out.write("txtVoltage", root(finite(P * R)));
            break;
        }
        case 9: {
            out.write("txtResistance", divide(V, I));
            const double power = finite(V * I);
            out.write("txtPower_0", power);
            out.write("txtPower_1", finite(power * 1000));
            break;
        }
        case 10: {
            const double amps = divide(P, V);
            current = out.write("txtCurrent_0", amps);
            out.write("txtCurrent_1", finite(amps * 1000));
            // This divides by the power, so a power of zero stops here, with both current fields
            // already written.
            out.write("txtResistance", divide(finite(V * V), P));
            break;
        }
        case 12: {
            // With 12 V and 6 ohms: 2 A, 2000 mA, 144 / 6 = 24 W and 24000 mW.
            const double amps = divide(V, R);
            current = out.write("txtCurrent_0", amps);
            out.write("txtCurrent_1", finite(amps * 1000));
            const double power = divide(finite(V * V), R);
            out.write("txtPower_0", power);
            out.write("txtPower_1", finite(power * 1000));
            break;
        }
        default:
            break;
        }
        // The capacitor from the fields as they now stand.
        out.write("txtCapacitorVoltage", std::floor(finite(voltage * 1.3)));
        // For 12 V and 2 A the line above writes floor(15.6) = 15 and this one 2 * 6000 / 4 =
        // 3000.
        out.write("txtCapacitance", finite(current * 6000 / 4));
    } catch (const QuietStop &) {
        // The calculation ends here without a message.
        outcome.stopped = true;
    }
    return outcome;
}

QMap<QString, QString> OhmsSchematicValues(const OhmsLawInput &input, const Outcome &outcome)
{
    struct Part
    {
        const char *name;
        const char *number;
        const QString &entry;
        Unit unit;
        const char *symbol;
    };
    const Part parts[] = {{"E", "voltage", input.voltage, OhmsVoltageUnit, "V"},
                          {"I", "current", input.current, OhmsCurrentUnit, "A"},
                          {"R", "resistance", input.resistance, OhmsResistanceUnit, "\u03a9"},
                          {"P", "power", input.power, OhmsPowerUnit, "W"}};
    // A refused outcome has no numbers either, so it ends here as a stopped one does.
    if (outcome.stopped || outcome.numbers.isEmpty())
        return {};
    QMap<QString, QString> values;
    for (const Part &part : parts) {
        const QString name = QLatin1String(part.number);
        // A computed number is taken as it is. A given one is not among the numbers, so its entry
        // is parsed again with the unit SolveOhmsLaw used.
        const std::optional<double> value =
            outcome.numbers.contains(name) ? outcome.numbers.value(name) : ReadQuantity(part.entry, part.unit);
        if (!value)
            return {};
        values[QLatin1String(part.name)] = QuantityText(*value, QString::fromUtf8(part.symbol));
    }
    return values;
}

}  // namespace kv
