"""What every model draws on: the shared textures (painted once per run) and the material helpers."""

import paint

_TEXTURES = {
    # key: (size, painter, channels); normals take a height function instead
    "wood": (64, paint.wood, 3),
    "planks": (64, paint.planks, 3),
    "cloth": (128, paint.cloth, 3),
    "metal": (64, paint.metal, 3),
    "stone": (128, paint.stone, 3),
    "skin": (64, paint.skin, 3),
    "fur": (64, paint.fur, 3),
    "ghost": (64, paint.ghost_cloth, 3),
    "paper": (64, paint.paper, 3),
    "web": (256, paint.web, 4),
    "rug": (128, paint.rug, 3),
    "painting": (128, paint.painting, 3),
    "spines": (128, paint.book_spines, 3),
}
_NORMALS = {
    "wood_n": (64, paint.wood_height, 3.0),
    "planks_n": (64, paint.planks_height, 2.5),
    "stone_n": (64, paint.stone_height, 6.0),
    "skin_n": (64, paint.skin_height, 1.5),
    "fur_n": (64, paint.fur_height, 3.0),
}
_ROUGH = {
    "metal_mr": (64, paint.metal_rough),
}
_cache = {}


def texture(key):
    if key not in _cache:
        if key in _TEXTURES:
            size, fn, ch = _TEXTURES[key]
            _cache[key] = paint.paint(size, fn, ch).png()
        elif key in _NORMALS:
            size, fn, strength = _NORMALS[key]
            _cache[key] = paint.normal_map(paint.height_map(size, fn), strength).png()
        else:
            size, fn = _ROUGH[key]
            _cache[key] = paint.rough_map(size, fn).png()
    return _cache[key]


def srgb(c):
    """Colours are picked by eye in sRGB; glTF factors are linear."""
    return tuple(x ** 2.2 for x in c)


def mat(colour, rough=0.8, metal=0.0, tex=None, normal=None, mr=None, emissive=None, alpha=1.0, cutoff=None,
        double=False):
    m = {"base": srgb(colour) + (alpha,), "rough": rough, "metal": metal}
    if tex:
        m["tex"] = tex
    if normal:
        m["normal"] = normal
    if mr:
        m["mr"] = mr
    if emissive:
        m["emissive"] = emissive
    if cutoff is not None:
        m["cutoff"] = cutoff
    if double:
        m["doubleSided"] = True
    return m


# the house's common materials
def dark_wood(c=(0.45, 0.3, 0.2), normal=False):
    return mat(c, 0.7, tex="wood", normal="wood_n" if normal else None)


def boards(c=(0.55, 0.4, 0.26), normal=False):
    return mat(c, 0.75, tex="planks", normal="planks_n" if normal else None)


def iron(c=(0.32, 0.31, 0.3)):
    return mat(c, 0.9, 0.9, tex="metal", mr="metal_mr")


def brass(c=(0.82, 0.66, 0.34)):
    return mat(c, 0.35, 1.0, tex="metal")


def stone(c=(0.62, 0.6, 0.56)):
    return mat(c, 0.9, tex="stone", normal="stone_n")


def glow(c, e):
    return mat(c, 0.5, emissive=e)


class Model:
    """A mesh and the materials its parts name, with a line saying what it is."""

    registry = {}

    def __init__(self, name, about, build):
        self.name, self.about, self.build = name, about, build


def model(name, about):
    def wrap(fn):
        Model.registry[name] = Model(name, about, fn)
        return fn

    return wrap
