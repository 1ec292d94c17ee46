#!/usr/bin/env python3
"""Makes the unit library's class archives: data/mpak/Class_<id>.mpak for every vehicle class that
names a model ("Mesh"), holding that model and the model of each gun its platforms mount, as the
3-D unit view asks for them. The archives are made from the models on disk each time this runs and
rewritten only when their content changed, so a model remade by the model tool never leaves a
stale copy in its class's archive. Archives of classes that no longer name a model are removed.

    make-class-archives.py [data folder]

The class tables are plain Lua table constructors; they are read here by a small reader of that
subset (strings, numbers, booleans, nested tables, comments), enough for data files.
"""
import os
import re
import struct
import sys
import zlib

# --- A reader of Lua table constructors


class LuaReader:
    TOKEN = re.compile(
        r"""\s*(?:
            (?P<comment>--\[(?P<eq>=*)\[.*?\](?P=eq)\]|--[^\n]*)
          | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
          | (?P<number>0[xX][0-9a-fA-F]+|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)
          | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
          | (?P<punct>[{}\[\]=,;\-])
        )""",
        re.VERBOSE | re.DOTALL,
    )

    def __init__(self, text, path):
        self.tokens = []
        self.path = path
        pos = 0
        text = text.rstrip()
        while pos < len(text):
            match = self.TOKEN.match(text, pos)
            if not match or match.end() == pos:
                raise ValueError(f"{path}: cannot read at offset {pos}")
            pos = match.end()
            if match.group("comment") is not None:
                continue
            for kind in ("string", "number", "name", "punct"):
                if match.group(kind) is not None:
                    self.tokens.append((kind, match.group(kind)))
                    break
        self.at = 0

    def peek(self, offset=0):
        i = self.at + offset
        return self.tokens[i] if i < len(self.tokens) else (None, None)

    def take(self, value=None):
        token = self.peek()
        if token[0] is None or (value is not None and token[1] != value):
            raise ValueError(f"{self.path}: expected {value or 'a value'}, found {token[1]}")
        self.at += 1
        return token

    def value(self):
        kind, text = self.take()
        if kind == "string":
            return bytes(text[1:-1], "utf-8").decode("unicode_escape")
        if kind == "number":
            return int(text, 0) if re.fullmatch(r"\d+|0[xX][0-9a-fA-F]+", text) else float(text)
        if text == "-":
            number = self.value()
            if not isinstance(number, (int, float)):
                raise ValueError(f"{self.path}: '-' before no number")
            return -number
        if kind == "name" and text in ("true", "false", "nil"):
            return {"true": True, "false": False, "nil": None}[text]
        if text == "{":
            return self.table()
        raise ValueError(f"{self.path}: unexpected {text}")

    def table(self):
        result = {}
        index = 1
        while self.peek()[1] != "}":
            if self.peek()[1] == "[":
                self.take("[")
                key = self.value()
                self.take("]")
                self.take("=")
                result[key] = self.value()
            elif self.peek()[0] == "name" and self.peek(1)[1] == "=":
                key = self.take()[1]
                self.take("=")
                result[key] = self.value()
            else:
                result[index] = self.value()
                index += 1
            if self.peek()[1] in (",", ";"):
                self.take()
        self.take("}")
        return result

    def globals(self):
        names = {}
        while self.peek()[0] is not None:
            name = self.take()[1]
            self.take("=")
            names[name] = self.value()
        return names


def read_table(path, name):
    with open(path, encoding="utf-8") as file:
        table = LuaReader(file.read(), path).globals().get(name)
    if not isinstance(table, dict):
        raise ValueError(f"{path}: no table {name}")
    return table


# --- What each class's archive holds


def class_models(vehicles, devices):
    """{class id: [model names]}: the class's own model first, then its guns' in slot order."""
    archives = {}
    for class_id, entry in vehicles.items():
        if not isinstance(class_id, int) or not isinstance(entry, dict):
            continue
        mesh = entry.get("Mesh")
        if not isinstance(mesh, str) or not mesh:
            continue
        names = [mesh]
        platforms = entry.get("Platforms")
        if isinstance(platforms, dict):
            for slot in sorted(k for k in platforms if isinstance(k, int)):
                gun = platforms[slot].get("Gun") if isinstance(platforms[slot], dict) else None
                device_id = gun.get(1) if isinstance(gun, dict) else None
                device = devices.get(device_id) if isinstance(device_id, int) else None
                gun_mesh = device.get("Mesh") if isinstance(device, dict) else None
                if isinstance(gun_mesh, str) and gun_mesh and gun_mesh not in names:
                    names.append(gun_mesh)
        archives[class_id] = names
    return archives


# --- The archive layout (files/PakArchive.h)


def pak_bytes(files):
    """files: [(name, content)] -> the archive, every entry raw-deflated."""
    toc = bytearray(b"TOC\0")
    data = bytearray()
    for name, content in files:
        encoded = name.encode("utf-8")
        if not encoded or len(encoded) > 254:
            raise ValueError(f"the name {name} does not fit an archive")
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        packed = packer.compress(content) + packer.flush()
        position = 4 + len(data)
        data += packed
        toc += struct.pack("<HIIB", 0, len(packed), len(content), 1)
        toc += bytes([len(encoded) + 1]) + encoded + b"\0"
        toc += struct.pack("<HI", 1, position)
    aliases = b"STOC"
    header = b"MPAK" + struct.pack("<IIHH", len(toc), len(aliases), len(files), 0)
    return bytes(header + toc + aliases + b"RAWD" + data)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
    tables = os.path.join(data, "scripts", "datatables", "autoload")
    vehicles = read_table(os.path.join(tables, "vehicleclass.lua"), "VehicleClass")
    devices = read_table(os.path.join(tables, "deviceclass.lua"), "DeviceClass")
    folder = os.path.join(data, "mpak")
    os.makedirs(folder, exist_ok=True)
    made = set()
    written = 0
    for class_id, names in sorted(class_models(vehicles, devices).items()):
        files = []
        for name in names:
            path = os.path.join(data, *name.replace("\\", "/").split("/"))
            if not os.path.isfile(path):
                print(f"make-class-archives: class {class_id}: no model {name}", file=sys.stderr)
                continue
            with open(path, "rb") as file:
                files.append((name, file.read()))
        if not files or files[0][0] != names[0]:
            continue
        archive = f"Class_{class_id}.mpak"
        made.add(archive)
        target = os.path.join(folder, archive)
        content = pak_bytes(files)
        if os.path.isfile(target):
            with open(target, "rb") as file:
                if file.read() == content:
                    continue
        with open(target + ".part", "wb") as file:
            file.write(content)
        os.replace(target + ".part", target)
        written += 1
    for old in os.listdir(folder):
        if re.fullmatch(r"Class_\d+\.mpak", old) and old not in made:
            os.remove(os.path.join(folder, old))
    if written:
        print(f"make-class-archives: {written} of {len(made)} class archives written in {folder}")


if __name__ == "__main__":
    main()
