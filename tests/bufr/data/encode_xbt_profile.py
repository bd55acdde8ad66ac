#!/usr/bin/python3
# Encodes one BUFR edition 4 XBT profile message (3 15 004) with ecCodes itself, from the values given as
# key=value arguments: out=<file> wmo= lat= lon= year= month= day= hour= minute= instrument= recorder= serial=
# depths=<comma list> temps=<comma list, kelvin>. Used by the BUFR tests to check that our reader reads a
# message that our own writer did not make.
import sys
import eccodes

args = dict(a.split("=", 1) for a in sys.argv[1:])
depths = [float(v) for v in args["depths"].split(",")] if args.get("depths") else []
temps = [float(v) for v in args["temps"].split(",")] if args.get("temps") else []

h = eccodes.codes_bufr_new_from_samples("BUFR4")
eccodes.codes_set(h, "edition", 4)
eccodes.codes_set(h, "masterTableNumber", 0)
eccodes.codes_set(h, "masterTablesVersionNumber", 19)
eccodes.codes_set(h, "localTablesVersionNumber", 0)
eccodes.codes_set(h, "dataCategory", 31)
eccodes.codes_set(h, "internationalDataSubCategory", 5)
eccodes.codes_set(h, "typicalYear", int(args["year"]))
eccodes.codes_set(h, "typicalMonth", int(args["month"]))
eccodes.codes_set(h, "typicalDay", int(args["day"]))
eccodes.codes_set(h, "typicalHour", int(args["hour"]))
eccodes.codes_set(h, "typicalMinute", int(args["minute"]))
eccodes.codes_set(h, "typicalSecond", 0)
eccodes.codes_set(h, "numberOfSubsets", 1)
eccodes.codes_set(h, "observedData", 1)
eccodes.codes_set(h, "compressedData", 0)
eccodes.codes_set_array(h, "inputExtendedDelayedDescriptorReplicationFactor", [len(depths)])
eccodes.codes_set(h, "unexpandedDescriptors", 315004)
eccodes.codes_set(h, "shipOrMobileLandStationIdentifier", args["wmo"])
eccodes.codes_set(h, "year", int(args["year"]))
eccodes.codes_set(h, "month", int(args["month"]))
eccodes.codes_set(h, "day", int(args["day"]))
eccodes.codes_set(h, "hour", int(args["hour"]))
eccodes.codes_set(h, "minute", int(args["minute"]))
eccodes.codes_set(h, "latitude", float(args["lat"]))
eccodes.codes_set(h, "longitude", float(args["lon"]))
eccodes.codes_set(h, "instrumentTypeForWaterTemperatureOrSalinityProfileMeasurement", int(args["instrument"]))
eccodes.codes_set(h, "waterTemperatureProfileRecorderTypes", int(args["recorder"]))
eccodes.codes_set(h, "#1#instrumentSerialNumberForWaterTemperatureProfile", args["serial"])
eccodes.codes_set(h, "#2#instrumentSerialNumberForWaterTemperatureProfile", args["serial"])
for i, (d, t) in enumerate(zip(depths, temps)):
    # The first depth and temperature belong to 3 02 090; the profile's follow.
    eccodes.codes_set(h, "#%d#depthBelowWaterSurface" % (i + 2), d)
    eccodes.codes_set(h, "#%d#oceanographicWaterTemperature" % (i + 2), t)
eccodes.codes_set(h, "pack", 1)
with open(args["out"], "wb") as f:
    eccodes.codes_write(h, f)
eccodes.codes_release(h)
