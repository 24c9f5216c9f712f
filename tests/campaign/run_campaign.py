#!/usr/bin/env python3
"""A bounded adversarial campaign against tallowick-cli.

Runs the program many times with fuzzed argument vectors, hostile output
targets, interruptions by signals, large loads and random DOCX exports, and
counts what went wrong: crashes (a sanitizer report, a status above 2 that
no signal of ours explains), hangs (no end within the time limit), targets
lost (a file or device that was there before and is neither as it was nor
a whole new output) and junk (anything left in the private TMPDIR or beside
the targets). Each run gets its own TMPDIR and output folder.

    tests/campaign/run_campaign.py --cli build/test/src/cli/tallowick-cli

Bounded by --runs (fuzzed vectors), --docx (random documents) and the
per-run --timeout; the rest is a fixed list. SIGKILL runs report what they
leave behind separately: nothing can clean up after SIGKILL.
"""

import argparse
import json
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
import xml.sax

OPTIONS_WITH_VALUES = ["--type", "--from", "--to", "--count", "--decimals", "--places",
                       "--seed", "--dpi"]
FLAGS = ["--top-student", "--open", "--help", "--version", "-h", "--bogus", ""]
TYPE_NAMES = ["decompose", "add", "subtract", "chain-add", "chain-subtract", "add-sub-mix",
              "reverse-add", "reverse-subtract", "multiply", "divide", "mul-div-mix",
              "four-op-mix"]


