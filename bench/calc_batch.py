#!/usr/bin/env python3
"""The yardstick of bench_calc_batch: a plain Python program that answers the
batch's commands with the catalogue's rows read from the seed files into memory
once, as one would write it without a database.

    calc_batch.py DATA_FOLDER < commands

It answers each command with a few "name<TAB>value" lines and a blank line, as
kelvane-calc --batch does. It is a measure of work, not a second reference: the
figures follow the same formulas, the texts are simpler.
"""
import bisect
import csv
import math
import os
import sys


def read_table(folder, name):
    with open(os.path.join(folder, name + ".tsv"), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


class Catalogue:
    def __init__(self, folder):
        self.resistors = sorted(v for v in (number(r["Value"]) for r in read_table(folder, "Resistors")) if v)
        self.capacitors = sorted(
            (number(r["Value"]), [True] + [r.get(k) == "1" for k in ("Electrolytic", "Ceramic", "Polypropylene")])
            for r in read_table(folder, "Capacitors") if number(r["Value"]))
        self.capacitor_values = [c[0] for c in self.capacitors]
        self.wattages = sorted((number(r["Value"]), r["Description"]) for r in read_table(folder, "Wattage") if number(r["Value"]))
        self.leds = {int(r["ID"]): r for r in read_table(folder, "LEDs")}
        self.supplies = {int(r["ID"]): r for r in read_table(folder, "PowerSupplies")}
        self.regulators = {int(r["ID"]): r for r in read_table(folder, "Regulators")}

    def resistor(self, ohms):
        lo = bisect.bisect_left(self.resistors, ohms / 1.1)
        hi = bisect.bisect_right(self.resistors, ohms * 1.1)
        window = self.resistors[lo:hi]
        return min(window, key=lambda v: abs(v - ohms)) if window else 0.0

    def capacitor(self, mfd, kind):
        lo = bisect.bisect_left(self.capacitor_values, mfd / 1.2)
        hi = bisect.bisect_right(self.capacitor_values, mfd * 1.2)
        window = [v for v, kinds in self.capacitors[lo:hi] if kinds[kind]]
        return min(window, key=lambda v: abs(v - mfd)) if window else mfd

    def wattage(self, watts):
        for value, description in self.wattages:
            if value >= watts * 2:
                return description
        return ""


def resistor_text(ohms):
    if ohms >= 1e6:
        return "%.1f M Ohms" % (ohms / 1e6)
    if ohms >= 1e3:
        return "%.1f K Ohms" % (ohms / 1e3)
    return "%g Ohms" % ohms


def options(words):
    found = {}
    i = 0
    while i < len(words):
        if words[i].startswith("--"):
            if i + 1 < len(words) and not words[i + 1].startswith("--"):
                found[words[i][2:]] = words[i + 1]
                i += 2
            else:
                found[words[i][2:]] = ""
                i += 1
        else:
            found.setdefault("", words[i])
            i += 1
    return found


def answer(cat, line):
    words = line.split()
    if not words:
        return []
    kind, o = words[0], options(words[1:])
    if kind == "ohms":
        r, e = number(o["resistance"]), number(o["voltage"])
        i = e / r
        return [("txtCurrent", i), ("txtPower", e * i)]
    if kind == "led":
        led = cat.leds[int(o["led-id"])]
        supply, volts, amps = number(o["supply"]), number(led["Volts"]), number(led["Amps"])
        r = (supply - volts) / amps
        if "standard" in o:
            r = cat.resistor(r)
        watts = (supply - volts) ** 2 / r if r else 0
        return [("txtPowerConsumption", "%.2f volts at %g MA." % (volts, amps * 1000)), ("txtLoadResistor", resistor_text(r)),
                ("txtWatts", cat.wattage(watts))]
    if kind == "power":
        s = cat.supplies[int(o["arrangement-id"])]
        vac, amps = number(o["vac"]), number(o["amps"])
        vdc = vac * number(s["RMSMultiplier"]) / number(s["VoltageDivisor"]) - 1.4
        mfd = cat.capacitor(amps / (2 * 60 * 0.1 * vdc) * 1e6, 1) if vdc > 0 else 0
        return [("txtACVin", vac), ("txtVDCout", "%.1f" % vdc), ("txtDiodePIV", "%.1f" % (vdc * number(s["DiodeMultiplier"]))),
                ("txtDiodeMA", "%.1f" % (amps * 1000 / number(s["CurrentDivisor"]))), ("txtCapMFD", "%.1f" % mfd),
                ("txtCapWVDC", "%.1f" % (vdc * 1.25))]
    if kind == "regulator":
        reg = cat.regulators[int(o["model-id"])]
        vin, vout = number(o["supply"]), number(o["vout"])
        r1 = number(reg["R1Value"]) or 240.0
        r2 = r1 * (vout / 1.25 - 1)
        if "standard" in o:
            r1, r2 = cat.resistor(r1), cat.resistor(r2)
        return [("txtVinRange", "%.1f to %.1f Volts DC" % (vout + 2.5, number(reg["MaxVin"]) or 40.0)), ("txtR1", resistor_text(r1)),
                ("txtR2", resistor_text(r2)), ("txtSupply", vin)]
    if kind == "std-resistor":
        v = cat.resistor(number(o[""]))
        return [("value", "%g" % v), ("text", resistor_text(v))]
    if kind == "std-capacitor":
        v = cat.capacitor(number(o[""]), int(o.get("kind", "0")))
        return [("value", "%g" % v), ("text", "%g MFD" % v)]
    return [("error", "unknown command")]


def main():
    cat = Catalogue(sys.argv[1])
    out = sys.stdout
    for line in sys.stdin:
        for name, value in answer(cat, line):
            out.write("%s\t%s\n" % (name, value))
        out.write("\n")


if __name__ == "__main__":
    main()
