#!/usr/bin/env python3
"""Draws the program's icon (Runheld.ico): an hourglass on a blue tile, the picture of
"run it and wait". Run it again after changing the drawing; the .ico is committed."""
import struct


def pixel(x, y, size):
    """RGBA of one pixel, in a 0..1 coordinate space scaled to the icon size."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    margin, radius = 0.06, 0.18
    # Rounded tile.
    cx = min(max(u, margin + radius), 1 - margin - radius)
    cy = min(max(v, margin + radius), 1 - margin - radius)
    if (u - cx) ** 2 + (v - cy) ** 2 > radius ** 2:
        return (0, 0, 0, 0)
    tile = (32, 96, 176, 255)
    # Hourglass: two triangles meeting at the centre, with caps.
    if 0.22 <= v <= 0.28 or 0.72 <= v <= 0.78:
        return (240, 240, 240, 255) if 0.24 <= u <= 0.76 else tile
    if 0.28 < v < 0.72:
        half = abs(v - 0.5) * 1.05 + 0.03
        if abs(u - 0.5) <= half:
            inner = half - 0.05
            sand = (v > 0.5 and v > 0.6) or (v < 0.5 and v > 0.36)
            if abs(u - 0.5) <= inner and sand:
                return (242, 196, 64, 255)
            return (240, 240, 240, 255) if abs(u - 0.5) > inner else (70, 130, 200, 255)
    return tile


def bmp_image(size):
    rows = []
    for y in reversed(range(size)):  # bottom-up rows
        row = b"".join(bytes((b, g, r, a)) for (r, g, b, a) in (pixel(x, y, size) for x in range(size)))
        rows.append(row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_row_bytes * size)  # the alpha channel decides; AND mask all 0
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + mask


def main():
    sizes = [16, 24, 32, 48]
    images = [bmp_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b"".join(images)
    with open(__file__.replace("make-icon.py", "Runheld.ico"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