class Campaign:
    def __init__(self, cli, timeout, work):
        self.cli = os.path.abspath(cli)
        self.timeout = timeout
        self.work = work
        self.counts = {"cases": 0, "crashes": 0, "hangs": 0, "targets_lost": 0, "junk_left": 0}
        self.notes = []
        self.kill_junk = []

    # One run in its own TMPDIR and output folder; returns (status, stderr,
    # tmpdir, outdir) with both folders still there for the caller's checks.
    def run(self, args, stdout=subprocess.DEVNULL, signal_after=None, outdir=None, env_extra=None):
        tmpdir = tempfile.mkdtemp(dir=self.work, prefix="tmp-")
        outdir = outdir or tempfile.mkdtemp(dir=self.work, prefix="out-")
        env = dict(os.environ, TMPDIR=tmpdir, QT_QPA_PLATFORM="offscreen",
                   ASAN_OPTIONS="detect_leaks=1:abort_on_error=1",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        env.pop("XDG_RUNTIME_DIR", None)
        env.update(env_extra or {})
        self.counts["cases"] += 1
        process = subprocess.Popen([self.cli] + args, cwd=outdir, env=env, stdout=stdout,
                                   stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        sent = None
        if signal_after is not None:
            delay, sig = signal_after
            time.sleep(delay)
            if process.poll() is None:
                process.send_signal(sig)
                sent = sig
        try:
            _, err = process.communicate(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            self.counts["hangs"] += 1
            self.notes.append(f"hang: {args!r}")
            return None, b"", tmpdir, outdir, sent
        status = process.returncode
        text = err.decode("utf-8", "replace")
        sanitizer = "AddressSanitizer" in text or "runtime error:" in text or \
            "LeakSanitizer" in text or "terminate called" in text
        allowed = {0, 1, 2}
        if sent:
            allowed.add(128 + sent)
        if sent == signal.SIGKILL:
            allowed.add(-signal.SIGKILL)
        if sanitizer or status not in allowed:
            self.counts["crashes"] += 1
            self.notes.append(f"crash (status {status}): {args!r}: {text[-400:]!r}")
        return status, text, tmpdir, outdir, sent

    def junk(self, folder, allowed=()):
        left = [name for name in os.listdir(folder) if name not in allowed]
        if left:
            self.counts["junk_left"] += 1
            self.notes.append(f"junk in {folder}: {left[:5]}")
        return left

    # --- fuzzed argument vectors -------------------------------------------
    def value(self, rng):
        choices = [str(rng.randint(-5, 200)), str(rng.randint(-2**31, 2**31)), "-0", "+7",
                   "", "x1", "1e3", " 5", "0x10", str(2**64), "100001", "99999999999999999999",
                   rng.choice(TYPE_NAMES), rng.choice(["none", "fixed", "upto", "both"]),
                   bytes(rng.randrange(1, 256) for _ in range(rng.randint(1, 6))).decode("latin-1")]
        return rng.choice(choices)

    def fuzzed_vectors(self, runs, rng):
        for _ in range(runs):
            args = []
            for _ in range(rng.randint(0, 8)):
                r = rng.random()
                if r < 0.6:
                    option = rng.choice(OPTIONS_WITH_VALUES)
                    value = self.value(rng)
                    if option == "--count" and value.lstrip("+").isdigit() and int(value) > 3000:
                        value = "3000"  # bounded: loads are run on their own
                    args += [f"{option}={value}"] if rng.random() < 0.3 else [option, value]
                elif r < 0.8:
                    args.append(rng.choice(FLAGS))
                else:
                    target = rng.choice(["--pdf", "--png", "--docx"])
                    args += [target, rng.choice(["a.pdf", "pages", "a.docx", "sub/x", ".", ""])]
            if "--open" in args:
                args.remove("--open")  # nothing to open in a campaign
            # Arguments as bytes: some are not valid UTF-8.
            status, _, tmpdir, outdir, _ = self.run([a.encode("latin-1") for a in args])
            self.junk(tmpdir)
            self.check_outputs(outdir)
            shutil.rmtree(tmpdir, ignore_errors=True)
            shutil.rmtree(outdir, ignore_errors=True)

    def check_outputs(self, outdir):
        # Beside the targets only targets: no temporary files of a save.
        for root, _, files in os.walk(outdir):
            for name in files:
                if not (name.endswith((".pdf", ".docx", ".png", "x")) or name in ("x",)):
                    self.counts["junk_left"] += 1
                    self.notes.append(f"junk beside targets: {os.path.join(root, name)}")

    # --- hostile targets ---------------------------------------------------
    def hostile_targets(self):
        for option in ["--pdf", "--docx"]:
            for kind in ["fifo", "chardev-null", "chardev-full", "folder", "under-file",
                         "missing-folder", "immutable", "symlink", "dangling-symlink",
                         "non-utf8", "newline", "long", "existing", "same-twice"]:
                self.hostile(option, kind)
        for kind in ["fifo-page", "file-as-folder", "stale", "device-page"]:
            self.hostile("--png", kind)

    def hostile(self, option, kind):
        outdir = tempfile.mkdtemp(dir=self.work, prefix="out-")
        name = "t.pdf" if option == "--pdf" else "t.docx"
        target = os.path.join(outdir, name)
        before = None
        reader = None
        args = ["--count", "40", "--seed", "3", option, target]
        if kind == "fifo":
            os.mkfifo(target)
            reader = self.drain(target)
        elif kind in ("chardev-null", "chardev-full"):
            os.mknod(target, 0o600 | stat.S_IFCHR, os.makedev(1, 3 if kind == "chardev-null" else 7))
        elif kind == "folder":
            os.mkdir(target)
        elif kind == "under-file":
            open(os.path.join(outdir, "f"), "w").write("f")
            args[-1] = os.path.join(outdir, "f", name)
            before = {"f": b"f"}
        elif kind == "missing-folder":
            args[-1] = os.path.join(outdir, "missing", name)
        elif kind == "immutable":
            open(target, "wb").write(b"keep")
            if subprocess.call(["chattr", "+i", target], stderr=subprocess.DEVNULL) != 0:
                shutil.rmtree(outdir)
                return
        elif kind == "symlink":
            open(os.path.join(outdir, "real"), "wb").write(b"real")
            os.symlink("real", target)
        elif kind == "dangling-symlink":
            os.symlink("nowhere/x", target)
        elif kind == "non-utf8":
            args[-1] = os.fsencode(outdir) + b"/\xff\xfe.out"
        elif kind == "newline":
            target = target + "\nx"
            args[-1] = target
        elif kind == "long":
            args[-1] = os.path.join(outdir, "n" * 300)
        elif kind == "existing":
            open(target, "wb").write(b"old")
        elif kind == "same-twice":
            args += ["--pdf" if option == "--docx" else "--docx", target]
        elif kind == "fifo-page":
            args = ["--count", "40", "--png", outdir]
            os.mkfifo(os.path.join(outdir, "page-001.png"))
            reader = self.drain(os.path.join(outdir, "page-001.png"))
        elif kind == "device-page":
            args = ["--count", "40", "--png", outdir]
            os.mknod(os.path.join(outdir, "page-002.png"), 0o600 | stat.S_IFCHR, os.makedev(1, 3))
        elif kind == "file-as-folder":
            open(os.path.join(outdir, "p"), "w").write("p")
            args = ["--count", "40", "--png", os.path.join(outdir, "p")]
        elif kind == "stale":
            self.run(["--count", "400", "--png", outdir], outdir=outdir)
            args = ["--count", "40", "--png", outdir]
        snapshot = self.snapshot(outdir)
        status, err, tmpdir, _, _ = self.run(args, outdir=outdir)
        if reader:
            reader.join(10)
        if kind == "immutable":
            subprocess.call(["chattr", "-i", target])
        self.junk(tmpdir)
        after = self.snapshot(outdir)
        for path, (mode, data) in snapshot.items():
            now = after.get(path)
            whole = now is not None and self.whole_output(path, now[1])
            if now is None or (now != (mode, data) and not whole):
                if not (kind == "stale" and "page-" in path and now is None):
                    self.counts["targets_lost"] += 1
                    self.notes.append(f"target lost: {option} {kind} {path}")
        for path in after:
            base = os.path.basename(path)
            if path not in snapshot and not (base.startswith("page-") or path == target):
                self.counts["junk_left"] += 1
                self.notes.append(f"junk beside target: {option} {kind} {path}")
        if kind == "stale":
            pages = sorted(n for n in os.listdir(outdir) if n.startswith("page-"))
            if len(pages) != 2:  # 40 numbers fill two pages
                self.counts["junk_left"] += 1
                self.notes.append(f"stale pages left: {len(pages)}")
        if status not in (0, 1, 2):
            pass  # counted as a crash by run()
        shutil.rmtree(tmpdir, ignore_errors=True)
        shutil.rmtree(outdir, ignore_errors=True)

    @staticmethod
    def drain(path):
        def read():
            with open(path, "rb") as pipe:
                while pipe.read(65536):
                    pass
        thread = threading.Thread(target=read, daemon=True)
        thread.start()
        return thread

    @staticmethod
    def snapshot(folder):
        state = {}
        for root, dirs, files in os.walk(folder):
            for name in files + dirs:
                path = os.path.join(root, name)
                info = os.lstat(path)
                data = b""
                if stat.S_ISREG(info.st_mode):
                    data = open(path, "rb").read()
                state[path] = (stat.S_IFMT(info.st_mode), data)
        return state

    @staticmethod
    def whole_output(path, data):
        return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF") or \
            data.startswith(b"PK\x03\x04") or data.startswith(b"\x89PNG")

    # --- interruptions -----------------------------------------------------
    def interruptions(self, count, rng):
        for i in range(count):
            sig = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP][i % 3]
            option = ["--docx", "--pdf", "--png"][(i // 3) % 3]
            outdir = tempfile.mkdtemp(dir=self.work, prefix="out-")
            target = os.path.join(outdir, {"--docx": "t.docx", "--pdf": "t.pdf",
                                           "--png": "pages"}[option])
            if option != "--png":
                open(target, "wb").write(b"old")
            status, err, tmpdir, _, sent = self.run(
                ["--count", "20000", "--seed", str(i), option, target], outdir=outdir,
                signal_after=(rng.uniform(0.2, 6.0), sig))
            self.junk(tmpdir)
            if option != "--png":
                data = open(target, "rb").read() if os.path.exists(target) else None
                if data != b"old" and not (data and self.whole_output(target, data)):
                    self.counts["targets_lost"] += 1
                    self.notes.append(f"target lost after signal {sig}: {option}")
                self.junk(outdir, allowed=(os.path.basename(target),))
            shutil.rmtree(tmpdir, ignore_errors=True)
            shutil.rmtree(outdir, ignore_errors=True)

    def kills(self):
        for option in ["--docx", "--pdf"]:
            outdir = tempfile.mkdtemp(dir=self.work, prefix="out-")
            target = os.path.join(outdir, "t" + option.replace("--", "."))
            _, _, tmpdir, _, _ = self.run(["--count", "20000", option, target], outdir=outdir,
                                          signal_after=(3.0, signal.SIGKILL))
            size = sum(os.path.getsize(os.path.join(r, f))
                       for r, _, fs in os.walk(tmpdir) for f in fs)
            beside = [n for n in os.listdir(outdir) if n != os.path.basename(target)]
            self.kill_junk.append({"option": option, "tmpdir_entries": os.listdir(tmpdir),
                                   "tmpdir_bytes": size, "beside_target": beside})
            shutil.rmtree(tmpdir, ignore_errors=True)
            shutil.rmtree(outdir, ignore_errors=True)

    # --- loads and random documents -----------------------------------------
    def loads(self, count):
        for args in [["--type", "0", "--count", "100000", "--docx", "big.docx"],
                     ["--type", "11", "--count", "100000"],
                     ["--type", "8", "--count", "100000", "--top-student", "--docx",
                      "big.docx"]][:count]:
            outdir = tempfile.mkdtemp(dir=self.work, prefix="out-")
            status, err, tmpdir, _, _ = self.run(args, outdir=outdir)
            self.junk(tmpdir)
            if status == 0 and "--docx" in args:
                self.check_docx(os.path.join(outdir, "big.docx"), args)
            shutil.rmtree(tmpdir, ignore_errors=True)
            shutil.rmtree(outdir, ignore_errors=True)

    def random_documents(self, count, rng):
        for _ in range(count):
            args = ["--type", str(rng.randrange(12)), "--count", str(rng.randint(0, 400)),
                    "--seed", str(rng.randrange(2**32)), "--docx", "r.docx"]
            if rng.random() < 0.3:
                args.append("--top-student")
            if rng.random() < 0.3:
                args += ["--decimals", rng.choice(["fixed", "upto"]), "--places",
                         str(rng.randint(1, 15))]
            outdir = tempfile.mkdtemp(dir=self.work, prefix="out-")
            status, _, tmpdir, _, _ = self.run(args, outdir=outdir)
            self.junk(tmpdir)
            if status == 0:
                self.check_docx(os.path.join(outdir, "r.docx"), args)
            shutil.rmtree(tmpdir, ignore_errors=True)
            shutil.rmtree(outdir, ignore_errors=True)

    def check_docx(self, path, args):
        try:
            with zipfile.ZipFile(path) as package:
                if package.testzip() is not None:
                    raise ValueError("CRC mismatch")
                for name in package.namelist():
                    if name.endswith((".xml", ".rels")):
                        # Streamed: a document of 100000 problems is gigabytes.
                        with package.open(name) as part:
                            xml.sax.parse(part, xml.sax.ContentHandler())
        except Exception as error:  # any failure to read is a broken document
            self.counts["crashes"] += 1
            self.notes.append(f"broken DOCX {args!r}: {error}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--runs", type=int, default=600, help="fuzzed argument vectors")
    parser.add_argument("--docx", type=int, default=60, help="random documents validated")
    parser.add_argument("--interruptions", type=int, default=18)
    parser.add_argument("--loads", type=int, default=3, help="runs of 100000 problems, up to 3")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--seed", type=int, default=14)
    parser.add_argument("--stages", default="all",
                        help="comma-separated stage numbers to run (1 to 6), or all")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="tallowick-campaign-")
    campaign = Campaign(args.cli, args.timeout, work)
    started = time.time()
    try:
        stages = [("fuzzed vectors", lambda: campaign.fuzzed_vectors(args.runs, rng)),
                  ("hostile targets", campaign.hostile_targets),
                  ("interruptions", lambda: campaign.interruptions(args.interruptions, rng)),
                  ("SIGKILL", campaign.kills),
                  ("loads", lambda: campaign.loads(args.loads)),
                  ("random documents", lambda: campaign.random_documents(args.docx, rng))]
        chosen = range(1, len(stages) + 1) if args.stages == "all" else \
            {int(n) for n in args.stages.split(",")}
        for number, (name, stage) in enumerate(stages, 1):
            if number not in chosen:
                continue
            before = campaign.counts["cases"]
            stage_start = time.time()
            stage()
            print(f"{name}: {campaign.counts['cases'] - before} runs, "
                  f"{time.time() - stage_start:.0f} s; so far {campaign.counts}", file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    report = dict(campaign.counts, seconds=round(time.time() - started),
                  after_sigkill=campaign.kill_junk, notes=campaign.notes[:50])
    print(json.dumps(report, indent=2))
    failed = any(campaign.counts[k] for k in ("crashes", "hangs", "targets_lost", "junk_left"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
