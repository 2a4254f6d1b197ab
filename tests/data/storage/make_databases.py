#!/usr/bin/env python3
"""Writes the reference databases of this folder byte by byte from the published record layouts.

Written on purpose without any of the program's code: the loaders are tested against files whose
bytes come from an independent writer, so a field dropped from a byte-swap routine cannot hide by
round-tripping through itself. Run it from this folder; the outputs are committed.
"""
import struct

V104, V103, V102 = b"40.1", b"30.1", b"20.1"  # version fields as stored on disk

def cstr(text, width, codec="latin-1"):
    data = text.encode(codec)[:width]
    return data + b"\0" * (width - len(data))

class Image:
    """A zeroed record image with typed little- or big-endian writes at fixed offsets."""
    def __init__(self, size, big):
        self.b = bytearray(size)
        self.order = ">" if big else "<"
    def i32(self, off, v): struct.pack_into(self.order + "i", self.b, off, v)
    def i16(self, off, v): struct.pack_into(self.order + "h", self.b, off, v)
    def f64(self, off, v): struct.pack_into(self.order + "d", self.b, off, v)
    def f64le(self, off, v): struct.pack_into("<d", self.b, off, v)  # never swapped
    def raw(self, off, data): self.b[off:off + len(data)] = data

# --- account file ------------------------------------------------------------------------------

def account_header(version, big, favourites, favourite_name=("Groceries by month", "latin-1")):
    h = Image(3336 if favourites else 336, big)
    h.raw(0, b"TCCA") if not big else h.raw(0, b"ACCT")
    h.raw(4, version if not big else version[::-1])
    h.i32(8, 6)            # next_acc_no
    h.i32(12, 4)           # format_tag
    h.i32(16, 0)           # purged_before
    h.i32(20, 0)           # archive_to
    h.i32(24, 0)           # archived
    h.raw(28, b"1")        # date_mode
    h.raw(30, b"$")        # currency_char
    h.raw(69, bytes([12, 1, 1, 0]))  # range months, start-up schedule, backup on exit, ignore overexpensed
    if favourites:
        e = 336  # one saved chart in the first entry, the rest free
        h.raw(e, cstr(favourite_name[0], 80, favourite_name[1]))
        # Favourites are little-endian whatever the order of the header's own fields.
        struct.pack_into("<10i", h.b, e + 80, 2, 0, 1, 0, 0, 2, 197, 1, 3, 0)
    return bytes(h.b)

ACCOUNTS = [
    # acc_no, type, funds, reconcile, open, close, start_bal, budget_amt, last_check, budget_avg, name, number, deleted
    (1, b"C", 1, b"Y", 946684800, 0, 1500.25, 0.0, 1001, 0.0, "Checking", "123-456", 0),
    (2, b"E", 0, b"N", 946684800, 0, 0.0, 400.0, 0, 387.5, "Groceries", "", 0),
    (3, b"I", 0, b"N", 946684800, 0, 0.0, 0.0, 0, 0.0, "Salary", "", 0),
    (4, b"V", 0, b"Y", 946684800, 0, -20.0, 0.0, 0, 0.0, "Old Card", "9999", 1),
    (5, b"A", 1, b"N", 946684800, 1262304000, 250000.0, 0.0, 0, 0.0, "House", "", 0),
]

def account_record(pos, acc, big, codec="latin-1"):
    no, typ, funds, rec, opened, closed, start, budget, check, avg, name, number, deleted = acc
    r = Image(184, big)
    r.i32(0, pos); r.i16(4, no); r.i32(8, deleted); r.i32(12, opened); r.i32(16, closed)
    r.raw(20, typ); r.raw(21, bytes([funds])); r.raw(22, rec)
    r.f64(24, start); r.f64(32, start); r.f64(40, budget)
    r.f64(80, start); r.f64(88, 0.0)
    r.i16(108, check); r.f64(112, -7.25)
    r.raw(124, cstr(name, 26, codec)); r.f64le(150, avg); r.raw(158, cstr(number, 26, codec))
    return bytes(r.b)

def account_file(version, big):
    favourites = version == V104
    data = account_header(version, big, favourites)
    for acc in ACCOUNTS:
        data += account_record(len(data), acc, big)
    return data

# --- transaction file --------------------------------------------------------------------------

LONG_ITEM = "Corner Market, weekly shop for the family of four, aisle 9!"  # 59 characters

TRANSACTIONS = [
    # trn_no, date, acc, src, deleted, reconciled, flag, highlight, check, debit, credit, item, sub_cat, fitid
    (1, 1704412800, 1, 3, 0, 1, b"\0", 0, 0, 0.0, 3000.0, "Paycheck", "", "FIT-0001"),
    (2, 1704412800, 2, -2, 0, 0, b"\0", 0, 0, 0.0, 400.0, "Budget", "", ""),
    (3, 1704672000, 1, 2, 0, 0, b"X", 1, 1001, 82.47, 0.0, LONG_ITEM, "Weekly", ""),
    (4, 1704758400, 1, 2, 1, 0, b"\0", 0, 0, 5.0, 0.0, "Deleted", "", ""),
    (7, 1704844800, 5, -3, 0, 0, b"\0", 0, 0, 0.0, 1250.5, "Appraisal", "", ""),
]

