/*
 * Carries a kelvane-calc command from its raw arguments to its exit status. The readers turn
 * arguments into checked texts and numbers and throw a Failure for a bad one; the printers write
 * fields and messages and return the status the command ends with. parseArguments has to run
 * first, and refuseOverflow before entryNumber, which would otherwise take 1e400 as 0.
 */
#include "tools/calc/CalcCommands.h"

#include "core/NumberFormat.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kv::calc {

namespace {

bool isOption(const QString &arg)
{
    // One dash does not make an option, so a negative number such as -5 can stand as a value.
    return arg.startsWith(QLatin1String("--"));
}

}  // namespace

Arguments parseArguments(const QStringList &args, const QString &usage, const QStringList &valueNames, const QStringList &optionNames,
                         const QStringList &flagNames)
{
    const auto usageError = [&usage](const QString &what) { return Failure{what + QStringLiteral("; usage: ") + usage}; };
    Arguments parsed;
    qsizetype i = 0;
    for (; i < args.size() && !isOption(args[i]); ++i)
        parsed.values << args[i];
    // The count of values read is also the index of the first missing name: one value where two
    // are needed reports valueNames[1].
    if (parsed.values.size() < valueNames.size())
        throw usageError(valueNames[parsed.values.size()] + QStringLiteral(" is missing"));
    if (parsed.values.size() > valueNames.size())
        throw usageError(QStringLiteral("unexpected argument \"%1\"").arg(parsed.values[valueNames.size()]));
    for (; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!isOption(arg))
            throw usageError(QStringLiteral("unexpected argument \"%1\"").arg(arg));
        const QString name = arg.mid(2);
        if (flagNames.contains(name)) {
            if (parsed.flags.contains(name))
                throw usageError(arg + QStringLiteral(" is given twice"));
            parsed.flags.insert(name);
            continue;
        }
        if (!optionNames.contains(name))
            throw usageError(QStringLiteral("unknown option ") + arg);
        if (parsed.options.contains(name))
            throw usageError(arg + QStringLiteral(" is given twice"));
        // The next argument is looked at before it is taken, so "--supply --standard" reports a
        // missing value instead of using the flag as the voltage.
        if (i + 1 >= args.size() || isOption(args[i + 1]))
            throw usageError(arg + QStringLiteral(" is given without its value"));
        parsed.options.insert(name, args[++i]);
    }
    return parsed;
}

bool beyondDoubleRange(const QString &text)
{
    // The leading number as ReadNumber takes it: blanks, tabs and line feeds
    // ignored, sign, digits, one point, an exponent with digits.
    QString plain = text;
    plain.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    static const QRegularExpression leading(QStringLiteral("^[+-]?([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?"));
    const QRegularExpressionMatch m = leading.match(plain);
    if (m.captured(1).isEmpty() && m.captured(2).isEmpty())
        return false;
    // The sign is dropped, as only the size matters, and the added 0 puts a digit after the point:
    // "1e400" becomes "1.0e400" and ".5" becomes ".50".
    const std::string number = (m.captured(1) + QLatin1Char('.') + m.captured(2) + QLatin1Char('0')
                                + (m.captured(3).isEmpty() ? QString() : QLatin1Char('e') + m.captured(3)))
                                   .toStdString();
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc::result_out_of_range)
        return false;
    // Out of range one way or the other: too large when the first significant
    // digit stands above the units (a number too small reads as 0 and may).
    const QString whole = m.captured(1);
    const QString exponentText = m.captured(3);
    // Without a digit from 1 to 9 the number is zero, whatever its exponent.
    const qsizetype first = (whole + m.captured(2)).indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (first < 0)
        return false;
    bool fits = false;
    // An exponent too long for 64 bits leaves `fits` false, and its sign alone then tells too
    // large from too small.
    const qlonglong exponent = exponentText.isEmpty() ? 0 : exponentText.toLongLong(&fits);
    if (!exponentText.isEmpty() && !fits)
        return !exponentText.startsWith(QLatin1Char('-'));
    // The sum is the power of ten of the first significant digit. "1e400" gives 400 + (1 - 0 - 1)
    // = 400 and "0.001e400" gives 400 + (1 - 3 - 1) = 397, both too large; "1e-400" gives -400,
    // too small.
    return exponent + (whole.size() - first - 1) > 0;
}

