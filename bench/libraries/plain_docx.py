#!/usr/bin/env python3
"""A plain Word document built in-process with the popular Python DOCX
library, for comparison with Tallowick's export: PAGES pages, each its own
section holding one table of ROWS x COLS cells with a short number in every
cell. Prints the median milliseconds of building and saving it.

Usage: plain_docx.py PAGES ROWS COLS OUT.docx [REPEATS]
"""
import statistics
import sys
import time

from docx import Document
from docx.enum.section import WD_SECTION


def build(pages, rows, cols, path):
    document = Document()
    n = 0
    for page in range(pages):
        if page:
            document.add_section(WD_SECTION.NEW_PAGE)
        table = document.add_table(rows=rows, cols=cols)
        for row in table.rows:
            for cell in row.cells:
                n += 1
                cell.text = str(n % 100)
    document.save(path)


def main():
    pages, rows, cols = (int(a) for a in sys.argv[1:4])
    path = sys.argv[4]
    repeats = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        build(pages, rows, cols, path)
        times.append((time.perf_counter() - start) * 1000)
    print(f"{statistics.median(times):.1f}")


if __name__ == "__main__":
    main()
