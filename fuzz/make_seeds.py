#!/usr/bin/env python3
"""Writes the small hand-made seed inputs in fuzz/seeds/ (committed; run again only
to change them). Each one reaches a path of its loader that the generated data does
not: odd widths, runs cut at the end of a line, spline flags, every kind of track."""
import math
import pathlib
import struct

here = pathlib.Path(__file__).resolve().parent


def pcx(planes, width, height, bytes_per_line, data, palette=None, encoding=1, bits=8):
    header = bytearray(128)
    header[0:4] = bytes([10, 5, encoding, bits])
    struct.pack_into("<HHHH", header, 4, 0, 0, width - 1, height - 1)
    header[65] = planes
    struct.pack_into("<H", header, 66, bytes_per_line)
    body = bytes(header) + bytes(data)
    if palette is not None:
        body += bytes([12]) + bytes(palette)
    return body


def ramp_palette():
    return [v for i in range(256) for v in (i, 255 - i, (i * 7) & 255)]


def chunk(cid, data=b"", *children):
    body = bytes(data) + b"".join(children)
    return struct.pack("<HI", cid, 6 + len(body)) + body


def name(text):
    return text.encode() + b"\0"


def floats(*values):
    return struct.pack("<%df" % len(values), *values)


def track(cid, flags, keys):
    """keys: (frame, spline flags, extra floats, value bytes)"""
    out = struct.pack("<H8xI", flags, len(keys))
    for frame, spline, extra, value in keys:
        out += struct.pack("<IH", frame, spline) + floats(*extra) + value
    return chunk(cid, out)


def mesh_object(label, vertices, faces, origin):
    return chunk(0x4000, name(label),
                 chunk(0x4100, b"",
                       chunk(0x4110, struct.pack("<H", len(vertices)) + b"".join(floats(*v) for v in vertices)),
                       chunk(0x4120, struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", *f) for f in faces),
                             chunk(0x4130, name("stone") + struct.pack("<HH", 1, 0)),
                             chunk(0x4150, b"\0" * 4 * len(faces))),
                       chunk(0x4140, struct.pack("<H", len(vertices)) + floats(*[0.5] * 2 * len(vertices))),
                       chunk(0x4160, floats(1, 0, 0, 0, 1, 0, 0, 0, 1, *origin))))


def scene_with_keyframer():
    pyramid = mesh_object("Pyramid", [(0, 0, 0), (2, 0, 0), (0, 2, 0), (0, 0, 2)],
                          [(0, 1, 2, 7), (0, 1, 3, 7), (0, 2, 3, 7), (1, 2, 3, 7)], (0.5, 0.5, 0.5))
    editor = chunk(0x3D3D, b"",
                   chunk(0x3D3E, struct.pack("<I", 3)),
                   chunk(0xAFFF, b"", chunk(0xA000, name("stone"))),
                   pyramid,
                   chunk(0x4000, name("Camera01"), chunk(0x4700, floats(0, -10, 3, 0, 0, 0, 0, 35))),
                   chunk(0x4000, name("Omni01"), chunk(0x4600, floats(5, 5, 5))))
    half = math.pi / 2
    keyframer = chunk(0xB000, b"",
                      chunk(0xB00A, struct.pack("<H", 5) + name("MAXSCENE") + struct.pack("<I", 100)),
                      chunk(0xB008, struct.pack("<II", 0, 100)),
                      chunk(0xB009, struct.pack("<I", 0)),
                      chunk(0xB002, b"",
                            chunk(0xB030, struct.pack("<H", 0)),
                            chunk(0xB010, name("Pyramid") + struct.pack("<HHh", 0, 0, -1)),
                            chunk(0xB013, floats(0, 0, 0)),
                            track(0xB020, 3, [(0, 0, (), floats(0, 0, 0)),
                                              (50, 0x09, (0.5, 1.0), floats(1, 2, 3)),
                                              (100, 0x1F, (0, 0, 0, 0, 0), floats(0, 0, 0))]),
                            track(0xB021, 2, [(0, 0, (), floats(0, 0, 0, 1)),
                                              (50, 0, (), floats(half, 0, 1, 0)),
                                              (100, 0x02, (0.25,), floats(half, 0, 1, 0))]),
                            track(0xB022, 0, [(0, 0, (), floats(1, 1, 1))]),
                            track(0xB026, 0, [(0, 0, (), name("pyramid"))]),
                            chunk(0xB029, struct.pack("<H8xI", 0, 1) + struct.pack("<I", 10))),
                      chunk(0xB003, b"",
                            chunk(0xB010, name("Camera01") + struct.pack("<HHh", 0, 0, -1)),
                            track(0xB020, 0, [(0, 0, (), floats(0, -10, 3)), (100, 0, (), floats(0, -20, 3))]),
                            track(0xB023, 0, [(0, 0, (), floats(45))]),
                            track(0xB024, 0, [(0, 0, (), floats(0))])),
                      chunk(0xB004, b"",
                            chunk(0xB010, name("Camera01.Target") + struct.pack("<HHh", 0, 0, -1)),
                            track(0xB020, 0, [(0, 0, (), floats(0, 0, 0))])),
                      chunk(0xB005, b"",
                            chunk(0xB010, name("Omni01") + struct.pack("<HHh", 0, 0, -1)),
                            track(0xB020, 0, [(0, 0, (), floats(5, 5, 5))]),
                            track(0xB025, 0, [(0, 0, (), floats(1, 1, 1))])),
                      chunk(0xB007, b"",
                            chunk(0xB010, name("Spot01") + struct.pack("<HHh", 0, 0, -1)),
                            track(0xB027, 0, [(0, 0, (), floats(30))]),
                            track(0xB028, 0, [(0, 0, (), floats(40))])))
    return chunk(0x4D4D, b"", chunk(0x0002, struct.pack("<I", 3)), editor, keyframer)


