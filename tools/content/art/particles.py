"""Particle description files: a plist dict of the emitter's keys, written in sorted order so
the file is the same on every build."""

import os
from xml.sax.saxutils import escape


def _value(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    if isinstance(v, float):
        return "<real>%s</real>" % repr(v)
    return "<string>%s</string>" % escape(str(v))


def write(entry, out_dir, font):
    values = dict(entry["values"])
    values.setdefault("textureFileName", entry["texture"])
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        lines.append("\t<key>%s</key>" % escape(key))
        lines.append("\t" + _value(values[key]))
    lines += ["</dict>", "</plist>"]
    target = os.path.join(out_dir, entry["name"])
    os.makedirs(os.path.dirname(target) or out_dir, exist_ok=True)
    with open(target, "w") as out:
        out.write("\n".join(lines) + "\n")
    return [entry["name"]]
