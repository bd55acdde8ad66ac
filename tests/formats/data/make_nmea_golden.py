#!/usr/bin/env python3
"""Writes the NMEA 0183 golden files from the sentence layout alone.

The drop is the one of ProfileDrop() in ../profile_drop.h: records every 0.1 s, at the surface until the launch
(record 2), then 0.5 m deeper per record down to 40 m; temperature 20 - 0.01 * depth (record 22 missing),
sound velocity 1500 + 0.1 * depth (record 42 missing); terminal depth 30 m.
"""

FEET = 0.3048
TERMINAL = 30.0
MISSING_T, MISSING_SV = 22, 42


def checksum(body):
    c = 0
    for ch in body[1:]:
        c ^= ord(ch)
    return body + "*%02X\r\n" % c


def record_interval(d):
    # The two records (j, j + 1) around the depth; depth of record j is 0.5 * (j - 2) from the launch.
    return 2 + int(d // 0.5)


def depth_text(d):
    return "%05.1f" % min(d, 999.9)


def temperature_text(t):
    return "%05.2f" % t if t >= 0 else "-%04.2f" % -t


def steps():
    n = 0
    while n * 2 * FEET < TERMINAL:
        yield n * 2 * FEET
        n += 1


def xbt():
    out = [checksum("$PQXPRO,T-7___")]
    for d in steps():
        j = record_interval(d)
        t = -5.0 if MISSING_T in (j, j + 1) else 20 - 0.01 * d
        sv = 0.0 if MISSING_SV in (j, j + 1) else 1500 + 0.1 * d
        out.append(checksum("$PQXDAT,%s,%s,%07.2f" % (depth_text(d), temperature_text(t), sv)))
    out.append(checksum("$PQXEND"))
    return out


def xctd_as_xsv():
    out = [checksum("$PQXPRO,XSV-01")]
    for d in steps():
        j = record_interval(d)
        sv = 1400.0 if MISSING_SV in (j, j + 1) else min(max(1500 + 0.1 * d, 1400.0), 1600.0)
        out.append(checksum("$PQXDAT,%s,,%07.2f" % (depth_text(d), sv)))
    out.append(checksum("$PQXEND"))
    return out


for name, lines in (("nmea_xbt.txt", xbt()), ("nmea_xctd_as_xsv.txt", xctd_as_xsv())):
    with open(name, "w", newline="") as f:
        f.write("".join(lines))
