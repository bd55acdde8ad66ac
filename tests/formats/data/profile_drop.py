"""The drop of ProfileDrop() in ../profile_drop.h, with the plain linear interpolation its columns do.

82 records 0.1 s apart; at the surface until the launch (record 2), then 0.5 m deeper per record; temperature
20 - 0.01 * depth (record 22 missing), sound velocity 1500 + 0.1 * depth (record 42 missing); launch index 2,
last data index 81, terminal depth 30 m. None stands for a missing value.
"""

FEET = 0.3048
LAUNCH, LAST, TERMINAL = 2, 81, 30.0

TIME = [0.1 * j for j in range(82)]
DEPTH = [0.0 if j < 2 else 0.5 * (j - 2) for j in range(82)]
COLUMNS = {
    "temperature": [None if j == 22 else 20.0 - 0.01 * DEPTH[j] for j in range(82)],
    "sound velocity": [None if j == 42 else 1500.0 + 0.1 * DEPTH[j] for j in range(82)],
}


def steps(limit):
    """The depths of the 2 ft steps above the drop's deepest point (held to the terminal depth and the limit),
    and whether the step after them lies beyond the terminal depth, which completes the profile."""
    deepest = min(DEPTH[-1], TERMINAL, limit)
    depths = []
    while len(depths) * 2.0 * FEET < deepest:
        depths.append(len(depths) * 2.0 * FEET)
    return depths, len(depths) * 2.0 * FEET > min(TERMINAL, limit)


def time_at_depth(d):
    """The time at which the profile passed the depth, between the launch and the last record; None outside."""
    if d < DEPTH[LAUNCH] or d > DEPTH[LAST]:
        return None
    for k in range(LAUNCH, LAST + 1):
        if DEPTH[k] > d:
            break
    else:
        return TIME[LAST] if DEPTH[LAST] == d else None
    if k == LAUNCH:
        return None
    i, j = k - 1, k
    return TIME[i] + (d - DEPTH[i]) / (DEPTH[j] - DEPTH[i]) * (TIME[j] - TIME[i])


def value_at_time(name, t):
    """The column's value at the time, from the first pair of records around it; None when either is missing."""
    values = COLUMNS[name]
    for i in range(len(TIME) - 1):
        if TIME[i] <= t <= TIME[i + 1]:
            a, b = values[i], values[i + 1]
            if a is None or b is None:
                return None
            return a + (t - TIME[i]) / (TIME[i + 1] - TIME[i]) * (b - a)
    return None


def value_at_depth(name, d, columns):
    """The column's value where the profile passed the depth; None without the column or a value there."""
    if name not in columns:
        return None
    t = time_at_depth(d)
    return None if t is None else value_at_time(name, t)
