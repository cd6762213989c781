#!/usr/bin/env python3
"""The plot grid, the Q table and response-curve values of single filters, worked out from their
formulas on their own (no code of the program is used), for tests/model/filter_curve_test.cpp.

    python3 tests/golden/filter_curves.py            prints the C++ tables
    python3 tests/golden/filter_curves.py --write    rewrites tests/golden/filter_curves.inc
    python3 tests/golden/filter_curves.py --check    fails when the committed file differs

Every filter is a cascade of second-order digital sections at 96 kHz; a curve value is the sum of
the sections' magnitudes in dB at one point of the 241-point plot grid.
"""
import math
import struct
from decimal import Decimal, ROUND_HALF_UP

import default_image
from _golden import emit

T = 6.544985e-05            # angle per hertz of a filter's own frequency (not exactly 2 pi / 96000)
GRID_TWO_PI = 6.2831852     # the grid angles use this, not exactly 2 pi
SAMPLE_RATE = 96000.0

# Grid points whose frequency is given, not computed.
GRID_FIXED = {72: 158, 76: 179, 99: 344, 105: 409, 137: 1030, 138: 1060, 139: 1090, 140: 1123,
              142: 1190, 182: 3776, 192: 5000, 217: 10374, 222: 11987, 240: 20000}


def plot_grid():
    """241 frequencies a 24th of an octave apart around 1 kHz: three significant digits below
    1 kHz, whole hertz above, halves rounded up."""
    grid = []
    for i in range(241):
        if i in GRID_FIXED:
            grid.append(float(GRID_FIXED[i]))
            continue
        f = 1000.0 * 2.0 ** ((i - 136) / 24.0)
        if f >= 1000.0:
            step = Decimal(1)
        else:
            digits = math.floor(math.log10(f)) + 1  # digits before the point
            step = Decimal(1).scaleb(digits - 3)
        grid.append(float(Decimal(repr(f)).quantize(step, rounding=ROUND_HALF_UP)))
    return grid


GRID = plot_grid()


def grid_index(f):
    """The grid point nearest f; a tie goes to the higher point."""
    for i, g in enumerate(GRID):
        if g >= f:
            if i == 0:
                return 0
            return i - 1 if f - GRID[i - 1] < g - f else i
    return 240


def section_db(s, w):
    b0, b1, b2, a0, a1, a2 = s
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    c, n = math.cos(w), math.sin(w)
    nr = c * b0 + b1 + c * b2
    ni = n * b0 - n * b2
    dr = c + a1 + c * a2
    di = n - n * a2
    return 20.0 * math.log10(math.sqrt((nr * nr + ni * ni) / (dr * dr + di * di)))


def curve(sections):
    return [sum(section_db(s, GRID_TWO_PI * f / SAMPLE_RATE) for s in sections) for f in GRID]


UNITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def peaking(freq, gain, octaves):
    fc = GRID[grid_index(freq)]
    w0 = T * fc
    a = 10.0 ** (gain / 40.0)
    alpha = math.sin(w0) * math.sinh(0.34657359 * octaves * w0 / math.sin(w0))
    c = math.cos(w0)
    return [(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a)]


SHELF = {('high', 0): (0.5, 0.4545454546), ('high', 1): (1.3, 0.76923076923),
         ('low', 0): (0.5, 2.0), ('low', 1): (1.3, 1.2727272727)}


def shelf(kind, freq, gain, slope):
    s, m = SHELF[(kind, slope)]
    if gain == 0.0:
        return [UNITY]
    w0 = T * freq * m
    a = 10.0 ** (gain / 40.0)
    cs = math.cos(w0)
    alpha = math.sin(w0) / 2 * math.sqrt((a + 1 / a) * (1 / s - 1) + 2)
    beta = 2 * math.sqrt(a) * alpha
    if kind == 'low':
        return [(a * ((a + 1) - (a - 1) * cs + beta), 2 * a * ((a - 1) - (a + 1) * cs),
                 a * ((a + 1) - (a - 1) * cs - beta),
                 (a + 1) + (a - 1) * cs + beta, -2 * ((a - 1) + (a + 1) * cs), (a + 1) + (a - 1) * cs - beta)]
    return [(a * ((a + 1) + (a - 1) * cs + beta), -2 * a * ((a - 1) + (a + 1) * cs),
             a * ((a + 1) + (a - 1) * cs - beta),
             (a + 1) - (a - 1) * cs + beta, 2 * ((a - 1) - (a + 1) * cs), (a + 1) - (a - 1) * cs - beta)]


