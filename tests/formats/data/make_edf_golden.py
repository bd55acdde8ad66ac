#!/usr/bin/env python3
"""Writes the export data file golden files (versions 3 and 2) from the layout tables alone.

The drops are those of tests/formats/fake_drops.h with the additions of AddExportData in
tests/formats/edf_test.cpp (same formulas); numbers go through Python's %-formatting, which rounds as C
printf does in the "C" locale. Run from this folder: python3 make_edf_golden.py
"""
import fake_drop
from fake_drop import (CUBE, DEG, FEET, FEET_SPEED, INVALID, LAST, LAUNCH, XBT_CALIBRATION, fixed, position,
                       write)

# ---- The drop

# AddExportData's channels.
ADDITIONS = {
    5: lambda i: None if i == 7 else i * 0.6 + 0.04,
    6: lambda i: 4000.0 + i * 12.3456,
    32: lambda i: 4001.5 + i * 12.3456,
    11: lambda i: None if i == 3 else 1530.0 - i * 0.41,
    12: lambda i: None if i == 8 else 35.0 + i * 0.011,
    14: lambda i: 1500.0 + i * 3.21,
    4001: lambda i: None if i == 9 else 0.123 + i * 0.01,
    4135: lambda i: None if i == 4 else 0.0012 + i * 0.00001,
    4136: lambda i: i * 100.0,
    4006: lambda i: 1.5e-3 * (i + 1),
    4007: lambda i: None if i == 6 else (-1.234567e-100 if i == 7 else -2.5e5 * (i + 1)),
    4008: lambda i: 123456.0 + i,
    4009: lambda i: 1000.0 + i * 1.1111,
    4010: lambda i: 2000.0 + i * 2.2222,
    4011: lambda i: 3000.5 - i,
    4014: lambda i: 0.5 * i,
    4015: lambda i: -0.25 * i,
    4016: lambda i: 0.0123 * i,
    4017: lambda i: 0.98 - 0.01 * i,
}

def channel(ident, i):
    return fake_drop.channel(ident, i, ADDITIONS)

def xbp_channel(ident, i):
    return fake_drop.xbp_channel(ident, i, {5011: lambda i: 1000.0 + i * 7.5})

def frame_word(i):
    return 0 if i == 3 else (0x80000001 + i) & 0xFFFFFFFF

XCTD_COEFFICIENTS = [0.001234, 0.0, None, -2.5e-7, 1.5e-3, -0.25, 12345.678, 0.0]
XCP_FH, XCP_FZ, XCP_DEC_RE, XCP_DEC_IM = 2.5e-5, -3.75e-5, 0.98765432, -0.156
def xcp_coefficient(k):  # attribute 4104 + k
    if k == 6:
        return None
    if k == 30:
        return 0.0012
    return (k + 1) * 0.123456789 * (-1) ** k

# ---- Numbers

def general(value, precision=6):
    return INVALID if value is None else "%.*g" % (precision, value)

def length(value, english):
    return value * FEET if english and value is not None else value

def temperature(value, english):
    return value * 1.8 + 32.0 if english and value is not None else value

def speed(value, english):
    return value * FEET_SPEED if english and value is not None else value

def label(name):
    return name.ljust(17) + ":  "

# ---- Version 3

