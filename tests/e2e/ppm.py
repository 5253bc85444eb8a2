"""Screenshots as `import -depth 8 FILE.ppm` writes them, for the end-to-end checks."""
import sys


def read_ppm(path):
    """Width, height and the RGB bytes of a binary PPM (P6, maximum 255)."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("unexpected screenshot format")
    return int(fields[1]), int(fields[2]), data[pos + 1:]