# Section parameters d1..d4 by row: high-pass for every type, low-pass for Linkwitz-Riley and
# Butterworth (the Bessel low-pass has prototype sections of its own).
HP = {
    0: [[1.0], [0.70422535], [0.70422535]],
    1: [[1.0], [0.70422535], [0.70422535]],
    2: [[1.0, 0.70422535211], [1.0, 0.5], [0.756, 0.72463768]],
    3: [[0.70422535211, 0.70422535211], [0.92592593, 0.38167939], [0.96153846, 0.61728395]],
    4: [[1.0, 0.62, 0.62], [1.0, 0.8064616129, 0.3086417953], [0.6656, 0.8928571428, 0.54347826]],
    5: [[1.0, 0.5, 0.5], [0.96153846, 0.70422535211, 0.2590673575], [0.980392156, 0.819672131, 0.490196]],
    6: [[1.0, 0.453134315, 0.92592592593, 0.453134315], [1.0, 0.90909090909, 0.625, 0.2222222222],
        [0.5937, 0.943396226415, 0.757575757576, 0.4424778761]],
    7: [[0.92592592593, 0.373134315, 0.92592592593, 0.373134315], [0.98039126, 0.83333333, 0.55555556, 0.1953125],
        [0.98039216, 0.89285714, 0.70422535, 0.40650406]],
}
HP_BESSEL_DIVISOR = [1.2683112435, 1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442, 1.5554981442,
                     1.5554981442, 1.679120141]
LP = {
    0: [[1.0], [1.0], [1.0]],
    1: [[1.0], [0.70422535]],
    2: [[1.0, 0.70422535211], [1.0, 0.5]],
    3: [[0.70422535211, 0.70422535211], [0.92592593, 0.38167939]],
    4: [[1.0, 0.62, 0.62], [1.0, 0.8064616129, 0.3086417953]],
    5: [[1.0, 0.5, 0.5], [0.96153846, 0.70422535211, 0.2590673575]],
    6: [[1.0, 0.453134315, 0.92592592593, 0.453134315], [1.0, 0.90909090909, 0.625, 0.2222222222]],
    7: [[0.92592592593, 0.373134315, 0.92592592593, 0.373134315], [0.98039216, 0.83333333, 0.55555556, 0.1953125]],
}
LP_BESSEL = {
    1: ([(1.0, 0.3333333333)], 1.3616541287),
    2: ([(0.5693712514, 0.154812441), (0.430628846, 0)], 1.75567236868),
    3: ([(0.369, 0.087858766), (0.6278294896, 0.109408)], 2.1139176749),
    4: ([(0.6656, 0), (1.1402, 0.4128), (0.6216, 0.3245)], 1.0),
    5: ([(1.2217, 0.3887), (0.9686, 0.3505), (0.5131, 0.2756)], 1.0),
    6: ([(0.5937, 0), (1.0944, 0.3395), (0.8304, 0.3011), (0.4332, 0.2381)], 1.0),
    7: ([(0.117235677, 0.02064747), (0.226516664, 0.0259273886), (0.3067559, 0.0294683265),
         (0.3494916166, 0.031272257)], 3.17961723751),
}
BESSEL_ROW_HP = {4: 6, 5: 7, 6: 4, 7: 5}
BESSEL_ROW_LP = {4: 7, 5: 6, 6: 4, 7: 5}


def guard(a0):
    return 1e-10 if a0 == 0 else a0


