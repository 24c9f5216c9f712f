#!/usr/bin/env python3
"""The type-11 worksheet drawn with pycairo, for comparison with Tallowick's
PDF: A4 pages with the heading, the sheet's title and fields, a grid of 3
columns and 3 pairs of rows (a problem row over a working row, 9 problems a
page) framed in black lines, the problems in 14 pt Liberation Sans, and
the footer with the page number and the date, Chinese texts in Noto Sans CJK. Prints the CPU milliseconds
of drawing and saving it.

Usage: cairo_sheet.py PROBLEMS.txt OUT.pdf
(PROBLEMS.txt: one problem a line, as tallowick-cli prints them.)
"""
import datetime
import sys
import time

import cairo

MM = 72 / 25.4  # points a millimetre
UNIT = 0.75  # points a page unit (1/96 inch)
WIDTH, HEIGHT = 210 * MM, 297 * MM
LEFT, TOP = 10 * MM, 10 * MM
COLUMNS, COLUMN_WIDTH = 3, 239.3700787 * UNIT
PROBLEM_ROW, WORKING_ROW = 30.2362205 * UNIT, 283.4645669 * UNIT
GRID_TOP = 75.5906 * UNIT
PER_PAGE = 9
LATIN, CJK = "Liberation Sans", "Noto Sans CJK SC"  # cairo's text API has no fallback


def text(context, x, y, size, string, align="left", width=0):
    context.select_font_face(LATIN if string.isascii() or "÷" in string or "×" in string
                             else CJK)
    context.set_font_size(size)
    if align != "left":
        advance = context.text_extents(string).x_advance
        x += (width - advance) / (2 if align == "center" else 1)
    context.move_to(x, y + size * 0.905)  # baseline below the top by the ascent
    context.show_text(string)


def page(context, problems, number, pages, date):
    context.set_source_rgb(0, 0, 0)
    text(context, LEFT, TOP, 18, "数学作业练习", "center", COLUMNS * COLUMN_WIDTH)
    text(context, LEFT + 1.5, TOP + 37.8 * UNIT, 14, "加减乘除混合列竖式计算")
    text(context, LEFT + 287.2 * UNIT, TOP + 37.8 * UNIT, 14, "姓名：")
    text(context, LEFT + 570.7 * UNIT, TOP + 37.8 * UNIT, 14, "评分：")
    context.set_line_width(UNIT)
    y = TOP + GRID_TOP
    for row in range(3):
        for column in range(COLUMNS):
            x = LEFT + column * COLUMN_WIDTH
            context.rectangle(x, y, COLUMN_WIDTH, PROBLEM_ROW)
            context.rectangle(x, y + PROBLEM_ROW, COLUMN_WIDTH, WORKING_ROW)
            k = row * COLUMNS + column
            if k < len(problems):
                text(context, x + 6, y + 4, 14, problems[k])
        y += PROBLEM_ROW + WORKING_ROW
    context.stroke()
    footer = TOP + 1020.4731 * UNIT
    text(context, LEFT + 1.5, footer, 14, "家长签字：")
    text(context, LEFT + 311.8 * UNIT, footer + 4, 10, f"{number} / {pages}", "center",
         94.5 * UNIT)
    text(context, LEFT + 374.2 * UNIT, footer, 14, date, "right", 342 * UNIT)
    context.show_page()


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        problems = [line.strip() for line in source if line.strip()]
    start = time.process_time()
    surface = cairo.PDFSurface(sys.argv[2], WIDTH, HEIGHT)
    context = cairo.Context(surface)
    date = datetime.date.today().strftime("%A, %d %B %Y")
    pages = (len(problems) + PER_PAGE - 1) // PER_PAGE
    for number in range(pages):
        page(context, problems[number * PER_PAGE:(number + 1) * PER_PAGE], number + 1, pages,
             date)
    surface.finish()
    print(f"{(time.process_time() - start) * 1000:.1f}")


if __name__ == "__main__":
    main()
