#!/usr/bin/env bash
# How the bitmaps and PNG images in this folder were made: by ImageMagick (convert) and by
# Pillow, from 16 x 16 pictures whose colours follow the formulas below, so that the tests
# know which colours each colour table must hold. Not run by the tests; run it by hand
# (needs imagemagick and python3-pil) to make the files again. The top-down bitmap is the
# only one changed after its program wrote it: neither program writes top-down bitmaps, so
# ImageMagick's bottom-up one is turned over (its rows reversed, its height negated).
#
#   256 colours: pixel i is ((37 i) mod 256, 255 - i, (7 i + 3) mod 256)
#    20 colours: pixel i is colour k = i mod 20: (12 k, 200 - 9 k, 50 + 5 k)
#    16 colours: pixel i is colour k = i mod 16: (16 k, 255 - 16 k, 128)
#     2 colours: pixel i is (5, 20, 90) for even i, (250, 40, 10) for odd i
#   272 colours (17 x 16): pixel i is (i mod 256, 7 (i div 256), 255 - (i mod 256))
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def picture(name, colour):
    data = b"".join(bytes(colour(i)) for i in range(256))
    open("%s/%s.ppm" % (work, name), "wb").write(b"P6\n16 16\n255\n" + data)
picture("c256", lambda i: ((37 * i) % 256, 255 - i, (7 * i + 3) % 256))
picture("c20", lambda i: (12 * (i % 20), 200 - 9 * (i % 20), 50 + 5 * (i % 20)))
picture("c16", lambda i: (16 * (i % 16), 255 - 16 * (i % 16), 128))
picture("c2", lambda i: (250, 40, 10) if i % 2 else (5, 20, 90))
data = b"".join(bytes((i % 256, 7 * (i // 256), 255 - i % 256)) for i in range(272))
open("%s/c272.ppm" % work, "wb").write(b"P6\n17 16\n255\n" + data)
PY
convert "$work/c256.ppm" -type Palette -compress None BMP3:bmp8-imagemagick.bmp
convert "$work/c256.ppm" -type Palette -compress None bmp8-v5-imagemagick.bmp
convert "$work/c256.ppm" -type Palette -compress RLE BMP3:bmp8-rle-imagemagick.bmp
convert "$work/c20.ppm" -type Palette BMP2:bmp8-os2-imagemagick.bmp
convert "$work/c16.ppm" -type Palette -compress None BMP3:bmp4-imagemagick.bmp
convert "$work/c2.ppm" -type Palette -colors 2 -compress None BMP3:bmp1-imagemagick.bmp
convert "$work/c256.ppm" -type TrueColor BMP3:bmp24-imagemagick.bmp
convert "$work/c256.ppm" PNG8:png8-imagemagick.png
# Pictures with no colour table: their pixels' colours are the palette.
convert "$work/c256.ppm" PNG24:png24-imagemagick.png
convert "$work/c20.ppm" -alpha set -channel A -evaluate set 50% +channel PNG32:png32-20-imagemagick.png
convert "$work/c16.ppm" -interlace PNG PNG24:png24-16-interlaced-imagemagick.png
convert "$work/c20.ppm" -depth 16 PNG48:png48-20-imagemagick.png
convert "$work/c20.ppm" -alpha set BMP:bmp32-20-imagemagick.bmp
convert "$work/c272.ppm" PNG24:png24-272-imagemagick.png
convert "$work/c272.ppm" -type TrueColor BMP3:bmp24-272-imagemagick.bmp
python3 - <<'PY'
from PIL import Image
def short(name, colours, pixels):
    im = Image.new("P", (16, 16))
    im.putpalette([c for colour in colours for c in colour])
    im.putdata(pixels)
    im.save(name)
short("bmp8-20-pillow.bmp", [(12 * k, 200 - 9 * k, 50 + 5 * k) for k in range(20)], [i % 20 for i in range(256)])
short("bmp8-16-pillow.bmp", [(16 * k, 255 - 16 * k, 128) for k in range(16)], [i % 16 for i in range(256)])
short("bmp8-2-pillow.bmp", [(5, 20, 90), (250, 40, 10)], [i % 2 for i in range(256)])
Image.open("bmp4-imagemagick.bmp").convert("P").save("png4-pillow.png", bits=4)
# Top-down: the same bitmap with its rows in the other order and a negative height.
data = bytearray(open("bmp8-imagemagick.bmp", "rb").read())
offset = int.from_bytes(data[10:14], "little")
width = int.from_bytes(data[18:22], "little", signed=True)
height = int.from_bytes(data[22:26], "little", signed=True)
stride = (width + 3) // 4 * 4
rows = [data[offset + r * stride: offset + (r + 1) * stride] for r in range(height)]
data[offset:offset + height * stride] = b"".join(reversed(rows))
data[22:26] = (-height).to_bytes(4, "little", signed=True)
open("bmp8-topdown.bmp", "wb").write(bytes(data))
PY
