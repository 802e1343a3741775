#include "calc/CapacitorFormulas.h"
#include "tools/calc/CalcCommands.h"

namespace kv::calc {

// kelvane-calc capacitor --frequency F --c C --units 0|1|2 [--phase-angle D] [--reactance X]
//   [--impedance Z] [--resistance R] [--dissipation-factor D] [--power-factor PF]
//
// Each option is a field of the window; an option left out is an empty field.
// After the run the fields that hold a text are printed in the window's order,
// txtC in the unit given. A phase angle or frequency out of range is refused
// (the message, status 1); the warning about Xc above Z comes with the fields,
// status 1.
int capacitorCommand(const QStringList &list, Streams io)
{
    const QString usage = QStringLiteral(
        "capacitor [--frequency F] [--c C] [--units 0|1|2] [--phase-angle D] [--reactance X] [--impedance Z] [--resistance R] "
        "[--dissipation-factor D] [--power-factor PF]");
    const Arguments args = parseArguments(list, usage, {},
                                          {QStringLiteral("frequency"), QStringLiteral("c"), QStringLiteral("units"),
                                           QStringLiteral("phase-angle"), QStringLiteral("reactance"), QStringLiteral("impedance"),
                                           QStringLiteral("resistance"), QStringLiteral("dissipation-factor"),
                                           QStringLiteral("power-factor")});
    CapacitorFormulasInput in;
    if (args.has(QStringLiteral("units"))) {
        const QString units = args.option(QStringLiteral("units")).trimmed();
        if (units != QLatin1String("0") && units != QLatin1String("1") && units != QLatin1String("2"))
            throw Failure{QStringLiteral("--units takes 0 (farads), 1 (microfarads) or 2 (picofarads); usage: ") + usage};
        in.units = units.toInt();
    }
    refuseOverflow(args);
    in.frequency = quantityOption(args, QStringLiteral("frequency"), CapacitorFrequencyUnit);
    in.capacitance = quantityOption(args, QStringLiteral("c"), CapacitanceUnit(in.units));
    in.phaseAngle = quantityOption(args, QStringLiteral("phase-angle"), CapacitorAngleUnit);
    in.reactance = quantityOption(args, QStringLiteral("reactance"), CapacitorOhmsUnit);
    in.impedance = quantityOption(args, QStringLiteral("impedance"), CapacitorOhmsUnit);
    in.resistance = quantityOption(args, QStringLiteral("resistance"), CapacitorOhmsUnit);
    in.dissipationFactor = quantityOption(args, QStringLiteral("dissipation-factor"), CapacitorFactorUnit);
    in.powerFactor = quantityOption(args, QStringLiteral("power-factor"), CapacitorFactorUnit);
    const QStringList names = {QStringLiteral("txtFrequency"),  QStringLiteral("txtC"),          QStringLiteral("txtPhaseAngle"),
                               QStringLiteral("txtReactance"),  QStringLiteral("txtImpedance"),  QStringLiteral("txtResistance"),
                               QStringLiteral("txtDissipationFactor"), QStringLiteral("txtPowerFactor"), QStringLiteral("txtMerit")};

    const Outcome outcome = SolveCapacitorFormulas(in, DbCatalogue());
    int status = Done;
    for (const Notice &notice : outcome.messages)
        status = printMessage(notice.text, io.err);
    const bool refused = status != Done && outcome.numbers.isEmpty() && !outcome.stopped;
    if (refused)
        return status;
    // The fields as the window shows them after the run.
    QMap<QString, QString> shown;
    const QString *entries[] = {&in.frequency, &in.capacitance, &in.phaseAngle, &in.reactance,
                                &in.impedance, &in.resistance, &in.dissipationFactor, &in.powerFactor};
    for (int i = 0; i < 8; ++i)
        shown[names[i]] = *entries[i];
    for (const FieldValue &written : outcome.written)
        shown[written.field] = written.text;
    FieldValues printed;
    for (const QString &name : names)
        if (!shown.value(name).isEmpty())
            printed.push_back({name, shown.value(name)});
    if (outcome.stopped) {
        printFields(printed, io.out);
        return printFailure(QStringLiteral("no result for these entries (a division by zero or a number out of range)"),
                            io.err);
    }
    const int results = printResults(printed, io);
    return results != Done ? results : status;
}

}  // namespace kv::calc
