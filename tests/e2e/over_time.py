#!/usr/bin/env python3
"""What a person at the console sees over time, on the real program through a pipe.

Usage: over_time.py [--emulated] FACTPOW [RUNNER...]
  (RUNNER, e.g. wine, is put before FACTPOW; --emulated says that the wall time
  also holds the runner's own start-up, so only the upper bound on the minutes
  is checked.)

Two behaviours, each a test of its own:

marks_arrive_as_the_loop_runs
  On the largest inputs the first ". " must reach the pipe in an earlier read
  than the last one. Each mark is written and flushed at the start of an
  iteration of the power loop, so the marks leave the program in nine writes
  spread over the loop; held back to the end of the loop, all nine leave in one
  write and always arrive in one read. The whole run now takes about a
  millisecond and a half, so a reader woken late by a busy scheduler can still
  find every mark waiting at once: the check is tried up to ATTEMPTS times and
  passes on the first run that shows the marks apart; a program that holds its
  marks back never shows it. The lead of the first mark over the result is
  reported, not required: it measures the computation's speed, not the
  program's flushing.

calibration_is_one_second
  The report's minutes are the counter's ticks over the run divided by its
  ticks during the calibration sleep. The run (from the parent's start of the
  process to its exit) must take at least a second, and the minutes times 60
  must not exceed that wall time by more than UPPER_SLACK: a sleep shorter than
  a second makes every tick count for more than its time, and the report then
  shows more time than has passed. Natively the minutes must also come within
  LOWER_SLACK of the wall time, which they lose only to process start-up and
  exit; under an emulator its start-up is part of the wall time and that check
  is left out.
"""
import os
import re
import subprocess
import sys
import time

INPUT = b"400 300 999999999999\n"
RESULT = b"163316836682"
MARKS = 9
ATTEMPTS = 20
UPPER_SLACK = 0.05  # seconds: clock rates and rounding, not a shorter sleep
LOWER_SLACK = 0.15  # seconds: start-up and exit of a native process, on a loaded machine
REPORT = re.compile(rb"Elapse time is (-?[0-9]+\.[0-9]{6}) minutes \((-?[0-9]+) cycles\)\r?\n$")


def run(command):
    """Runs the program on the largest inputs; returns (chunks, wall, status),
    chunks being (arrival time, bytes) for each read of its output."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    child.stdin.write(INPUT)
    child.stdin.close()
    chunks = []
    while True:
        data = os.read(child.stdout.fileno(), 65536)
        if not data:
            break
        chunks.append((time.monotonic(), data))
    status = child.wait()
    return chunks, time.monotonic() - start, status


def arrivals(chunks):
    """The arrival time of every output byte, in order, with the index of the
    read it came in."""
    times, reads, output = [], [], b""
    for index, (when, data) in enumerate(chunks):
        times.extend([when] * len(data))
        reads.extend([index] * len(data))
        output += data
    return output, times, reads


def check_marks(command):
    """None when the marks arrived one by one, else what was seen."""
    leads = []
    for _ in range(ATTEMPTS):
        chunks, _, status = run(command)
        output, times, reads = arrivals(chunks)
        marks = [m.start() for m in re.finditer(rb"\. ", output)][:MARKS]
        result = output.find(RESULT)
        if status != 0 or len(marks) != MARKS or result < 0:
            return "the run failed: status %d, output %r" % (status, output[-200:])
        first, last = marks[0], marks[-1]
        if reads[first] != reads[last]:
            return None
        leads.append(times[result] - times[first])
    return ("in all %d runs every mark came in the same read; the first mark led the result"
            " by %.2f to %.2f ms" % (ATTEMPTS, min(leads) * 1000, max(leads) * 1000))


def check_calibration(command, emulated):
    chunks, wall, status = run(command)
    output = b"".join(data for _, data in chunks)
    report = REPORT.search(output)
    if status != 0 or report is None:
        return "the run failed: status %d, output %r" % (status, output[-200:])
    seconds = float(report.group(1)) * 60
    problems = []
    if wall < 1.0:
        problems.append("the run took %.3f s, less than the calibration second" % wall)
    if seconds > wall + UPPER_SLACK:
        problems.append("the report says %.3f s, the run took %.3f s" % (seconds, wall))
    if not emulated and seconds < wall - LOWER_SLACK:
        problems.append("the report says %.3f s, the run took %.3f s" % (seconds, wall))
    return "; ".join(problems) or None


def main(argv):
    emulated = False
    if argv and argv[0] == "--emulated":
        emulated = True
        argv = argv[1:]
    if not argv:
        print(__doc__.splitlines()[2])
        return 2
    command = argv[1:] + argv[:1]
    passed = failed = 0
    for name, problem in (("marks_arrive_as_the_loop_runs", check_marks(command)),
                          ("calibration_is_one_second", check_calibration(command, emulated))):
        if problem is None:
            passed += 1
        else:
            failed += 1
            print("FAIL %s: %s" % (name, problem))
    print("over time: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
