#!/usr/bin/env python3
"""The program's memory while it reads, and what it does when memory runs out.

Usage: memory.py FACTPOW   (Linux: reads /proc/PID/status and /proc/PID/io,
and limits the program's address space with setrlimit, as `ulimit -v` does)

Each answer is generated on the fly into the pipe, 10^8 characters at a time.
The peak resident memory (VmHWM) is read while the program waits for its next
answer, and compared with that of a program waiting after short answers.

huge_answers_keep_memory_flat
  Refused and accepted answers of 10^8 digits each, for n1 (beyond int, then
  leading zeros before 5), n2 (leading zeros before 2) and n3 (nines, refused;
  leading zeros before 42, accepted): the output is the dialogue's, and the
  peak stays within SLACK of the short answers' peak. The run is also under an
  address-space limit of its short-answer peak plus 16 MiB, which a program
  that held a token whole (several bytes per character) would exceed.

endless_token_is_refused_under_a_limit
  Under an address-space limit of the short-answer peak plus 8 MiB, an n3 token
  that never ends: the refusal is written while the token still arrives, and
  the program goes on reading it (ENDLESS_READ characters) without failing.

largest_run_under_small_limits
  The largest run (400 300 999999999999) under address-space limits from the
  dialogue's own peak up: every run either completes with the right output or
  writes the dialogue, some marks, and then "factpow: out of memory" as its one
  line on standard error, with status 3; never an abort. The smallest limit
  must give the report and the largest the completed run.
"""
import os
import re
import resource
import signal
import subprocess
import sys
import threading
import time

P1 = b"\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n1 (0<n1<=400): "
P2 = b"\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n2 (0<n2<=300): "
P3 = b"\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n3 (0<n3<1,000,000,000,000): "
E = b"\xbf\xe9\xa4\x4a\xbf\xf9\xbb\x7e!\n"
TIMING = re.compile(rb"^Elapse time is [0-9]+\.[0-9]{6} minutes \([0-9]+ cycles\)\n$")
OUT_OF_MEMORY = b"factpow: out of memory\n"

HUGE = 10**8
ENDLESS_READ = 2 * 10**8
SLACK = 1024  # KiB of peak beyond the short answers' peak
DEADLINE = 120  # seconds for any one wait; only a hung program reaches it
MIB = 1 << 20
CHUNK = 1 << 20


class Program:
    """factpow with piped standard streams, read as they arrive."""

    def __init__(self, binary, limit_bytes=None):
        def limit():
            if limit_bytes is not None:
                resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))

        self.proc = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, preexec_fn=limit)
        self.out = bytearray()
        self.err = bytearray()
        self.sent = 0  # bytes written to its standard input
        self.readers = [self._drain(self.proc.stdout, self.out), self._drain(self.proc.stderr, self.err)]

    @staticmethod
    def _drain(stream, into):
        def run():
            for block in iter(lambda: os.read(stream.fileno(), 65536), b""):
                into.extend(block)
        thread = threading.Thread(target=run, daemon=True)
        thread.start()
        return thread

    def _put(self, data):
        try:
            self.proc.stdin.write(data)
            self.proc.stdin.flush()
        except BrokenPipeError:
            status = self.proc.wait()
            raise AssertionError(f"the program stopped reading after {self.sent} bytes: status "
                                 f"{status}, err {bytes(self.err)!r}") from None
        self.sent += len(data)

    def write(self, data):
        self._put(data)

    def write_run(self, char, count):
        block = char * CHUNK
        while count >= CHUNK:
            self._put(block)
            count -= CHUNK
        self._put(char * count)

    def status(self, field):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])  # kB
        raise RuntimeError(field)

    def read_chars(self):
        with open(f"/proc/{self.proc.pid}/io") as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
        raise RuntimeError("rchar")

    def wait_until(self, what, ok):
        end = time.monotonic() + DEADLINE
        while not ok():
            if self.proc.poll() is not None:
                raise AssertionError(f"{what}: the program ended with status {self.proc.returncode}; "
                                     f"out {bytes(self.out)!r}, err {bytes(self.err)!r}")
            if time.monotonic() > end:
                raise AssertionError(f"{what}: not within {DEADLINE} s; out {bytes(self.out[-200:])!r}")
            time.sleep(0.01)

    def wait_for_output(self, want, what):
        self.wait_until(what, lambda: bytes(self.out) == want)

    def finish(self, data=b""):
        if data:
            self.proc.stdin.write(data)
        self.proc.stdin.close()
        status = self.proc.wait(timeout=DEADLINE)
        for reader in self.readers:
            reader.join(timeout=DEADLINE)
        return status, bytes(self.out), bytes(self.err)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def short_answers_peak(binary):
    """VmHWM and VmPeak (KiB) of a program waiting for n3 after short answers."""
    p = Program(binary)
    p.write(b"5 2 ")
    p.wait_for_output(P1 + P2 + P3, "short answers")
    peaks = p.status("VmHWM"), p.status("VmPeak")
    status, out, _ = p.finish(b"7\n")
    check(status == 0 and out.startswith(P1 + P2 + P3 + b". . \n6\n"), f"short run: {status} {out!r}")
    return peaks


