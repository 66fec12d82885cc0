#!/usr/bin/env python3
"""Draws the client's emoticons: each is a list of shapes, written as an SVG (the drawing) and rasterised here
into the PNG (or, for the animated ones, GIF) files the emoticon table and catalogue read."""
import math, os, struct, sys, zlib, json

SIZE = 64          # pixels; the label shows them at the text's height
SS = 3             # samples per pixel side
ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(ROOT, '..', '..'))
BUNDLE = os.path.join(REPO, 'resources', 'VIDAZ.bundle')
SVG_DIR = os.path.join(ROOT, 'svg')

FACE, LINE, RED, BLUE, PINK, WHITE, DARK = '#FFD23F', '#6B4A1E', '#E8443A', '#4AA3E8', '#F7A1B5', '#FFFFFF', '#3A3A3A'

# ---- shapes: (kind, params, colour); coordinates in a 64 x 64 box

def circle(cx, cy, r, c): return ('circle', (cx, cy, r), c)
def ring(cx, cy, r, w, c): return ('ring', (cx, cy, r, w), c)
def ellipse(cx, cy, rx, ry, c): return ('ellipse', (cx, cy, rx, ry), c)
def seg(x1, y1, x2, y2, w, c): return ('seg', (x1, y1, x2, y2, w), c)
def arc(cx, cy, r, a0, a1, w, c): return ('arc', (cx, cy, r, a0, a1, w), c)
def poly(points, c): return ('poly', tuple(points), c)

def face(): return [circle(32, 32, 28, FACE), ring(32, 32, 28, 2.5, LINE)]

def heart_points(cx, cy, s):
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * s, cy + y * s))
    return pts

EYES = {
    'dot': [circle(22, 27, 3.5, LINE), circle(42, 27, 3.5, LINE)],
    'happy': [arc(22, 29, 5, 200, 340, 2.5, LINE), arc(42, 29, 5, 200, 340, 2.5, LINE)],
    'closed': [seg(17, 27, 27, 27, 2.5, LINE), seg(37, 27, 47, 27, 2.5, LINE)],
    'wide': [circle(22, 26, 6, WHITE), ring(22, 26, 6, 2, LINE), circle(22, 26, 2.5, LINE),
             circle(42, 26, 6, WHITE), ring(42, 26, 6, 2, LINE), circle(42, 26, 2.5, LINE)],
    'x': [seg(18, 23, 26, 31, 2.5, LINE), seg(18, 31, 26, 23, 2.5, LINE),
          seg(38, 23, 46, 31, 2.5, LINE), seg(38, 31, 46, 23, 2.5, LINE)],
    'cool': [ellipse(22, 27, 9, 6, DARK), ellipse(42, 27, 9, 6, DARK), seg(30, 25, 34, 25, 2, DARK)],
    'spiral': [ring(22, 27, 5, 1.8, LINE), ring(22, 27, 2, 1.5, LINE), ring(42, 27, 5, 1.8, LINE), ring(42, 27, 2, 1.5, LINE)],
    'wink': [circle(22, 27, 3.5, LINE), arc(42, 29, 5, 200, 340, 2.5, LINE)],
    'side': [circle(25, 27, 3.5, LINE), circle(45, 27, 3.5, LINE)],
    'sad': [circle(22, 28, 3.5, LINE), circle(42, 28, 3.5, LINE), seg(16, 21, 26, 18, 2, LINE), seg(38, 18, 48, 21, 2, LINE)],
    'angry': [circle(22, 29, 3.5, LINE), circle(42, 29, 3.5, LINE), seg(16, 19, 27, 24, 2.5, LINE), seg(37, 24, 48, 19, 2.5, LINE)],
    'sleepy': [arc(22, 25, 5, 20, 160, 2.5, LINE), arc(42, 25, 5, 20, 160, 2.5, LINE)],
    'heart': [poly(heart_points(22, 27, 0.42), RED), poly(heart_points(42, 27, 0.42), RED)],
    'up': [circle(22, 24, 3.5, LINE), circle(42, 24, 3.5, LINE)],
}
MOUTHS = {
    'smile': [arc(32, 36, 12, 20, 160, 2.8, LINE)],
    'grin': [poly([(32 + 14 * math.cos(math.radians(a)), 38 + 12 * math.sin(math.radians(a))) for a in range(0, 181, 10)], LINE),
             poly([(32 + 10 * math.cos(math.radians(a)), 42 + 5 * math.sin(math.radians(a))) for a in range(0, 181, 15)], RED)],
    'o': [ellipse(32, 44, 5, 6, LINE)],
    'flat': [seg(24, 44, 40, 44, 2.8, LINE)],
    'frown': [arc(32, 52, 11, 200, 340, 2.8, LINE)],
    'wavy': [seg(22, 45, 27, 42, 2.3, LINE), seg(27, 42, 32, 45, 2.3, LINE), seg(32, 45, 37, 42, 2.3, LINE), seg(37, 42, 42, 45, 2.3, LINE)],
    'tongue': [arc(32, 38, 10, 20, 160, 2.8, LINE), ellipse(36, 48, 4.5, 5, RED)],
    'smirk': [arc(36, 36, 10, 30, 120, 2.8, LINE)],
    'kiss': [arc(31, 42, 3, 270, 450, 2.2, LINE), arc(31, 48, 3, 270, 450, 2.2, LINE)],
    'small': [arc(32, 40, 6, 30, 150, 2.5, LINE)],
    'wide': [ellipse(32, 45, 9, 7, LINE), ellipse(32, 48, 6, 3, RED)],
}
EXTRAS = {
    'blush': [ellipse(14, 38, 5, 3, PINK), ellipse(50, 38, 5, 3, PINK)],
    'tear': [ellipse(18, 40, 3, 5, BLUE), ellipse(46, 40, 3, 5, BLUE)],
    'sweat': [ellipse(50, 16, 3.5, 5.5, BLUE)],
    'question': [arc(52, 12, 5, 180, 450, 2.3, '#7A5BD6'), seg(52, 17, 52, 20, 2.3, '#7A5BD6'), circle(52, 24, 1.6, '#7A5BD6')],
    'zz': [seg(48, 8, 56, 8, 2, DARK), seg(56, 8, 48, 16, 2, DARK), seg(48, 16, 56, 16, 2, DARK)],
    'finger': [ellipse(44, 44, 4, 8, '#F2B56B'), ring(44, 44, 4, 1.2, LINE)],
    'hand': [ellipse(32, 48, 9, 5, '#F2B56B'), ring(32, 48, 9, 1.2, LINE)],
    'bandage': [seg(18, 14, 28, 22, 4, WHITE)],
    'shush': [seg(32, 38, 32, 52, 4, '#F2B56B')],
    'anger': [seg(48, 10, 54, 16, 2.2, RED), seg(54, 10, 48, 16, 2.2, RED)],
}

