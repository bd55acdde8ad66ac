#!/usr/bin/env python3
"""Writes the ZR12A data file golden files from the layout tables alone (no code of the program).

The drops are MakeDrop() of tests/formats/fake_drops.h with the additions of ZrDrop() in
tests/formats/zr12a_test.cpp (same formulas). Numbers go through Python's %-formatting, which rounds as C
printf does in the "C" locale. Run from this folder: python3 make_zr12a_golden.py
"""

import fake_drop
from fake_drop import FEET, FEET_SPEED, INVALID, LAST, LAUNCH, XBT_CALIBRATION, write

UNSET = 4294967295.0


# ---- The drops

# ZrDrop's additions; its drop time counts from the launch.
ADDITIONS = {
    1: lambda i: (i - LAUNCH) * 0.1,
    6: lambda i: 4000.0 + i * 37.5,
    32: lambda i: 4010.0 + i * 37.5,
    14: lambda i: 1500.0 + i * 1.234,
}


def base(ident, i):
    """MakeDrop's channels with ZrDrop's additions; None is the missing value."""
    return fake_drop.channel(ident, i, ADDITIONS)


def xctd_channel(ident, i):
    if ident == 5 and i == 7:
        return None
    if ident == 12 and i == 8:
        return None
    return base(ident, i)


def xctd_frame(i):
    return 0x80000001 if i == 3 else (0x5A5A0000 | i)


def xcp_channel(ident, i):
    extra = {
        4135: lambda: 0.0012 + i * 0.00001,
        4136: lambda: 1000.0 + i * 16.0,
        4006: lambda: 1.5e-3 * (i + 1),
        4007: lambda: 2.5e5 * (i + 1),
        4008: lambda: -3.25e-7 * (i + 1),
        4009: lambda: 283.5 + i,
        4010: lambda: 12345.678 + i * 0.5,
        4011: lambda: 0.000123 * (i + 1),
        4014: lambda: 1.25 * (i + 1),
        4015: lambda: -0.5 * i,
        4016: lambda: 0.001 * (i + 1),
        4017: lambda: 123456789.0,
    }
    if ident == 4001 and i == 6:
        return None
    if ident in extra:
        return extra[ident]()
    return base(ident, i)


XCP_PARAMETERS = {
    4100: 27345.0, 4101: -31000.5, 4102: 0.123, 4103: -0.0456, 4134: 0.0123,
    4112: 1.1, 4113: -2.2, 4114: 3.3,
    4115: 0.5, 4116: UNSET, 4117: 0.7,  # one unset value leaves the Gccp line out
    4124: 10.25, 4125: 11.5, 4126: -12.75,
    4127: 0.001, 4128: 0.002, 4129: 0.003,
    4118: 1234567.891, 4119: -0.000001, 4120: 42.0,
    4121: 7.0, 4122: 8.0, 4123: 9.0,
    4130: 0.95, 4131: -1.5, 4132: 1.05, 4133: 2.5,
    4110: 0.01, 4111: -0.02,
    1021: 6.691, 1022: -0.00225, 1023: 0.0,
}


# ---- Fields

def field(value, decimals, width, first=False):
    """(p, w): fixed, right-aligned; invalid text when missing; one blank before a text that fills its width."""
    text = INVALID if value is None else "%.*f" % (decimals, value)
    if not first and len(text) >= width:
        return " " + text
    return text.rjust(width)


def sci(value, width):
    text = INVALID if value is None else "%#.6e" % value
    return (" " + text) if len(text) >= width else text.rjust(width)


def gen(value, width):
    text = INVALID if value is None else "%#.6g" % value
    return (" " + text) if len(text) >= width else text.rjust(width)


def fahrenheit(c):
    return None if c is None else c * 1.8 + 32.0


def common(probe_type):
    return [" Probe Type = " + probe_type, "       Date = 2019/07/04", "       Time = 09:05:07"]


# ---- Families

