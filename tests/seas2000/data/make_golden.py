#!/usr/bin/env python3
"""Writes the SEAS 2000 text golden files from the message layout tables alone (item lists and item line,
the INFPTS, TWOMETER and XBT parts with their field widths, the values the header takes from the drop).
The drop is the one of TextDrop() in ../seas2000_text_test.cpp, with the same formulas."""

CRLF = "\r\n"
MISSING = None

# ---- the drop
N, F, L = 40, 3, 38
depth = [max(0.0, (i - 3) * 1.7) for i in range(N)]
temp = [1.0 - 0.09 * depth[i] for i in range(N)]
temp[20] = MISSING

items = {
    "SEAS Version": "942",
    "Ship Name": "Ronald",
    "Call Sign": "WTEC",          # the later of two custom fields of that name
    "Lloyds Number": "",
    "Date/Time(dd/mm/yyyy)": "05/03/2019 07:09 GMT",
    "Latitude(ddd.ddd)": "033.877 S",
    "Longitude(ddd.ddd)": "151.200 E",
    "Drop No": "17",              # the drop's sequence number, not the custom field
    "Probe Type": "SIPPICAN T-7",
    "Probe Code": "42",           # T-7 with the IGOSS fall-rate equation
    "Acoeff": "6.691",
    "Bcoeff": "-0.00225",
    "Probe Serial No": "1234567",
    "Recorder Type": "Halcyrin ZR-40",
    "Recorder Code": "6",
    "Bottom Depth": " 760 M",     # the terminal depth, at least four wide
    "GTS CRC": "",
    "SEAS ID": "PELAGON-1",
    "Wind Instr Type": "",
    "Current Measurement Method": "",
    "Ship Speed at Launch": "",
    "Ship Direction at Launch": "",
    "Transect Number": "",
    "Launch Height": "",
    "SOOP Line": "PX30",
}

NDC1 = ["SEAS Version", "Ship Name", "Call Sign", "Lloyds Number", "Date/Time(dd/mm/yyyy)", "Latitude(ddd.ddd)",
        "Longitude(ddd.ddd)", "Probe Type", "Probe Code", "Probe Serial No", "Recorder Type", "Recorder Code",
        "Bottom Depth", "GTS CRC", "SEAS ID"]
TYPE2 = ["SEAS Version", "Ship Name", "Call Sign", "Lloyds Number", "Date/Time(dd/mm/yyyy)", "Latitude(ddd.ddd)",
         "Longitude(ddd.ddd)", "Probe Type", "Probe Code", "Probe Serial No", "Recorder Type", "Recorder Code",
         "Wind Instr Type", "Current Measurement Method", "Bottom Depth", "SEAS ID", "Ship Speed at Launch",
         "Ship Direction at Launch", "Drop No", "Transect Number", "Launch Height", "SOOP Line", "GTS CRC"]
SRP1 = ["SEAS Version", "Ship Name", "Call Sign", "Lloyds Number", "Date/Time(dd/mm/yyyy)", "Latitude(ddd.ddd)",
        "Longitude(ddd.ddd)", "Drop No", "Probe Type", "Probe Code", "Acoeff", "Bcoeff", "Probe Serial No",
        "Recorder Type", "Recorder Code", "Bottom Depth", "SEAS ID"]


def item_block(names):
    return "".join(" %s: %s%s" % (n, items[n], CRLF) for n in names) + CRLF


def temperature_field(t, scale, width, temperature_part):
    # The temperature part writes a value outside 0 to 40 as the nearer limit, the other parts write 99.99;
    # a missing temperature is below zero for both.
    if temperature_part:
        t = 0.0 if t is MISSING or t < 0.0 else min(t, 40.0)
    elif t is MISSING or t < 0.0 or t > 40.0:
        t = 99.99
    return "%*.0f" % (width, t * scale)


def depth_field(d):
    if d is MISSING or d < 0 or d * 10.0 >= 99999.5:
        return "99999"
    return "%5.0f" % (d * 10.0)


def lines_of(fields, per_line):
    out = ""
    for k in range(0, len(fields), per_line):
        out += "".join(fields[k:k + per_line]) + CRLF
    return out


def xbt_part(ndc):
    fields = [temperature_field(temp[i], 100.0 if ndc else 1000.0, 4 if ndc else 5, True) for i in range(F, L)]
    return "XBT: %d%s" % (L - F, CRLF) + lines_of(fields, 20)


def two_metre_part():
    deepest = max(depth[F:L + 1])
    levels = int(deepest * 0.5 // 1)
    fields = []
    for level in range(1, levels + 1):
        d = 2.0 * level
        below = next(i for i in range(F, L + 1) if depth[i] >= d)
        zb, tb = depth[below], temp[below]
        if zb == d or below == F:
            t = tb
        else:
            za, ta = depth[below - 1], temp[below - 1]
            t = MISSING if ta is MISSING or tb is MISSING else ta + (d - za) / (zb - za) * (tb - ta)
        fields.append(depth_field(d) + temperature_field(t, 100.0, 5, False))
    return "TWOMETER:%5d%s" % (levels, CRLF) + lines_of(fields, 8)


def inflection_part():
    # The profile is a straight line in temperature against depth: its ends are its only significant levels.
    chosen = [F, L]
    fields = [depth_field(depth[i]) + temperature_field(temp[i], 100.0, 5, False) for i in chosen]
    return "INFPTS: %d%s" % (len(chosen), CRLF) + lines_of(fields, 8)


def ndc(names):
    return item_block(names) + inflection_part() + CRLF + two_metre_part() + CRLF + xbt_part(True)


def srp(names):
    return item_block(names) + xbt_part(False)


for name, text in [("seas_ndc1.txt", ndc(NDC1)), ("seas_ndc2.txt", ndc(TYPE2)), ("seas_srp1.txt", srp(SRP1)),
                   ("seas_srp2.txt", srp(TYPE2))]:
    with open(name, "w", newline="") as f:
        f.write(text)