def make_face(eyes, mouth, *extras):
    shapes = face() + EYES[eyes] + MOUTHS[mouth]
    for e in extras: shapes += EXTRAS[e]
    return shapes

def thumb(down=False):
    s = [poly([(18, 30), (30, 30), (34, 10), (40, 12), (38, 30), (50, 30), (50, 54), (18, 54)], '#F2B56B'),
         ring(0, 0, 0, 0, LINE), seg(18, 30, 18, 54, 2, LINE), seg(18, 54, 50, 54, 2, LINE), seg(50, 54, 50, 30, 2, LINE),
         seg(50, 30, 38, 30, 2, LINE), seg(38, 30, 40, 12, 2, LINE), seg(40, 12, 34, 10, 2, LINE), seg(34, 10, 30, 30, 2, LINE),
         seg(30, 30, 18, 30, 2, LINE), poly([(10, 30), (18, 30), (18, 56), (10, 56)], BLUE)]
    return [flip(x) for x in s] if down else s

def flip(shape):
    kind, p, c = shape
    if kind == 'poly': return (kind, tuple((x, 64 - y) for x, y in p), c)
    if kind == 'seg': return (kind, (p[0], 64 - p[1], p[2], 64 - p[3], p[4]), c)
    return shape

OBJECTS = {
    '爱心': [poly(heart_points(32, 34, 1.5), RED)],
    '强': thumb(),
    '弱': thumb(True),
    '胜利': [ellipse(32, 46, 12, 10, '#F2B56B'), seg(27, 40, 20, 12, 6, '#F2B56B'), seg(37, 40, 44, 12, 6, '#F2B56B'), ring(32, 46, 12, 1.5, LINE)],
    '握手': [ellipse(24, 34, 14, 9, '#F2B56B'), ellipse(40, 32, 14, 9, '#E9A25A'), ring(32, 33, 17, 1.5, LINE)],
    '玫瑰': [seg(32, 30, 32, 60, 3, '#3C9A3C'), ellipse(24, 46, 6, 3, '#3C9A3C'), circle(32, 22, 12, RED), arc(32, 22, 7, 0, 300, 2, '#A8201A'), arc(32, 22, 3, 0, 300, 1.5, '#A8201A')],
    '蛋糕': [poly([(10, 34), (54, 34), (54, 56), (10, 56)], '#F5D7A1'), poly([(10, 34), (54, 34), (54, 40), (10, 40)], PINK), seg(32, 20, 32, 32, 3, BLUE), ellipse(32, 16, 2.5, 4, '#FF9A1F')],
    '礼物': [poly([(10, 26), (54, 26), (54, 56), (10, 56)], RED), seg(32, 26, 32, 56, 5, '#FFD23F'), seg(10, 38, 54, 38, 5, '#FFD23F'), ring(26, 20, 6, 2.5, '#FFD23F'), ring(38, 20, 6, 2.5, '#FFD23F')],
    '太阳': [circle(32, 32, 14, '#FFB01F')] + [seg(32 + 18 * math.cos(a), 32 + 18 * math.sin(a), 32 + 27 * math.cos(a), 32 + 27 * math.sin(a), 3, '#FFB01F') for a in [i * math.pi / 4 for i in range(8)]],
    '月亮': [circle(30, 32, 22, '#F5D76E'), circle(42, 24, 18, '#FFFFFF00')],
    '咖啡': [poly([(14, 24), (46, 24), (42, 56), (18, 56)], '#FFFFFF'), ring(50, 36, 7, 3, LINE), poly([(16, 28), (44, 28), (43, 34), (17, 34)], '#7A4A22'), seg(14, 24, 46, 24, 2, LINE), seg(24, 8, 22, 18, 2, '#B0B0B0'), seg(34, 8, 32, 18, 2, '#B0B0B0')],
    '骷髅': [circle(32, 28, 22, '#F0F0F0'), ring(32, 28, 22, 2, DARK), circle(23, 28, 5, DARK), circle(41, 28, 5, DARK), poly([(32, 34), (29, 40), (35, 40)], DARK), poly([(22, 46), (42, 46), (42, 56), (22, 56)], '#F0F0F0'), seg(27, 47, 27, 56, 1.5, DARK), seg(32, 47, 32, 56, 1.5, DARK), seg(37, 47, 37, 56, 1.5, DARK)],
}