def scene_two_objects():
    box = mesh_object("box", [(x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1)],
                      [(0, 1, 3, 0), (0, 3, 2, 0), (4, 5, 7, 0), (4, 7, 6, 0)], (0, 0, 0))
    tri = mesh_object("TRI", [(0, 0, 5), (1, 0, 5), (0, 1, 5), (1, 1, 5)], [(0, 1, 2, 0), (1, 3, 2, 0)], (0, 0, 5))
    return chunk(0x4D4D, b"", chunk(0x3D3D, b"", box, tri))


def xm(patterns, instruments, version=0x0104):
    """patterns: packed pattern data; instruments: lists of (sample header, sample data)."""
    head = b"Extended Module: " + b"seed".ljust(20, b"\0") + b"\x1a" + b"make_seeds".ljust(20, b"\0")
    head += struct.pack("<H", version)
    orders = bytes(range(len(patterns))).ljust(256, b"\0")
    head += struct.pack("<IHHHHHHHH", 276, max(len(patterns), 1), 0, 2, len(patterns), len(instruments), 1, 6, 125)
    head += orders
    for data in patterns:
        head += struct.pack("<IBHH", 9, 0, 64, len(data)) + data
    for samples in instruments:
        if not samples:
            head += struct.pack("<I", 29) + b"drum".ljust(22, b"\0") + struct.pack("<BH", 0, 0)
            continue
        head += struct.pack("<I", 263) + b"lead".ljust(22, b"\0") + struct.pack("<BHI", 0, len(samples), 40)
        head += bytes(263 - 33)
        for sample_header, _ in samples:
            head += sample_header
        for _, data in samples:
            head += data
    return head


def xm_sample(data, kind=0, reserved=0):
    return struct.pack("<IIIBbBBbB", len(data), 0, 0, 64, 0, kind, 128, 0, reserved) + b"wave".ljust(22, b"\0")


def xm_one_of_everything():
    # Two channels of 64 rows: one note, then empty cells; a pattern with no data;
    # an 8-bit, a 16-bit and a 4-bit packed sample.
    pattern = bytes([0x80 | 0x1F, 49, 1, 64, 0x0F, 2]) + bytes([0x80]) * 127
    wave = bytes((i * 9) & 255 for i in range(32))
    packed = bytes(16) + bytes(8)
    return xm([pattern, b""], [[(xm_sample(wave), wave), (xm_sample(wave, kind=0x10), wave)],
                               [],
                               [(xm_sample(bytes(16), reserved=0xAD), packed)]])


def xm_stacked_samples():
    # 65,535 instruments of 65,535 samples, every header of size 0 at the same place:
    # 377 bytes that once took billions of steps to walk.
    head = bytearray(xm([], []))
    struct.pack_into("<H", head, 72, 0xFFFF)
    instrument = bytearray(41)
    struct.pack_into("<H", instrument, 27, 0xFFFF)
    return bytes(head) + bytes(instrument)


def write(folder, label, data):
    path = here / "seeds" / folder / label
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


if __name__ == "__main__":
    # 256-colour, odd width: 5 pixels in lines of 6 bytes, a run cut at the line's end,
    # a zero-length run.
    write("pcx", "indexed_odd_width.pcx",
          pcx(1, 5, 3, 6, [0xC4, 1, 2, 3, 0xC0, 9, 0xCA, 200, 0xC6, 7, 0x3F, 0x3E, 0x3D, 0x3C, 0x3B, 0x3A],
              ramp_palette()))
    # True colour 4x2: red, green and blue planes, one literal line and one of runs.
    write("pcx", "truecolour_4x2.pcx",
          pcx(3, 4, 2, 4, [10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                           0xC4, 255, 0xC4, 0, 0xC2, 128, 0xC2, 64]))
    # BytesPerLine below the width: the rest of each row stays black.
    write("pcx", "short_lines.pcx", pcx(1, 8, 2, 4, [0xC4, 1, 0xC4, 2], ramp_palette()))
    # A whole frame, 320x240, in runs of 40: the size of the show's own pictures.
    write("pcx", "frame_320x240.pcx",
          pcx(1, 320, 240, 320, [b for y in range(240) for x in range(8) for b in (0xC0 | 40, (x * 31 + y) & 255)],
              ramp_palette()))
    # The show's widest picture is 1801x240: an odd width in lines of 1802 bytes.
    write("pcx", "scroll_1801x240.pcx",
          pcx(1, 1801, 240, 1802,
              [b for y in range(240) for b in [v for x in range(28) for v in (0xC0 | 63, (x * 13 + y) & 255)] +
               [0xC0 | 38, y & 255]],
              ramp_palette()))
    write("scene", "keyframer.3ds", scene_with_keyframer())
    write("scene", "two_objects.3ds", scene_two_objects())
    write("xm", "one_of_everything.xm", xm_one_of_everything())
    write("xm", "stacked_samples.xm", xm_stacked_samples())