def v3_header(probe_type, english, xbt):
    lines = ["// ZR40 EXPORT DATA FILE  (EDF)", "// File Information", "Raw Data Filename:  T7_00017.RDF",
             "// System Information", "Units            :  " + ("English" if english else "Metric"),
             "// Probe Information", "Probe Type       :  " + probe_type,
             "Terminal Depth   :  " + ("%.0f ft" % (760.0 * FEET) if english else "%.0f m" % 760.0),
             "Depth Equation   :  "]
    for n, c in enumerate([6.691, -0.00225, 0.0, 0.0], 1):
        lines.append("Depth Coeff. %d   :  %s" % (n, "0.0" if c == 0 else general(length(c, english))))
    if xbt:
        lines += [name + general(value) for name, value in XBT_CALIBRATION if value]
        lines.append("Thermistor Serial Number    :  TH-42")
    lines += ["// Launch Information", "Num Info Fields  :  8", "Date of Launch   :  07/04/2019",
              "Time of Launch   :  09:05:07", "Sequence Number  :  17",
              "Latitude         :  " + position(12.5761315, "N", "S"),
              "Longitude        :  " + position(-33.5, "E", "W"),
              "Ocean Depth      :  " + ("%.2f ft" % (4500.0 * FEET) if english else "%.2f m" % 4500.0),
              "Serial Number    :  1234567",
              label("Ship") + "Explorer", label("Cruise Number!") + "C-7",
              "// Memo", "Calm sea", "Second cast", "// Hardware", "ZR40 Device      :  ZR40 S/N 1001"]
    return lines

def units(english):
    return ("(ft)", DEG + "F", "(ft/s)") if english else ("(m)", DEG + "C", "(m/s)")

def field_list(names):
    lines = ["// Data Fields", "Num Data Fields  :  %d" % len(names)]
    return lines + [label("Field%d" % n) + name for n, name in enumerate(names, 1)]

def operations(tempcal=0):
    return "Operations       :  " + {0: "None", 1: " Calibrated Temperature",
                                     2: " Both Calibrated and Uncalibrated Temperature"}[tempcal]

def v3_xbt(english=False, tempcal=0):
    d, t, v = units(english)
    lines = v3_header("T-7", english, True)
    lines += ["// Information - XBT", "Salinity         :  35.00 ppt", "// Post-Processing", operations(tempcal)]
    temp, cal = "Temperature (%s)" % t, "Calibrated Temperature (%s)" % t
    # With the calibrated temperature alone the field lines keep the plain names.
    if tempcal == 2:
        names = ["Time (sec)", "Resistance (ohms)", "Calibrated Resistance (ohms)", "Depth " + d, temp, cal,
                 "Sound Velocity " + v]
    else:
        names = ["Time (sec)", "Resistance (ohms)", "Depth " + d, temp, "Sound Velocity " + v]
    lines += field_list(names) + ["// Data"]
    for i in range(LAUNCH, LAST + 1):
        time, res, cres = fixed(channel(1, i), 1), fixed(channel(6, i), 3), fixed(channel(32, i), 3)
        depth = fixed(length(channel(5, i), english), 4)
        tt, tc = fixed(temperature(channel(9, i), english), 2), fixed(temperature(channel(33, i), english), 2)
        sv = fixed(speed(channel(11, i), english), 2)
        cols = {0: [time, res, depth, tt, sv], 1: [time, cres, depth, tc, sv],
                2: [time, res, cres, depth, tt, tc, sv]}[tempcal]
        lines.append("\t".join(cols))
    return lines

def v3_xbt_air():
    d, t, v = units(False)
    lines = v3_header("AXBT", False, False)
    lines += ["// Information - XBT", "Salinity         :  35.00 ppt", "// Post-Processing", operations()]
    lines += field_list(["Time (sec)", "Frequency (Hz)", "Depth " + d, "Temperature (%s)" % t,
                         "Sound Velocity " + v]) + ["// Data"]
    for i in range(LAUNCH, LAST + 1):
        lines.append("\t".join([fixed(channel(1, i), 1), fixed(channel(14, i), 3), fixed(channel(5, i), 4),
                                fixed(channel(9, i), 2), fixed(channel(11, i), 2)]))
    return lines

def v3_xsv():
    lines = v3_header("XSV-01", False, False)
    lines += ["// Information - XSV", "// Post-Processing", operations()]
    lines += field_list(["Time (sec)", "Frequency (Hz)", "Depth (m)", "Sound Velocity (m/s)"]) + ["// Data"]
    for i in range(LAUNCH, LAST + 1):
        lines.append("\t".join([fixed(channel(1, i), 1), fixed(channel(14, i), 3), fixed(channel(5, i), 2),
                                fixed(channel(11, i), 2)]))
    return lines