XBT_HEADING = "    Time     Depth   Resistance    (C)       (F) "
XBT_CAL_HEADING = "    Time     Depth      Cal_Res  Cal_Temp(C) Cal_Temp(F) "
XBT_BOTH_HEADING = "    Time     Depth   Resistance   Cal_Res   Temp(C)  Cal_Temp(C)  Temp(F)  Cal_Temp(F) "


def xbt(tempcal, english=False, coefficients=True, identifier=True):
    lines = common("XBT T-7")
    phrase = {1: " Calibrated Temperature", 2: " Both Calibrated and Uncalibrated Temperature"}.get(tempcal)
    if identifier and phrase:
        lines += ["", "Operations       :  " + phrase]
    if coefficients:
        lines.append("")
        for label, value in XBT_CALIBRATION:
            if value:
                lines.append(label + "%g" % value)
        lines.append("Thermistor Serial Number    :  TH-42")
    lines += ["", {0: XBT_HEADING, 1: XBT_CAL_HEADING, 2: XBT_BOTH_HEADING}[tempcal], ""]
    for i in range(LAUNCH, LAST + 1):
        depth = base(5, i) * (FEET if english else 1.0)
        t, tc = base(9, i), base(33, i)
        r, rc = base(6, i), base(32, i)
        line = field(base(1, i), 1, 7, True) + field(depth, 1, 10)
        if tempcal == 2:
            line += field(r, 0, 11) + field(rc, 0, 11) + field(t, 2, 10) + field(tc, 2, 10)
            line += field(fahrenheit(t), 2, 10) + field(fahrenheit(tc), 2, 10)
        elif tempcal == 1:
            line += field(rc, 0, 11) + field(tc, 2, 10) + field(fahrenheit(tc), 2, 10)
        else:
            line += field(r, 0, 11) + field(t, 2, 10) + field(fahrenheit(t), 2, 10)
        lines.append(line)
    return lines


def xbt_air():
    lines = common("AXBT") + ["", "    Time     Depth    Frequency    (C)       (F) ", ""]
    for i in range(LAUNCH, LAST + 1):
        t = base(9, i)
        lines.append(field(base(1, i), 1, 7, True) + field(base(5, i), 1, 10) + field(base(14, i), 3, 11) +
                     field(t, 2, 10) + field(fahrenheit(t), 2, 10))
    return lines


def xsv():
    lines = common("XSV-01") + ["", "    Time     Depth    Frequency    Speed Of Sound", ""]
    for i in range(LAUNCH, LAST + 1):
        lines.append(field(base(1, i), 1, 7, True) + field(base(5, i), 1, 10) + field(base(14, i), 3, 12) +
                     field(base(11, i), 3, 16))
    return lines


def xctd():
    lines = common("TSK XCTD") + [
        "", "  Frame#             Data               CRC   Depth    Temp     Cond   Salinity", ""]
    for i in range(LAUNCH, LAST + 1):
        bits = format(xctd_frame(i) & 0xFFFFFFFF, "032b")
        lines.append(("%7d" % (i - LAUNCH)) + bits.rjust(33) + " *" + field(xctd_channel(5, i), 1, 9) +
                     field(xctd_channel(9, i), 2, 9) + field(xctd_channel(10, i), 2, 9) +
                     field(xctd_channel(12, i), 2, 9))
    return lines


XCP_HEADING = "    Time     Depth      Temp   North(v)   East(u)     Frot     Area      Verr"
XCP_LONG_HEADING = ("    Time     Depth      Temp   North(v)   East(u)     Frot     Area      Verr        Sample"
                    "     T Pwr         E Pwr         C Pwr        T Freq        E Freq        C Freq         E Dev"
                    "         C Dev        Im Cor        Re Cor")