FACES = {
    '微笑': ('dot', 'smile'), '大笑': ('happy', 'grin'), '偷笑': ('happy', 'small', 'hand'), '害羞': ('closed', 'small', 'blush'),
    '流泪': ('sad', 'frown', 'tear'), '鼓掌': ('happy', 'grin', 'hand'), '可爱': ('dot', 'small', 'blush'), '调皮': ('wink', 'tongue'),
    '惊讶': ('wide', 'o'), '难过': ('sad', 'frown'), '酷': ('cool', 'smirk'), '冷汗': ('dot', 'flat', 'sweat'),
    '抓狂': ('x', 'wide', 'anger'), '吐': ('closed', 'wide'), '愉快': ('happy', 'smile'), '白眼': ('up', 'flat'),
    '傲慢': ('side', 'smirk'), '饥饿': ('dot', 'tongue'), '困': ('sleepy', 'o', 'zz'), '惊恐': ('wide', 'wavy', 'sweat'),
    '流汗': ('closed', 'smile', 'sweat'), '憨笑': ('happy', 'wide'), '悠闲': ('closed', 'smile'), '奋斗': ('angry', 'flat', 'bandage'),
    '咒骂': ('angry', 'wavy', 'anger'), '疑问': ('dot', 'flat', 'question'), '嘘': ('dot', 'flat', 'shush'), '晕': ('spiral', 'wavy'),
    '衰': ('sad', 'wavy', 'sweat'), '敲打': ('x', 'o', 'anger'), '再见': ('happy', 'smile', 'finger'), '擦汗': ('closed', 'flat', 'sweat'),
    '抠鼻': ('side', 'flat', 'finger'), '坏笑': ('side', 'smirk'), '哈欠': ('sleepy', 'wide'), '鄙视': ('side', 'frown'),
    '委屈': ('sad', 'wavy'), '快哭了': ('sad', 'small', 'tear'), '阴险': ('angry', 'smirk'), '亲亲': ('closed', 'kiss', 'blush'),
    '吓': ('wide', 'wide'), '可怜': ('up', 'small', 'tear'), '色': ('heart', 'grin'), '发呆': ('dot', 'o'),
}
ANIMATED = {'大笑', '爱心', '流泪', '鼓掌'}

def shapes_of(name):
    if name in OBJECTS: return [s for s in OBJECTS[name] if s[0] != 'ring' or s[1][2] > 0]
    return make_face(*FACES[name])