def v3_xctd():
    lines = v3_header("XCTD-1", False, False)
    lines += ["// Information - XCTD", "// Calibration Coefficients - XCTD", "Cal Coeff State   :  Original"]
    names = ["Temperature1      :  ", "Temperature2      :  ", "Temperature3      :  ", "Temperature4      :  ",
             "Conductivity1     :  ", "Conductivity2     :  ", "Conductivity3     :  ", "Conductivity4     :  "]
    lines += [name + (INVALID if c is None else "%.6E" % c) for name, c in zip(names, XCTD_COEFFICIENTS)]
    lines += ["// Post-Processing", operations()]
    lines += field_list(["Time (sec)", "Frame", "Depth (m)", "Temperature (%sC)" % DEG, "Conductivity (mS/cm)",
                         "Salinity (ppt)", "Sound Velocity (m/s)", "Density (kg/m%s)" % CUBE, "Status"])
    lines.append("// Data")
    for i in range(LAUNCH, LAST + 1):
        cols = [fixed(channel(1, i), 3), "%08X" % frame_word(i), fixed(channel(5, i), 4)]
        cols += [fixed(channel(c, i), 2) for c in (9, 10, 12, 11, 13)] + ["0000"]
        lines.append("\t".join(cols))
    return lines

XCP_LABELS = ["Temperature 1    : ", "Temperature 2    : ", "Temperature 3    : ", "Temperature 4    : ",
              "Temperature 5    : ", "Temperature 6    : ", "Temp Correction 1: ", "Temp Correction 2: ",
              "Gcca1            : ", "Gcca2            : ", "Gcca3            : ", "Gccp1            : ",
              "Gccp2            : ", "Gccp3            : ", "Gefa1            : ", "Gefa2            : ",
              "Gefa3            : ", "Gefp1            : ", "Gefp2            : ", "Gefp3            : ",
              "Gcora1           : ", "Gcora2           : ", "Gcora3           : ", "Gcorp1           : ",
              "Gcorp2           : ", "Gcorp3           : ", "Gccvfa           : ", "Gccvfp           : ",
              "Gefvfa           : ", "Gefvfp           : ", "Probe Area       : "]

def power(value):
    text = INVALID if value is None else "%.6e" % value
    return ("%14s" % text) if len(text) < 14 else " " + text

def v3_xcp(prelaunch):
    lines = v3_header("XCP", False, False)
    lines += ["// Geomagetic Field Parameters", "Fh               : %.8e" % XCP_FH, "Fz               : %.8e" % XCP_FZ,
              "Declination Real : %.8g" % XCP_DEC_RE, "Declination Imag : %.8g" % XCP_DEC_IM,
              "// Calibration Coefficients - XCP"]
    lines += [name + general(xcp_coefficient(k), 8) for k, name in enumerate(XCP_LABELS)]
    lines += ["Tilt Correct     : T", "True Heading     : F"]
    fields = ["Time (sec)", "Depth (meters)", "Temperature (%sC)" % DEG, "Velocity North/South (cm/sec)",
              "Velocity East/West (cm/sec)", "Velocity Error (cm/sec)", "Probe Rotation (Hz)", "Probe Area"]
    if prelaunch:
        fields += ["Sample", "T Pwr", "E Pwr", "C Pwr", "T Freq", "E Freq", "C Freq", "E Dev", "C Dev", "Im Cor",
                   "Re Cor"]
    lines += [("Field %d" % n).ljust(17) + ": " + name for n, name in enumerate(fields, 1)]
    lines.append("// Data")
    for i in range(0 if prelaunch else LAUNCH, LAST + 1):
        area = channel(4135, i)
        cols = [fixed(channel(1, i), 1), fixed(channel(5, i), 2), fixed(channel(9, i), 3)]
        cols += [fixed(None if channel(c, i) is None else channel(c, i) * 100.0, 2) for c in (4001, 4002, 4003)]
        cols += [fixed(channel(4005, i), 2), fixed(None if area is None else area * 10000.0, 2)]
        if prelaunch:
            cols.append(fixed(channel(4136, i), 0))
            cols.append("".join(power(channel(c, i)) for c in (4006, 4007, 4008)))
            cols += [fixed(channel(c, i), n) for c, n in
                     ((4009, 3), (4010, 3), (4011, 3), (4014, 3), (4015, 2), (4016, 3), (4017, 3))]
        lines.append("".join(c + "\t" for c in cols))
    return lines

