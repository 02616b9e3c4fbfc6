"""The two characters as skeletons: parts painted once, packed onto one atlas page, hung on
bones, and one looping "animation" (a breath, a nod, waving arms and a blink).

"gs" is the lab assistant on the game screen's top bar; "stick" is the professor with the
stirring rod on the home screen. Skeleton space is y up with the root between the feet."""

import json
import math
import os

import canvas as cv
from canvas import OUTLINE, darker, lighter

SKIN = cv.rgb("#ffd2a8")
COAT = cv.rgb("#f4f7ff")
GOGGLE = cv.rgb("#2fa8ff")
HAIR = {"gs": cv.rgb("#ff8a3a"), "stick": cv.rgb("#d9dde8")}
PAD = 2


def _part_head(ctx, w, h, who):
    cx, cy, r = w / 2, h / 2 + 4, w / 2 - 8
    hair = HAIR[who]
    # hair tufts behind the face
    for a in range(-3, 4):
        ang = -math.pi / 2 + a * 0.42
        ctx.arc(cx + r * 0.82 * math.cos(ang), cy + r * 0.82 * math.sin(ang), r * 0.34, 0,
                2 * math.pi)
        ctx.set_source_rgb(*hair)
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(3.5)
        ctx.stroke()
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.arc(cx, cy, r, 0, 2 * math.pi)),
                   lighter(SKIN, 0.2), darker(SKIN, 0.08), cy - r, cy + r, line=4, gloss=0.3,
                   shadow=False)
    # goggles pushed up on the forehead
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(6)
    ctx.move_to(cx - r, cy - r * 0.45)
    ctx.line_to(cx + r, cy - r * 0.45)
    ctx.stroke()
    for side in (-1, 1):
        ctx.arc(cx + side * r * 0.38, cy - r * 0.48, r * 0.26, 0, 2 * math.pi)
        ctx.set_source_rgb(*lighter(GOGGLE, 0.3))
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(3.5)
        ctx.stroke()
        ctx.arc(cx + side * r * 0.38 - 3, cy - r * 0.52, r * 0.08, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    for side in (-1, 1):
        ctx.arc(cx + side * r * 0.36, cy + r * 0.1, r * 0.12, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        ctx.arc(cx + side * r * 0.36 + 2, cy + r * 0.05, r * 0.04, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    cv.smile(ctx, cx, cy + r * 0.35, r * 0.22, 3, r * 0.62, r * 0.13, 0.5)
    if who == "stick":
        ctx.set_source_rgb(*HAIR[who])
        ctx.save()
        ctx.translate(cx, cy + r * 0.62)
        ctx.scale(1.6, 0.7)
        ctx.arc(0, 0, r * 0.3, 0, math.pi)
        ctx.restore()
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(3)
        ctx.stroke()


def _part_lids(ctx, w, h, who):
    """Closed eyes, shown for a moment by the blink."""
    r = (w - 8) / 2 * 0.12
    cx = w / 2
    for side in (-1, 1):
        x = cx + side * (w / 2 - 8) * 0.36
        ctx.arc(x, h / 2, r * 1.3, 0, 2 * math.pi)
        ctx.set_source_rgb(*SKIN)
        ctx.fill()
        ctx.arc(x, h / 2 - 2, r, 0.1 * math.pi, 0.9 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(3)
        ctx.stroke()


def _part_body(ctx, w, h, who):
    def coat(c):
        c.new_sub_path()
        c.move_to(w * 0.3, 4)
        c.line_to(w * 0.7, 4)
        c.curve_to(w * 0.92, 10, w - 4, h * 0.5, w - 6, h - 6)
        c.line_to(6, h - 6)
        c.curve_to(4, h * 0.5, w * 0.08, 10, w * 0.3, 4)
        c.close_path()

    cv.glossy_fill(ctx, coat, (1, 1, 1), darker(COAT, 0.12), 4, h - 6, line=4, gloss=0.3,
                   shadow=False)
    ctx.set_source_rgb(*(GOGGLE if who == "gs" else cv.rgb("#a55cff")))
    cv.polygon(ctx, [(w * 0.4, 6), (w * 0.6, 6), (w / 2, h * 0.35)])
    ctx.fill()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.move_to(w / 2, h * 0.35)
    ctx.line_to(w / 2, h - 8)
    ctx.stroke()
    for k in range(3):
        ctx.arc(w / 2 + 7, h * 0.45 + k * h * 0.15, 3, 0, 2 * math.pi)
        ctx.fill()
    cv.rounded_rect(ctx, w * 0.12, h * 0.55, w * 0.22, h * 0.18, 3)
    ctx.set_source_rgb(*darker(COAT, 0.08))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()


def _part_arm(ctx, w, h, who):
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 4, 4, w - 8, h - 18, (w - 8) / 2),
                   (1, 1, 1), darker(COAT, 0.15), 4, h - 14, line=4, gloss=0.2, shadow=False)
    ctx.arc(w / 2, h - 12, w / 2 - 4, 0, 2 * math.pi)
    ctx.set_source_rgb(*SKIN)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3.5)
    ctx.stroke()


def _part_legs(ctx, w, h, who):
    for side in (-1, 1):
        cv.glossy_fill(ctx, lambda c, side=side: cv.rounded_rect(
            c, w / 2 + side * w * 0.22 - w * 0.17, 4, w * 0.34, h - 8, 8),
            cv.rgb("#5a4a8a"), cv.rgb("#2e2452"), 4, h - 4, line=3.5, gloss=0.3, shadow=False)


def _part_stick(ctx, w, h, who):
    wood = cv.rgb("#b36b3a")
    ctx.move_to(w / 2, h - 6)
    ctx.line_to(w / 2, 22)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(11)
    ctx.stroke()
    ctx.move_to(w / 2, h - 6)
    ctx.line_to(w / 2, 22)
    ctx.set_source_rgb(*wood)
    ctx.set_line_width(6)
    ctx.stroke()
    cv.glow(ctx, w / 2, 16, 16, (0.6, 1, 0.6), 0.9)
    cv.sparkle(ctx, w / 2, 16, 12, 1.0)


PAINT = {"head": _part_head, "lids": _part_lids, "body": _part_body, "arm": _part_arm,
         "legs": _part_legs, "stick": _part_stick}

# Each character: (scale, parts, bones, slots). Parts are (region, painter, w, h) at scale 1;
# bones (name, parent, x, y); slots (slot, bone, region, attachment x, y), back to front.
CHARACTERS = {
    "gs": (1.0, [("head", "head", 86, 86), ("lids", "lids", 86, 30), ("body", "body", 72, 74),
                 ("arm", "arm", 24, 52), ("legs", "legs", 54, 28)],
           [("root", None, 0, 0), ("body", "root", 0, 22), ("head", "body", 0, 64),
            ("arm_l", "body", -30, 60), ("arm_r", "body", 30, 60)],
           [("legs", "root", "legs", 0, 14), ("arm_r", "arm_r", "arm", 2, -22),
            ("body", "body", "body", 0, 34), ("head", "head", "head", 0, 38),
            ("lids", "head", "lids", 0, 34), ("arm_l", "arm_l", "arm", -2, -22)]),
    "stick": (1.5, [("head", "head", 86, 86), ("lids", "lids", 86, 30),
                    ("body", "body", 72, 74), ("arm", "arm", 24, 52), ("legs", "legs", 54, 28),
                    ("stick", "stick", 30, 120)],
              [("root", None, 0, 0), ("body", "root", 0, 22), ("head", "body", 0, 64),
               ("arm_l", "body", -30, 60), ("arm_r", "body", 30, 60),
               ("stick", "arm_r", 4, -44)],
              [("legs", "root", "legs", 0, 14), ("stick", "stick", "stick", 0, 40),
               ("arm_r", "arm_r", "arm", 2, -22), ("body", "body", "body", 0, 34),
               ("head", "head", "head", 0, 38), ("lids", "head", "lids", 0, 34),
               ("arm_l", "arm_l", "arm", -2, -22)]),
}


def _regions(who):
    scale, parts, _, _ = CHARACTERS[who]
    out = []
    for region, painter, w, h in parts:
        pw, ph = math.ceil(w * scale), math.ceil(h * scale)
        surf, ctx = cv.surface(pw, ph)
        ctx.scale(scale, scale)
        PAINT[painter](ctx, w, h, who)
        out.append((region, surf))
    return out


def _pack(regions):
    width = 256
    while True:
        x = y = PAD
        row = 0
        placed = []
        for name, surf in regions:
            w, h = surf.get_width(), surf.get_height()
            if x + w + PAD > width:
                x, y, row = PAD, y + row + PAD, 0
            placed.append((name, surf, x, y))
            x += w + PAD
            row = max(row, h)
        height = y + row + PAD
        if height <= width:
            return placed, width, 1 << (height - 1).bit_length()
        width *= 2


def _bone_world(who):
    scale, _, bones, _ = CHARACTERS[who]
    world = {}
    for name, parent, x, y in bones:
        px, py = world[parent] if parent else (0, 0)
        world[name] = (px + x * scale, py + y * scale)
    return world


def _skeleton_json(who, sizes):
    scale, _, bones, slots = CHARACTERS[who]
    width = 180 * scale
    height = 220 * scale
    doc = {"skeleton": {"width": width, "height": height}, "bones": [], "slots": [],
           "attachments": {}, "animations": {}}
    for name, parent, x, y in bones:
        bone = {"name": name}
        if parent:
            bone.update({"parent": parent, "x": x * scale, "y": y * scale, "rotation": 0,
                         "scaleX": 1, "scaleY": 1})
        doc["bones"].append(bone)
    for slot, bone, region, ax, ay in slots:
        doc["slots"].append({"name": slot, "bone": bone, "attachment": region,
                             "color": "ffffff00" if slot == "lids" else "ffffffff"})
        w, h = sizes[region]
        doc["attachments"][slot] = {region: {"region": region, "x": ax * scale,
                                             "y": ay * scale, "rotation": 0, "scaleX": 1,
                                             "scaleY": 1, "width": w, "height": h}}
    wave = 18 if who == "gs" else 12
    bones_anim = {
        "body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 4},
                               {"time": 2.0, "x": 0, "y": 0}],
                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.0, "x": 1.03, "y": 0.97},
                           {"time": 2.0, "x": 1, "y": 1}]},
        "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 6},
                            {"time": 1.0, "angle": 0}, {"time": 1.5, "angle": -6},
                            {"time": 2.0, "angle": 0}]},
        "arm_l": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": -wave},
                             {"time": 2.0, "angle": 0}]},
        "arm_r": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": wave * 1.6},
                             {"time": 1.0, "angle": 0}, {"time": 1.5, "angle": wave * 1.6},
                             {"time": 2.0, "angle": 0}]},
    }
    # the blink: the closed lids show for a tenth of a second, switched, not faded
    lids = [{"time": 0, "color": "ffffff00", "curve": "stepped"},
            {"time": 1.3, "color": "ffffffff", "curve": "stepped"},
            {"time": 1.4, "color": "ffffff00", "curve": "stepped"},
            {"time": 2.0, "color": "ffffff00"}]
    doc["animations"]["animation"] = {"bones": bones_anim, "slots": {"lids": {"color": lids}}}
    return doc


