// The number readers: ReadNumber (and its leading-number form), StripToNumber,
// the capacitor window's reader and the reader of specified resistor and
// capacitor values. Each must end on any text with a finite number, Null, or
// its documented refusal.
#include "FuzzSupport.h"

#include "calc/CapacitorFormulas.h"
#include "calc/ResistorBands.h"
#include "core/NumberFormat.h"
#include "core/Quantity.h"
#include "platform/AppError.h"

using namespace kv;
using namespace kv::fuzz;

// The first byte picks the locale and the remaining bytes are the text. Every reader gets that
// same text, so the results of two readers can be compared. An input of one byte tests the empty
// text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The byte wraps around the six locales: 7 gives index 1, German as written in Germany.
    const QLocale locale = localeOf(data[0]);
    const QString text = QString::fromUtf8(bytes(data + 1, size - 1));

    const double read = ReadNumber(text, locale);
    check(std::isfinite(read), "ReadNumber gave a non-finite number", text);

    QString rest;
    const std::optional<double> leading = ReadLeadingNumber(text, &rest, locale);
    if (leading) {
        check(std::isfinite(*leading), "ReadLeadingNumber gave a non-finite number", text);
        // Exact equality, without a tolerance: both readers must arrive at the same double.
        // Neither side can be NaN here, which would compare unequal even to itself.
        check(*leading == read, "ReadLeadingNumber and ReadNumber disagree", text);
        check(!rest.contains(QLatin1Char(' ')), "ReadLeadingNumber left blanks in the rest", text);
    } else {
        check(read == 0, "ReadNumber read a number ReadLeadingNumber did not find", text);
        QString blankless;
        for (QChar c : text)
            if (!c.isSpace())
                blankless += c;
        // With no number found, the rest must be the whole text minus its white space: "a b" has
        // to give "ab". isSpace also drops tabs and line breaks, while the check after a found
        // number looks for the plain blank alone.
        check(rest == blankless,
              "ReadLeadingNumber without a number gave another rest than the text without blanks", text);
    }

    for (bool nullIfEmpty : {false, true}) {
        const QVariant stripped = StripToNumber(text, nullIfEmpty);
        if (text.isEmpty()) {
            check(nullIfEmpty ? stripped.isNull() : stripped.toDouble() == 0, "StripToNumber of an empty text", text);
            continue;
        }
        // Only a text result is held to digits and points, so a minus sign or an exponent letter
        // in it stops the run. A result of another type passes unchecked.
        if (stripped.typeId() == QMetaType::QString)
            for (QChar c : stripped.toString())
                check((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'),
                      "StripToNumber kept a character other than digits and points", text);
    }

    // No value is an accepted answer for any unit; only a value that is given must be finite.
    for (const Unit unit : {PlainNumber, Volts, Milliamperes, Ohms, Microfarads, Picofarads, Hertz, Milliwatts, Percent, Degrees})
        if (const std::optional<double> quantity = ReadQuantity(text, unit, locale))
            check(std::isfinite(*quantity), "ReadQuantity gave a non-finite number", text);

    if (const std::optional<double> field = ReadCapacitorField(text, Microfarads, locale))
        check(std::isfinite(*field), "ReadCapacitorField gave a non-finite number", text);

    try {
        const double specified = SpecifiedValue(text, StandardPart::Resistor, locale);
        check(std::isfinite(specified), "SpecifiedValue gave a non-finite number", text);
    } catch (const AppError &e) {
        // Error 13 is the one refusal accepted. An exception of another type is not caught here
        // and ends the run as a crash.
        check(e.number() == 13, "SpecifiedValue failed with an error other than a type mismatch", text);
    }
    return 0;
}