def v3_xbp():
    lines = v3_header("XBP", False, False)
    lines += ["// Calibration Coefficients - XBP", "Probe Sensitivity:  %g" % 0.0123456789, "// Data Fields",
              "Num Data Fields  :  5", "Field 1          : Data Index", "Field 2          : Time (sec)",
              "Field 3          : Depth (meters)", "Field 4          : Voltage (mV)",
              "Field 5          : Deceleration (g)",
              "// This XBP export file has been data reduced by a factor of 10.", "// Data"]
    for i in range(1, 7):
        lines.append("\t".join(["%d" % i, "%.5f" % xbp_channel(5013, i), "%.5f" % xbp_channel(5014, i),
                                "%.0f" % xbp_channel(5011, i), "%.6f" % xbp_channel(5010, i)]))
    return lines

# ---- Version 2: the transmission layout with the export banner, no prefix, tabs

def v2_header(probe_type, english, xbt):
    lines = ["// This is a ZR40 EXPORT DATA FILE  (EDF)", "//",
             "Date of Launch:  07/04/2019", "Time of Launch:  09:05:07", "Sequence #    :  17",
             "Latitude      :  " + position(12.5761315, "N", "S"),
             "Longitude     :  " + position(-33.5, "E", "W"),
             "Serial #      :  1234567", "Ship".ljust(14) + ":  Explorer", "Cruise Number!".ljust(14) + ":  C-7",
             "//", "// Here are the contents of the memo fields.", "//", "Calm sea", "Second cast",
             "//", "// Here is some probe information for this drop.", "//",
             "Probe Type       :  " + probe_type,
             "Terminal Depth   :  " + ("%.0f ft" % (760.0 * FEET) if english else "%.0f m" % 760.0),
             "Depth Equation   :  Standard"]
    for n, c in enumerate([6.691, -0.00225, 0.0, 0.0], 1):
        lines.append("Depth Coeff. %d   :  %s" % (n, "0.0" if c == 0 else "%.6f" % length(c, english)))
    if xbt:
        lines += [name + "%.6f" % value for name, value in XBT_CALIBRATION if value]
        lines.append("Thermistor Serial Number    :  TH-42")
    lines += ["Pressure Pt Correction:  N/A", "//", "Raw Data Filename:  T7_00017.RDF", "//",
              "Display Units    :  " + ("English" if english else "Metric"), "//"]
    return lines

def note(family, tempcal=0):
    return ("// This " + family + " export file has not been noise reduced or averaged." +
            {0: "", 1: " Showing Calibrated Temperature", 2: " Showing Both Calibrated and Uncalibrated Temperature"}[tempcal])

