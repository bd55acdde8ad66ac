#!/usr/bin/env python3
"""Writes the ASCII transmission golden files from the layout tables alone (no code of the program).

The drops are the ones tests/formats/fake_drops.h builds; the numbers go through Python's %-formatting,
which rounds as C printf does in the "C" locale. Run from this folder: python3 make_golden.py
"""
from fake_drop import (CUBE, DEG, FEET, FEET_SPEED, LAST, LAUNCH, XBT_CALIBRATION, channel, position, write,
                       xbp_channel)
from fake_drop import fixed as fmt

def header(family, probe_type, english, xbt_cal_block):
    unit = "English" if english else "Metric"
    lines = ["// This is a Pelagon Transmission", "//",
             "//Date of Launch:  07/04/2019", "//Time of Launch:  09:05:07",
             "//Sequence #    :  17",
             "//Latitude      :  " + position(12.5761315, "N", "S"),
             "//Longitude     :  " + position(-33.5, "E", "W"),
             "//Serial #      :  1234567",
             "//" + "Ship".ljust(14) + ":  Explorer",
             "//" + "Cruise Number!".ljust(14) + ":  C-7",
             "//", "// Here are the contents of the memo fields.", "//",
             "//Calm sea", "//Second cast",
             "//", "// Here is some probe information for this drop.", "//",
             "//Probe Type       :  " + probe_type,
             "//Terminal Depth   :  " + ("%.0f ft" % (760.0 * FEET) if english else "%.0f m" % 760.0),
             "//Depth Equation   :  Standard"]
    for n, c in enumerate([6.691, -0.00225, 0.0, 0.0], 1):
        text = "0.0" if c == 0 else "%.6f" % (c * FEET if english else c)
        lines.append("//Depth Coeff. %d   :  %s" % (n, text))
    if xbt_cal_block:
        for label, value in XBT_CALIBRATION:
            if value:
                lines.append(label + "%.6f" % value)
        lines.append("Thermistor Serial Number    :  TH-42")
    lines += ["//Pressure Pt Correction:  N/A", "//", "//Display Units    :  " + unit, "//"]
    return lines

def note(family, tempcal):
    text = "// This " + family + " export file has not been noise reduced or averaged."
    return text + {0: "", 1: " Showing Calibrated Temperature",
                   2: " Showing Both Calibrated and Uncalibrated Temperature"}[tempcal]

def values(i, english):
    depth = channel(5, i)
    t, tc, sv = channel(9, i), channel(33, i), channel(11, i)
    if english:
        depth = depth * FEET
        t = None if t is None else t * 1.8 + 32.0
        tc = tc * 1.8 + 32.0
        sv = sv * FEET_SPEED
    return depth, t, tc, sv

def xbt(english, tempcal, air=False):
    u = ("ft", "F", "ft/s") if english else ("m", "C", "m/s")
    lines = header("XBT", "AXBT" if air else "T-7", english, not air)
    # The calibration phrase only where the columns hold calibrated temperatures; one temperature column keeps
    # the plain heading.
    lines += [note("XBT", 0 if air else tempcal), "//",
              "// Sound velocity derived with assumed salinity: 35.00 ppt", "//"]
    if tempcal == 2 and not air:
        lines.append("//Depth (%s)  - Temperature (%s%s) - Temperature Calibrated (%s%s) - Sound Velocity (%s)"
                     % (u[0], DEG, u[1], DEG, u[1], u[2]))
    else:
        lines.append("//Depth (%s)  - Temperature (%s%s) - Sound Velocity (%s)" % (u[0], DEG, u[1], u[2]))
    for i in range(LAUNCH, LAST + 1):
        d, t, tc, sv = values(i, english)
        if air or tempcal == 0:
            cols = [fmt(d, 1), fmt(t, 2), fmt(sv, 2)]
        elif tempcal == 1:
            cols = [fmt(d, 1), fmt(tc, 2), fmt(sv, 2)]
        else:
            cols = [fmt(d, 1), fmt(t, 2), fmt(tc, 2), fmt(sv, 2)]
        lines.append(",".join(cols))
    return lines

def xsv():
    lines = header("XSV", "XSV-01", False, False)
    lines += [note("XSV", 0), "//", "//Depth (m)  - Sound Velocity (m/s)"]
    for i in range(LAUNCH, LAST + 1):
        lines.append(",".join([fmt(channel(5, i), 1), fmt(channel(11, i), 2)]))
    return lines

def xctd():
    lines = header("XCTD", "XCTD-1", False, False)
    lines += [note("XCTD", 0), "//",
              "//Depth (m) - Temperature (%sC) - Conductivity (mS/cm) - Salinity (ppt) - Sound Velocity (m/s) - "
              "Density (kg/m%s) - Status" % (DEG, CUBE)]
    for i in range(LAUNCH, LAST + 1):
        cols = [fmt(channel(5, i), 4)] + [fmt(channel(c, i), 2) for c in (9, 10, 12, 11, 13)] + ["0000"]
        lines.append(",".join(cols))
    return lines

def xcp():
    lines = header("XCP", "XCP", False, False)
    lines += [note("XCP", 0), "//",
              "//Depth (m) - Temperature (%sC) - Velocity N/S (cm/sec) - Velocity E/W (cm/sec) - "
              "Velocity Error (cm/sec) - Probe Rotation (Hz)" % DEG]
    for i in range(LAUNCH, LAST + 1):
        cols = [fmt(channel(5, i), 2), fmt(channel(9, i), 2)]
        cols += [fmt(channel(c, i) * 100.0, 2) for c in (4001, 4002, 4003)]
        cols.append(fmt(channel(4005, i), 2))
        lines.append(",".join(cols))
    return lines

def xbp():
    # Reduced-by-ten display: 8 reduced records, launch 1, last 6.
    lines = header("XBP", "XBP", False, False)
    lines += ["// This XBP export file has been data reduced by a factor of 10.", "//",
              "//Depth (m)  - Deceleration (g)"]
    for i in range(1, 7):
        lines.append(",".join([fmt(xbp_channel(5014, i), 4), fmt(xbp_channel(5010, i), 6)]))
    return lines

write("ascii_xbt.txt", xbt(False, 0))
write("ascii_xbt_english_both_lf.txt", xbt(True, 2), "\n")
write("ascii_xbt_calibrated.txt", xbt(False, 1))
write("ascii_xbt_air.txt", xbt(False, 1, air=True))
write("ascii_xsv.txt", xsv())
write("ascii_xctd.txt", xctd())
write("ascii_xcp.txt", xcp())
write("ascii_xbp_reduced.txt", xbp())