void refuseOverflow(const Arguments &args)
{
    for (const QString &value : args.values) {
        if (beyondDoubleRange(value))
            throw Failure{QStringLiteral("overflow: %1 is beyond the range of numbers").arg(value)};
    }
    // The map is sorted by name, so of two overflowing options the alphabetically first is
    // reported, not the first typed.
    for (auto it = args.options.cbegin(); it != args.options.cend(); ++it) {
        if (beyondDoubleRange(it.value()))
            throw Failure{QStringLiteral("overflow: --%1 %2 is beyond the range of numbers").arg(it.key(), it.value())};
    }
}

namespace {

Failure notAQuantity(const QString &name, Unit unit, const QString &text)
{
    const QString takes = unit.quantity == Quantity::Number ? QStringLiteral("a number") : QStringLiteral("a number of ") + UnitName(unit);
    return Failure{QStringLiteral("%1 takes %2, such as %3, not \"%4\"").arg(name, takes, UnitExample(unit), text)};
}

}  // namespace

QString quantityOption(const Arguments &args, const QString &name, Unit unit)
{
    const QString text = args.option(name);
    // The quantity is read only to check it; the caller gets the text as typed. Empty text skips
    // the check, so an empty option equals one left out.
    if (!text.isEmpty() && !ReadQuantity(text, unit))
        throw notAQuantity(QStringLiteral("--") + name, unit, text);
    return text;
}

double quantityValue(const QString &text, const QString &name, Unit unit)
{
    const std::optional<double> value = ReadQuantity(text, unit);
    if (!value)
        throw notAQuantity(name, unit, text);
    return *value;
}

std::optional<int> entryNumber(const Arguments &args, const QString &name, const QString &takes, const QString &usage)
{
    const double number = ReadNumber(args.option(name));
    // The negated form also catches NaN, which fails both comparisons. The cast below relies on
    // this test, since converting a double outside the range of int is undefined.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        throw Failure{QStringLiteral("--%1 takes %2; usage: %3").arg(name, takes, usage)};
    if (number != std::floor(number))
        return std::nullopt;
    return int(number);
}

QString stoppedReason(bool anyWritten)
{
    return anyWritten ? QStringLiteral("the calculation ended before its last result (a division by zero or a number out of range)")
                      : QStringLiteral("the calculation ended without a result (a division by zero or a number out of range)");
}

void printFields(const FieldValues &fields, QTextStream &out)
{
    for (const FieldValue &f : fields)
        out << f.field << '\t' << f.text << '\n';
}

int printResults(const FieldValues &fields, Streams io)
{
    printFields(fields, io.out);
    // Whole words only, so "-inf" matches but a longer word that contains "inf" does not. The
    // fields are already printed by then, so a run with status 2 still shows them.
    static const QRegularExpression noNumber(QStringLiteral("\\b(nan|inf|infinity)\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const FieldValue &f : fields) {
        if (f.text.trimmed().isEmpty())
            return printFailure(f.field + QStringLiteral(" has no value"), io.err);
        if (noNumber.match(f.text).hasMatch())
            return printFailure(f.field + QStringLiteral(" is not a number: ") + f.text, io.err);
    }
    return Done;
}

int printOutcome(const Outcome &outcome, Streams io, const FieldValues &more)
{
    int status = Done;
    FieldValues emptied;
    for (const Notice &notice : outcome.messages) {
        status = printMessage(notice.text, io.err);
        if (notice.clearField)
            emptied.push_back({notice.focusField, QString()});
    }
    // Tested before the plain refusal below, so a stopped calculation ends with status 2 even when
    // it also left messages. `more` is not printed here.
    if (outcome.stopped) {
        printFields(emptied + outcome.written, io.out);
        return printFailure(stoppedReason(!outcome.written.isEmpty()), io.err);
    }
    // A message with no written field is a refusal: neither the emptied entries nor `more` are
    // printed.
    if (status != Done && outcome.written.isEmpty())
        return status;
    // The emptied entries bypass printResults, which would report their empty text as a missing
    // result.
    printFields(emptied, io.out);
    const int shown = printResults(outcome.written + more, io);
    // A bad result field (2) outranks a warning (1), which in turn outranks Done.
    return shown != Done ? shown : status;
}

int printMessage(const QString &message, QTextStream &err)
{
    err << message << '\n';
    return WindowMessage;
}

int printFailure(const QString &reason, QTextStream &err)
{
    err << "kelvane-calc: " << reason << '\n';
    return Failed;
}

}  // namespace kv::calc