def v2_xbt(english=False, tempcal=0, air=False):
    d, t, v = units(english)
    lines = v2_header("AXBT" if air else "T-7", english, not air)
    lines += [note("XBT", 0 if air else tempcal), "//",
              "// Sound velocity derived with assumed salinity: 35.00 ppt", "//"]
    d = d.strip("()")
    if tempcal == 2 and not air:
        lines.append("Depth (%s)  - Temperature (%s) - Temperature Calibrated (%s) - Sound Velocity %s" % (d, t, t, v))
    else:
        lines.append("Depth (%s)  - Temperature (%s) - Sound Velocity %s" % (d, t, v))
    for i in range(LAUNCH, LAST + 1):
        depth, sv = fixed(length(channel(5, i), english), 1), fixed(speed(channel(11, i), english), 2)
        tt, tc = fixed(temperature(channel(9, i), english), 2), fixed(temperature(channel(33, i), english), 2)
        if air or tempcal == 0:
            cols = [depth, tt, sv]
        elif tempcal == 1:
            cols = [depth, tc, sv]
        else:
            cols = [depth, tt, tc, sv]
        lines.append("\t".join(cols))
    return lines

def v2_xsv():
    lines = v2_header("XSV-01", False, False) + [note("XSV"), "//", "Depth (m)  - Sound Velocity (m/s)"]
    for i in range(LAUNCH, LAST + 1):
        lines.append("\t".join([fixed(channel(5, i), 1), fixed(channel(11, i), 2)]))
    return lines

def v2_xctd():
    lines = v2_header("XCTD-1", False, False) + [
        note("XCTD"), "//",
        "Depth (m) - Temperature (%sC) - Conductivity (mS/cm) - Salinity (ppt) - Sound Velocity (m/s) - "
        "Density (kg/m%s) - Status" % (DEG, CUBE)]
    for i in range(LAUNCH, LAST + 1):
        cols = [fixed(channel(5, i), 4)] + [fixed(channel(c, i), 2) for c in (9, 10, 12, 11, 13)] + ["0000"]
        lines.append("\t".join(cols))
    return lines

def v2_xcp():
    lines = v2_header("XCP", False, False) + [
        note("XCP"), "//",
        "Depth (m) - Temperature (%sC) - Velocity N/S (cm/sec) - Velocity E/W (cm/sec) - "
        "Velocity Error (cm/sec) - Probe Rotation (Hz)" % DEG]
    for i in range(LAUNCH, LAST + 1):
        cols = [fixed(channel(5, i), 2), fixed(channel(9, i), 2)]
        cols += [fixed(None if channel(c, i) is None else channel(c, i) * 100.0, 2) for c in (4001, 4002, 4003)]
        cols.append(fixed(channel(4005, i), 2))
        lines.append("\t".join(cols))
    return lines

def v2_xbp():
    lines = v2_header("XBP", False, False) + [
        "// This XBP export file has been data reduced by a factor of 10.", "//", "Depth (m)  - Deceleration (g)"]
    for i in range(1, 7):
        lines.append("\t".join(["%.4f" % xbp_channel(5014, i), "%.6f" % xbp_channel(5010, i)]))
    return lines

write("edf3_xbt.edf", v3_xbt())
write("edf3_xbt_calibrated.edf", v3_xbt(tempcal=1))
write("edf3_xbt_english_both_lf.edf", v3_xbt(english=True, tempcal=2), "\n")
write("edf3_xbt_air.edf", v3_xbt_air())
write("edf3_xsv.edf", v3_xsv())
write("edf3_xctd.edf", v3_xctd())
write("edf3_xcp.edf", v3_xcp(False))
write("edf3_xcp_prelaunch.edf", v3_xcp(True))
write("edf3_xbp_reduced.edf", v3_xbp())
write("edf2_xbt.edf", v2_xbt())
write("edf2_xbt_calibrated.edf", v2_xbt(tempcal=1))
write("edf2_xbt_english_both_lf.edf", v2_xbt(english=True, tempcal=2), "\n")
write("edf2_xbt_air.edf", v2_xbt(tempcal=1, air=True))
write("edf2_xsv.edf", v2_xsv())
write("edf2_xctd.edf", v2_xctd())
write("edf2_xcp.edf", v2_xcp())
write("edf2_xbp_reduced.edf", v2_xbp())
