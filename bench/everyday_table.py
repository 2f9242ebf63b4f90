#!/usr/bin/env python3
"""Runs the everyday-sizes benchmarks (bench/everyday_bench.cpp, in factpow_bench)
and the whole run (BM_Run.../300) and prints them as Markdown tables: ours over
GMP's median time, cpp_int's over GMP's in brackets.

    cmake --preset bench && cmake --build --preset bench
    python3 bench/everyday_table.py [--kernels scalar|avx2|avx512] [--cpus 2,3]

--build build-bench-32 takes the 32-bit build. --save FILE keeps the run (the
benchmark's JSON and the header), --load FILE... prints kept runs again, of
several runs the median of each ratio, each ratio taken within one run (one
process). The benchmark's own progress goes to standard error, the tables to
standard output.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EVERYDAY_SIZES = [10, 20, 50, 100, 300, 1000, 3000]
# Column heading, benchmark stem (BM_Everyday<stem>{Ours,Gmp,CppInt}).
COLUMNS = [
    ("`+`", "Add"), ("`-`", "Subtract"), ("`*`", "Multiply"), ("`/`", "Divide"),
    ("`% m`", "Remainder"), ("`<`", "Less"), ("`==`", "Equal"), ("to text", "ToText"),
    ("from text", "FromText"), ("`<`, shared prefix", "LessPrefix"),
    ("`==`, shared prefix", "EqualPrefix"),
]
# Row label, benchmark name with {} for the library, GMP's other base or None.
LARGE_ROWS = [
    ("`/` 2n by n, 10^4 digits", "BM_EverydayDivide{}/10000", False),
    ("`/` 2n by n, 10^5 digits", "BM_EverydayDivide{}/100000", False),
    ("`/` 10^5 digits by 30", "BM_EverydayDivideBy{}/100000/30", False),
    ("`/` 10^5 digits by 1,000", "BM_EverydayDivideBy{}/100000/1000", False),
    ("hexadecimal to text, 10^3 digits", "BM_EverydayHexToText{}/1000", True),
    ("hexadecimal to text, 10^4 digits", "BM_EverydayHexToText{}/10000", True),
    ("hexadecimal from text, 10^3 digits", "BM_EverydayHexFromText{}/1000", True),
    ("hexadecimal from text, 10^4 digits", "BM_EverydayHexFromText{}/10000", True),
    ("whole run (400, 300, 999999999999), GMP's same sequence", "BM_Run{}/300", False),
]
FILTER = "^BM_Everyday|^BM_Run(Ours|Gmp|GmpFastest|CppInt)/300$"
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def processor():
    name, flags = "unknown processor", ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key.strip() == "model name" and name == "unknown processor":
                    name = value.strip()
                elif key.strip() == "flags" and not flags:
                    flags = value
    except OSError:
        pass
    return name, "avx512f" in flags.split()


def commit():
    def git(*args):
        return subprocess.run(["git", "-C", REPO, *args], capture_output=True, text=True).stdout.strip()
    head = git("rev-parse", "--short=10", "HEAD") or "unknown"
    return head + (" with local changes" if git("status", "--porcelain", "--untracked-files=no") else "")


def elf_bits(path):
    with open(path, "rb") as f:
        header = f.read(5)
    return {1: 32, 2: 64}.get(header[4], 0) if header[:4] == b"\x7fELF" else 0


def run(args):
    binary = os.path.join(args.build, "bench", "factpow_bench")
    if not os.access(binary, os.X_OK):
        sys.exit(f"{binary}: not built (cmake --preset bench && cmake --build --preset bench)")
    env = dict(os.environ)
    if args.kernels:
        env["FACTPOW_BENCH_KERNELS"] = args.kernels
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "run.json")
        command = (["taskset", "-c", args.cpus] if args.cpus else []) + [
            binary, f"--benchmark_filter={FILTER}",
            f"--benchmark_repetitions={args.repetitions}",
            "--benchmark_enable_random_interleaving=true",
            "--benchmark_report_aggregates_only=true",
            f"--benchmark_min_time={args.min_time}", "--benchmark_color=false",
            f"--benchmark_out={out}", "--benchmark_out_format=json",
        ]
        load, source = os.getloadavg()[0], commit()
        started = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
        kernels = "unknown"
        with subprocess.Popen(command, env=env, stdout=subprocess.PIPE, text=True) as p:
            for line in p.stdout:
                sys.stderr.write(line)
                found = re.search(r"kernels: (\w+)", line)
                if found:
                    kernels = found.group(1)
        if p.returncode != 0:
            sys.exit(f"factpow_bench exited with {p.returncode}")
        with open(out) as f:
            results = json.load(f)
    name, avx512 = processor()
    return {
        "processor": name, "avx512": avx512, "kernels": kernels, "bits": elf_bits(binary),
        "commit": source, "date": started, "repetitions": args.repetitions,
        "cpus": args.cpus, "load": [load, os.getloadavg()[0]], "benchmark": results,
    }


def medians(results):
    """Median real time in ns of each benchmark (the one run when not repeated)."""
    times, repeated = {}, any(b.get("aggregate_name") == "median" for b in results["benchmarks"])
    for b in results["benchmarks"]:
        if b.get("error_occurred"):
            print(f"{b['name']}: {b.get('error_message', 'error')}", file=sys.stderr)
            continue
        if (b.get("aggregate_name") == "median") if repeated else b.get("run_type") == "iteration":
            times[b["run_name"]] = b["real_time"] * UNIT_NS[b["time_unit"]]
    return times


def ratio(x):
    if x is None:
        return "–"
    if x < 0.1:
        return f"{x:.2g}"
    return f"{x:.2f}" if x < 10 else f"{x:.1f}" if x < 100 else f"{x:.0f}"


def middle(values):
    values = sorted(v for v in values if v is not None)
    if not values:
        return None
    k = len(values) // 2
    return values[k] if len(values) % 2 else (values[k - 1] + values[k]) / 2


def over(runs, name, library, reference="Gmp"):
    """The median over the runs of library's time over reference's in each run."""
    def one(times):
        a, b = times.get(name.format(library)), times.get(name.format(reference))
        return a / b if a and b else None
    return middle(one(times) for times in runs)


def pair(runs, name):
    """ours/GMP (cpp_int/GMP)."""
    cpp = over(runs, name, "CppInt")
    return ratio(over(runs, name, "Ours")) + (f" ({ratio(cpp)})" if cpp else "")


def duration(runs, name):
    ns = middle(times.get(name) for times in runs)
    if ns is None:
        return "–"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def header(kept):
    """What was measured where: one sentence, or one for each of several runs."""
    first = kept[0]
    bits = f"{first['bits']}-bit" if first["bits"] else "unknown width"
    facts = [f"Processor {first['processor']} ({'with' if first['avx512'] else 'without'} AVX-512), "
             f"kernel set {first['kernels']}, {bits} build of commit {first['commit']}"]
    for key, what in (("processor", "processor"), ("kernels", "kernel set"), ("bits", "width"),
                      ("commit", "commit")):
        if any(run[key] != first[key] for run in kept):
            facts.append(f"runs of another {what} among them: " + ", ".join(str(run[key]) for run in kept))
    each = []
    for run in kept:
        pinned = f"pinned to CPUs {run['cpus']}" if run["cpus"] else "not pinned"
        each.append(f"{run['date']}, {pinned}, load average {run['load'][0]:.1f} at the start and "
                    f"{run['load'][1]:.1f} at the end")
    reps = first["repetitions"]
    if reps == 1:
        return "; ".join(facts) + "; one repetition, " + "; ".join(each) + "."
    if len(kept) == 1:
        return "; ".join(facts) + f"; medians of {reps} repetitions in random interleaving, " + each[0] + "."
    return ("; ".join(facts) + f"; the median of {len(kept)} runs, each of medians of {reps} repetitions in "
            "random interleaving, ratios taken within each run (" + "; ".join(each) + ").")


def tables(kept, with_times):
    runs = [medians(run["benchmark"]) for run in kept]
    lines = [
        header(kept),
        "",
        "Ours over GMP's median time, `cpp_int`'s over GMP's in brackets:",
        "",
        "| digits | " + " | ".join(c for c, _ in COLUMNS) + " |",
        "|---:|" + "---:|" * len(COLUMNS),
    ]
    for n in EVERYDAY_SIZES:
        cells = [pair(runs, f"BM_Everyday{stem}{{}}/{n}") for _, stem in COLUMNS]
        lines.append(f"| {n:,} | " + " | ".join(cells) + " |")
    lines += [
        "",
        "| work | ours/GMP | cpp_int/GMP | ours/GMP's decimal conversion | ours | GMP |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for label, name, other_base in LARGE_ROWS:
        decimal = ratio(over(runs, name, "Ours", "GmpDecimal")) if other_base else ""
        lines.append(f"| {label} | {ratio(over(runs, name, 'Ours'))} | {ratio(over(runs, name, 'CppInt'))}"
                     f" | {decimal} | {duration(runs, name.format('Ours'))}"
                     f" | {duration(runs, name.format('Gmp'))} |")
    fastest = "BM_Run{}/300"
    lines.append(f"| whole run, GMP's fastest way | {ratio(over(runs, fastest, 'Ours', 'GmpFastest'))} | |"
                 f" | {duration(runs, fastest.format('Ours'))}"
                 f" | {duration(runs, fastest.format('GmpFastest'))} |")
    if with_times:
        lines += ["", "Median times, ours / GMP / `cpp_int`:", "",
                  "| digits | " + " | ".join(c for c, _ in COLUMNS) + " |",
                  "|---:|" + "---:|" * len(COLUMNS)]
        for n in EVERYDAY_SIZES:
            cells = [" / ".join(duration(runs, f"BM_Everyday{stem}{lib}/{n}")
                                for lib in ("Ours", "Gmp", "CppInt")) for _, stem in COLUMNS]
            lines.append(f"| {n:,} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(REPO, "build-bench"),
                        help="the build folder (default: build-bench; build-bench-32 for 32-bit)")
    parser.add_argument("--kernels", choices=["scalar", "avx2", "avx512"],
                        help="force one kernel set (default: the widest the processor runs)")
    parser.add_argument("--cpus", help="run under taskset -c CPUS, e.g. 2,3")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--min-time", default="0.1", help="seconds per repetition of each benchmark")
    parser.add_argument("--times", action="store_true", help="also print the median times")
    parser.add_argument("--save", help="keep the run in this file")
    parser.add_argument("--load", nargs="+", metavar="FILE",
                        help="print kept runs instead of running: of several, the median of each ratio")
    args = parser.parse_args()
    if args.load:
        kept = []
        for name in args.load:
            with open(name) as f:
                kept.append(json.load(f))
    else:
        kept = [run(args)]
        if args.save:
            with open(args.save, "w") as f:
                json.dump(kept[0], f)
    print(tables(kept, args.times))

if __name__ == "__main__":
    main()
