#!/usr/bin/python3
"""The three benchmark objectives of objective_bench.cpp written as a user of
SciPy would write them, minimised with scipy.optimize.minimize(method=
"Nelder-Mead"), with the time of one evaluation measured two ways: the
objective called alone (timeit) and a whole Nelder-Mead run divided by its
evaluation count (the objective plus the method's own work per step).

Not a build dependency. On Debian: apt-get install python3-scipy, then
    /usr/bin/python3 bench/scipy_objectives.py
"""
import sys
import time
import timeit

import numpy as np
from scipy.optimize import minimize


def rosenbrock(x):
    return 100.0 * (x[1] - x[0] ** 2) ** 2 + (1.0 - x[0]) ** 2


def rastrigin(x):
    return np.sum(x ** 2 - 10.0 * np.cos(6.28318530717958648 * x) + 10.0)


# The 20 points of the fit, as objective_bench.cpp lays them into A1:B20.
FIT_X = 0.25 * np.arange(20)
FIT_Y = 2.5 * np.exp(-1.3 * FIT_X) + 0.5 + ((np.arange(20) % 3) - 1) * 0.01


def exp_fit(p):
    r = FIT_Y - (p[0] * np.exp(-p[1] * FIT_X) + p[2])
    return np.sum(r ** 2)


MODELS = [
    ("Rosenbrock", rosenbrock, np.array([-1.2, 1.0])),
    ("Rastrigin24", rastrigin, 0.25 + 0.125 * np.arange(24)),
    ("ExpFit20", exp_fit, np.array([1.0, 1.0, 0.0])),
]


def per_call_ns(f, x0):
    timer = timeit.Timer(lambda: f(x0))
    loops, _ = timer.autorange()
    best = min(timer.repeat(repeat=5, number=loops))
    return best / loops * 1e9


def per_evaluation_in_search_ns(f, x0):
    best = None
    nfev = 0
    for _ in range(3):
        start = time.perf_counter()
        res = minimize(f, x0, method="Nelder-Mead",
                       options={"maxfev": 20000, "xatol": 1e-10, "fatol": 1e-12})
        elapsed = time.perf_counter() - start
        per = elapsed / res.nfev * 1e9
        if best is None or per < best:
            best, nfev, fun = per, res.nfev, res.fun
    return best, nfev, fun


def main():
    print("SciPy %s, NumPy %s, Python %s" % (
        __import__("scipy").__version__, np.__version__, sys.version.split()[0]))
    print("%-12s %14s %16s %8s %14s" % ("model", "call ns", "in search ns", "nfev", "minimum"))
    for name, f, x0 in MODELS:
        call = per_call_ns(f, x0)
        search, nfev, fun = per_evaluation_in_search_ns(f, x0)
        print("%-12s %14.0f %16.0f %8d %14.6g" % (name, call, search, nfev, fun))


if __name__ == "__main__":
    main()