def xcp(english, prelaunch, parameters, latitude):
    lines = common("XCP") + ["", "  Serial #     = 1234567"]
    lines.append("  Latitude     = " + field(latitude, 5, 11))
    lines.append("  Longitude    = " + field(-33.5, 5, 11))
    # 4 July 2019 is day 185 of a common year.
    lines.append("  Year         = " + field(2019 + 185 / 365.0, 3, 11))
    p = parameters
    if p[4100] != UNSET and p[4101] != UNSET:
        lines.append("  Fh, Fz       = " + "%15.7e%15.7e" % (p[4100], p[4101]))
    if p[4102] != UNSET and p[4103] != UNSET:
        lines.append("  Declination  =  (%.7f,%.7f)" % (p[4102], p[4103]))
    lines.append("  Tilt Correct = T")
    lines.append("  True Heading = F")
    if p[4134] != UNSET:
        lines.append("  Probe Area   = " + field(p[4134], 4, 10))
    for label, ids, depth in [("  Gcca         = ", (4112, 4113, 4114), False),
                              ("  Gccp         = ", (4115, 4116, 4117), False),
                              ("  Gcora        = ", (4124, 4125, 4126), False),
                              ("  Gcorp        = ", (4127, 4128, 4129), False),
                              ("  Gefa         = ", (4118, 4119, 4120), False),
                              ("  Gefp         = ", (4121, 4122, 4123), False),
                              ("  Gevf Amp/Phs = ", (4132, 4133), False),
                              ("  Gcvf Amp/Phs = ", (4130, 4131), False),
                              ("  Depth Coef   = ", (1021, 1022, 1023), True),
                              ("  Temp Correct = ", (4110, 4111), False)]:
        values = [p[k] for k in ids]
        if UNSET in values:
            continue
        if depth and english:
            values = [v * FEET for v in values]
        lines.append(label + "".join(field(v, 12, 20) for v in values))
    lines += ["", XCP_LONG_HEADING if prelaunch else XCP_HEADING, ""]
    for i in range(0 if prelaunch else LAUNCH, LAST + 1):
        c = lambda ident: xcp_channel(ident, i)
        depth, temp = c(5), c(9)
        speed = (lambda v: None if v is None else v * (FEET_SPEED if english else 100.0))
        if english:
            depth = depth * FEET
            temp = fahrenheit(temp)
        line = (field(c(1), 1, 7, True) + field(depth, 2, 10) + field(temp, 3, 11) + field(speed(c(4001)), 2, 10) +
                field(speed(c(4002)), 2, 10) + field(c(4005), 2, 10) + field(c(4135) * 10000.0, 2, 10) +
                field(speed(c(4003)), 2, 10))
        if prelaunch:
            line += field(c(4136), 0, 14)
            line += "".join(sci(c(k), 14) for k in (4006, 4007, 4008))
            line += gen(c(4009), 10)
            line += "".join(gen(c(k), 14) for k in (4010, 4011, 4014, 4015, 4016, 4017))
        lines.append(line)
    return lines


def xbp():
    # Reduced-by-ten display: 8 reduced records, launch 1, last 6; lines 1 to 6 of channel 5010.
    lines = common("XBP") + ["Serial Number = 1234567", "Sensitivity   = %.1f" % 12.345,
                             "Output Rate   = 1.60 ksps", "", "  Deceleration (G's, 1G = 9.81m/s^2)", ""]
    for i in range(1, 7):
        lines.append("%.6f" % (0.5 + i * 0.0123))
    return lines


if __name__ == "__main__":
    assert XCP_LONG_HEADING.startswith(XCP_HEADING)
    write("zr12a_xbt.dta", xbt(0))
    write("zr12a_xbt_calibrated.dta", xbt(1))
    write("zr12a_xbt_both_english_lf.dta", xbt(2, english=True, coefficients=False), "\n")
    write("zr12a_xbt_air.dta", xbt_air())
    write("zr12a_xsv.dta", xsv())
    write("zr12a_xctd.dta", xctd())
    write("zr12a_xcp.dta", xcp(False, True, XCP_PARAMETERS, 12.5761315))
    write("zr12a_xcp_english_unset.dta", xcp(True, False, {k: UNSET for k in XCP_PARAMETERS}, None))
    write("zr12a_xbp.dta", xbp())