def moved(shapes, dx, dy, scale=1.0):
    out = []
    for kind, p, c in shapes:
        if kind == 'poly': p = tuple((32 + (x - 32) * scale + dx, 32 + (y - 32) * scale + dy) for x, y in p)
        elif kind == 'seg': p = (32 + (p[0] - 32) * scale + dx, 32 + (p[1] - 32) * scale + dy, 32 + (p[2] - 32) * scale + dx, 32 + (p[3] - 32) * scale + dy, p[4] * scale)
        else: p = (32 + (p[0] - 32) * scale + dx, 32 + (p[1] - 32) * scale + dy) + tuple(v * scale if i in (0, 3) or kind != 'arc' else v for i, v in enumerate(p[2:]))
        out.append((kind, p, c))
    return out

def frames_of(name):
    base = shapes_of(name)
    if name not in ANIMATED: return [base]
    if name == '爱心': return [moved(base, 0, 0, s) for s in (0.86, 0.93, 1.0, 0.93)]
    if name == '流泪': return [base[:-2] + moved(base[-2:], 0, d) for d in (0, 4, 8, 12)]
    return [moved(base, 0, d) for d in (0, -3, 0, 3)]

# ---- SVG

def svg_of(shapes):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for kind, p, c in shapes:
        fill, opacity = c[:7], (int(c[7:9], 16) / 255 if len(c) > 7 else 1)
        extra = '' if opacity == 1 else f' fill-opacity="{opacity:.2f}"'
        if kind == 'circle': out.append(f'<circle cx="{p[0]:.2f}" cy="{p[1]:.2f}" r="{p[2]:.2f}" fill="{fill}"{extra}/>')
        elif kind == 'ring': out.append(f'<circle cx="{p[0]:.2f}" cy="{p[1]:.2f}" r="{p[2]:.2f}" fill="none" stroke="{fill}" stroke-width="{p[3]:.2f}"/>')
        elif kind == 'ellipse': out.append(f'<ellipse cx="{p[0]:.2f}" cy="{p[1]:.2f}" rx="{p[2]:.2f}" ry="{p[3]:.2f}" fill="{fill}"{extra}/>')
        elif kind == 'seg': out.append(f'<line x1="{p[0]:.2f}" y1="{p[1]:.2f}" x2="{p[2]:.2f}" y2="{p[3]:.2f}" stroke="{fill}" stroke-width="{p[4]:.2f}" stroke-linecap="round"/>')
        elif kind == 'arc':
            cx, cy, r, a0, a1, w = p
            x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
            x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
            large = 1 if (a1 - a0) % 360 > 180 else 0
            out.append(f'<path d="M{x0:.2f} {y0:.2f} A{r:.2f} {r:.2f} 0 {large} 1 {x1:.2f} {y1:.2f}" fill="none" stroke="{fill}" stroke-width="{w:.2f}" stroke-linecap="round"/>')
        elif kind == 'poly': out.append('<polygon points="' + ' '.join(f'{x:.2f},{y:.2f}' for x, y in p) + f'" fill="{fill}"{extra}/>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'

# ---- rasteriser: coverage by supersampling, shapes painted in order

def inside(kind, p, x, y):
    if kind == 'circle': return (x - p[0]) ** 2 + (y - p[1]) ** 2 <= p[2] ** 2
    if kind == 'ring': return abs(math.hypot(x - p[0], y - p[1]) - p[2]) <= p[3] / 2
    if kind == 'ellipse': return ((x - p[0]) / p[2]) ** 2 + ((y - p[1]) / p[3]) ** 2 <= 1
    if kind == 'seg':
        x1, y1, x2, y2, w = p
        dx, dy = x2 - x1, y2 - y1
        t = 0 if dx == dy == 0 else max(0, min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x1 - t * dx, y - y1 - t * dy) <= w / 2
    if kind == 'arc':
        cx, cy, r, a0, a1, w = p
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        span, rel = (a1 - a0) % 360 or 360, (a - a0) % 360
        if abs(d - r) <= w / 2 and rel <= span: return True
        for ang in (a0, a1):
            ex, ey = cx + r * math.cos(math.radians(ang)), cy + r * math.sin(math.radians(ang))
            if math.hypot(x - ex, y - ey) <= w / 2: return True
        return False
    if kind == 'poly':
        c, n = False, len(p)
        for i in range(n):
            (xa, ya), (xb, yb) = p[i], p[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa: c = not c
        return c

def bbox(kind, p):
    if kind == 'poly':
        xs, ys = [q[0] for q in p], [q[1] for q in p]
        return min(xs), min(ys), max(xs), max(ys)
    if kind == 'seg': return min(p[0], p[2]) - p[4], min(p[1], p[3]) - p[4], max(p[0], p[2]) + p[4], max(p[1], p[3]) + p[4]
    r = {'circle': lambda: p[2], 'ring': lambda: p[2] + p[3], 'ellipse': lambda: max(p[2], p[3]), 'arc': lambda: p[2] + p[5]}[kind]()
    return p[0] - r, p[1] - r, p[0] + r, p[1] + r

def rgba(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) + ((int(c[7:9], 16) if len(c) > 7 else 255),)

def raster(shapes):
    px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    scale = SIZE / 64
    for kind, p, c in shapes:
        r, g, b, a = rgba(c)
        x0, y0, x1, y1 = bbox(kind, p)
        for j in range(max(0, int(y0 * scale) - 1), min(SIZE, int(y1 * scale) + 2)):
            for i in range(max(0, int(x0 * scale) - 1), min(SIZE, int(x1 * scale) + 2)):
                hit = sum(inside(kind, p, (i + (u + 0.5) / SS) / scale, (j + (v + 0.5) / SS) / scale) for u in range(SS) for v in range(SS))
                if not hit: continue
                cover = hit / (SS * SS) * a / 255
                pr, pg, pb, pa = px[j][i]
                na = cover + pa / 255 * (1 - cover)
                if na == 0: continue
                mix = lambda s, d: round((s * cover + d * pa / 255 * (1 - cover)) / na)
                px[j][i] = (mix(r, pr), mix(g, pg), mix(b, pb), round(na * 255))
    return px

def png(px):
    raw = b''.join(b'\0' + bytes(v for p in row for v in p) for row in px)
    chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')

def lzw(indices, min_code):
    clear, end = 1 << min_code, (1 << min_code) + 1
    table, size, nxt = {(i,): i for i in range(clear)}, min_code + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0
    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits; nbits += size
        while nbits >= 8: out.append(bits & 255); bits >>= 8; nbits -= 8
    put(clear)
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table: w = wk; continue
        put(table[w])
        if nxt < 4096:
            table[wk] = nxt; nxt += 1
            if nxt > (1 << size) and size < 12: size += 1
        else:
            put(clear); table = {(i,): i for i in range(clear)}; size, nxt = min_code + 1, end + 1
        w = (k,)
    if w: put(table[w])
    put(end)
    if nbits: out.append(bits & 255)
    return bytes(out)

def gif(frames, delay_cs=12):
    palette = [(0, 0, 0)] + [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    palette += [(0, 0, 0)] * (256 - len(palette))
    out = bytearray(b'GIF89a' + struct.pack('<HHBBB', SIZE, SIZE, 0xF7, 0, 0))
    out += bytes(v for c in palette for v in c)
    out += b'\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00'
    for px in frames:
        idx = [0 if p[3] < 128 else 1 + round(p[0] / 51) * 36 + round(p[1] / 51) * 6 + round(p[2] / 51) for row in px for p in row]
        out += b'\x21\xF9\x04\x09' + struct.pack('<H', delay_cs) + b'\x00\x00'
        out += b'\x2C' + struct.pack('<HHHHB', 0, 0, SIZE, SIZE, 0) + b'\x08'
        data = lzw(idx, 8)
        for i in range(0, len(data), 255): out += bytes([len(data[i:i + 255])]) + data[i:i + 255]
        out += b'\x00'
    return bytes(out + b'\x3B')

def main():
    names = list(FACES) + [n for n in OBJECTS]
    assert len(names) == 56, len(names)
    os.makedirs(BUNDLE, exist_ok=True); os.makedirs(SVG_DIR, exist_ok=True)
    table = {}
    for i, name in enumerate(names):
        frames = frames_of(name)
        stem = f'{i + 1:02d}_{name}'
        with open(os.path.join(SVG_DIR, stem + '.svg'), 'w') as f: f.write(svg_of(frames[0]))
        if len(frames) > 1:
            data, file = gif([raster(fr) for fr in frames]), stem + '.gif'
        else:
            data, file = png(raster(frames[0])), stem + '.png'
        with open(os.path.join(BUNDLE, file), 'wb') as f: f.write(data)
        table[f'[{name}]'] = file
    with open(os.path.join(REPO, 'resources', 'emotionImage.plist'), 'w') as f:
        json.dump(table, f, ensure_ascii=False, indent=2); f.write('\n')

if __name__ == '__main__':
    main()
