#!/usr/bin/env python3
"""Writes the binary real-time golden files from the word bit table and the header word tables alone.

Every case is a drop of profile_drop.py with some probe attributes true, the service's transmit-as setting
and the columns the drop carries. A file holds one record per line, as its display text: the record's four
bytes in hexadecimal, then for a data word its sample number (8 wide) and the value sent (8 wide, 2
decimals), for a header word its model. Cases that give the same records share a file; the script checks
they agree. Run from this folder: python3 make_binary_golden.py
"""
from fake_drop import write_cases
from profile_drop import steps, value_at_depth

ALL = ("temperature", "sound velocity")
LIMIT = 2000.0

# Header words: the four bytes in hexadecimal and the model, as the record shows them.
T4, T5, T6, T7 = "00000004     T-4", "00000005     T-5", "00000004     T-6", "00000007     T-7"
T10, T11 = "00000002     T-10", "00000004     T-11"
# (attribute, header) asked in order; the first true attribute decides, none gives no header word.
XBT_HEADERS = [
    (2100, T4), (2101, T5), (2102, T5), (2103, T6), (2104, T7), (2105, T10), (2106, T11), (2107, T7),
    (2108, T7), (2118, T7), (2112, T7), (2113, T5), (2114, T7), (2117, T7), (2003, T5),
]
# Header of the XSV-01 and XSV-02 kind: the standard services' bytes, the legacy recorder's bytes.
XSV01, XSV02 = "XSV-01", "XSV-02"
XSV_HEADERS = [(2109, XSV01), (2110, XSV02), (2111, XSV01), (2112, XSV01), (2113, XSV02), (2114, XSV01),
               (2117, XSV01), (2003, XSV02)]
XSV_BYTES = {False: {XSV01: "FFFFFF03  XSV-01", XSV02: "FFFFFF06  XSV-02"},
             True: {XSV01: "00000003  XSV-01", XSV02: "00000006  XSV-02"}}

# (column, limits in metric units, conversion to the sent units, range sent)
XBT_WORDS = ("temperature", (-3.333336, 36.666696), lambda v: v * 1.8 + 32.0, (26.0, 98.0))
XSV_WORDS = ("sound velocity", (4610.0 / 3.28084, 5118.0 / 3.28084), lambda v: v * 3.28084, (4610.0, 5118.0))


def word(n, value, minimum, maximum):
    if value <= minimum:
        code = 0
    elif value >= maximum:
        code = 4095
    else:
        code = int((value - minimum) / (maximum - minimum) * 4095.0)
    b = [(code >> 4) & 0xFE | 1, (code << 3) & 0xF8 | 6, (n >> 4) & 0xFE, (n << 3) & 0xF8]
    if sum(bin(x).count("1") for x in b) % 2 == 0:
        b[3] |= 2
    return "%02X%02X%02X%02X%8d%8.2f" % (b[0], b[1], b[2], b[3], n, value)


def xsv_session(attributes, setting):
    if 2000 in attributes:
        return False
    if 2001 in attributes:
        return True
    return (2002 in attributes or 2003 in attributes) and setting == 2


def records(legacy, attributes, setting, columns):
    out = []
    if xsv_session(attributes, setting):
        header = next((kind for attribute, kind in XSV_HEADERS if attribute in attributes), None)
        if header:
            out.append(XSV_BYTES[legacy][header])
        name, (low, high), convert, (minimum, maximum) = XSV_WORDS
    else:
        header = next((h for attribute, h in XBT_HEADERS if attribute in attributes), None)
        if header:
            out.append(header)
        name, (low, high), convert, (minimum, maximum) = XBT_WORDS
    depths, _ = steps(LIMIT)
    for n, d in enumerate(depths):
        v = value_at_depth(name, d, columns)
        v = low if v is None or v < low else (high if v >= high else v)
        out.append(word(n, convert(v), minimum, maximum))
    return "".join(line + "\n" for line in out)


# (file, legacy recorder service, true attributes, "TRNMITXCTD", columns the drop carries); binary_test.cpp
# has the same rows, each for the services named there.
CASES = [
    ("binary_t7.hex", False, {2000, 2104}, 1, ALL),
    ("binary_t7.hex", True, {2000, 2104}, 1, ALL),
    ("binary_t5.hex", False, {2002, 2113}, 1, ALL),
    ("binary_t5.hex", False, {2003}, 1, ALL),
    ("binary_t5.hex", False, {2002, 2113}, 5, ALL),
    ("binary_xsv01.hex", False, {2001, 2111}, 1, ("sound velocity",)),
    ("binary_xsv01_legacy.hex", True, {2001, 2111}, 1, ("sound velocity",)),
    ("binary_xsv02.hex", False, {2002, 2113}, 2, ALL),
    ("binary_xsv02.hex", False, {2003}, 2, ALL),
    ("binary_xsv02_legacy.hex", True, {2003}, 2, ALL),
    ("binary_xsv02_legacy.hex", True, {2002, 2113}, 2, ALL),
    ("binary_no_header.hex", False, {2005}, 1, ALL),
    ("binary_no_header.hex", True, {2005}, 1, ALL),
    ("binary_no_header.hex", False, {2004}, 1, ALL),
    ("binary_no_header_no_data.hex", False, {2004}, 1, ()),
]

if __name__ == "__main__":
    write_cases(CASES, records)
