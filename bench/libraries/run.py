#!/usr/bin/env python3
"""Compares Tallowick's DOCX export with the popular Python and JavaScript
DOCX libraries, and its PDF with the same sheet drawn with pycairo.

For each worksheet of 1,000 problems (types 0, 8 and 8 in top-student mode)
it writes Tallowick's document, counts its pages, table rows and cells, and
has each library build a plainer document of the same size in-process: the
same pages, each its own section with one table of the same rows and about
the same cells, a short number in every cell, no borders, merges, margins or
pictures. Tallowick is timed as a whole tallowick-cli process (start,
generate, prepare, export, exit); the libraries only for building and saving
their document. Figures are medians, in milliseconds.

The PDF: the type-11 worksheet of 1,000 and 100,000 problems written by
tallowick-cli, and the same problems on the same sheet drawn by
cairo_sheet.py, both timed as whole processes in CPU seconds (user and
system), which a loaded machine leaves comparable; with the bytes of each
file.

Usage: bench/libraries/run.py [path/to/tallowick-cli]
Needs: scripts/setup (python3-docx, python3-cairo, Node.js), and `npm ci` in this folder,
which the script runs when node_modules is missing.
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CASES = [("type 0", ["--type", "0"]), ("type 8", ["--type", "8"]),
         ("type 8 top", ["--type", "8", "--top-student"])]
PROCESS_RUNS = 9
LIBRARY_RUNS = 3


def cli_path():
    if len(sys.argv) > 1:
        return sys.argv[1]
    build = os.path.join(ROOT, "build", "release")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "tallowick-cli"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "src", "cli", "tallowick-cli")


def shape(path):
    """Pages, rows and cells of the document's page tables, and its sizes."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("word/document.xml")
    return (xml.count(b"<w:tbl>"), xml.count(b"<w:tr>"), xml.count(b"<w:tc>"), len(xml),
            os.path.getsize(path))


def time_process(command):
    times = []
    for _ in range(PROCESS_RUNS):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def time_library(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return float(out.strip().splitlines()[-1])


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def cpu_of(command, **kwargs):
    """CPU seconds of one run of `command`, a process of its own."""
    before = children_cpu()
    subprocess.run(command, check=True, stderr=subprocess.DEVNULL, **kwargs)
    return children_cpu() - before


def compare_pdf(cli, python, folder):
    print(f"\n{'PDF, type 11':<14} {'pages':>6} {'Tallowick s':>12} {'pycairo s':>10} "
          f"{'ratio':>6} {'Tallowick MB':>13} {'pycairo MB':>11}   (CPU, medians)")
    for count, runs in ((1000, 5), (100000, 3)):
        ours = os.path.join(folder, "ours.pdf")
        theirs = os.path.join(folder, "cairo.pdf")
        problems = os.path.join(folder, "problems.txt")
        command = [cli, "--type", "11", "--count", str(count), "--seed", "7"]
        with open(problems, "w", encoding="utf-8") as out:
            subprocess.run(command, check=True, stdout=out)
        ours_s, theirs_s = [], []
        for _ in range(runs):  # paired, so that both see the same load
            ours_s.append(cpu_of(command + ["--pdf", ours], stdout=subprocess.DEVNULL))
            theirs_s.append(cpu_of([python, os.path.join(HERE, "cairo_sheet.py"), problems,
                                    theirs], stdout=subprocess.DEVNULL))
        ratio = statistics.median(o / t for o, t in zip(ours_s, theirs_s))
        print(f"{count:<14} {(count + 8) // 9:>6} {statistics.median(ours_s):>12.2f} "
              f"{statistics.median(theirs_s):>10.2f} {ratio:>6.2f} "
              f"{os.path.getsize(ours) / 1e6:>13.2f} {os.path.getsize(theirs) / 1e6:>11.2f}")


def main():
    cli = cli_path()
    if not os.path.isdir(os.path.join(HERE, "node_modules")):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=HERE, check=True)
    python = "/usr/bin/python3"  # the interpreter Debian's python3-docx belongs to
    with tempfile.TemporaryDirectory() as folder:
        print(f"{'worksheet':<12} {'pages':>5} {'rows':>5} {'cells':>6} {'XML MB':>7} "
              f"{'Tallowick':>10} {'Python lib':>11} {'JS lib':>8}   (ms; library docs in kB)")
        for name, arguments in CASES:
            ours = os.path.join(folder, "ours.docx")
            command = [cli, *arguments, "--count", "1000", "--seed", "7", "--docx", ours]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            pages, rows, cells, xml_bytes, _ = shape(ours)
            per_page = rows // pages
            per_row = max(1, round(cells / rows))
            ours_ms = time_process(command)
            size = [str(pages), str(per_page), str(per_row)]
            py_doc = os.path.join(folder, "python.docx")
            js_doc = os.path.join(folder, "js.docx")
            py_ms = time_library([python, os.path.join(HERE, "plain_docx.py"), *size, py_doc,
                                  str(LIBRARY_RUNS)])
            js_ms = time_library(["node", os.path.join(HERE, "plain_docx.mjs"), *size, js_doc,
                                  str(LIBRARY_RUNS)])
            print(f"{name:<12} {pages:>5} {rows:>5} {cells:>6} {xml_bytes / 1e6:>7.1f} "
                  f"{ours_ms:>10.0f} {py_ms:>11.0f} {js_ms:>8.0f}   "
                  f"(plain: {pages}x{per_page}x{per_row} cells; "
                  f"{os.path.getsize(py_doc) // 1000} / {os.path.getsize(js_doc) // 1000} kB)")
        compare_pdf(cli, python, folder)


if __name__ == "__main__":
    main()