def crossover(kind, xtype, slope, mode, freq):
    """kind 'hp' or 'lp'; xtype 0 Linkwitz-Riley, 1 Butterworth, 2 Bessel; slope 0..7."""
    index = (2 if slope == 1 else slope) if mode == 1 else slope
    row = index
    if xtype == 2 and kind == 'hp' and mode == 0:
        row = BESSEL_ROW_HP.get(index, index)
    if xtype == 2 and kind == 'lp':
        row = BESSEL_ROW_LP.get(index, index)
    if kind == 'lp' and xtype == 2 and row >= 1:
        pairs, divisor = LP_BESSEL[row]
        wc = T * (freq / divisor)
        k = math.tan(wc / 2)
        sections = []
        for p, q in pairs:
            sections.append((k * k, 2 * k * k, k * k, p * k + k * k + q, 2 * k * k - 2 * q, k * k - p * k + q))
        return sections
    if kind == 'hp':
        params = HP[row][xtype]
        divisor = HP_BESSEL_DIVISOR[row] if xtype == 2 else 1.0
    else:
        params = LP[row][0 if row == 0 else xtype]
        divisor = 1.0
    wc = T * (freq / divisor)
    k = math.tan(wc / 2)
    c, s = math.cos(wc), math.sin(wc)
    sections = []
    for n, d in enumerate(params + [0.0] * (4 - len(params))):
        if n == 0 and row % 2 == 0:
            if kind == 'hp':
                sections.append((1.0, -1.0, 0.0, guard(d * k + 1), d * k - 1, 0.0))
            else:
                sections.append((k, k, 0.0, guard(k + d), k - d, 0.0))
        elif d == 0.0:
            sections.append(UNITY)
        else:
            x = s * d
            b0 = (1 + c) / 2 if kind == 'hp' else (1 - c) / 2
            b1 = -(1 + c) if kind == 'hp' else 1 - c
            sections.append((b0, b1, b0, guard(1 + x), -2 * c, 1 - x))
    return sections


def q_table():
    out = []
    for i in range(296):
        n = 0.05 + 0.01 * i
        q = math.sqrt(2.0 ** n) / (2.0 ** n - 1.0)
        out.append(float(Decimal(repr(q)).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)))
    return out


# ---- the cases the test checks

def gain_of(steps):
    return steps * 0.1 - 20.0


def octaves_of(index):
    return 0.05 + 0.01 * index


BAND_CASES = [
    # name, kind (0 peaking, 1 low shelf, 2 high shelf), frequency, gain steps, bandwidth index,
    # slope, grid frequency
    ("peaking +6 at centre", 0, 1000, 260, 95, 2, 1000),
    ("peaking +6 an octave down", 0, 1000, 260, 95, 2, 500),
    ("peaking -6 at centre", 0, 1000, 140, 95, 2, 1000),
    ("low shelf first point", 1, 100, 260, 60, 0, 19.7),
    ("low shelf at 99.2 Hz", 1, 100, 260, 60, 0, 99.2),
    ("low shelf at 1 kHz", 1, 100, 260, 60, 0, 1000),
    ("low shelf 12 dB/oct at 49.6 Hz", 1, 100, 320, 60, 1, 49.6),
    ("high shelf at 20 kHz", 2, 5000, 140, 60, 1, 20000),
    ("high shelf at 5 kHz", 2, 5000, 140, 60, 1, 5000),
    ("high shelf 6 dB/oct at 10 kHz", 2, 5000, 300, 60, 0, 10374),
]

CROSSOVER_POINTS = [40, 112, 136, 160, 200]


def band_value(kind, freq, steps, bandwidth, slope, hz):
    g = gain_of(steps)
    if kind == 0:
        sections = peaking(freq, g, octaves_of(bandwidth))
    else:
        sections = shelf('low' if kind == 1 else 'high', freq, g, slope)
    return curve(sections)[GRID.index(hz)]


# ---- the combined curve of a music input as the default data leaves it

def band_curve(freq, gain_code, bandwidth, slope, kind):
    """One band item's curve: 0 dB (gain code 600) is a bypassed band, and a bypassed band is flat."""
    steps = min(max(gain_code - 400, 0), 400)
    if steps == 200:
        return [0.0] * len(GRID)
    g = gain_of(steps)
    if kind == 0:
        return curve(peaking(freq, g, octaves_of(bandwidth)))
    return curve(shelf('low' if kind == 1 else 'high', freq, g, slope))


