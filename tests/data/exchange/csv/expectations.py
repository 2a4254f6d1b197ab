#!/usr/bin/env python3
"""Writes expectations.txt: the records of every bank CSV file of the shared corpus, read here with
Python's csv module and a layout written down by hand for each file (columns, date order, signs), so that
the expectations do not come from the program under test. Run from this folder:
    python3 expectations.py /work/shared/corpus/csv > expectations.txt
Each block: "file NAME", the options the import is given ("options ..." , empty when the file's own
detection is expected to do), "problems N" (rows that do not read), then "DATE AMOUNT" per record."""
import csv, io, re, sys
from datetime import date
from decimal import Decimal

MONTHS = {m: i + 1 for i, m in enumerate("jan feb mar apr may jun jul aug sep oct nov dec".split())}

def day(text, order):
    text = text.strip().split("T")[0].split(" ")[0] if order != "named" else text.strip()
    if order == "named":  # 12-Dec-2019, 07 Nov 2013
        d, m, y = re.split(r"[- ]", text)
        return date(int(y), MONTHS[m.lower()[:3]], int(d))
    if order == "compact":
        return date(int(text[:4]), int(text[4:6]), int(text[6:8]))
    parts = [int(p) for p in re.split(r"[./-]", text)]
    if order == "dmy":
        d, m, y = parts
    elif order == "mdy":
        m, d, y = parts
    else:
        y, m, d = parts
    if y < 100:
        y += 2000 if y <= 69 else 1900
    return date(y, m, d)

def money(text, comma=False):
    t = text.strip()
    neg = False
    if t.startswith("(") and t.endswith(")"):
        neg, t = True, t[1:-1]
    t = t.replace("£", "").replace("$", "").replace("EUR", "").strip()
    if t.startswith("-") or t.startswith("+"):
        neg, t = t[0] == "-", t[1:].strip()
    t = t.replace("£", "").replace("$", "").strip()
    t = t.replace("'", "")
    t = t.replace(".", "").replace(",", ".") if comma else t.replace(",", "")
    v = Decimal(t)
    return -v if neg else v

# name: (encoding, delimiter, lines before the header, header?, rows dropped at the end, row filter,
#        date column, date order, amount function of the row, options for the import, bad rows)
def signed(col, comma=False):
    return lambda r: money(r[col], comma)

def debit_credit(dcol, ccol, comma=False):
    def f(r):
        d = money(r[dcol], comma) if r[dcol].strip() else Decimal(0)
        c = money(r[ccol], comma) if r[ccol].strip() else Decimal(0)
        return c - abs(d)
    return f

def indicator(col, icol, debit, comma=False):
    return lambda r: (-1 if r[icol].strip().lower() in debit else 1) * abs(money(r[col], comma))