def huge_answers_keep_memory_flat(binary, hwm, peak):
    p = Program(binary, (peak + 16 * 1024) * 1024)
    want = P1
    peaks = []

    def answer(parts, then, what):
        nonlocal want
        for char, count in parts:
            p.write_run(char, count)
        p.write(b" ")
        want += then
        p.wait_for_output(want, what)
        peaks.append((what, p.status("VmHWM")))

    answer([(b"9", HUGE)], E + P1, "n1 of 10^8 nines, beyond int")
    answer([(b"0", HUGE), (b"5", 1)], P2, "n1 of 10^8 zeros and 5")
    answer([(b"0", HUGE), (b"2", 1)], P3, "n2 of 10^8 zeros and 2")
    answer([(b"9", HUGE)], E + P3, "n3 of 10^8 nines")
    # Zeros for n3 with the token still open: wait until the program has read
    # all that was written, then read its peak, then end the token.
    p.write_run(b"0", HUGE)
    p.wait_until("n3 of 10^8 zeros read", lambda: p.read_chars() >= p.sent)
    peaks.append(("n3 of 10^8 zeros, open", p.status("VmHWM")))
    status, out, err = p.finish(b"42\n")
    check(status == 0 and err == b"", f"status {status}, err {err!r}")
    rest = out[len(want):]
    check(rest.startswith(b". . \n34\n") and TIMING.match(rest[len(b". . \n34\n"):]),
          f"after the answers: {rest!r}")
    for what, kib in peaks:
        print(f"  {what}: peak {kib} KiB (short answers {hwm} KiB)")
        check(kib <= hwm + SLACK, f"{what}: peak {kib} KiB, more than {hwm} + {SLACK}")


def endless_token_is_refused_under_a_limit(binary, peak):
    limit_kib = peak + 8 * 1024
    p = Program(binary, limit_kib * 1024)
    p.write(b"5 2 ")
    stop = threading.Event()

    def endless():
        block = b"9" * CHUNK
        try:
            while not stop.is_set():
                p.proc.stdin.write(block)
        except (BrokenPipeError, ValueError):
            pass

    writer = threading.Thread(target=endless, daemon=True)
    writer.start()
    try:
        p.wait_for_output(P1 + P2 + P3 + E, "refusal of the endless token")
        p.wait_until("reading on", lambda: p.read_chars() >= ENDLESS_READ)
        check(p.proc.poll() is None and p.err == b"",
              f"after {ENDLESS_READ} characters: status {p.proc.poll()}, err {bytes(p.err)!r}")
        print(f"  read {p.read_chars()} characters under a limit of {limit_kib} KiB, "
              f"peak {p.status('VmHWM')} KiB")
    finally:
        stop.set()
        p.proc.send_signal(signal.SIGKILL)
        p.proc.wait()


def largest_run_under_small_limits(binary, peak):
    full = P1 + P2 + P3 + b". " * 9 + b"\n163316836682\n"
    steps = [1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 64, 128]
    results = {}

    def one(mib):
        p = Program(binary, peak * 1024 + mib * MIB)
        results[mib] = p.finish(b"400 300 999999999999\n")

    threads = [threading.Thread(target=one, args=(m,)) for m in steps]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for mib in steps:
        status, out, err = results[mib]
        if status == 0:
            outcome = "completed"
            check(out.startswith(full) and TIMING.match(out[len(full):]) and err == b"",
                  f"+{mib} MiB: status 0 with {out[-120:]!r}, err {err!r}")
        else:
            outcome = "out of memory"
            check(status == 3 and err == OUT_OF_MEMORY, f"+{mib} MiB: status {status}, err {err!r}")
            check(out.startswith(P1 + P2 + P3) and full.startswith(out), f"+{mib} MiB: out {out!r}")
        print(f"  limit {peak} KiB + {mib} MiB: {outcome} ({out.count(b'. ')} marks)")
    check(results[steps[0]][0] == 3, "the smallest limit did not run out of memory")
    check(results[steps[-1]][0] == 0, "the largest limit did not complete the run")


def main():
    binary = sys.argv[1]
    hwm, peak = short_answers_peak(binary)
    print(f"short answers: peak resident {hwm} KiB, address space {peak} KiB")
    failed = 0
    tests = [
        ("huge_answers_keep_memory_flat", lambda: huge_answers_keep_memory_flat(binary, hwm, peak)),
        ("endless_token_is_refused_under_a_limit",
         lambda: endless_token_is_refused_under_a_limit(binary, peak)),
        ("largest_run_under_small_limits", lambda: largest_run_under_small_limits(binary, peak)),
    ]
    for name, test in tests:
        try:
            test()
            print(f"PASS {name}")
        except AssertionError as e:
            failed += 1
            print(f"FAIL {name}: {e}")
    print(f"memory: {len(tests) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