def crossover_curve(kind, freq, xtype, slope):
    """A music input's crossover filter (slope mode 1). Open, hence flat: a high-pass at 20 Hz, a
    low-pass at 20000 Hz or below 20 Hz (a crossover nobody set), either with slope 8."""
    if slope == 8 or (kind == 'hp' and freq == 20) or (kind == 'lp' and (freq == 20000 or freq < 20)):
        return [0.0] * len(GRID)
    return curve(crossover(kind, xtype, slope, 1, float(freq)))


def default_music_input_curve():
    """The sum of all 33 filters of music input 1 of the default image, read from its bytes."""
    image = default_image.live_image()
    row = image[default_image.INPUTS:default_image.INPUTS + default_image.INPUT_ROW]
    total = [0.0] * len(GRID)
    curves = [band_curve(*struct.unpack("<hhhBB", row[8 * k:8 * k + 8])) for k in range(31)]
    hp, hp_type, hp_slope, lp, lp_type, lp_slope = struct.unpack("<hBBhBB", row[256:264])
    curves.append(crossover_curve('hp', hp, hp_type, hp_slope))
    curves.append(crossover_curve('lp', lp, lp_type, lp_slope))
    for c in curves:
        total = [a + b for a, b in zip(total, c)]
    return total


def cxx_tables():
    out = ["// Generated by tests/golden/filter_curves.py from the filter formulas; do not edit.",
           "// Band cases: name, kind, frequency, gain steps, bandwidth index, slope, grid Hz, dB.",
           "const BandGolden BandCases[] = {"]
    for name, kind, freq, steps, bw, slope, hz in BAND_CASES:
        db = band_value(kind, freq, steps, bw, slope, hz)
        out.append(f'    {{"{name}", {kind}, {freq}, {steps}, {bw}, {slope}, {hz}, {db:.9f}}},')
    out.append("};")
    out.append("")
    out.append("// A 1 kHz crossover filter of every kind, type, slope and slope mode:")
    out.append("// kind, type, slope, slope mode, dB at grid points " + ", ".join(map(str, CROSSOVER_POINTS)) + ".")
    out.append("const CrossoverGolden CrossoverCases[] = {")
    for kind in (3, 4):
        for xtype in (0, 1, 2):
            for mode, slopes in ((0, range(8)), (1, range(3))):
                for slope in slopes:
                    c = curve(crossover('hp' if kind == 3 else 'lp', xtype, slope, mode, 1000.0))
                    values = ", ".join(f"{c[p]:.9f}" for p in CROSSOVER_POINTS)
                    out.append(f"    {{{kind}, {xtype}, {slope}, {mode}, {{{values}}}}},")
    out.append("};")
    out.append("")
    out.append("// The plot grid: 1000 * 2^((i - 136) / 24) Hz, rounded, with the fourteen given points.")
    out.append("const double GoldenPlotGrid[241] = {")
    for i in range(0, 241, 12):
        out.append("    " + ", ".join(repr(g) for g in GRID[i:i + 12]) + ",")
    out.append("};")
    out.append("")
    out.append("// The combined curve of music input 1 in the default data, dB at every grid point.")
    out.append("const double GoldenDefaultMusicInputCurve[241] = {")
    flat = default_music_input_curve()
    for i in range(0, 241, 12):
        out.append("    " + ", ".join(f"{v:.9f}" for v in flat[i:i + 12]) + ",")
    out.append("};")
    out.append("")
    out.append("// Q of a bandwidth of 0.05 + 0.01 i octaves: sqrt(2^N) / (2^N - 1), three decimals.")
    out.append("const double GoldenQTable[296] = {")
    q = q_table()
    for i in range(0, 296, 12):
        out.append("    " + ", ".join(repr(v) for v in q[i:i + 12]) + ",")
    out.append("};")
    return "\n".join(out) + "\n"


def main():
    emit(__file__, "filter_curves.inc", cxx_tables())


if __name__ == "__main__":
    main()
