#!/usr/bin/env python3
"""Writes the reference files of the text decoding tests: one QIF file per input encoding and OFX
statements with a byte-order mark, character references and CDATA sections. The texts are written
here as Python strings and encoded by Python's own codecs, so the files do not depend on the
program's decoder. Run it from this folder; the files are committed."""

QIF = (
    "!Type:Bank\r\n"
    "D01/01/05\r\nT1,000.00\r\nCX\r\nPOpening Balance\r\nL[{account}]\r\n^\r\n"
    "D01/15/05\r\nT-12.50\r\nP{item}\r\nL{category}:{subcat}\r\n^\r\n"
)

QIF_FILES = {
    # name: (codec, account, item, category, sub-category, byte-order mark)
    "utf8.qif": ("utf-8", "Compte chèques", "Café crème – 5 €", "Dépenses", "Crêperie", False),
    "utf8-bom.qif": ("utf-8", "Compte chèques", "Café crème – 5 €", "Dépenses", "Crêperie", True),
    "iso-8859-1.qif": ("iso-8859-1", "Compte chèques", "Centre des Impôts", "Impôts", "Déplacements", False),
    # The letters of 0x80-0x9F that only Windows-1252 has.
    "windows-1252.qif": ("cp1252", "Caisse d’épargne", "Œuvre ‘Š’ – 5 € … ™", "Dons", "Žurnal—œuvre", False),
}

OFX_ENTITIES = (
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:USASCII\r\nCHARSET:1252\r\n\r\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>12&amp;34<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST>\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20050601<TRNAMT>-7.50<FITID>A&amp;1\r\n"
    "<NAME>BARNES &amp; NOBLE\r\n<MEMO>&lt;BOOKS&gt; &quot;NEW&quot; &apos;N&apos; caf&#233; &#x20AC;5 AT&T\r\n"
    "</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20050602<TRNAMT>-3.00<FITID>B2\r\n"
    "<NAME><![CDATA[FISH & CHIPS <TAKEAWAY>]]>\r\n<MEMO><![CDATA[A]]B]]]>\r\n"
    "</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20050603<TRNAMT>-4.00<FITID>C3\r\n"
    "<NAME>Caf\u00e9 \u2013 cr\u00e8me\r\n"
    "</STMTTRN>\r\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n"
)

OFX_XML = (
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>99</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE>"
    "</BANKACCTFROM>\n<BANKTRANLIST>\n"
    "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20050601</DTPOSTED><TRNAMT>-9.99</TRNAMT><FITID>X1</FITID>"
    "<NAME><![CDATA[Crêperie & Café]]></NAME><MEMO>Gr&#252;n &amp; Blau</MEMO></STMTTRN>\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n"
)


def main():
    for name, (codec, account, item, category, subcat, bom) in QIF_FILES.items():
        text = QIF.format(account=account, item=item, category=category, subcat=subcat)
        data = text.encode(codec)
        with open(name, "wb") as out:
            out.write((b"\xef\xbb\xbf" if bom else b"") + data)
    # The SGML statement says CHARSET:1252 and is written so; its third name is in that code page.
    with open("entities-cdata.ofx", "wb") as out:
        out.write(OFX_ENTITIES.encode("cp1252"))
    with open("utf8-bom.ofx", "wb") as out:
        out.write(b"\xef\xbb\xbf" + OFX_XML.encode("utf-8"))


if __name__ == "__main__":
    main()
