#!/usr/bin/python3
# Writes facturi.xls, the .xls fixture of the readers' tests (run once with Debian's python3-xlwt; the
# file is committed): sheet "Facturi", the names in row 1, then numbers, text, a date and an empty cell.
import datetime
import os

import xlwt

book = xlwt.Workbook()
sheet = book.add_sheet("Facturi")
date_style = xlwt.easyxf(num_format_str="DD.MM.YYYY")
rows = [
    ("Numar", "Client", "Data", "Suma"),
    (12, "Alfa SRL", datetime.date(2024, 3, 5), 1234.5),
    (7, "Beta", datetime.date(2024, 1, 31), None),
    ("X9", "Gama", "fara data", 10),
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date_style)
        else:
            sheet.write(r, c, value)
book.add_sheet("Gol")
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "facturi.xls"))
