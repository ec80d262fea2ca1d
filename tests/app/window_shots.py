#!/usr/bin/env python3
"""Screenshots taken from the X server (xwd) for the window test: compare, sample, save as PNG."""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        raise ValueError(f"{path}: not an X window dump (version {version})")
    width, height = fields[4], fields[5]
    byte_order, bpp, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    if bpp not in (24, 32):
        raise ValueError(f"{path}: {bpp} bits per pixel is not supported")
    offset = header_size + ncolors * 12
    step = bpp // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    pixels = bytearray(width * height * 3)
    for y in range(height):
        row = offset + y * bytes_per_line
        for x in range(width):
            v = int.from_bytes(data[row + x * step: row + x * step + step], order)
            i = (y * width + x) * 3
            for c in range(3):
                pixels[i + c] = (v & masks[c]) >> shifts[c]
    return width, height, pixels


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def changed_share(a, b):
    """Share of pixels whose colour differs noticeably."""
    wa, ha, pa = a
    wb, hb, pb = b
    if (wa, ha) != (wb, hb):
        return 1.0
    changed = 0
    for i in range(0, len(pa), 3):
        if abs(pa[i] - pb[i]) + abs(pa[i + 1] - pb[i + 1]) + abs(pa[i + 2] - pb[i + 2]) > 30:
            changed += 1
    return changed / (wa * ha)


def pixel(shot, x, y):
    w, _, p = shot
    i = (y * w + x) * 3
    return p[i], p[i + 1], p[i + 2]


def main():
    cmd = sys.argv[1]
    if cmd == "changed":  # changed A B MIN_SHARE: exit 0 when at least MIN_SHARE of the pixels differ
        share = changed_share(read_xwd(sys.argv[2]), read_xwd(sys.argv[3]))
        print(f"{share:.4f} of the pixels changed")
        sys.exit(0 if share >= float(sys.argv[4]) else 1)
    if cmd == "pixel":  # pixel SHOT X Y: prints r g b
        print(*pixel(read_xwd(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])))
        return
    if cmd == "png":  # png SHOT OUT
        write_png(sys.argv[3], *read_xwd(sys.argv[2]))
        return
    sys.exit(f"unknown command {cmd}")


if __name__ == "__main__":
    main()
