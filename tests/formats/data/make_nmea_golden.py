#!/usr/bin/env python3
"""Writes the NMEA 0183 golden files from the sentence layout and the probe type code table alone.

Every case is a drop of profile_drop.py with some probe attributes true, the service's transmit-as setting
and the columns the drop carries. Cases that give the same sentences share a file; the script checks they
agree. Run from this folder: python3 make_nmea_golden.py
"""
from fake_drop import write_cases
from profile_drop import steps, value_at_depth

ALL = ("temperature", "sound velocity")
LIMIT = 1000.0

# (attribute, code) rows asked first, in order.
FIXED_CODES = [
    (2100, "T-4___"), (2101, "T-5___"), (2102, "T-5_20"), (2103, "T-6___"), (2104, "T-7___"),
    (2105, "T-10__"), (2106, "T-11__"), (2107, "GrKelp"), (2108, "LwTide"), (2006, "T-7___"),
    (2007, "T-7___"), (2109, "XSV-01"), (2110, "XSV-02"), (2111, "XSV-03"), (2130, "XSV-01"),
    (2131, "XSV-01"), (2132, "XSV-01"), (2133, "XSV-01"),
]
# (attribute, code sent as XBT, code sent as XSV) rows asked next; another setting goes on to the next row.
SETTING_CODES = [
    (2112, "T-7___", "XSV-01"), (2113, "T-7___", "XSV-01"), (2114, "T-7___", "XSV-01"),
    (2115, "T-7___", "XSV-01"), (2116, "T-7___", "XSV-01"), (2003, "T-7___", "XSV-02"),
]


def probe_code(attributes, setting):
    for attribute, code in FIXED_CODES:
        if attribute in attributes:
            return code
    for attribute, as_xbt, as_xsv in SETTING_CODES:
        if attribute in attributes and setting in (1, 2):
            return as_xbt if setting == 1 else as_xsv
    return "N/A___"


def sound_velocity_form(attributes, setting):
    if 2000 in attributes:
        return False
    if 2001 in attributes:
        return True
    if 2002 in attributes or 2003 in attributes:
        return setting == 2
    return False


def checksum(body):
    c = 0
    for ch in body[1:]:
        c ^= ord(ch)
    return body + "*%02X\r\n" % c


def depth_text(d):
    return "%05.1f" % (999.9 if d >= 1000.0 else max(d, 0.0))


def temperature_text(t):
    return "%05.2f" % t if t >= 0 else "-%04.2f" % -t


def temperature_sentence(d, columns):
    t = value_at_depth("temperature", d, columns)
    sv = value_at_depth("sound velocity", d, columns) if "temperature" in columns else None
    t = -5.0 if t is None else (99.9 if t >= 100.0 else max(t, -5.0))
    sv = 0.0 if sv is None else max(sv, 0.0)
    return "$PQXDAT,%s,%s,%07.2f" % (depth_text(d), temperature_text(t), sv)


def sound_velocity_sentence(d, columns):
    sv = value_at_depth("sound velocity", d, columns)
    sv = 1400.0 if sv is None else (1600.0 if sv >= 1600.0 else max(sv, 1400.0))
    return "$PQXDAT,%s,,%07.2f" % (depth_text(d), sv)


def sentences(attributes, setting, columns):
    out = [checksum("$PQXPRO," + probe_code(attributes, setting))]
    form = sound_velocity_sentence if sound_velocity_form(attributes, setting) else temperature_sentence
    depths, complete = steps(LIMIT)
    out += [checksum(form(d, columns)) for d in depths]
    if complete:
        out.append(checksum("$PQXEND"))
    return "".join(out)


# (file, true attributes, "TRNMITXCTD", columns the drop carries); nmea_test.cpp has the same rows.
CASES = [
    ("nmea_xbt.txt", {2000, 2104}, 1, ALL),
    ("nmea_xbt.txt", {2002, 2113}, 1, ALL),
    ("nmea_xbt.txt", {2003}, 1, ALL),
    ("nmea_xctd_as_xsv.txt", {2002, 2113}, 2, ALL),
    ("nmea_xsv.txt", {2001, 2110}, 1, ("sound velocity",)),
    ("nmea_xsv.txt", {2003}, 2, ALL),
    ("nmea_axbt.txt", {2005}, 1, ALL),
    ("nmea_axbt.txt", {2002, 2113}, 5, ALL),
    ("nmea_xbp.txt", {2004}, 1, ()),
]

if __name__ == "__main__":
    write_cases(CASES, sentences)