def write(entry, out_dir, font):
    who = entry["character"]
    name = entry["name"]
    base = os.path.splitext(name)[0]
    regions = _regions(who)
    placed, width, height = _pack(regions)
    page, ctx = cv.surface(width, height)
    lines = ["", os.path.basename(base) + ".png", "size: %d,%d" % (width, height),
             "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    sizes = {}
    for region, surf, x, y in placed:
        ctx.set_source_surface(surf, x, y)
        ctx.paint()
        w, h = surf.get_width(), surf.get_height()
        sizes[region] = (w, h)
        lines += [region, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    target = os.path.join(out_dir, base)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    page.write_to_png(target + ".png")
    with open(target + ".atlas", "w") as out:
        out.write("\n".join(lines) + "\n")
    with open(target + ".json", "w") as out:
        json.dump(_skeleton_json(who, sizes), out, indent=1, sort_keys=True)
        out.write("\n")
    return [base + ".json", base + ".atlas", base + ".png"]


def still(who):
    """The character at rest, drawn as one picture (feet at the bottom centre)."""
    scale, _, _, slots = CHARACTERS[who]
    regions = dict(_regions(who))
    world = _bone_world(who)
    w, h = math.ceil(150 * scale), math.ceil(170 * scale)
    surf, ctx = cv.surface(w, h)
    for slot, bone, region, ax, ay in slots:
        if slot == "lids":
            continue
        pic = regions[region]
        bx, by = world[bone]
        cx, cy = w / 2 + bx + ax * scale, h - 4 - (by + ay * scale)
        ctx.set_source_surface(pic, cx - pic.get_width() / 2, cy - pic.get_height() / 2)
        ctx.paint()
    return surf
