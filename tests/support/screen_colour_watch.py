#!/usr/bin/env python3
"""Reads a rectangle of the X screen (the root window with everything on it) as fast as the
server gives it, for a number of seconds, and looks in every read for pixels of one colour.
Prints "READS LOOKS BAD MOST": how many reads, how many different pictures among them, how many
held the colour and the most pixels of it in one read. With an output file, the first read that
held the colour is written there as a PPM picture.

Usage: screen_colour_watch.py X Y W H RRGGBB SECONDS [OUT.ppm]
It talks to the server through libX11 itself (ctypes), so it needs no package beyond Python."""

import ctypes
import ctypes.util
import re
import sys
import time


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the data and its layout.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def main(argv):
    if len(argv) not in (7, 8):
        sys.exit(__doc__)
    x, y, w, h = (int(v) for v in argv[1:5])
    colour = int(argv[5], 16)
    seconds = float(argv[6])
    out = argv[7] if len(argv) == 8 else None

    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XFree.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = xlib.XDefaultRootWindow(display)
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    # A 24- or 32-bit screen stores a pixel as four bytes, blue, green, red, unused (LSB first).
    pattern = re.compile(re.escape(bytes([colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF])) + b".",
                         re.DOTALL)
    reads = bad = most = 0
    looks = set()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image = xlib.XGetImage(display, root, x, y, w, h, all_planes, z_pixmap)
        if not image:
            sys.exit("the screen could not be read")
        img = image.contents
        if img.bits_per_pixel != 32 or img.byte_order != 0:
            sys.exit("a screen of %d bits per pixel is not handled" % img.bits_per_pixel)
        stride = img.bytes_per_line
        data = ctypes.string_at(img.data, stride * h)
        # What XDestroyImage (a macro) does for an image of the server's: free its data and itself.
        xlib.XFree(ctypes.cast(img.data, ctypes.c_void_p))
        xlib.XFree(ctypes.cast(image, ctypes.c_void_p))
        reads += 1
        looks.add(hash(data))
        count = 0
        for match in pattern.finditer(data):
            offset = match.start()
            if offset % 4 == 0 and offset % stride < 4 * w:
                count += 1
        if count:
            if bad == 0 and out:
                write_ppm(out, data, w, h, stride)
            bad += 1
            most = max(most, count)
    print(reads, len(looks), bad, most)


def write_ppm(path, data, w, h, stride):
    rgb = bytearray()
    for row in range(h):
        line = data[row * stride:row * stride + 4 * w]
        for i in range(0, 4 * w, 4):
            rgb += bytes((line[i + 2], line[i + 1], line[i]))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(rgb))


if __name__ == "__main__":
    main(sys.argv)