def transaction_record(pos, t, big, size, codec="latin-1"):
    no, date, acc, src, deleted, rec, flag, hl, check, debit, credit, item, sub, fitid = t
    r = Image(184, big)
    r.i32(0, pos); r.i32(4, no); r.i32(8, date); r.i16(12, acc); r.i16(14, src)
    r.raw(16, bytes([deleted, rec])); r.raw(18, flag); r.raw(19, bytes([hl])); r.i16(20, check)
    r.f64(32, debit); r.f64(40, credit)
    r.raw(48, cstr(item, 61, codec)); r.raw(109, cstr(sub, 25, codec)); r.raw(134, cstr(fitid, 40, codec))
    return bytes(r.b[:size])

def transaction_file(version, big, records=TRANSACTIONS):
    h = Image(36, big)
    h.raw(0, b"SNRT" if not big else b"TRNS")
    h.raw(4, version if not big else version[::-1])
    h.i32(8, 10); h.i32(12, 4)
    data = bytes(h.b)
    size = 104 if version == V102 else 184
    for t in records:
        data += transaction_record(len(data), t, big, size)
    return data

# --- schedule file -----------------------------------------------------------------------------

def schedule_file(version, big):
    h = Image(24, big)
    h.raw(0, b"OTUA" if not big else b"AUTO")
    h.raw(4, version if not big else version[::-1])
    data = bytes(h.b)
    old = version != V104
    r = Image(112 if old else 152, big)
    r.i32(0, len(data)); r.i16(8, 2); r.i16(10, 1); r.i32(20, 1706745600)
    r.i16(24, 1); r.raw(26, b"M"); r.i16(28, -1); r.i16(30, 0)
    r.f64(32, 0.0); r.f64(40, 400.0)
    if old:
        r.raw(48, cstr("Monthly groceries envelope", 48)); r.i32(96, 1)
    else:
        r.raw(48, cstr("Monthly groceries envelope", 61)); r.raw(109, cstr("Envelope", 25)); r.i32(136, 1)
    return data + bytes(r.b)

# --- the set ------------------------------------------------------------------------------------

def write(name, acc, trn, atp):
    for ext, data in ((".acc", acc), (".trn", trn), (".atp", atp)):
        with open(name + ext, "wb") as f:
            f.write(data)

for big in (False, True):
    order = "reversed" if big else "native"
    for version, label in ((V104, "104"), (V103, "103"), (V102, "102")):
        write(f"{order}{label}", account_file(version, big), transaction_file(version, big),
              schedule_file(version, big))

# Damaged: a torn last record, records whose numbers are lost, and an account file of another kind.
good = transaction_file(V104, False)
write("torn", account_file(V104, False), good + good[36:36 + 100], schedule_file(V104, False))
lost = [(0,) + t[1:] if t[0] in (2, 3) else t for t in TRANSACTIONS]
write("lostnumbers", account_file(V104, False), transaction_file(V104, False, lost), schedule_file(V104, False))
write("badmagic", b"JUNK" + account_file(V104, False)[4:], good, schedule_file(V104, False))

# Written by an older version in the Windows code page: names, items, sub-categories, an account
# number, a favourite and a schedule in Windows-1252 bytes, with letters of 0x80-0x9F.
ACCOUNTS_1252 = [
    (1, b"C", 1, b"Y", 946684800, 0, 1500.25, 0.0, 1001, 0.0, "Compte chèques", "N° 123–456", 0),
    (2, b"E", 0, b"N", 946684800, 0, 0.0, 400.0, 0, 0.0, "Dépenses café", "", 0),
    (3, b"I", 0, b"N", 946684800, 0, 0.0, 0.0, 0, 0.0, "Salaire", "", 0),
    (4, b"E", 0, b"N", 946684800, 0, 0.0, 0.0, 0, 0.0, "Œuvres – dons", "", 0),
]
TRANSACTIONS_1252 = [
    (1, 1704412800, 1, 3, 0, 1, b"\0", 0, 0, 0.0, 3000.0, "Salaire de janvier", "", "FIT-0001"),
    (2, 1704672000, 1, 2, 0, 0, b"\0", 0, 0, 12.5, 0.0, "Crêperie – Noël", "Boissons…", ""),
    (3, 1704758400, 1, 4, 0, 0, b"\0", 0, 0, 20.0, 0.0, "Don ‘Œuvre’ € 20", "Église", ""),
]
acc1252 = account_header(V104, False, True, ("Dépenses café", "cp1252"))
for acc in ACCOUNTS_1252:
    acc1252 += account_record(len(acc1252), acc, False, "cp1252")
trn1252 = bytes(transaction_file(V104, False, [])[:36])
for t in TRANSACTIONS_1252:
    trn1252 += transaction_record(len(trn1252), t, False, 184, "cp1252")
atp1252 = bytearray(schedule_file(V104, False))
atp1252[24 + 48:24 + 48 + 61] = cstr("Loyer – été", 61, "cp1252")
atp1252[24 + 109:24 + 109 + 25] = cstr("Dépenses", 25, "cp1252")
write("windows1252", acc1252, trn1252, bytes(atp1252))
