"""The drops of MakeDrop() in ../fake_drops.h (same formulas) and what the golden file generators share.

12 records, launched at record 2, ended at record 10; the temperature of record 5 is missing. The XBP drop
has 8 reduced records (launch 1, end 6). None stands for a missing value.
"""
import math

N, LAUNCH, LAST = 12, 2, 10
FEET, FEET_SPEED = 3.280839895, 3.28084
DEG, CUBE = "\xb0", "\xb3"
INVALID = "-99"

CHANNELS = {
    1: lambda i: i * 0.1,
    5: lambda i: i * 0.6 + 0.04,
    9: lambda i: None if i == 5 else 25.0 - i * 0.37,
    33: lambda i: 25.1 - i * 0.37,
    11: lambda i: 1530.0 - i * 0.41,
    10: lambda i: 50.0 + i * 0.013,
    12: lambda i: 35.0 + i * 0.011,
    13: lambda i: 1024.0 + i * 0.021,
    4001: lambda i: 0.123 + i * 0.01,
    4002: lambda i: -0.05 * i,
    4003: lambda i: 0.002 * i,
    4005: lambda i: 15.0 + 0.1 * i,
}

# The XBT calibration coefficients under the labels the formats give them.
XBT_CALIBRATION = [
    ("Temperature Calibration Coeff. 1 :  ", 0.001234),
    ("Temperature Calibration Coeff. 2 :  ", 0.0),
    ("Temperature Calibration Coeff. 3 :  ", None),
    ("Resistance Calibration Coeff. 1 :  ", 1.5),
    ("Resistance Calibration Coeff. 2 :  ", 2.25),
    ("Resistance Calibration Coeff. 3 :  ", 0.0),
]

XBP_CHANNELS = {
    5013: lambda i: i * 0.625,
    5014: lambda i: i * 1.5 + 0.01,
    5010: lambda i: 0.5 + i * 0.0123,
}


def channel(ident, i, additions=None):
    """The channel's value at the record; a test's additions to the drop take the place of MakeDrop's."""
    if additions and ident in additions:
        return additions[ident](i)
    return CHANNELS[ident](i)


def xbp_channel(ident, i, additions=None):
    """The XBP drop's reduced channel at the record, with a test's additions as for channel()."""
    if additions and ident in additions:
        return additions[ident](i)
    return XBP_CHANNELS[ident](i)


def fixed(value, decimals):
    return INVALID if value is None else "%.*f" % (decimals, value)


def position(value, pos, neg):
    """"D M.mmmmmH": whole degrees, minutes with five decimals and the hemisphere; empty for 0."""
    if value == 0:
        return ""
    a = abs(value)
    d = float(math.floor(a))
    return "%.0f %.5f%s" % (d, (a - d) * 60.0, pos if value > 0 else neg)


def write(name, lines, terminator="\r\n"):
    """The lines as Windows-1252 text, each ending with the terminator."""
    with open(name, "wb") as out:
        out.write("".join(line + terminator for line in lines).encode("cp1252"))


def write_cases(cases, text_of):
    """One file per case name, its text from text_of(*the rest of the case); cases that share a file must
    give the same text."""
    written = {}
    for name, *case in cases:
        text = text_of(*case)
        if name in written:
            assert written[name] == text, name
            continue
        written[name] = text
        with open(name, "w", newline="") as f:
            f.write(text)
