#!/usr/bin/env python3
"""Writes hostile documents into the folder given: each aims at one way a reader can be
made to hang or to take the machine's memory. Large content is packed without packing
every copy (each piece is deflated on its own up to a byte boundary, so packed copies can
be repeated), so a gigabyte of markup takes a second to make."""
import os
import random
import struct
import sys
import zlib

out = sys.argv[1]
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
RELS = (b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        b'<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
        b' Target="word/document.xml"/></Relationships>')


def deflated(data, last):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)


class Entry:
    def __init__(self, name, method, data, crc, size):
        self.name, self.method, self.data, self.crc, self.size = name.encode(), method, data, crc, size


def stored(name, data):
    return Entry(name, 0, data, zlib.crc32(data), len(data))


def repeated(name, head, block, copies, tail):
    crc = zlib.crc32(head)
    for _ in range(copies):
        crc = zlib.crc32(block, crc)
    crc = zlib.crc32(tail, crc)
    data = deflated(head, False) + deflated(block, False) * copies + deflated(tail, True)
    return Entry(name, 8, data, crc, len(head) + len(block) * copies + len(tail))


def write_zip(path, entries):
    body, directory = b"", b""
    for e in entries:
        common = struct.pack("<HHHHHIIIHH", 20, 0, e.method, 0, 0x21, e.crc, len(e.data), e.size, len(e.name), 0)
        directory += b"PK\x01\x02" + struct.pack("<H", 20) + common + struct.pack("<HHHII", 0, 0, 0, 0, len(body)) + e.name
        body += b"PK\x03\x04" + common + e.name + e.data
    end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    with open(os.path.join(out, path), "wb") as f:
        f.write(body + directory + end)


def docx(path, document_entry, *extra):
    write_zip(path, [stored("_rels/.rels", RELS), *extra, document_entry])


head = f'<w:document {W}><w:body>'.encode()
tail = b'</w:body></w:document>'
random.seed(11)

# 1 GiB of markup behind a stored entry of noise: against the whole archive it unpacks
# less than 200 to 1, against its own packed size about 1000 to 1.
paragraph = b'<w:p><w:r><w:t>aaaaaaaaaaaaaaaa</w:t></w:r></w:p>'
block = paragraph * ((1 << 20) // len(paragraph))
noise = random.randbytes(7 << 20)
docx("padded zip bomb.docx", repeated("word/document.xml", head, block, 1024, tail), stored("padding.bin", noise))

# One text node of 600 MiB whose text packs only about 50 to 1, so no ratio stops it:
# the text cap has to act while the node streams in.
letters = bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz ") for _ in range(16 << 10))
docx("huge text node.docx",
     repeated("word/document.xml", head + b"<w:p><w:r><w:t>", letters * 64, 600, b"</w:t></w:r></w:p>" + tail))
# The same as OpenDocument text.
content_head = (b'<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
                b' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text><text:p>')
content_tail = b"</text:p></office:text></office:body></office:document-content>"
write_zip("huge text node.odt", [stored("mimetype", b"application/vnd.oasis.opendocument.text"),
                                 repeated("content.xml", content_head, letters * 64, 600, content_tail)])

# One attribute value of 600 MiB.
write_zip("huge attribute.docx", [stored("_rels/.rels", RELS),
          repeated("word/document.xml", head + b'<w:p w:rsidR="', letters * 64, 600, b'"/>' + tail)])

# Billion laughs.
declarations = b'<!ENTITY e0 "lol">' + b"".join(
    b'<!ENTITY e%d "%s">' % (n, (b"&e%d;" % (n - 1)) * 10) for n in range(1, 10))
docx("entity bomb.docx", stored("word/document.xml", b'<?xml version="1.0"?><!DOCTYPE w:document [' + declarations
                                + b"]>" + head + b"<w:p><w:r><w:t>&e9;</w:t></w:r></w:p>" + tail))

# Elements nested a million deep, stored so that no ratio stops them first.
docx("deep nesting.docx", stored("word/document.xml", head + b"<w:sdt><w:sdtContent>" * 500000))

# Namespace declarations in their hundreds of thousands, before 100,000 runs: each
# element's prefix was once looked up through every declaration in force.
runs = b"<w:p>" + b"<w:r><w:t>x</w:t></w:r>" * 100 + b"</w:p>"
flood = b"".join(b' xmlns:n%d="urn:n%d"' % (n, n) for n in range(400000))
docx("namespace flood.docx",
     repeated("word/document.xml", b"<w:document " + W.encode() + flood + b"><w:body>", runs, 1000, tail))
write_zip("namespace flood.odt", [
    stored("mimetype", b"application/vnd.oasis.opendocument.text"),
    repeated("content.xml", content_head.replace(b"<office:body>", b"<office:body" + flood + b">"),
             b"<text:span>x</text:span>" * 100, 1000, content_tail)])
# As many as the caps allow (999 on each of ten nested elements), before the same runs:
# read, each lookup one step.
levels = b"".join(b"<w:sdt" + b"".join(b' xmlns:l%dn%d="urn:n"' % (level, n) for n in range(999))
                  + b"><w:sdtContent>" for level in range(10))
docx("namespaces at the caps.docx",
     repeated("word/document.xml", head + levels, runs, 1000,
              b"</w:sdtContent></w:sdt>" * 10 + tail))

# 15 MB of code pages that do not exist.
with open(os.path.join(out, "unknown code pages.rtf"), "wb") as f:
    f.write(b"{\\rtf1\\ansi" + b"\\ansicpg99999 x" * (1 << 20) + b"}")


# A compound file whose WordDocument stream's first sector is chained to itself.
def compound_file_with_sector_loop():
    free, end, fat_sector = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
    stream_sectors = 8
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16)
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + bytes(6)
              + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, end, 0, end, 0)
              + struct.pack("<I", 0) + struct.pack("<I", free) * 108)
    fat = [fat_sector, end, 2] + list(range(4, 2 + stream_sectors)) + [end]
    fat_bytes = struct.pack("<%dI" % len(fat), *fat) + struct.pack("<I", free) * (128 - len(fat))

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16-le")
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", free, free, child) + bytes(16 + 4 + 16) + struct.pack("<IQ", start, size))

    directory = (entry("Root Entry", 5, 1, end, 0) + entry("WordDocument", 2, free, 2, stream_sectors * 512)
                 + bytes(256))
    word_document = bytes([0xEC, 0xA5]) + bytes(stream_sectors * 512 - 2)
    return header + fat_bytes + directory + word_document


with open(os.path.join(out, "sector loop.doc"), "wb") as f:
    f.write(compound_file_with_sector_loop())
