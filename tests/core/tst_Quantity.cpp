// Every way of writing a quantity, in every kind of field.
#include "core/Quantity.h"

#include <QtTest>

using namespace kv;

// Lets the unit travel through addColumn and QFETCH like the built-in types.
Q_DECLARE_METATYPE(kv::Unit)

class tst_Quantity : public QObject
{
    Q_OBJECT

private slots:
    void readsInTheFieldsUnit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<double>("value");  // NaN: refused

        // A double column has no way to say "no value", so NaN stands for a refusal. No accepted
        // quantity has that value, so the two cannot be confused.
        const double refused = qQNaN();
        const QString en = QStringLiteral("en_US"), de = QStringLiteral("de_DE");
        // A plain number is in the field's unit, exactly as typed.
        QTest::newRow("plain volts") << en << "12" << Volts << 12.0;
        QTest::newRow("plain milliamperes") << en << "20" << Milliamperes << 20.0;
        QTest::newRow("plain decimal") << en << "0.1" << Microfarads << 0.1;
        // In en_US the comma only groups thousands: "1,500" is 1500, while "1,5" further down is
        // refused because a group needs three digits.
        QTest::newRow("grouped") << en << "1,500" << Ohms << 1500.0;
        QTest::newRow("German comma") << de << "4,5" << Volts << 4.5;
        QTest::newRow("German grouping") << de << "1.234,5" << Ohms << 1234.5;
        QTest::newRow("exponent") << en << "1e-6" << Farads << 1e-6;
        QTest::newRow("negative") << en << "-5" << Volts << -5.0;
        QTest::newRow("spaces") << en << " 1 000 " << Hertz << 1000.0;
        // Units of the field's quantity, with and without a space.
        QTest::newRow("10 mA in mA") << en << "10 mA" << Milliamperes << 10.0;
        // The value is converted to the field's unit: 10 times 0.001 gives 0.01 A. The other way
        // round, 0.5 A in a milliampere field gives 500.
        QTest::newRow("10 mA in A") << en << "10 mA" << Amperes << 0.01;
        QTest::newRow("10mA in A") << en << "10mA" << Amperes << 0.01;
        QTest::newRow("10 ma, as the label writes it") << en << "10 ma" << Milliamperes << 10.0;
        QTest::newRow("0.5 A in mA") << en << "0.5 A" << Milliamperes << 500.0;
        QTest::newRow("5 V") << en << "5 V" << Volts << 5.0;
        QTest::newRow("5v") << en << "5v" << Volts << 5.0;
        QTest::newRow("12 volts") << en << "12 volts" << Volts << 12.0;
        QTest::newRow("2 amps in mA") << en << "2 amps" << Milliamperes << 2000.0;
        QTest::newRow("250 mV") << en << "250 mV" << Volts << 0.25;
        QTest::newRow("1 kHz") << en << "1 kHz" << Hertz << 1000.0;
        QTest::newRow("2.2 MHz") << en << "2.2 MHz" << Hertz << 2.2e6;
        QTest::newRow("500 mW in W") << en << "500 mW" << Watts << 0.5;
        QTest::newRow("1 W in mW") << en << "1 W" << Milliwatts << 1000.0;
        QTest::newRow("ohms") << en << "470 Ohms" << Ohms << 470.0;
        QTest::newRow("ohm sign") << en << "470\u03a9" << Ohms << 470.0;
        QTest::newRow("4.7 kOhm") << en << "4.7 kOhm" << Ohms << 4700.0;
        QTest::newRow("470R") << en << "470R" << Ohms << 470.0;
        QTest::newRow("written K Ohms") << en << "5.1 K Ohms" << Ohms << 5100.0;
        QTest::newRow("written M Ohms") << en << "1.5 M Ohms" << Ohms << 1.5e6;
        QTest::newRow("German written K Ohms") << de << "4,3 K Ohms" << Ohms << 4300.0;
        QTest::newRow("1 MEG") << en << "1MEG" << Ohms << 1e6;
        QTest::newRow("MFD") << en << "0.47 MFD" << Microfarads << 0.47;
        QTest::newRow("mfd") << en << "10 mfd" << Microfarads << 10.0;
        // 470e-12 F divided by 1e-6 gives 0.00047 µF; the next row goes the other way, 2.2e-6 F
        // divided by 1e-12 being 2.2e6 pF.
        QTest::newRow("pF in uF") << en << "470 pF" << Microfarads << 0.00047;
        QTest::newRow("uF in pF") << en << "2.2uF" << Picofarads << 2.2e6;
        QTest::newRow("µF") << en << "10 \u00b5F" << Microfarads << 10.0;
        // A prefix without a unit applies to the base unit, not to the field's own: 100n is 100e-9
        // F, which is 0.1 µF.
        QTest::newRow("100n in uF") << en << "100n" << Microfarads << 0.1;
        QTest::newRow("100nF in F") << en << "100nF" << Farads << 1e-7;
        QTest::newRow("percent") << en << "60%" << Percent << 60.0;
        QTest::newRow("degrees") << en << "45\u00b0" << Degrees << 45.0;
        // Markings: the letter stands for the point.
        QTest::newRow("4k7") << en << "4k7" << Ohms << 4700.0;
        QTest::newRow("4K7") << en << "4K7" << Ohms << 4700.0;
        QTest::newRow("2R2") << en << "2R2" << Ohms << 2.2;
        // R scales by one, and digits may be missing before it: R47 is 0.47.
        QTest::newRow("R47") << en << "R47" << Ohms << 0.47;
        QTest::newRow("1M5") << en << "1M5" << Ohms << 1.5e6;
        QTest::newRow("4k7 Ohms") << en << "4k7 Ohms" << Ohms << 4700.0;
        // Point, prefix and field unit all act together: 4.7e-9 F divided by 1e-6 gives 0.0047.
        QTest::newRow("4n7 in uF") << en << "4n7" << Microfarads << 0.0047;
        QTest::newRow("2u2 in uF") << en << "2u2" << Microfarads << 2.2;
        QTest::newRow("4n7 in pF") << en << "4n7" << Picofarads << 4700.0;
        QTest::newRow("4V7") << en << "4V7" << Volts << 4.7;
        QTest::newRow("4k7 German") << de << "4k7" << Ohms << 4700.0;
        QTest::newRow("1k5 Hz") << en << "1k5" << Hertz << 1500.0;
        // m is milli, M is mega.
        QTest::newRow("1m ohms") << en << "1m" << Ohms << 0.001;
        QTest::newRow("1M ohms") << en << "1M" << Ohms << 1e6;
        // Refused: another quantity's unit, text that is no unit, no number.
        QTest::newRow("5 V in a current field") << en << "5 V" << Amperes << refused;
        QTest::newRow("10 mA in a voltage field") << en << "10 mA" << Volts << refused;
        // The same "2R2" is 2.2 in an ohm field; here the R names resistance, so it does not fit.
        QTest::newRow("R in a capacitor field") << en << "2R2" << Microfarads << refused;
        QTest::newRow("trailing words") << en << "12 volts please" << Volts << refused;
        QTest::newRow("abc") << en << "abc" << Volts << refused;
        QTest::newRow("unit alone") << en << "Ohms" << Ohms << refused;
        QTest::newRow("two numbers") << en << "1.2.3" << Volts << refused;
        QTest::newRow("prefix on a ratio") << en << "1k" << PlainNumber << refused;
        QTest::newRow("prefix on a percentage") << en << "5m%" << Percent << refused;
        QTest::newRow("English 1,5 is no number") << en << "1,5" << Volts << refused;
        QTest::newRow("empty") << en << "" << Volts << refused;
        QTest::newRow("beyond a double") << en << "1e400" << Volts << refused;
        // 1e306 fits in a double, but times 1e9 it exceeds the limit of about 1.8e308, so the
        // range has to be checked after scaling as well.
        QTest::newRow("beyond a double by the prefix") << en << "1e306 G" << Volts << refused;
    }

    void readsInTheFieldsUnit()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(Unit, unit);
        QFETCH(double, value);
        const std::optional<double> read = ReadQuantity(text, unit, QLocale(locale));
        // A refusal must come back as an empty optional. If a number was read after all, the
        // failure message shows it.
        if (qIsNaN(value)) {
            QVERIFY2(!read, qPrintable(QString::number(read.value_or(0))));
            return;
        }
        QVERIFY(read);
        // QCOMPARE allows doubles a tiny relative difference, so rounding in the unit conversion
        // does not fail a row.
        QCOMPARE(*read, value);
    }

    void namesTheUnit()
    {
        QCOMPARE(UnitName(Milliamperes), QStringLiteral("milliamperes"));
        QCOMPARE(UnitName(Microfarads), QStringLiteral("microfarads"));
        QCOMPARE(UnitName(Volts), QStringLiteral("volts"));
        // Every example reads as a quantity of its unit.
        for (const Unit unit : {Volts, Amperes, Milliamperes, Ohms, Farads, Microfarads, Picofarads, Hertz, Watts, Milliwatts, Percent})
            for (const QString &example : UnitExample(unit).split(QRegularExpression(QStringLiteral(", | or "))))
                QVERIFY2(ReadQuantity(example, unit), qPrintable(example));
    }

    // Four figures before the prefix that keeps them between 1 and 1000, and
    // the text reads back as the value it shows.
    void writesAsAnEngineerDoes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("milli") << "en_US" << 0.0123456789 << "12.35 mA";
        QTest::newRow("no prefix, no zeros") << "en_US" << 972.0000088452 << "972 A";
        QTest::newRow("kilo") << "en_US" << 4700.0 << "4.7 kA";
        // To four figures 999.96 is 1000, so the prefix has to be settled after rounding;
        // otherwise the text would be "1000 A".
        QTest::newRow("rounds up to the next prefix") << "en_US" << 999.96 << "1 kA";
        QTest::newRow("micro, negative") << "en_US" << -0.0000022 << "-2.2 \u00b5A";
        QTest::newRow("zero") << "en_US" << 0.0 << "0 A";
        QTest::newRow("decimal comma") << "de_DE" << 0.148148148 << "148,1 mA";
        // Infinity has no figures to show and gives an empty text.
        QTest::newRow("not finite") << "en_US" << qInf() << "";
    }

    void writesAsAnEngineerDoes()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QuantityText(value, QStringLiteral("A"), QLocale(locale)), text);
        // An empty text cannot be read back, so the row for infinity stops here. For the others
        // the expected value is the original rounded to four figures: 0.0123456789 becomes
        // 0.01235, which is what "12.35 mA" reads as. A refused text turns into NaN and fails the
        // comparison.
        if (!text.isEmpty())
            QCOMPARE(ReadQuantity(text, Amperes, QLocale(locale)).value_or(qQNaN()),
                     QString::number(value, 'g', 4).toDouble());
    }
};

// Reading and writing quantities needs no window system, so the test runs with a QCoreApplication
// only.
QTEST_GUILESS_MAIN(tst_Quantity)
#include "tst_Quantity.moc"