FILES = {
    "bank2ynab__MS_JANE_SMITH_01-12-2019_14-12-2019.csv": ("utf-8-sig", ",", 0, True, 0, lambda r: r[0] != "Pending",
        0, "named", lambda r: (1 if len(r) > 3 and r[3] == "CR" else -1) * money(r[2]), "--skip-bad-rows", 3),
    "bank2ynab__Movements_1234512345_201805271848.csv": ("cp1252", ";", 0, True, 0, None, 0, "dmy", signed(13, True), "", 0),
    "bank2ynab__TransactionHistory_20180418043121.csv": ("utf-8", ",", 5, True, 0, lambda r: r[0] != "", 0, "dmy",
        debit_credit(3, 4), "", 0),
    "bank2ynab__export_BE11123456789012_20180304_1422.csv": ("utf-8", ";", 0, True, 0, None, 5, "dmy", signed(8, True), "", 0),
    "bank2ynab__test_BOI_TransactionExport.csv": ("utf-8", ",", 0, True, 0, None, 0, "dmy", debit_credit(2, 3), "", 0),
    "csv2ofx__capitalone.csv": ("utf-8", ",", 0, True, 0, None, 0, "ymd", debit_credit(5, 6), "", 0),
    "csv2ofx__ingesp.csv": ("utf-8", ",", 0, True, 0, None, 0, "dmy", signed(6), "", 0),
    "csv2ofx__mint.csv": ("utf-8", ",", 0, True, 0, None, 0, "mdy", indicator(3, 4, {"debit"}), "", 0),
    "csv2ofx__pcmastercard.csv": ("utf-8", ",", 0, True, 0, None, 2, "mdy", signed(4), "", 0),
    "csv2ofx__schwab-checking.csv": ("utf-8", ",", 0, True, 0, None, 0, "mdy", debit_credit(5, 6), "", 0),
    "csv2ofx__ubs-ch-fr_trimmed.csv": ("utf-8", ";", 0, True, 0, None, 3, "dmy", debit_credit(8, 9), "", 0),
    "ledgerautosync__venmo.csv": ("utf-8", ",", 0, True, 0, lambda r: r[2] != "", 2, "ymd", signed(8), "", 0),
    "moneyguru__fortis.csv": ("utf-8", ";", 0, True, 0, None, 1, "dmy", signed(3, True), "", 0),
    "moneyguru__lots_of_noise.csv": ("cp1252", ";", 4, True, 1, None, 0, "dmy", debit_credit(3, 4, True), "", 0),
    "ofxaustrian__easybank-giro.csv": ("cp1252", ";", 0, False, 0, None, 2, "dmy", signed(4, True), "", 0),
    "ofxaustrian__ing-diba.csv": ("cp1252", ";", 0, True, 0, None, 2, "dmy", debit_credit(4, 5, True), "", 0),
    "ofxdeing__test_with_saldo_1.csv": ("cp1252", ";", 14, True, 0, None, 0, "dmy", signed(7, True), "", 0),
    "ofxdutch__Knab_transactieoverzicht_ok.csv": ("utf-8", ";", 1, True, 0, None, 1, "dmy",
        indicator(4, 3, {"d"}, True), "", 0),
    "ofxdutch__ing_ok.csv": ("utf-8", ",", 0, True, 0, None, 0, "compact", indicator(6, 5, {"af"}, True), "", 0),
    "ofxdutch__transactie-historie_NL00ASNB9999999999_20220717204133.csv": ("utf-8", ",", 0, False, 0, None, 0, "dmy",
        signed(10), "", 0),
    "ofxlloyds__sample-statement.csv": ("utf-8", ",", 0, True, 0, None, 0, "dmy", debit_credit(5, 6), "", 0),
    "ofxsparkassefr__simple2.csv": ("cp1252", ";", 0, True, 0, None, 1, "dmy", signed(14, True), "", 0),
    "reckon__danish_kroner_nordea_example.csv": ("utf-8", ";", 0, False, 0, None, 0, "dmy", signed(3, True), "", 0),
    "reckon__extratofake.csv": ("cp1252", ",", 0, True, 0, None, 0, "mdy", signed(5), "", 0),
    "reckon__invalid_header_example.csv": ("utf-8", ";", 3, True, 0, None, 0, "dmy", signed(3, True), "", 0),
    # A card statement that gives charges as positive amounts: its DEBIT/CREDIT column says which way.
    "reckon__inversed_credit_card.csv": ("utf-8", ",", 0, False, 0, None, 0, "ymd", indicator(6, 3, {"debit"}),
        "--amount 7 --indicator 4=DEBIT", 0),
    "reckon__nationwide.csv": ("utf-8", ",", 0, False, 0, None, 0, "named", debit_credit(3, 4), "", 0),
    "reckon__some_other.csv": ("utf-8", ",", 0, False, 0, None, 1, "ymd", signed(3), "", 0),
    "reckon__tab_delimited_file_input.csv": ("utf-8", "\t", 0, False, 0, None, 2, "compact", signed(6, True), "", 0),
    "redsimporters__Main_Checking_Account_Transactions.csv": ("utf-8", ",", 0, True, 0, None, 0, "mdy", signed(3), "", 0),
}

def main(folder):
    for name in sorted(FILES):
        enc, sep, skip, header, after, keep, dcol, order, amount, options, bad = FILES[name]
        with open(f"{folder}/{name}", encoding=enc) as f:
            text = f.read()
        lines = text.splitlines(True)[skip:]
        rows = [r for r in csv.reader(io.StringIO("".join(lines)), delimiter=sep) if r and any(c.strip() for c in r)]
        if header:
            rows = rows[1:]
        if after:
            rows = rows[:-after]
        if keep:
            rows = [r for r in rows if keep(r)]
        print(f"file {name}")
        print(f"options {options}".rstrip())
        print(f"problems {bad}")
        for r in rows:
            v = amount(r)
            print(f"{day(r[dcol], order).strftime('%Y%m%d')} {v:.2f}")
        print()

main(sys.argv[1])
